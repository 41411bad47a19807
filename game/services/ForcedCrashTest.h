#pragma once
// Exercises crash reporting: a non-fatal error on its first frame and every 61 frames
// after, while its object is active.
#include "engine/core/Core.h"

namespace haulage {

class ForcedCrashTest : public Component {
public:
    int updatesBeforeException = 0;
    void Update() override;
};

}  // namespace haulage
