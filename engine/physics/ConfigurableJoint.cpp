/*
 * Registers the joint with the physics world while it is enabled; it counts as connected only once
 * its record holds a constraint.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/PhysicsWorldImpl.h"

namespace haulage {

void ConfigurableJoint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->Add(*this);
}

void ConfigurableJoint::OnDisable() {
    if (rec_) rec_->world->owner.Remove(*this);
}

bool ConfigurableJoint::isConnected() const { return rec_ && rec_->constraint != nullptr; }

}  // namespace haulage
