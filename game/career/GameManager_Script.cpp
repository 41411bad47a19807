// The mission script: after each level-point advance the step of the new point (by mode,
// level index and point) runs: objectives, cutscenes, trailer placement, traffic, follow
// camera. Also the three ways the script talks to the player: the pop-up notice, the
// typed objective panel and the cutscene with its fade back to play.
#include "game/career/GameManager.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/career/GameplayUIHandler.h"
#include "game/career/PlayerTruck.h"
#include "game/career/TypingScript.h"

namespace haulage {

namespace {

// Counted from the newest notice: with notices at 0 s and 1.5 s, the move-out due at 2 s is
// cancelled and the panel leaves at 3.5 s.
constexpr float kPopUpSeconds = 2.0f;
constexpr float kObjectiveOkDelay = 1.5f;
// For a cutscene of 10 s the fade state starts at 9.3 s, the cutscene object goes off at 10 s and
// the HUD is back at 11.3 s.
constexpr float kFadeLead = 0.7f;     // the fade starts this long before the cutscene ends
constexpr float kFadeSeconds = 2.0f;  // the HUD comes back this long after the fade starts
// Set on the truck's body after the City level index 0 cutscene at point 3; DragFinishNow puts
// kNormalDrag back kDragSeconds later.
constexpr float kCutSceneDrag = 10.0f;
constexpr float kNormalDrag = 0.05f;
constexpr float kDragSeconds = 3.0f;

// Looks up a cutscene without failing hard. A bad index or an empty slot is logged under the
// list's name and gives null, and both cutscene starters return at once on null, so the truck and
// the HUD stay as they were.
GameObject* CutScene(const std::vector<Ref<GameObject>>& list, int index, const char* field) {
    // The negative test comes first and the slot itself is tested last, because a list of the
    // right length can still hold an empty reference.
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[index]) {
        Log::Error("GameManager: {} has no cutscene {}", field, index);
        return nullptr;
    }
    return list[index].get();
}

// Finds a pose stored under the start point. Null is a valid result for the callers: the trailer
// placement ignores a null target and leaves the trailer where it is.
Transform* PointZeroChild(const std::vector<Ref<Transform>>& points, int c) {
    // Only the upper end of c is tested, so callers must pass zero or more; the calls in this
    // script pass 0.
    if (points.empty() || !points[0] || c >= points[0]->childCount()) {
        Log::Error("GameManager: level point 0 has no child {} (a trailer or vehicle pose)", c);
        return nullptr;
    }
    return points[0]->GetChild(c);
}

// Accepts a null object and one without an Animator, so callers can pass panels that are not set
// in the scene.
void PlayState(GameObject* o, std::string_view state) {
    if (!o) return;
    if (auto* a = o->GetComponent<Animator>()) a->Play(state);
}

}  // namespace

// --- Script ---------------------------------------------------------------------------------

void GameManager::CheckCutSceneToPlay() {
    // City has its own script; Jungle, Snow and Dessert share the off-road one. Both read
    // levelPointsIndex, so the index must already stand on the new point when this is called.
    if (modes == Modes::City)
        CityScript(nowCityLevel, levelPointsIndex);
    else
        OffroadScript(nowOffroadLevel, levelPointsIndex);
}

