// The crane: made from its template where the script says and handed the controls, its
// panel's button modes and hints, the guide line to its next point, freezing it on a point
// reached, the drop buttons, and the steps of the two crane levels. Between the points of
// its work the crane is either Working (frozen, panel shown, dashboard off) or Driving
// (free, panel hidden, dashboard full, its body swinging back to straight).
#include "game/career/GameManager.h"

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/cargo/CarTransportTrailer.h"
#include "game/cargo/CraneController.h"
#include "game/cargo/WoodTrailer.h"
#include "game/career/LineRendererController.h"
#include "packages/vehicle/RigRegistry.h"
#include "packages/vehicle/VehicleRig.h"

namespace haulage {

namespace {

constexpr int kCarCraneLevel = 5;     // the crane unloads the car transporter
constexpr int kPrisonCraneLevel = 8;  // the crane unloads the prison cages (points 10 on)
constexpr int kPrisonCraneFirstPoint = 10;
constexpr int kAnimalCageParkPoint = 10;
constexpr int kDashboardFull = 0, kDashboardOff = 3;

// Null in, null out: a missing crane and an object without the component look the same to callers,
// so each of them tests the result before using it.
CraneController* CraneOf(GameObject* crane) { return crane ? crane->GetComponent<CraneController>() : nullptr; }

void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// A crane button working (white) or not (black).
void SetWorking(Button* b, bool on) {
    // A button without a target graphic is tinted through the Image on its own object. With
    // neither, only the interactable flag changes.
    if (!b) return;
    b->interactable = on;
    Graphic* g = b->targetGraphic ? b->targetGraphic.get() : b->GetComponent<Image>();
    if (g) g->color = on ? Vec4(1.0f) : Vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

// Vehicle and trailer poses are stored as children of level point 0, so asking for child 3 needs
// at least four children there. A missing pose is logged and comes back as null, which
// CraneControl turns into a level that cannot go on.
Transform* PoseChild(const std::vector<Ref<Transform>>& points, int c) {
    if (points.empty() || !points[0] || c >= points[0]->childCount()) {
        Log::Error("GameManager: level point 0 has no child {} (a vehicle or trailer pose)", c);
        return nullptr;
    }
    return points[0]->GetChild(c);
}

}  // namespace

// --- Hand-over ------------------------------------------------------------------------------

void GameManager::CraneControl(Transform* pos) {
    // Both checks come before anything is changed, so a failed hand-over leaves the truck, the
    // cameras and the previous currentCrane as they were. If both are missing, the message names
    // the crane.
    if (!craneTemplate || !pos) {
        LevelCannotGoOn(!craneTemplate ? "The crane for this job is missing." : "The crane has no place to stand.");
        return;
    }
    GameObject* crane = Instantiate(*craneTemplate, pos->position(), pos->rotation());
    crane->transform().SetPositionAndRotation(pos->position(), pos->rotation());
    if (!crane->activeSelf()) crane->SetActive(true);  // the template stands hidden
    currentCrane = crane;
    CraneController* controller = CraneOf(crane);
    Show(craneControllerBtns, true);
    // The controller gets the same panel object that the steps show and hide, because a crane made
    // at run time has no scene reference of its own to it.
    if (controller) controller->craneControllerBtns = craneControllerBtns;
    // The truck is frozen before the crane is registered as the player's vehicle, so it stays
    // where it was left while the crane is being driven.
    SetKinematic(currentTruck, true);
    if (auto* rig = crane->GetComponent<VehicleRig>()) RigRegistry::RegisterPlayerVehicle(rig);
    // LineRedererPointsPassing starts its line here, so this has to be set before any step draws
    // one.
    if (controller) lrCraneStartPoint = controller->lineRend_StartPoint;
    if (isInteriorCamSelected) {
        Show(interiorCam, false);
        Show(rig_Camera, true);
        // The crane is watched from outside: the cab's overlay goes with the cab view.
        Show(innerCamParent, false);
        Show(innerCamLeftRightBtn_Parent, false);
        isInteriorCamSelected = false;
    }
    if (nowCityLevel == kPrisonCraneLevel && controller) controller->SetBoomPitch(CraneController::kHighestPitch);
    RestartDistanceFrom(crane);
}

// --- Panel, hints and guide line ---------------------------------------------------------------

void GameManager::CraneUIBtnsInteractableORNot(int index) {
    // Everything is switched off first and the mode then turns its own buttons back on, so nothing
    // carries over from the previous mode. An index outside 1 to 5 leaves all four buttons off and
    // the hints untouched, but still releases the crane's buttons at the end.
    Button* buttons[4] = {leftCraneBtn.get(), rightCraneBtn.get(), upCraneBtn.get(), downCraneBtn.get()};
    for (Button* b : buttons) SetWorking(b, false);
    const Ref<GameObject>* arrows[4] = {&leftCraneArrow, &rightCraneArrow, &upCraneArrow, &downCraneArrow};
    // Mode n: the buttons that work and the one hint (arrow and marker) shown, -1 for none.
    struct Mode {
        bool works[4];
        int hint;
    };
    // Columns run left, right, up, down, and the hint is an index into the same order. Modes 1 and
    // 2 enable the same left and right pair and differ only in the arrow: mode 1 has hint 0 and
    // points left, mode 2 has hint 1 and points right. Mode 3 is up only, mode 4 down only, and
    // mode 5 enables all four with no hint, since -1 matches no index.
    static constexpr Mode kModes[6] = {
        {{false, false, false, false}, -2},  // unused
        {{true, true, false, false}, 0},    {{true, true, false, false}, 1}, {{false, false, true, false}, 2},
        {{false, false, false, true}, 3},   {{true, true, true, true}, -1},
    };
    if (index >= 1 && index <= 5) {
        const Mode& m = kModes[index];
        for (int i = 0; i < 4; ++i) SetWorking(buttons[i], m.works[i]);
        for (int i = 0; i < 4; ++i) {
            Show(*arrows[i], i == m.hint);
            // The hover markers follow the arrow order too, but the list may be shorter than four,
            // hence the bound check.
            if (i < static_cast<int>(allYellowArrowHover.size())) Show(allYellowArrowHover[i], i == m.hint);
        }
    }
    if (CraneController* crane = CraneOf(currentCrane)) crane->AllCraneBtnsRelease();
}

void GameManager::LineRedererPointsPassing() {
    if (!lineRendController || levelPointsIndex < 0 || levelPointsIndex >= static_cast<int>(levelPoints.size()))
        return;
    // The line object is switched on here because GearUpHappen may have hidden it. The line ends
    // at the point now being aimed for, levelPointsIndex, not at the one just reached.
    lineRendController->gameObject().SetActive(true);
    lineRendController->SetUpLine({lrCraneStartPoint, levelPoints[levelPointsIndex]});
}

void GameManager::ResettingCranePosAndRot(float yRotation) {
    // The pose comes from the entry before levelPointsIndex, so the index may equal the list size:
    // with 14 points, index 14 still reads entry 13. Index 0 has no point behind it and is
    // refused.
    if (!currentCrane || levelPointsIndex < 1 || levelPointsIndex > static_cast<int>(levelPoints.size())) return;
    SetKinematic(currentCrane, true);
    Transform& t = currentCrane->transform();
    const Vec3 reached = levelPoints[levelPointsIndex - 1]->position();
    // Only x and z come from the point. The crane keeps its own height, and pitch and roll are
    // cleared so that it stands upright at the given heading. It stays kinematic until CraneDrive
    // or a drop button frees it.
    t.SetPositionAndRotation(Vec3(reached.x, t.position().y, reached.z), Euler(0.0f, yRotation, 0.0f));
}

// --- Drop buttons --------------------------------------------------------------------------------

void GameManager::DropCarFromCrane() {
    // The load is let go first, then the handle returns to the main body and the crane is freed.
    // Asking the body to swing back comes last, once the crane is in its driving state.
    CraneController* crane = Scene::FindObjectOfType<CraneController>();
    if (crane) {
        crane->DropCar();
        crane->craneHandle = CraneHandle::mainBody;
        SetKinematic(&crane->gameObject(), false);
    }
    Show(dropCarBtn, false);
    SetDashboard(kDashboardFull);
    Show(craneControllerBtns, false);
    if (crane) crane->canResetBody = true;
}

void GameManager::DropPrisonCageFromCrane() {
    // Unlike the car drop, this leaves the panel and the dashboard alone: steps 17 and 24 have
    // already hidden the one and set the other to full when they offer this button.
    CraneController* crane = Scene::FindObjectOfType<CraneController>();
    if (crane) {
        crane->DropPrisonCage();
        crane->craneHandle = CraneHandle::mainBody;
        SetKinematic(&crane->gameObject(), false);
    }
    Show(dropPrisonCageBtn, false);
    if (crane) crane->canResetBody = true;
}

void GameManager::DropWoodPackFromCrane() {
    // The wood is released by the trailer's own component rather than by the crane, so the pack
    // can drop even when there is no crane.
    if (GameObject* trailer = LevelTrailer())
        if (auto* wood = trailer->GetComponent<WoodTrailer>()) wood->DropWoodPack();
    if (CraneController* crane = CraneOf(currentCrane)) {
        crane->craneHandle = CraneHandle::mainBody;
        SetKinematic(currentCrane, false);
    }
    Show(dropWoodBtn, false);
}

void GameManager::DropAnimalCageFromCrane() {
    if (CraneController* crane = CraneOf(currentCrane)) crane->DropAnimalCage();
    Show(dropAnimalCageBtn, false);
    Show(craneControllerBtns, true);
    // At any other point the crane goes on working with the panel just shown. At the park point
    // the panel is hidden again and the player is sent off to park.
    if (levelPointsIndex != kAnimalCageParkPoint) return;
    Show(craneControllerBtns, false);
    if (CraneController* crane = CraneOf(currentCrane)) crane->canResetBody = true;
    SetDashboard(kDashboardFull);
    PannelNotification("Park The Crane Now!!!");
}

void GameManager::DropPoleFromCrane() {
    CraneController* crane = CraneOf(currentCrane);
    if (crane) crane->DropElectricPole();
    SetKinematic(currentCrane, false);
    Show(dropPoleBtn, false);
    if (crane) crane->canResetBody = true;
    SetDashboard(kDashboardFull);
    ObjectivePannelNotify("Now Park the Crane!!!");
}

// --- The crane levels' steps -----------------------------------------------------------------------

void GameManager::CraneWork() {
    // This only switches the display over. The freeze comes from ResettingCranePosAndRot, which
    // the steps call beforehand.
    Show(craneControllerBtns, true);
    SetDashboard(kDashboardOff);
}

void GameManager::CraneDrive(int mode) {
    CraneController* crane = CraneOf(currentCrane);
    SetKinematic(currentCrane, false);
    if (crane) crane->craneHandle = CraneHandle::mainBody;
    Show(craneControllerBtns, false);
    SetDashboard(kDashboardFull);
    if (crane) crane->canResetBody = true;
    // The mode is set while the panel is hidden, so it is what the player finds when the panel
    // returns, unless the next step picks another. Step 12 of the car level picks none and relies
    // on the mode 1 left by step 11.
    CraneUIBtnsInteractableORNot(mode);
}

void GameManager::StartEngine(GameObject* vehicle) {
    if (!vehicle) return;
    if (auto* rig = vehicle->GetComponent<VehicleRig>(); rig && !rig->engineRunning()) rig->StartEngine();
}

void GameManager::CraneScript(int L, int point) {
    // Fetched before the switch, so in the steps that call CraneControl this is not the crane
    // being made. Those steps must go through currentCrane afterwards, as step 10 does to start
    // the engine.
    CraneController* crane = CraneOf(currentCrane);
    auto neck = [&] {
        // The handle stays on the neck until CraneDrive or a drop button gives it back to the main
        // body.
        if (crane) crane->craneHandle = CraneHandle::neck_1;
    };
    if (L == kCarCraneLevel) {
        switch (point) {
            // The level is two rounds, one per car: steps 2 to 7 and 8 to 13. Each goes freeze and
            // turn, lower, raise, drive, freeze again, drop.
            case 1: {
                TrailerPositionAndRotationAtStart(PoseChild(levelPoints, 1));
                CarsLoadingOnTransportTruckAuto();
                Show(currentTruck, false);
                CraneControl(PoseChild(levelPoints, 0));
                // CraneControl has just shown the panel. It is hidden again because the crane must
                // first be driven to its first point.
                Show(craneControllerBtns, false);
                break;
            }
            case 2:
                ResettingCranePosAndRot(90.0f);
                Show(craneControllerBtns, true);
                SetFollowCamera(20.0f, 8.5f);
                CraneUIBtnsInteractableORNot(1);
                LineRedererPointsPassing();
                Show(info_UI, false);
                SetDashboard(kDashboardOff);
                break;
            case 3:
            case 9:
                neck();
                CraneUIBtnsInteractableORNot(4);
                LineRedererPointsPassing();
                break;
            case 4:
            case 10:
                CraneUIBtnsInteractableORNot(3);
                LineRedererPointsPassing();
                break;
            case 5: CraneDrive(2); break;
            case 6:
                ResettingCranePosAndRot(180.0f);
                Show(craneControllerBtns, true);
                CraneUIBtnsInteractableORNot(1);
                LineRedererPointsPassing();
                SetDashboard(kDashboardOff);
                break;
            case 7:
            case 13:
                // The drop button replaces the panel, so dropping is the one crane action on
                // offer. DropCarFromCrane then hides the button and returns the crane to driving.
                Show(dropCarBtn, true);
                Show(craneControllerBtns, false);
                CraneUIBtnsInteractableORNot(1);
                break;
            case 8:
                ResettingCranePosAndRot(-90.0f);
                LineRedererPointsPassing();
                CraneWork();
                CraneUIBtnsInteractableORNot(2);
                if (GameObject* trailer = LevelTrailer())
                    if (auto* transporter = trailer->GetComponent<CarTransportTrailer>()) transporter->HasFirstCarDropped();
                break;
            case 11: CraneDrive(1); break;
            case 12:
                ResettingCranePosAndRot(180.0f);
                LineRedererPointsPassing();
                CraneWork();
                break;
            default: break;
        }
        return;
    }
    // Earlier points of this level have no crane step, so they fall through here untouched.
    if (L != kPrisonCraneLevel || point < kPrisonCraneFirstPoint) return;
    switch (point) {
        case 10:
            SetKinematic(currentTruck, true);
            // Here the poses are children 2 and 3 of point 0, where the car level uses 0 for the
            // crane and 1 for the trailer.
            CraneControl(PoseChild(levelPoints, 2));
            StartEngine(currentCrane);
            TrailerPositionAndRotationAtStart(PoseChild(levelPoints, 3));
            Show(craneControllerBtns, false);
            break;
        case 11:
            ResettingCranePosAndRot(90.0f);
            for (GameObject* cage : {cage1.get(), cage2.get()})
                if (cage) cage->tag = "LoadingCage";
            CraneUIBtnsInteractableORNot(1);
            LineRedererPointsPassing();
            SetFollowCamera(24.0f, 10.0f);
            CraneWork();
            break;
        // Each cage is lowered onto twice, once to pick it up and once to set it down: steps 12
        // and 16 for the first, 19 and 23 for the second. The car rounds have no second lowering.
        case 12:
        case 16:
        case 19:
        case 23:
            neck();
            CraneUIBtnsInteractableORNot(4);
            LineRedererPointsPassing();
            break;
        case 13:
        case 20:
            CraneUIBtnsInteractableORNot(3);
            LineRedererPointsPassing();
            break;
        case 14:
            CraneDrive(2);
            LineRedererPointsPassing();
            break;
        case 15:
        case 22:
            // Frozen here as well, since ResettingCranePosAndRot returns without freezing when the
            // index is out of range.
            SetKinematic(currentCrane, true);
            ResettingCranePosAndRot(0.0f);
            CraneUIBtnsInteractableORNot(1);
            LineRedererPointsPassing();
            // CraneDrive only asked the body to swing back. Setting the rotation outright makes
            // the work start from straight even if that swing has not finished.
            if (crane && crane->craneMainBody) crane->craneMainBody->transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
            CraneWork();
            break;
        case 17:
        case 24:
            Show(dropPrisonCageBtn, true);
            CraneUIBtnsInteractableORNot(1);
            LineRedererPointsPassing();
            Show(craneControllerBtns, false);
            // The dashboard goes to full already at this step, because DropPrisonCageFromCrane
            // does not set it.
            SetDashboard(kDashboardFull);
            break;
        case 18:
            ResettingCranePosAndRot(90.0f);
            CraneUIBtnsInteractableORNot(1);
            LineRedererPointsPassing();
            CraneWork();
            break;
        case 21:
            CraneDrive(1);
            LineRedererPointsPassing();
            break;
        default: break;
    }
}

}  // namespace haulage
