/*
 * Switches a trailer wheel's collider on and off together with this component and copies the
 * collider's pose to the visible wheel late in each frame.
 */
#include "packages/vehicle/RigTrailerWheel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"

namespace haulage {

void RigTrailerWheel::Awake() {
    if (!wheelCollider) wheelCollider = GetComponent<WheelCollider>();
    // Brings the collider in line with a component that starts out disabled.
    if (WheelCollider* wc = wheelCollider.get()) wc->SetEnabled(enabled());
}

void RigTrailerWheel::OnEnable() {
    if (WheelCollider* wc = wheelCollider.get()) wc->SetEnabled(true);
}

void RigTrailerWheel::OnDisable() {
    if (WheelCollider* wc = wheelCollider.get()) wc->SetEnabled(false);
}

void RigTrailerWheel::LateUpdate() {
    WheelCollider* wc = wheelCollider.get();
    Transform* model = wheelModel.get();
    // A switched-off collider leaves the model at its last pose.
    if (!wc || !model || !wc->isActiveAndEnabled()) return;
    Vec3 p;
    Quat q;
    wc->GetWorldPose(p, q);
    model->SetPositionAndRotation(p, q);
}

}  // namespace haulage