// L counts from 0, so L == 2 is the level the player sees as LEVEL 3. Points without a case do
// nothing.
void GameManager::OffroadScript(int L, int point) {
    if (L < 0 || L > 9) return;
    // Jungle and Dessert share one cutscene list and Snow has its own, but the same indices are
    // used for both, so the two lists must keep the same order.
    const auto& cutScenes = modes == Modes::Snow ? snowModeCutScenes : offroadModeCutScenes;
    const char* field = modes == Modes::Snow ? "snowModeCutScenes" : "offroadModeCutScenes";
    switch (point) {
        case 1:
            TruckWithTrailor();
            if (L == 2) {
                // Must come after TruckWithTrailor, which ends by activating the trailer and would
                // show it again. CutSceneEnd brings the trailer back.
                if (GameObject* trailer = LevelTrailer()) trailer->SetActive(false);
                // CutSceneEnd reads this flag after its wait. Without it the off-road branch would
                // return early and leave the truck and trailer hidden.
                isFirstCutScene = true;
                AssignCurrentCutScene(CutScene(cutScenes, 1, field));
            }
            break;
        case 2:
            switch (L) {
                case 0: ObjectivePannelNotify("Pick Your Driving Partner"); break;
                case 1: SetFollowCamera(24.0f, 6.0f); break;
                case 2: ObjectivePannelNotify("Drop Wood Pack to Next Stop"); break;
                case 3: ObjectivePannelNotify("Take Oil Tanker Toward Destination"); break;
                case 5: ObjectivePannelNotify("Take the Long Route to Deliver Pipes"); break;
                case 7: ObjectivePannelNotify("Drop Tanker To Next Stop"); break;
                default: break;
            }
            break;
        case 3:
            if (L == 0) {
                // Sends CutSceneEnd down its closing branch, which runs BeforeLevelComplete
                // instead of giving the truck back to the player.
                islastCutScene = true;
                AssignCurrentCutScene(CutScene(cutScenes, 0, field));
            }
            break;
        default: break;
    }
}

// Runs the step for one City level index and point. A pair that is not listed does nothing, so
// points can be added to a route without touching this switch.
void GameManager::CityScript(int L, int point) {
    // The forklift levels (3 and 8) and the crane levels (5 and 8) run their own steps for
    // the points they use (GameManager_Forklift.cpp, GameManager_Crane.cpp).
    switch (L) {
        case 0:
            if (point == 1) {
                TruckWithTrailor();
                // The controls stay off until EngineStartMainCall turns them on again.
                ControlsOff();
            } else if (point == 3) {
                // The truck is frozen but stays in view. At this level and point CutSceneEnd does
                // not release it directly; it raises the drag and leaves the release to
                // DragFinishNow.
                PlayCutSceneFrozen(CutScene(level1ScenesCityMode, 1, "level1ScenesCityMode"));
                ShowTraffic(0);
            }
            break;
        case 1:
            if (point == 1) {
                TruckWithTrailor();
                AssignCurrentCutScene(CutScene(level2ScenesCityMode, 0, "level2ScenesCityMode"));
            } else if (point == 2) {
                ShowTraffic(1);
            } else if (point == 3) {
                TankerFillingStep();
            } else if (point == 5) {
                UncouplePrompt();
            }
            break;
        case 2:
            if (point == 1) {
                TruckWithTrailor();
            } else if (point == 2) {
                ShowTraffic(2);
                ObjectivePannelNotify("Deliver Oil Tanker To Petrol Station");
            } else if (point == 3) {
                AssignCurrentCutScene(CutScene(level3ScenesCityMode, 0, "level3ScenesCityMode"));
            } else if (point == 4) {
                // AssignCurrentCutScene freezes the truck in City as well; CutSceneEnd lifts the
                // freeze when the cutscene is over.
                SetKinematic(currentTruck, true);
                AssignCurrentCutScene(CutScene(level3ScenesCityMode, 1, "level3ScenesCityMode"));
            } else if (point == 5) {
                UncouplePrompt();
            }
            break;
        case 3: ForkliftScript(L, point); break;
        case 4:
            if (point == 1) {
                CarsLoadingOnTransportTruckAuto();
                ShowTraffic(4);
            } else if (point == 2) {
                ObjectivePannelNotify("Take Loaded Cars Truck to Unloading Point");
            } else if (point == 3) {
                UncouplePrompt();
            }
            break;
        case 5: CraneScript(L, point); break;
        case 6:
            // Uses the same pose as TruckWithTrailor, the first child of point 0, but finds it
            // through PointZeroChild.
            if (point == 1) TrailerPositionAndRotationAtStart(PointZeroChild(levelPoints, 0));
            break;
        case 7:
            // The low-fuel level: the truck starts nearly empty and stops at a filling station.
            if (point == 1) {
                TrailerPositionAndRotationAtStart(PointZeroChild(levelPoints, 0));
                // Point 1 is reached from inside InstantiatingTruck, so this value is set before
                // Start calls FuelBarUIAtStart.
                FuelValueTruckAtStart(10.0f);
                ShowTraffic(7);
            } else if (point == 3) {
                // The truck is held still while the fuel notice is up.
                SetKinematic(currentTruck, true);
                if (truckFuelNotifyPannel) truckFuelNotifyPannel->SetActive(true);
                SetDashboard(3);
            }
            break;
        case 8:
            if (point == 1) {
                TrailerPositionAndRotationAtStart(PointZeroChild(levelPoints, 0));
                if (policeStationLvl9) policeStationLvl9->SetActive(true);
                // The closed and the open gates are separate objects, so opening means hiding one
                // pair and showing the other. Each of the four may be unset.
                for (GameObject* g : {leftGateClose.get(), rightGateClose.get()})
                    if (g) g->SetActive(false);
                for (GameObject* g : {leftGateOpen.get(), rightGateOpen.get()})
                    if (g) g->SetActive(true);
                ShowTraffic(8);
            } else if (point == 9) {
                UncouplePrompt();
            } else {
                // This level uses both machines, so points other than 1 and 9 are offered to both
                // scripts and each picks out the ones it handles.
                ForkliftScript(L, point);
                CraneScript(L, point);
            }
            break;
        case 9:
            if (point == 1) TrailerPositionAndRotationAtStart(PointZeroChild(levelPoints, 0));
            break;
        default: break;
    }
}

