// The route: level points advanced one mission step at a time, the independent chain of
// checkpoint rings, putting the truck back at the last ring, and the next-level unlock.
#include "game/career/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "game/career/GameplayUIHandler.h"
#include "game/career/LineRendererController.h"
#include "game/career/PlayerTruck.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/LevelProgress.h"
#include "packages/vehicle/RigDashboard.h"

namespace haulage {

namespace {
constexpr float kRespawnHeight = 3.0f;
constexpr float kLevelCompleteDelay = 2.0f;
}  // namespace

void GameManager::LevelPointIncrementer() {
    const int i = levelPointsIndex;
    const int count = static_cast<int>(levelPoints.size());
    if (count == 0) return;  // no route was built: nothing to advance or finish
    if (i >= 0 && i < count && levelPoints[i]) levelPoints[i]->gameObject().SetActive(false);

    if (i < count - 1) {
        levelPointsIndex = i + 1;
        if (levelPoints[i + 1]) levelPoints[i + 1]->gameObject().SetActive(true);
        if (!isMinimapTargetAssignFirstTime) MiniMapTargetAssigner();
        if (lineRendController) lineRendController->gameObject().SetActive(false);
        currentVehicle = nullptr;  // the distance meter picks the driven vehicle anew
        CheckCutSceneToPlay();
        return;
    }

    // The last point was reached: the level is won. Once only, however often this is
    // called while the last point is active.
    if (levelFinishing_) return;
    levelFinishing_ = true;
    for (GameObject* v : {currentTruck.get(), currentCrane.get(), currentForkLifter.get()})
        if (v && v->activeInHierarchy()) SetKinematic(v, true);
    ControlsOff();
    if (currentTruck)
        if (auto* pt = currentTruck->GetComponent<PlayerTruck>())
            if (pt->truckParticleEndPoint) pt->truckParticleEndPoint->SetActive(true);
    PannelNotification("Parked Successfully!!");
    if (GameplayUIHandler* hud = GameplayUIHandler::instance)
        if (hud->parkSound) hud->parkSound->Play();
    Invoke(&GameManager::BeforeLevelComplete, kLevelCompleteDelay);
}

void GameManager::CheckPointIncrementer() {
    const int k = checkPointIndex;
    const int count = static_cast<int>(currentLevelCheckPoints.size());
    if (k < 0 || k >= count) return;
    if (currentLevelCheckPoints[k]) currentLevelCheckPoints[k]->SetActive(false);
    if (k == count - 1) return;  // the last ring: the respawn place stays where it was
    if (currentLevelCheckPoints[k]) previousCheckPoint = &currentLevelCheckPoints[k]->transform();
    checkPointIndex = k + 1;
    if (currentLevelCheckPoints[k + 1]) currentLevelCheckPoints[k + 1]->SetActive(true);
}

void GameManager::SpawnAtCheckpoint() {
    if (!currentTruck) return;
    Rigidbody* rb = currentTruck->GetComponent<Rigidbody>();
    if (rb) {
        rb->SetVelocity(Vec3(0.0f));
        rb->SetIsKinematic(true);
    }
    Transform* target = previousCheckPoint ? previousCheckPoint.get()
                        : !levelPoints.empty()  ? levelPoints[0].get()
                                                : nullptr;
    if (target)
        currentTruck->transform().SetPositionAndRotation(target->position() + Vec3(0.0f, kRespawnHeight, 0.0f),
                                                         target->rotation());
    // A coupled trailer is the truck's child: straightening it lines it up behind the
    // truck. A trailer standing on its own is left where it stands.
    if (GameObject* trailer = LevelTrailer(); trailer && hasTrailerAttached) {
        SetKinematic(trailer, true);
        trailer->transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        SetKinematic(trailer, false);
    }
    if (rb) rb->SetIsKinematic(false);
    RestartDistanceFrom(currentTruck);
    if (GameplayUIHandler* hud = GameplayUIHandler::instance) hud->RespawnUIDisable();
    if (auto* pt = currentTruck->GetComponent<PlayerTruck>()) pt->isFalling = false;
}

void GameManager::IncrementNextLevel() {
    const LevelProgress::Selection next =
        LevelProgress::NextSelection({MainMenuHandler::selectedMode, MainMenuHandler::selectedLevel});
    std::string_view key;
    switch (modes) {
        case Modes::City: key = LevelProgress::KeyOfMode(LevelProgress::City); break;
        case Modes::Jungle: key = LevelProgress::KeyOfMode(LevelProgress::Jungle); break;
        case Modes::Snow: key = LevelProgress::KeyOfMode(LevelProgress::Snow); break;
        case Modes::Dessert: key = LevelProgress::KeyOfMode(LevelProgress::Dessert); break;
    }
    LevelProgress::Unlock(key, next.level);
    MainMenuHandler::selectedMode = next.mode;
    MainMenuHandler::selectedLevel = next.level;
}

}  // namespace haulage
