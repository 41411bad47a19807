// The forklift: made from its template where the script says and handed the controls,
// the hint on the lift button, control handed back to the truck, and the steps of the two
// forklift levels.
#include "game/career/GameManager.h"

#include "game/cargo/CarTransportTrailer.h"
#include "game/cargo/ForkLifterController.h"
#include "packages/vehicle/RigRegistry.h"
#include "packages/vehicle/VehicleRig.h"

namespace haulage {

namespace {

constexpr int kCarLoadingLevel = 3;  // the forklift fills the car transporter
constexpr int kPrisonLevel = 8;      // the forklift loads the prison cages (points up to 9)

void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

Transform* PoseChild(const std::vector<Ref<Transform>>& points, int c) {
    if (points.empty() || !points[0] || c >= points[0]->childCount()) {
        Log::Error("GameManager: level point 0 has no child {} (a vehicle pose)", c);
        return nullptr;
    }
    return points[0]->GetChild(c);
}

}  // namespace

void GameManager::ForkLifterControl(Transform* pos) {
    Show(lifterControllerBtns, true);
    if (!forkLifterTemplate || !pos) {
        LevelCannotGoOn(!forkLifterTemplate ? "The forklift for this job is missing."
                                            : "The forklift has no place to stand.");
        return;
    }
    GameObject* lifter = Instantiate(*forkLifterTemplate, pos->position(), pos->rotation());
    lifter->transform().SetPositionAndRotation(pos->position(), pos->rotation());
    if (!lifter->activeSelf()) lifter->SetActive(true);  // the template stands hidden
    currentForkLifter = lifter;
    if (auto* controller = lifter->GetComponent<ForkLifterController>())
        controller->lifterControllerBtns_Parent = lifterControllerBtns ? &lifterControllerBtns->transform() : nullptr;
    SetKinematic(currentTruck, true);
    if (auto* rig = lifter->GetComponent<VehicleRig>()) RigRegistry::RegisterPlayerVehicle(rig);
    if (isInteriorCamSelected) {
        Show(interiorCam, false);
        Show(innerCamLeftRightBtn_Parent, false);
        Show(rig_Camera, true);
        // The forklift is watched from outside: the cab's overlay goes with the cab view.
        Show(innerCamParent, false);
        isInteriorCamSelected = false;
    }
    RestartDistanceFrom(lifter);
}

void GameManager::TruckControlBack() {
    if (!currentTruck) return;
    // A truck hidden while the forklift worked is shown again where it waited.
    if (!currentTruck->activeSelf()) currentTruck->SetActive(true);
    SetKinematic(currentTruck, false);
    if (auto* rig = currentTruck->GetComponent<VehicleRig>()) RigRegistry::RegisterPlayerVehicle(rig);
    RestartDistanceFrom(currentTruck);
}

void GameManager::ForkLifter_YellowArrowEnable() {
    Show(yellowArrow_FL, true);
    Show(yellowHover_FL, true);
}

void GameManager::ForkLifter_YellowArrowDisable() {
    Show(yellowArrow_FL, false);
    Show(yellowHover_FL, false);
}

void GameManager::ForkliftScript(int L, int point) {
    CarTransportTrailer* transporter = nullptr;
    if (GameObject* trailer = LevelTrailer()) transporter = trailer->GetComponent<CarTransportTrailer>();
    auto showSlot = [&](std::size_t k) {
        if (transporter && k < transporter->carsPositions.size() && transporter->carsPositions[k])
            transporter->carsPositions[k]->SetActive(true);
        else
            LevelCannotGoOn("The car transporter has no free slot for the next car.");
    };
    if (L == kCarLoadingLevel) {
        switch (point) {
            case 1:
                Show(currentTruck, false);
                PannelNotification("Load Cars On Transport Truck");
                ForkLifterControl(PoseChild(levelPoints, 0));
                Show(lifterControllerBtns, false);
                break;
            case 2: Show(lifterControllerBtns, true); break;
            case 3: showSlot(1); break;
            case 5: showSlot(2); break;
            case 9: TruckControlBack(); break;
            default: break;
        }
        return;
    }
    if (L != kPrisonLevel) return;
    switch (point) {
        case 3:
            SetKinematic(currentTruck, true);
            ForkLifterControl(PoseChild(levelPoints, 1));
            StartEngine(currentForkLifter);
            Show(cage1, true);
            Show(cage2, true);
            Show(lifterControllerBtns, false);
            break;
        case 4: Show(lifterControllerBtns, true); break;
        case 8:
            Show(lifterControllerBtns, false);
            SetKinematic(currentForkLifter, true);
            TruckControlBack();
            SetRigCamDistanceAndHeight();
            break;
        default: break;
    }
}

}  // namespace haulage
