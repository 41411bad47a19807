#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace haulage {

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->Add(*this);
}

void Collider::OnDisable() {
    if (rec_) rec_->world->owner.Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (rec_) {
        // Until the next step places it, the body above it is the one it will join.
        if (rec_->placed) return rec_->body ? rec_->body->rb : nullptr;
        physics_detail::BodyRec* b = rec_->world->FindBody(transform());
        return b ? b->rb : nullptr;
    }
    for (Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

}  // namespace haulage
