/*
 * Registers a wheel with the physics world and reads back the state kept in its WheelRec. No
 * simulation happens here: without a record the queries report a wheel that is off the ground, not
 * spinning and fully extended.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace haulage {

void WheelCollider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->Add(*this);
}

void WheelCollider::OnDisable() {
    if (rec_) rec_->world->owner.Remove(*this);
}

float WheelCollider::rpm() const {
    if (!rec_) return 0.0f;
    return rec_->omega * 60.0f / (2.0f * Mathf::PI);
}

bool WheelCollider::isGrounded() const { return rec_ && rec_->grounded; }

float WheelCollider::compression() const { return rec_ && rec_->grounded ? rec_->compression : 0.0f; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!rec_ || !rec_->grounded) return false;
    hit = rec_->hit;
    // The collider may have gone since the ray hit it, so the pointer is handed out only while
    // hitLife says it's alive.
    hit.collider = rec_->hitLife && rec_->hitLife->alive ? rec_->hitCollider : nullptr;
    return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    Vec3 up = transform().up();
    // With 0.3 of travel and 0.1 compressed, the wheel centre hangs 0.2 below the suspension top.
    float hang = suspensionDistance - compression();
    position = transform().TransformPoint(center) - up * hang;
    float spin = rec_ ? rec_->spin : 0.0f;
    rotation = transform().rotation() * AngleAxis(steerAngle, kUp) * AngleAxis(spin * Mathf::Rad2Deg, kRight);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    if (rec_ && rec_->body && rec_->body->rb) return rec_->body->rb;
    return GetComponentInParent<Rigidbody>();
}

}  // namespace haulage
