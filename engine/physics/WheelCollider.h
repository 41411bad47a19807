#pragma once
// A ray-cast wheel: suspension, tyre friction curves, wheel spin, motor and brake.
// It sits on a child object of a Rigidbody; its transform (plus `center`) is the top
// of the suspension, and the wheel hangs along the object's -up. Fields are read at
// every physics step, so drivers write them in FixedUpdate. Internally the wheels
// run several sub-steps per physics step (see PhysicsWorld::wheelSubsteps).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"

namespace haulage {

class Rigidbody;
namespace physics_detail {
struct WheelRec;
}

class WheelCollider final : public Component {
public:
    Vec3 center{0.0f};                 // suspension top, in the object's local space
    float radius = 0.5f;               // m
    float suspensionDistance = 0.3f;   // travel, m
    JointSpring suspensionSpring{35000.0f, 4500.0f, 0.0f};
    float mass = 20.0f;                // kg
    // Moment of inertia of the wheel's spin (kg·m²); 0 (the default) takes ½·mass·radius².
    float inertia = 0.0f;
    float wheelDampingRate = 0.25f;    // N·m·s of spin loss
    // Tyre forces act this far above the contact point (towards the axle): less roll.
    float forceAppPointDistance = 0.0f;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;
    // 0 (the default): the curves' values are newtons at any load (a barely touching
    // tyre grips less). Otherwise grip follows the load: the curves give their newtons
    // at this suspension force (N) and proportionally more or less at others, so that
    // with 20000 the default curves peak at a friction coefficient of 1.
    float referenceLoad = 0.0f;
    // With a reference load: the sideways curve's own (N); 0 takes referenceLoad.
    float sidewaysReferenceLoad = 0.0f;
    float motorTorque = 0.0f;  // N·m, signed
    float brakeTorque = 0.0f;  // N·m, never negative
    float steerAngle = 0.0f;   // degrees about the object's up; positive turns right

    float rpm() const;
    bool isGrounded() const;
    // Suspension compression, 0 (full extension) .. suspensionDistance.
    float compression() const;
    // False (and `hit` untouched) while the wheel is off the ground.
    bool GetGroundHit(WheelHit& hit) const;
    // Centre and rotation of the wheel (steer and spin included), for the wheel mesh.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    physics_detail::Link<physics_detail::WheelRec> rec_;
};

}  // namespace haulage
