// The assisted reverse that backs the truck onto its trailer (the truck put at the
// reverse pose, reverse engaged with permanent gas, the guide line drawn, the reverse
// camera on), the gear hints, controls coming back after it, and the level-reset buttons.
#include "game/career/GameManager.h"

#include "engine/store/ProfileStore.h"
#include "game/career/Level1Tutorial.h"
#include "game/career/LineRendererController.h"
#include "game/career/PlayerTruck.h"
#include "game/career/TrailerLRPoint.h"
#include "game/profile/ProfileKeys.h"
#include "packages/vehicle/RigRegistry.h"
#include "packages/vehicle/VehicleRig.h"

namespace haulage {

namespace {
constexpr int kCareerScene = 2;
constexpr int kReverseGear = -1;
}  // namespace

void GameManager::TimeToReverseTruck() {
    if (!currentTruck) return;
    if (levelPoints.size() < 2 || !levelPoints[1] || levelPoints[1]->childCount() == 0) {
        Log::Error("GameManager: level point 1 has no first child for the reverse pose");
    } else {
        Transform* pose = levelPoints[1]->GetChild(0);
        currentTruck->SetActive(false);
        currentTruck->transform().SetPositionAndRotation(pose->position(), pose->rotation());
        currentTruck->SetActive(true);
        RestartDistanceFrom(currentTruck);
    }
    DownGearNow();
    EnablingReverseCam();
}

void GameManager::DownGearNow() {
    VehicleRig* player = RigRegistry::activePlayerVehicle();
    if (!player) return;
    // Reverse is chosen on purpose and held: the automatic box would take first again.
    player->semiAutomatic = true;
    player->StartCoroutine("ChangeGear", kReverseGear);
    player->neutral = false;
    if (currentTruck)
        if (auto* rig = currentTruck->GetComponent<VehicleRig>()) rig->permanentGas = true;
    GearDownHappen();
}

void GameManager::GearDownHappen() {
    if (levelPointsIndex <= 1 && currentTruck && currentTruck->activeInHierarchy() && lineRendController) {
        auto* pt = currentTruck->GetComponent<PlayerTruck>();
        GameObject* trailer = LevelTrailer();
        auto* end = trailer ? trailer->GetComponent<TrailerLRPoint>() : nullptr;
        if (pt && pt->truckLR && end && end->trailerLR) {
            lineRendController->gameObject().SetActive(true);
            lineRendController->SetUpLine({&pt->truckLR->transform(), &end->trailerLR->transform()});
        } else {
            Log::Warn("GameManager: no guide line without the truck's truckLR and the trailer's trailerLR");
        }
    }
    if (modes == Modes::City && nowCityLevel == 0 && levelPointsIndex >= 0 && levelPointsIndex <= 1 &&
        levelPointsIndex < static_cast<int>(levelPoints.size()) && levelPoints[levelPointsIndex])
        if (auto* tutorial = levelPoints[levelPointsIndex]->gameObject().GetComponentInChildren<Level1Tutorial>(true))
            tutorial->TutorialStep();
    if (gearHand) gearHand->SetActive(false);
}

void GameManager::GearUpHappen() {
    if (lineRendController) lineRendController->gameObject().SetActive(false);
}

void GameManager::EnableReverseTriggerWithDelay() {
    if (level2ReverseTrigger) level2ReverseTrigger->SetActive(true);
}

void GameManager::CheckToAvtiveUI() {
    // An objective on screen keeps the controls until its OK.
    if (objectivePannel_Parent && objectivePannel_Parent->activeSelf()) return;
    ControlsOn();
}

void GameManager::Mode1Btn() {
    ProfileStore::SetInt(ProfileKeys::CityLevel, 0);
    ProfileStore::SetInt(ProfileKeys::Mode, 0);
    SceneManager::LoadScene(kCareerScene);
}

void GameManager::Mode2Btn() {
    ProfileStore::SetInt(ProfileKeys::JungleLevel, 0);
    ProfileStore::SetInt(ProfileKeys::Mode, 1);
    SceneManager::LoadScene(kCareerScene);
}

void GameManager::Mode3Btn() {
    ProfileStore::SetInt(ProfileKeys::DessertLevels, 0);
    ProfileStore::SetInt(ProfileKeys::Mode, 2);
    SceneManager::LoadScene(kCareerScene);
}

}  // namespace haulage
