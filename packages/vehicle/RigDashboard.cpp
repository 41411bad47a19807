/*
 * Shows or hides the gauge and control groups by display type and copies the player vehicle's
 * state into the gauges after the frame's updates. SetDisplayType applies a change at once, while
 * LateUpdate catches a direct write to displayType by comparing it with applied_.
 */
#include "packages/vehicle/RigDashboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/vehicle/RigRegistry.h"
#include "packages/vehicle/VehicleRig.h"

#include <cmath>
#include <string>

namespace haulage {

// The registry only knows a dashboard whose Awake has run, so the scene search covers one that is
// still inactive.
RigDashboard* RigDashboard::Find() {
    if (RigDashboard* d = RigRegistry::dashboard()) return d;
    return Scene::FindObjectOfType<RigDashboard>(true);
}

void RigDashboard::Awake() {
    RigRegistry::RegisterDashboard(this);
    Apply();
}

void RigDashboard::SetDisplayType(int kind) {
    if (kind < 0 || kind > 3) {
        Log::Warn("vehicle: unknown dashboard display {}", kind);
        return;
    }
    displayType = static_cast<DashboardDisplay>(kind);
    Apply();
}

void RigDashboard::Apply() {
    applied_ = displayTypeIndex();
    bool showGauges = displayType == DashboardDisplay::Full || displayType == DashboardDisplay::GaugesOnly;
    bool showControls = displayType == DashboardDisplay::Full || displayType == DashboardDisplay::ControlsOnly;
    if (GameObject* g = gauges.get()) g->SetActive(showGauges);
    if (GameObject* c = controls.get()) c->SetActive(showControls);
}

void RigDashboard::LateUpdate() {
    if (applied_ != displayTypeIndex()) Apply();
    const VehicleRig* rig = RigRegistry::activePlayerVehicle();
    // An unset gauges group does not stop the updates; only a group that is set and hidden does.
    if (!rig || (gauges && !gauges->activeInHierarchy())) return;
    // A maximum of zero reads as an empty gauge instead of dividing by zero.
    float rpm = rig->maxEngineRPM > 0.0f ? Mathf::Clamp01(rig->engineRPM() / rig->maxEngineRPM) : 0.0f;
    if (Text* t = speedText.get()) t->text = std::to_string(static_cast<int>(std::lround(rig->speed())));
    if (Text* t = gearText.get()) t->text = rig->gearName();
    if (Image* i = rpmGauge.get()) i->fillAmount = rpm;
    if (Image* i = fuelGauge.get()) i->fillAmount = Mathf::Clamp01(rig->fuelFraction());
    // With the default angles, half of the maximum rpm gives 120 + (-240 * 0.5) = 0, the needle
    // pointing straight up from its unrotated pose.
    if (RectTransform* n = rpmNeedle.get())
        n->transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, Mathf::LerpUnclamped(needleMinAngle, needleMaxAngle, rpm)));
}

}  // namespace haulage
