#pragma once
// A simulated body. Colliders on its object and on the children below it (down to the
// next Rigidbody) form its shape. A dynamic body drives its transform; a kinematic one
// follows its transform. Placing the transform of a dynamic body teleports it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsLink.h"

namespace haulage {

namespace physics_detail {
struct BodyRec;
}

enum class ForceMode {
    Force,          // newtons (or N·m), spread over the step
    Acceleration,   // m/s² (or rad/s²), whatever the mass
    Impulse,        // N·s, at once
    VelocityChange  // m/s, at once, whatever the mass
};

// Axes a body may not move along or turn about (world axes); bit flags.
namespace RigidbodyConstraints {
enum : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
}

class Rigidbody final : public Component {
public:
    // Settings read at every physics step.
    float mass = 1.0f;
    float drag = 0.0f;         // v loses drag·v·dt per step (per second, roughly)
    float angularDrag = 0.05f;
    bool useGravity = true;
    int constraints = RigidbodyConstraints::None;
    float maxAngularVelocity = 7.0f;  // rad/s

    // Making a body kinematic freezes it where it stands (velocities zero, driven by its
    // transform from then on); making it dynamic again releases it at rest.
    bool isKinematic() const { return kinematic_; }
    void SetIsKinematic(bool value);

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // rad/s, world axes
    void SetAngularVelocity(const Vec3& w);

    // Centre of mass in the object's local space. Computed from the colliders until
    // set; may be set every step.
    Vec3 centerOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    // Principal moments of inertia (kg·m²) about the centre of mass.
    Vec3 inertiaTensor() const;

    // World pose of the body (the transform's, as of the last step or placement).
    Vec3 position() const;
    Quat rotation() const;
    // For kinematic bodies: move there during the next step, pushing what is in the way.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // Sleep stops the body (velocities zero) until something wakes it: a force, a new
    // velocity, a placement, a contact, or a driven wheel.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool kinematic_ = false;
    // Used while the body is not in a physics world.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    Vec3 centerOfMass_{0.0f};
    bool centerOfMassSet_ = false;
    physics_detail::Link<physics_detail::BodyRec> rec_;
};

}  // namespace haulage
