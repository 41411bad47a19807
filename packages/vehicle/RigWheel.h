#pragma once
// One wheel of a VehicleRig: sits beside a WheelCollider and tells the rig what the
// wheel does (steers, front or rear axle, handbrake). It keeps the wheel's mesh on the
// collider's pose.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace haulage {

class Transform;
class WheelCollider;

class RigWheel : public Component {
public:
    Ref<WheelCollider> wheelCollider;  // the one on the same object when left empty
    Ref<Transform> wheelModel;         // follows the collider's pose, may be empty
    bool steering = false;
    // Rear-steered machines (the forklift) turn their wheels the other way: -1.
    float steerFactor = 1.0f;
    bool front = false;  // front axle: driven with front- or all-wheel drive
    bool handbrake = false;

    WheelCollider* collider() const { return wheelCollider.get(); }

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace haulage
