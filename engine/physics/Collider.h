#pragma once
// Base of every collider. Colliders on an object with a Rigidbody, or below one in the
// hierarchy, form that body's compound shape; colliders with no body above them are
// static. A trigger collider reports overlaps (OnTriggerEnter/Exit) instead of
// colliding. isTrigger, enabled, the shape's fields, the object's layer and its place
// in the hierarchy may all change at run time; the physics step picks the change up.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Watched.h"
#include "engine/physics/PhysicsLink.h"

#include <cstdint>

namespace haulage {

class Rigidbody;
class PhysicsWorld;
struct CollisionMesh;
namespace physics_detail {
struct ColliderRec;
}

// The count the physics step watches: a write to any collider's shape, trigger or surface
// field makes it look at every collider again (those fields are Watched<T, ColliderFields>).
struct ColliderFields {};

// What a collider is made of, in its own object's local space (before scale).
struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};      // box: full edge lengths
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, end to end
    int direction = 1;    // capsule axis: 0 X, 1 Y, 2 Z
    const CollisionMesh* mesh = nullptr;
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    Watched<bool, ColliderFields> isTrigger = false;
    // Surface of the contact (Bullet combines the two sides by multiplying). On a
    // compound body the body's first solid collider decides for the whole body.
    Watched<float, ColliderFields> friction = 0.6f;
    Watched<float, ColliderFields> bounciness = 0.0f;

    // The body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;
    // The shape as the physics step should build it now.
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;

private:
    friend class PhysicsWorld;
    physics_detail::Link<physics_detail::ColliderRec> rec_;
};

}  // namespace haulage
