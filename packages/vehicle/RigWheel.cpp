/*
 * Finds the wheel's collider if none was set and moves the visible wheel to the collider's pose
 * late in each frame, after the updates.
 */
#include "packages/vehicle/RigWheel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"

namespace haulage {

void RigWheel::Awake() {
    if (!wheelCollider) wheelCollider = GetComponent<WheelCollider>();
}

void RigWheel::LateUpdate() {
    WheelCollider* wc = wheelCollider.get();
    Transform* model = wheelModel.get();
    if (!wc || !model || !wc->isActiveAndEnabled()) return;
    Vec3 p;
    Quat q;
    wc->GetWorldPose(p, q);
    model->SetPositionAndRotation(p, q);
}

}  // namespace haulage
