/*
 * Polls the stored choice and sensitivity each frame and reapplies both when either differs from
 * the values last applied.
 */
#include "game/frontend/DrivingControlsSetting.h"

#include "game/profile/ControlChoice.h"
#include "packages/vehicle/RigControls.h"

namespace haulage {

void DrivingControlsSetting::Start() {
    // Must precede Apply, which always scales this figure: stock 2 at sensitivity 1.5 gives 3,
    // then at 0.5 gives 1.
    if (controls) stockTilt_ = controls->tiltSensitivity;
    Apply();
}

void DrivingControlsSetting::Update() {
    if (ControlChoice::Stored() != appliedChoice_ || ControlChoice::Sensitivity() != appliedSensitivity_) Apply();
}

void DrivingControlsSetting::Apply() {
    appliedChoice_ = ControlChoice::Stored();
    appliedSensitivity_ = ControlChoice::Sensitivity();
    if (!controls) return;
    controls->SetControllerKind(ControlChoice::ControllerKindOf(static_cast<ControlChoice::Choice>(appliedChoice_)));
    controls->tiltSensitivity = stockTilt_ * appliedSensitivity_;
}

}  // namespace haulage
