#pragma once
// A joint between this object's Rigidbody and `connectedBody`, each of its six degrees
// of freedom locked, limited or free in the joint's frame (axis, secondaryAxis and
// their cross product, at `anchor`). The connected body may be set and cleared at run
// time; an empty one leaves the body free. Angle limits count from the pose the two
// bodies had when they were connected.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/Rigidbody.h"

namespace haulage {

namespace physics_detail {
struct JointRec;
}

enum class ConfigurableJointMotion { Locked, Limited, Free };

struct SoftJointLimit {
    float limit = 0.0f;  // metres for the linear limit, degrees for angles
};

class ConfigurableJoint final : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0.0f};           // in this object's local space
    Vec3 connectedAnchor{0.0f};  // in the connected object's local space
    // When set, connectedAnchor is taken from where the anchor is at the moment of
    // connecting, so connecting never yanks the bodies together.
    bool autoConfigureConnectedAnchor = true;
    Vec3 axis{1.0f, 0.0f, 0.0f};           // primary axis (angular X)
    Vec3 secondaryAxis{0.0f, 1.0f, 0.0f};  // angular Y; angular Z is their cross product

    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit;        // distance from the rest point, each limited axis
    SoftJointLimit lowAngularXLimit;   // degrees, usually negative
    SoftJointLimit highAngularXLimit;  // degrees
    SoftJointLimit angularYLimit;      // ± degrees
    SoftJointLimit angularZLimit;      // ± degrees
    bool enableCollision = false;      // whether the two bodies still collide
    // Solver iterations for this joint; heavy pairs (a loaded trailer) need more.
    int solverIterations = 40;

    // Whether the joint is acting now (both bodies simulated and connected).
    bool isConnected() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    physics_detail::Link<physics_detail::JointRec> rec_;
};

}  // namespace haulage
