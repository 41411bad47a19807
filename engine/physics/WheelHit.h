#pragma once
#include "engine/core/Math.h"

namespace haulage {

class Collider;

// Where a wheel touches the ground, as of the last wheel update.
struct WheelHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 forwardDir{0.0f};   // rolling direction on the ground
    Vec3 sidewaysDir{0.0f};  // to the right of it
    float force = 0.0f;      // suspension force, N
    float forwardSlip = 0.0f;   // m/s: positive while braking, negative while spinning
    float sidewaysSlip = 0.0f;  // m/s: sliding to the right is positive
};

}  // namespace haulage
