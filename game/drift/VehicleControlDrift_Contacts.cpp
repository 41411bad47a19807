// Contacts between race trucks: a hit loosens the other truck's grip and calms this one.
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/drift/VehicleControlDrift.h"

namespace haulage {

namespace {

// The vehicle model of the truck whose body the contact is with, if it is a race truck.
VehicleControlDrift* OtherTruck(const Collision& c) {
    const GameObject* o = c.gameObject;
    if (!o) return nullptr;
    return o->transform().root().gameObject().GetComponent<VehicleControlDrift>();
}

}  // namespace

void VehicleControlDrift::OnCollisionEnter(const Collision& collision) {
    VehicleControlDrift* other = OtherTruck(collision);
    if (!other || other == this) return;
    other->slip2 = Mathf::Clamp(glm::length(collision.relativeVelocity), 0.0f, 10.0f);
    if (Rigidbody* b = myBody.get()) {
        const Vec3 w = b->angularVelocity();
        b->SetAngularVelocity(Vec3(w.x * -0.5f, w.y * 0.5f, w.z * -0.5f));
        Vec3 v = b->velocity();
        v.y *= 0.5f;
        b->SetVelocity(v);
    }
}

void VehicleControlDrift::OnCollisionStay(const Collision& collision) {
    VehicleControlDrift* other = OtherTruck(collision);
    if (!other || other == this) return;
    other->slip2 = 5.0f;
}

}  // namespace haulage
