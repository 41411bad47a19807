/*
 * Keeps one shared record of the player's vehicle, camera, controls and dashboard behind static
 * functions. Lookups return null when there is no registry, while the Register functions create
 * one through Get(). Vehicle and camera may register in either order, because each registration
 * connects the camera to whatever vehicle is then known.
 */
#include "packages/vehicle/RigRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "packages/vehicle/RigCamera.h"
#include "packages/vehicle/RigControls.h"
#include "packages/vehicle/RigDashboard.h"
#include "packages/vehicle/VehicleRig.h"

namespace haulage {

// A registry about to be destroyed counts as gone, so a later registration creates a fresh one
// instead of writing to the dying one.
RigRegistry* RigRegistry::Existing() {
    RigRegistry* r = instance_.get();
    return (r && !r->gameObject().destroyPending()) ? r : nullptr;
}

RigRegistry& RigRegistry::Get() {
    if (RigRegistry* r = Existing()) return *r;
    GameObject* o = GameObject::Create("RigRegistry");
    RigRegistry* r = o->AddComponent<RigRegistry>();
    // Set at once: a registry made while a scene is built wakes only later.
    instance_ = r;
    return *r;
}

void RigRegistry::Awake() {
    // For a registry made by Get(), instance_ may already be this object, and then neither branch
    // does anything.
    if (!Existing()) instance_ = this;
    else if (Existing() != this) Log::Warn("vehicle: a second RigRegistry '{}' is ignored", name());
}

VehicleRig* RigRegistry::activePlayerVehicle() {
    RigRegistry* r = Existing();
    return r ? r->vehicle_.get() : nullptr;
}

RigCamera* RigRegistry::activePlayerCamera() {
    RigRegistry* r = Existing();
    return r ? r->camera_.get() : nullptr;
}

RigControls* RigRegistry::controls() {
    RigRegistry* r = Existing();
    return r ? r->controls_.get() : nullptr;
}

RigDashboard* RigRegistry::dashboard() {
    RigRegistry* r = Existing();
    return r ? r->dashboard_.get() : nullptr;
}

void RigRegistry::RegisterPlayerVehicle(VehicleRig* rig) {
    RigRegistry& r = Get();
    VehicleRig* old = r.vehicle_.get();
    // Registering the same vehicle again leaves its input alone.
    if (old && old != rig) old->input = VehicleInput{};  // a held pedal does not stay held
    r.vehicle_ = rig;
    // Registering null is allowed: it clears the player vehicle and takes the target away from the
    // camera.
    if (RigCamera* cam = r.camera_.get()) cam->SetTarget(rig ? &rig->transform() : nullptr);
    if (rig) Log::Info("vehicle: '{}' is the player vehicle", rig->name());
}

void RigRegistry::RegisterPlayerCamera(RigCamera* camera) {
    RigRegistry& r = Get();
    r.camera_ = camera;
    if (camera && r.vehicle_) camera->SetTarget(&r.vehicle_->transform());
}

void RigRegistry::RegisterControls(RigControls* c) { Get().controls_ = c; }
void RigRegistry::RegisterDashboard(RigDashboard* d) { Get().dashboard_ = d; }

// A scene without a dashboard allows input, so a vehicle can be driven with no display at all.
bool RigRegistry::PlayerInputAllowed() {
    RigDashboard* d = dashboard();
    return !d || d->TakesDrivingInput();
}

}  // namespace haulage
