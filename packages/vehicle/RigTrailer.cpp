/*
 * Couples a trailer to the rig found through its joint's connected body, and brakes the trailer's
 * wheels from that rig's applied pedals. Enabling lifts the landing gear and lines up the joint,
 * each physics step then sets the wheel torques, and disabling lowers the gear and clears the
 * brakes. The joint should have its connected body before this component is enabled, because
 * seating happens only in OnEnable.
 */
#include "packages/vehicle/RigTrailer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/vehicle/RigTrailerWheel.h"
#include "packages/vehicle/VehicleRig.h"

#include <cmath>

namespace haulage {

void RigTrailer::Awake() {
    if (!joint) joint = GetComponent<ConfigurableJoint>();
    wheels_.clear();
    for (RigTrailerWheel* w : GetComponentsInChildren<RigTrailerWheel>(true)) wheels_.emplace_back(w);
    // Covers a trailer that starts out disabled, whose landing gear must be down from the
    // beginning.
    if (Collider* legs = landingGear.get()) legs->SetEnabled(!enabled());
}

void RigTrailer::OnEnable() {
    if (Collider* legs = landingGear.get()) legs->SetEnabled(false);
    ConfigurableJoint* j = joint.get();
    VehicleRig* tow = towingVehicle();
    Transform* seat = tow ? tow->couplingPoint.get() : nullptr;
    if (!seatOnCoupling || !j || !seat) return;
    Transform& self = transform();
    // Moves the trailer by the gap between the two points: a seat at x 5.0 and an anchor at x 5.3
    // shift it by -0.3. Its rotation is kept.
    self.SetPosition(self.position() + (seat->position() - self.TransformPoint(j->anchor)));
    j->autoConfigureConnectedAnchor = false;
    // The connected anchor is given in the towing vehicle's space. Automatic configuration is
    // switched off first so that this value stands.
    j->connectedAnchor = tow->transform().InverseTransformPoint(seat->position());
}

void RigTrailer::OnDisable() {
    if (Collider* legs = landingGear.get()) legs->SetEnabled(true);
    for (auto& ref : wheels_)
        if (RigTrailerWheel* w = ref.get())
            if (WheelCollider* wc = w->collider()) wc->brakeTorque = 0.0f;
}

VehicleRig* RigTrailer::towingVehicle() const {
    ConfigurableJoint* j = joint.get();
    Rigidbody* rb = j ? j->connectedBody.get() : nullptr;
    return rb ? rb->GetComponent<VehicleRig>() : nullptr;
}

void RigTrailer::FixedUpdate() {
    const VehicleRig* tow = towingVehicle();
    float b = 0.0f;
    if (tow) {
        b = brakeTorque * tow->appliedBrake();
        // Both pedals are up and the towing vehicle is nearly still, under 0.3 m/s in either
        // direction.
        bool held = tow->appliedThrottle() < 0.05f && tow->appliedBrake() < 0.05f && std::fabs(tow->forwardSpeed()) < 0.3f;
        // At the default torque the foot brake gives less than 200 here, so the hold torque of
        // 2000 takes over.
        if (held) b = std::max(b, holdBrakeTorque);
    }
    // Without a towing vehicle b is still 0, so the wheels roll freely.
    for (auto& ref : wheels_)
        if (RigTrailerWheel* w = ref.get())
            if (WheelCollider* wc = w->collider()) {
                wc->brakeTorque = b;
                wc->motorTorque = 0.0f;
            }
}

}  // namespace haulage
