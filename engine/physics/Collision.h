#pragma once
#include "engine/core/Math.h"

#include <vector>

namespace haulage {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // points from the other collider towards this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0.0f;  // negative while penetrating
};

// What OnCollisionEnter / OnCollisionStay receive: the other side of the contact.
// Only valid during the call; copy what you need.
struct Collision {
    Collider* collider = nullptr;      // the other collider (the deepest contact's)
    Rigidbody* rigidbody = nullptr;    // the other body, null for a static collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other body's transform, else the collider's
    // Velocity of the other side relative to this one at the contact, just before
    // the step resolved it (the impact speed).
    Vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

}  // namespace haulage
