// Two gauges: the truck's own fuel (it never stays empty: an empty tank is refilled to
// 62 litres at once) and the oil tanker filled at its station at 15 litres a second.
#include "game/career/GameManager.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "packages/vehicle/RigDashboard.h"
#include "packages/vehicle/VehicleRig.h"

#include <cmath>
#include <fmt/format.h>

namespace haulage {

namespace {

constexpr float kConsumptionRate = 0.2f;  // litres per second while the engine runs
constexpr float kRefillLitres = 62.0f;
constexpr float kPanelDelay = 2.0f;

VehicleRig* RigOf(GameObject* vehicle) { return vehicle ? vehicle->GetComponent<VehicleRig>() : nullptr; }

Transform* PointZeroChild(const std::vector<Ref<Transform>>& points, int c) {
    if (points.empty() || !points[0] || c >= points[0]->childCount()) {
        Log::Error("GameManager: level point 0 has no child {} (the tanker filling pose)", c);
        return nullptr;
    }
    return points[0]->GetChild(c);
}

}  // namespace

void GameManager::FuelBarUIAtStart() {
    if (VehicleRig* rig = RigOf(currentTruck)) rig->fuelConsumptionRate = kConsumptionRate;
}

void GameManager::FuelValueTruckAtStart(float fuelValue) {
    if (VehicleRig* rig = RigOf(currentTruck)) rig->fuelTank = fuelValue;
}

void GameManager::FuelBarUIUpdate() {
    VehicleRig* rig = RigOf(currentTruck);
    if (!rig) return;
    // A tank without capacity reads as empty rather than as a division by zero.
    const float f = rig->fuelTankCapacity > 0.0f ? rig->fuelTank / rig->fuelTankCapacity : 0.0f;
    if (fuelFillerBar) fuelFillerBar->fillAmount = f;
    if (fuelValueText) fuelValueText->text = std::to_string(static_cast<int>(f * 100.0f)) + " Ltr";
    if (f <= 0.0f) FuelValueTruckAtStart(kRefillLitres);
}

void GameManager::EnableTankerFuelUIPannel() {
    if (oilTrailerFuelTankUI) oilTrailerFuelTankUI->SetActive(true);
    isTankerFuelFull = false;
}

void GameManager::OilTrailerFuelTank() {
    if (isTankerFuelFull) return;
    currentFuelLtr += fuelFillingSpeed * Time::deltaTime;
    const float p = currentFuelLtr / tankerCapacity * 100.0f;
    if (oilFillingValue) oilFillingValue->text = fmt::format("{:.0f} %", p);
    if (oilCircleFiller) oilCircleFiller->fillAmount = p / 100.0f;
    if (currentFuelLtr < tankerCapacity) return;

    isTankerFuelFull = true;
    if (oilTrailerFuelTankUI) oilTrailerFuelTankUI->SetActive(false);
    // The real tanker takes the display one's place again for the drive on.
    if (oilTrailerFake) oilTrailerFake->SetActive(false);
    if (GameObject* trailer = LevelTrailer()) trailer->SetActive(true);
    LevelPointIncrementer();
    SetKinematic(currentTruck, false);
    // The filling step took the controls; the full tanker is driven on from here.
    ControlsOn();
    PannelNotification("Tanker Capacity has Fulled");
}

void GameManager::OilTankHasFUll() {
    if (truckFuelNotifyPannel) truckFuelNotifyPannel->SetActive(false);
    SetKinematic(currentTruck, false);
    if (nowCityLevel == 1 && oilSmallPipeAnim) oilSmallPipeAnim->SetBool("oilYes", false);
    LevelPointIncrementer();
    SetDashboard(static_cast<int>(DashboardDisplay::Full));
}

// City level 2's filling point: the truck stands at the pipe while the tanker fills.
void GameManager::TankerFillingStep() {
    if (Transform* pose = PointZeroChild(levelPoints, 1); pose && currentTruck) {
        currentTruck->transform().SetPositionAndRotation(pose->position(), pose->rotation());
        RestartDistanceFrom(currentTruck);
    }
    ControlsOff();
    SetKinematic(currentTruck, true);
    if (GameObject* trailer = LevelTrailer()) trailer->SetActive(false);
    if (oilTrailerFake) oilTrailerFake->SetActive(true);
    Invoke(&GameManager::EnableTankerFuelUIPannel, kPanelDelay);
    if (oilSmallPipeAnim) oilSmallPipeAnim->SetBool("oilYes", true);
    SetFollowCamera(24.0f, 6.0f);
}

}  // namespace haulage
