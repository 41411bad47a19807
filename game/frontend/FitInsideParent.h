#pragma once
// Shrinks a box (a dialog, a shop panel) evenly until it fits inside its parent's rectangle
// with a margin, and lets it grow back to its own size when there is room: the canvas keeps
// the screen's height, so a box made for a wide phone would run off a tablet's sides.
#include "engine/core/Core.h"

namespace haulage {

class FitInsideParent : public Component {
public:
    float margin = 24.0f;  // canvas units left free on every side

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
    // The scale the box takes now (1 when it fits as it is).
    float Fit();
};

}  // namespace haulage
