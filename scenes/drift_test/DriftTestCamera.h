#pragma once
// A plain chase camera for the drift test track: behind and above the truck, smoothed,
// looking a little ahead of it. The race has its own cameras.
#include "engine/core/Core.h"

namespace haulage {

class DriftTestCamera : public Component {
public:
    DriftTestCamera() = default;
    DriftTestCamera(const DriftTestCamera&) = default;

    Ref<Transform> target;
    float distance = 8.0f;
    float height = 2.5f;
    float smoothing = 6.0f;  // 1/s: how fast the camera catches up

    // Places the camera at once (after a teleport, before a screenshot).
    void Snap();
    void LateUpdate() override;

private:
    Vec3 Wanted(Vec3& lookAt) const;
};

}  // namespace haulage