// Turns the controls on, then shows the first objective of the level. ObjectivePannelNotify turns
// the controls off again until OK is pressed, so only levels without an objective here keep them
// from this call.
void GameManager::EngineStartMainCall() {
    ControlsOn();
    if (modes != Modes::City) {
        // Indexed by the zero-based off-road level: index 4 gives "Deliver Oil Tanker To Petrol
        // Pump". A null entry, at 0 and 9, means no objective when the engine starts.
        static constexpr const char* kObjectives[10] = {
            nullptr,
            "Load Wood Pack on the Trailer",
            "Attach Wood Trailer with Truck",
            "Attach Your Truck With Oil Tanker",
            "Deliver Oil Tanker To Petrol Pump",
            "Make a Joint With Pipes Trailer",
            "Drive Carefully across the Bridge",
            "Attach With Oil Tanker",
            "Don't Drop Wood Logs on Narrow Roads",
            nullptr,
        };
        // The range test must stand before the table is read, since the level index comes from the
        // menu selection and is not limited before this.
        if (nowOffroadLevel >= 0 && nowOffroadLevel <= 9 && kObjectives[nowOffroadLevel])
            ObjectivePannelNotify(kObjectives[nowOffroadLevel]);
        return;
    }
    switch (nowCityLevel) {
        case 0: ObjectivePannelNotify("Press Gas Paddle To Move Truck!!"); break;
        case 1:
            // A missing truck, PlayerTruck or attach point only skips the activation; the
            // objective below is shown either way.
            if (currentTruck)
                if (auto* pt = currentTruck->GetComponent<PlayerTruck>())
                    if (pt->truckAttachPoint) pt->truckAttachPoint->SetActive(true);
            ObjectivePannelNotify("Go To Filling Station for Oil Filling");
            break;
        case 2: ObjectivePannelNotify("Drive Toward Filling Point"); break;
        default: return;  // later levels keep the controls shown
    }
    // Reached by City level indices 0 to 2 only: off-road modes and later City levels have
    // returned above.
    if (simulatorUI) simulatorUI->SetActive(false);
}

// --- Pop-up notice and objective panel ------------------------------------------------------

void GameManager::PannelNotification(std::string message) {
    // The text is replaced before the panel starts to move, so it slides in with the new message.
    if (popUpText) popUpText->text = std::move(message);
    PlayState(popUpPannel, "Popup Move IN");
    // A newer notice gets its own full time on screen.
    CancelInvoke(&GameManager::PopUpMoveOut);
    Invoke(&GameManager::PopUpMoveOut, kPopUpSeconds);
}

void GameManager::PopUpMoveOut() { PlayState(popUpPannel, "Popup Move OUT"); }

