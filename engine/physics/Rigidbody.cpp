/*
 * Passes a body's state between the component and its Bullet body. While rec_ links to a record,
 * velocity and pose are read from it; otherwise the component's own fields and its transform stand
 * in. Force and Acceleration pushes add up in the record, while Impulse and VelocityChange alter
 * the Bullet velocity at once. A kinematic body ignores pushes, and once linked it also ignores
 * velocity writes and reports zero velocity.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace haulage {

using namespace physics_detail;

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->Add(*this);
}

void Rigidbody::OnDisable() {
    // Leaves through the record's own world, so this doesn't depend on what PhysicsWorld::Get()
    // returns by now.
    if (rec_) rec_->world->owner.Remove(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    // Writing the current value again must not stop a moving body, so it returns before the
    // velocities are cleared.
    if (value == kinematic_) return;
    kinematic_ = value;
    velocity_ = angularVelocity_ = Vec3(0.0f);
    if (!rec_) return;
    BodyRec& r = *rec_.p;
    btRigidBody& bt = *r.bt;
    // Frozen where it stands, or released at rest: either way it stops now.
    bt.setLinearVelocity(btVector3(0, 0, 0));
    bt.setAngularVelocity(btVector3(0, 0, 0));
    r.force = r.accel = r.torque = r.angAccel = btVector3(0, 0, 0);
    r.needsReAdd = true;
    r.massDirty = true;
}

Vec3 Rigidbody::velocity() const {
    if (!rec_) return velocity_;
    if (kinematic_) return Vec3(0.0f);
    return ToVec3(rec_->bt->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!rec_) {
        velocity_ = v;
        return;
    }
    if (kinematic_) return;
    // The linear factor scales each axis, so a 0 blocks it: (3, 4, 0) with factor (1, 0, 1)
    // becomes (3, 0, 0).
    rec_->bt->setLinearVelocity(ToBt(v) * rec_->bt->getLinearFactor());
    // A zero velocity doesn't wake the body, so stopping one that sleeps leaves it asleep.
    if (!v.x && !v.y && !v.z) return;
    rec_->bt->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    if (!rec_) return angularVelocity_;
    if (kinematic_) return Vec3(0.0f);
    return ToVec3(rec_->bt->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!rec_) {
        angularVelocity_ = w;
        return;
    }
    if (kinematic_) return;
    rec_->bt->setAngularVelocity(ToBt(w) * rec_->bt->getAngularFactor());
    if (!w.x && !w.y && !w.z) return;
    rec_->bt->activate(true);
}

Vec3 Rigidbody::centerOfMass() const {
    if (centerOfMassSet_ || !rec_) return centerOfMass_;
    return rec_->autoCom;
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    centerOfMass_ = local;
    centerOfMassSet_ = true;
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    // centerOfMass() falls back to this field while there is no record, so an old value would show
    // through.
    centerOfMass_ = Vec3(0.0f);
}

Vec3 Rigidbody::worldCenterOfMass() const { return transform().TransformPoint(centerOfMass()); }

Vec3 Rigidbody::inertiaTensor() const {
    if (!rec_) return Vec3(mass * 0.1f);
    btVector3 inv = rec_->bt->getInvInertiaDiagLocal();
    if (rec_->kinematic) return ToVec3(rec_->unitInertia * mass);
    // Bullet stores inverse inertia, where 0 means the axis can't be turned; that comes back as 0
    // instead of a division by zero, and 0.25 comes back as 4.
    auto invOr = [](btScalar x) { return x > 0 ? 1.0f / static_cast<float>(x) : 0.0f; };
    return Vec3(invOr(inv.x()), invOr(inv.y()), invOr(inv.z()));
}

Vec3 Rigidbody::position() const {
    if (!rec_) return transform().position();
    return ToVec3(rec_->ObjectFrame().getOrigin());
}

Quat Rigidbody::rotation() const {
    if (!rec_) return transform().rotation();
    return ToQuat(rec_->ObjectFrame().getRotation());
}

void Rigidbody::MovePosition(const Vec3& p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(const Quat& q) { transform().SetRotation(q); }

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (kinematic_) return;
    // Without a record there is no step to spread a force over, so Force and Acceleration are
    // dropped. An impulse of 10 on mass 2 adds 5.
    if (!rec_) {
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        if (mode == ForceMode::Impulse && mass > 0.0f) velocity_ += force / mass;
        return;
    }
    if (!force.x && !force.y && !force.z) return;
    BodyRec& r = *rec_.p;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: r.force += f; break;
        case ForceMode::Acceleration: r.accel += f; break;
        case ForceMode::Impulse: r.bt->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            // applyCentralImpulse applies the linear factor itself; setLinearVelocity doesn't, so
            // it is multiplied in here.
            r.bt->setLinearVelocity(r.bt->getLinearVelocity() + f * r.bt->getLinearFactor());
            break;
    }
    r.bt->activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (kinematic_) return;
    if (!rec_) {
        if (mode == ForceMode::VelocityChange) angularVelocity_ += torque;
        return;
    }
    if (!torque.x && !torque.y && !torque.z) return;
    BodyRec& r = *rec_.p;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: r.torque += t; break;
        case ForceMode::Acceleration: r.angAccel += t; break;
        case ForceMode::Impulse: r.bt->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            r.bt->setAngularVelocity(r.bt->getAngularVelocity() + t * r.bt->getAngularFactor());
            break;
    }
    r.bt->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    AddForce(force, mode);
    Vec3 arm = worldPoint - worldCenterOfMass();
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // The mass-independent modes turn like the matching impulse on this body.
        if (!rec_ || rec_->kinematic) return;
        // A velocity change of 3 on mass 2 matches an impulse of 6, so the turn from the inverse
        // inertia is scaled by mass.
        Vec3 dw = ToVec3(rec_->bt->getInvInertiaTensorWorld() * ToBt(glm::cross(arm, force))) * mass;
        AddTorque(dw, mode);
        return;
    }
    AddTorque(glm::cross(arm, force), mode);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    if (!rec_) return velocity_ + glm::cross(angularVelocity_, worldPoint - worldCenterOfMass());
    if (kinematic_) return Vec3(0.0f);
    const btRigidBody& bt = *rec_->bt;
    // Despite its name, Bullet's call takes an offset from the centre of mass in world axes, so no
    // rotation is needed.
    return ToVec3(bt.getVelocityInLocalPoint(ToBt(worldPoint) - bt.getCenterOfMassPosition()));
}

void Rigidbody::Sleep() {
    // Cleared before the check, so a body without a record is stopped too.
    velocity_ = angularVelocity_ = Vec3(0.0f);
    if (!rec_ || kinematic_) return;
    btRigidBody& bt = *rec_->bt;
    bt.setLinearVelocity(btVector3(0, 0, 0));
    bt.setAngularVelocity(btVector3(0, 0, 0));
    rec_->force = rec_->accel = rec_->torque = rec_->angAccel = btVector3(0, 0, 0);
    bt.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (rec_ && !kinematic_) rec_->bt->activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (!rec_ || kinematic_) return false;
    return !rec_->bt->isActive();
}

}  // namespace haulage
