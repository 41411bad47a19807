#pragma once
// A panel that hides itself 2 s (real time, so also while paused) after every showing.
#include "engine/core/Core.h"

namespace haulage {

class DeactivateNow : public Component {
public:
    void OnEnable() override;

private:
    Routine HideLater();
};

}  // namespace haulage