// Shows and types one objective. The controls go off here and come back in ObjectiveOKBtnPress, so
// the two must stay a pair.
void GameManager::ObjectivePannelNotify(std::string message) {
    ControlsOff();
    if (!objectivePannel_Parent) return;
    objectivePannel_Parent->SetActive(true);
    // The OK button of an earlier objective must not let this one be skipped at once.
    if (objectiveOkBtn) objectiveOkBtn->SetActive(false);
    if (auto* typing = objectivePannel_Parent->GetComponent<TypingScript>()) {
        // The text has to be in place before startFunction begins the typing.
        typing->fullText = std::move(message);
        typing->startFunction();
    }
    // Restarts the delay for a newer objective. With objectives at 0 s and 1 s the button appears
    // at 2.5 s; without the cancel the first timer would show it at 1.5 s.
    CancelInvoke(&GameManager::ShowObjectiveOkBtn);
    Invoke(&GameManager::ShowObjectiveOkBtn, kObjectiveOkDelay);
}

void GameManager::ShowObjectiveOkBtn() {
    if (objectiveOkBtn) objectiveOkBtn->SetActive(true);
}

void GameManager::ObjectiveOKBtnPress() {
    // Drops a reveal that is still pending, so the button is not activated after the panel has
    // closed.
    CancelInvoke(&GameManager::ShowObjectiveOkBtn);
    if (objectivePannel_Parent) objectivePannel_Parent->SetActive(false);
    ControlsOn();
    // OK can be pressed while the text is still being typed, so the sound has to be stopped here.
    if (GameplayUIHandler* hud = GameplayUIHandler::instance)
        if (hud->typingSound) hud->typingSound->Stop();
}

// --- Cutscenes ------------------------------------------------------------------------------

void GameManager::AssignCurrentCutScene(GameObject* cs) {
    // A missing cutscene ends here, before any state changes; otherwise the truck would be frozen
    // or hidden with no routine to undo it.
    if (!cs) return;
    isCutSceneRunning = true;
    // CutSceneEnd hides whatever this points to, so it must be set before the routines start.
    runningCutSceneObject = cs;
    cs->SetActive(true);
    // City keeps the truck in view and only freezes it, while the off-road modes take it out of
    // the scene. CutSceneEnd has to undo the matching one.
    if (modes == Modes::City)
        SetKinematic(currentTruck, true);
    else if (currentTruck)
        currentTruck->SetActive(false);
    AllThingsBeforeAfter(false);
    StartCutSceneRoutines(cs);
}

// Differs from AssignCurrentCutScene in two ways: it freezes the truck in any mode instead of
// hiding it off-road, and it does not raise isCutSceneRunning.
void GameManager::PlayCutSceneFrozen(GameObject* cs) {
    if (!cs) return;
    runningCutSceneObject = cs;
    cs->SetActive(true);
    SetKinematic(currentTruck, true);
    AllThingsBeforeAfter(false);
    StartCutSceneRoutines(cs);
}

// Starts two routines that run side by side on the same duration: CutSceneEnd restores the game at
// d, and CutSceneFade covers the change from 0.7 s before d and brings the HUD back after it.
void GameManager::StartCutSceneRoutines(GameObject* cs) {
    auto* timeline = cs->GetComponent<TimelinePlayer>();
    // Without a timeline the duration is 0, so CutSceneEnd follows almost at once and the player
    // is not left in the cutscene.
    const float d = timeline ? timeline->duration : 0.0f;
    if (!timeline) Log::Error("GameManager: cutscene '{}' has no timeline", cs->name);
    StartCoroutine(CutSceneEnd(d));
    StartCoroutine(CutSceneFade(d));
}

// Called with false before a cutscene and true after it. The minimap frames are disabled as images
// while their objects stay active, so their other components are not switched off here.
void GameManager::AllThingsBeforeAfter(bool switcher) {
    if (rig_Canvas) rig_Canvas->SetActive(switcher);
    for (Image* frame : {bg_Minimap.get(), border_Minimap.get(), mask_Minimap.get()})
        if (frame) frame->SetEnabled(switcher);
    if (GameObject* cam = DrivingCamera()) cam->SetActive(switcher);
}

