#pragma once
// Turns a pick-up about the vertical and lets it bob, so that it catches the eye.
#include "engine/core/Core.h"

namespace haulage {

class DriftTrackSpin : public Component {
public:
    DriftTrackSpin() = default;
    DriftTrackSpin(const DriftTrackSpin&) = default;

    float degreesPerSecond = 120.0f;
    float bob = 0.15f;  // metres up and down
    float bobPerSecond = 0.8f;

    void Start() override;
    void Update() override;

private:
    Vec3 rest_{0.0f};
    Vec3 tilt_{0.0f};
    float angle_ = 0.0f;
    float clock_ = 0.0f;
};

}  // namespace haulage
