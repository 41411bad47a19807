// The per-frame work of the career controller and the small helpers every concern uses.
#include "game/career/GameManager.h"

#include "engine/physics/Rigidbody.h"
#include "game/career/LineRendererController.h"
#include "packages/traffic/TrafficManager.h"
#include "packages/vehicle/RigCamera.h"
#include "packages/vehicle/RigDashboard.h"
#include "packages/vehicle/RigRegistry.h"
#include "packages/vehicle/VehicleRig.h"

#include <glm/geometric.hpp>

namespace haulage {

namespace {
// Below this speed the truck pulls away with the high torque; above it runs with less.
constexpr float kTorqueBoostSpeed = 5.0f;
constexpr float kBoostTorque = 15000.0f;
constexpr float kCruiseTorque = 4000.0f;
// A crane or forklift lying this far over (its up axis this close to level or below) for
// this long cannot be driven on: it has no respawn of its own.
constexpr float kOverturnedUp = 0.35f;
constexpr float kOverturnedSeconds = 4.0f;
}  // namespace

void GameManager::Update() {
    InsideCamLerp();
    OilTrailerFuelTank();
    DistanceMeter();
    FuelBarUIUpdate();
    WatchWorkVehicle();

    // Low-speed torque boost. At exactly 5 nothing changes.
    if (Rigidbody* rb = currentTruckRb.get()) {
        VehicleRig* rig = currentTruck ? currentTruck->GetComponent<VehicleRig>() : nullptr;
        float v = glm::length(rb->velocity());
        if (rig && v < kTorqueBoostSpeed && !hasSetTruckMass) {
            rig->maxEngineTorque = kBoostTorque;
            hasSetTruckMass = true;
        } else if (rig && v > kTorqueBoostSpeed && hasSetTruckMass) {
            rig->maxEngineTorque = kCruiseTorque;
            hasSetTruckMass = false;
        }
    }
}

void GameManager::WatchWorkVehicle() {
    VehicleRig* driven = RigRegistry::activePlayerVehicle();
    GameObject* work = nullptr;
    for (GameObject* v : {currentCrane.get(), currentForkLifter.get()})
        if (v && driven && &driven->gameObject() == v && v->activeInHierarchy()) work = v;
    if (!work || work->transform().up().y > kOverturnedUp) {
        overturnedSeconds_ = 0.0f;
        return;
    }
    overturnedSeconds_ += Time::deltaTime;
    if (overturnedSeconds_ >= kOverturnedSeconds)
        LevelCannotGoOn(work == currentCrane.get() ? "The crane has turned over." : "The forklift has turned over.");
}

// Callers must handle null, which comes back for an index outside the list as well as for an empty
// slot.
GameObject* GameManager::LevelTrailer() const {
    if (selectedTrailer < 0 || selectedTrailer >= static_cast<int>(allTrailer_Truck.size())) return nullptr;
    return allTrailer_Truck[selectedTrailer].get();
}

// Views 2 to 4 also give rig_Camera, because ChangeCameraCustom sets the flag for view 1 alone.
GameObject* GameManager::DrivingCamera() const {
    return isInteriorCamSelected ? interiorCam.get() : rig_Camera.get();
}

void GameManager::SetDashboard(int displayKind) {
    if (RigDashboard* d = RigDashboard::Find()) d->SetDisplayType(displayKind);
}

void GameManager::ControlsOff() {
    if (simulatorUI) simulatorUI->SetActive(false);
    SetDashboard(static_cast<int>(DashboardDisplay::Off));
}

void GameManager::ControlsOn() {
    if (simulatorUI) simulatorUI->SetActive(true);
    SetDashboard(static_cast<int>(DashboardDisplay::Full));
}

// A null vehicle or one without a Rigidbody is ignored, so callers can pass their references
// unchecked.
void GameManager::SetKinematic(GameObject* vehicle, bool kinematic) {
    if (!vehicle) return;
    if (Rigidbody* rb = vehicle->GetComponent<Rigidbody>()) rb->SetIsKinematic(kinematic);
}

void GameManager::SetFollowCamera(float distance, float height) {
    if (rig_Cam) rig_Cam->SetDistanceAndHeight(distance, height);
}

void GameManager::ShowTraffic(int group) {
    // A bad index or an unset entry is logged and skipped; with three groups, 3 is refused. Groups
    // shown earlier stay on.
    if (group < 0 || group >= static_cast<int>(CityTrafficPaths.size()) || !CityTrafficPaths[group]) {
        Log::Warn("GameManager: CityTrafficPaths has no group {}", group);
        return;
    }
    CityTrafficPaths[group]->SetActive(true);
}

void GameManager::UncouplePrompt() {
    // Kinematic takes the truck out of the physics simulation, so forces no longer move it while
    // the prompt waits.
    SetKinematic(currentTruck, true);
    if (detachTrailerUIBtn) detachTrailerUIBtn->SetActive(true);
    ControlsOff();
}

// Call this after the move: it records where the vehicle stands now, so calling it before a
// teleport would keep the old place as the starting point.
void GameManager::RestartDistanceFrom(GameObject* vehicle) {
    // Only the measured vehicle; an empty meter starts from whichever vehicle it picks.
    if (vehicle && currentVehicle.get() == vehicle) lastPosition = vehicle->transform().position();
}

}  // namespace haulage