// Ends the cutscene by mode and level. The branches differ in how the truck comes back, and each
// finishes with IfLevelIncrementNeededAfterCutScene, which therefore sees the restored state.
Routine GameManager::CutSceneEnd(float d) {
    co_await WaitForSeconds(d);
    if (runningCutSceneObject) runningCutSceneObject->SetActive(false);
    // The driving camera comes on as the cutscene goes off, rather than with the HUD, which
    // CutSceneFade restores about 1.3 s later.
    if (GameObject* cam = DrivingCamera()) cam->SetActive(true);

    if (modes != Modes::City) {
        if (islastCutScene) {
            if (rig_Canvas) rig_Canvas->SetActive(true);
            if (rig_Camera) rig_Camera->SetActive(true);
            BeforeLevelComplete();
            IfLevelIncrementNeededAfterCutScene();
            co_return;
        }
        if (!isFirstCutScene) {
            IfLevelIncrementNeededAfterCutScene();
            co_return;
        }
        // Undoes what the opening cutscene hid: the truck in AssignCurrentCutScene and the trailer
        // in OffroadScript.
        if (currentTruck) currentTruck->SetActive(true);
        if (GameObject* trailer = LevelTrailer()) trailer->SetActive(true);
        if (rig_Canvas) rig_Canvas->SetActive(true);
        SetKinematic(currentTruck, false);
        IfLevelIncrementNeededAfterCutScene();
        co_return;
    }
    // This level leaves before the general release below, so the truck stays kinematic until
    // DragFinishNow runs three seconds later.
    if (nowCityLevel == 0) {
        if (levelPointsIndex == 3 && currentTruckRb) {
            // Let the truck settle after the inspection before it may roll again.
            currentTruckRb->drag = kCutSceneDrag;
            Invoke(&GameManager::DragFinishNow, kDragSeconds);
        }
        IfLevelIncrementNeededAfterCutScene();
        co_return;
    }
    SetKinematic(currentTruck, false);
    IfLevelIncrementNeededAfterCutScene();
}

// Restores the fixed normal drag, not the value from before the cutscene, and then releases the
// body. The body is tested again because this runs from a timer.
void GameManager::DragFinishNow() {
    if (currentTruckRb) {
        currentTruckRb->drag = kNormalDrag;
        currentTruckRb->SetIsKinematic(false);
    }
}

// The follow-up of a finished cutscene. Only off-road level index 0 moves to the next point by
// itself; City changes the camera or the gates and keeps its point.
void GameManager::IfLevelIncrementNeededAfterCutScene() {
    if (modes == Modes::City) {
        if (nowCityLevel == 1) SetFollowCamera(18.0f, 6.0f);
        // The gates open only after the cutscene of point 3, by the same swap of closed and open
        // objects as in CityScript.
        if (nowCityLevel == 0 && levelPointsIndex == 3) {
            for (GameObject* g : {leftGateClose.get(), rightGateClose.get()})
                if (g) g->SetActive(false);
            for (GameObject* g : {leftGateOpen.get(), rightGateOpen.get()})
                if (g) g->SetActive(true);
        }
    } else if (nowOffroadLevel == 0) {
        LevelPointIncrementer();
    }
}

// Runs beside CutSceneEnd. Its second wait starts with the fade, so the HUD returns at d - 0.7 +
// 2.0, or 1.3 s after the cutscene has ended.
Routine GameManager::CutSceneFade(float d) {
    co_await WaitForSeconds(d - kFadeLead);
    PlayState(fadeInOutPannel, "Fade IN OUT");
    co_await WaitForSeconds(kFadeSeconds);
    AllThingsBeforeAfter(true);
    // Mode, level and point are read after both waits, so the objective appears only if the level
    // still stands at point 3 by then.
    if (modes == Modes::City && nowCityLevel == 0 && levelPointsIndex == 3)
        ObjectivePannelNotify("Go To Inspection Point For Oil Tanker Inspection!");
    // Cleared last, so the flag still counts as running while the fade covers the screen and until
    // the HUD is back.
    isCutSceneRunning = false;
}

}  // namespace haulage
