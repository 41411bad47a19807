// The start sequence, the finish and its reward, the racers' hand-overs, navigation and
// the camera button.
#include "engine/core/MainThread.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Button.h"
#include "game/drift/AIControl.h"
#include "game/drift/AIDriftTruck.h"
#include "game/drift/AIVehicleDrift.h"
#include "game/drift/DriftManager.h"
#include "game/drift/MyCameraRotation.h"
#include "game/drift/PlayerDriftTruck.h"
#include "game/drift/VehicleControlDrift.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/LevelProgress.h"
#include "game/profile/ProfileKeys.h"
#include "game/services/AdService.h"
#include "game/services/AnalyticsService.h"
#include "packages/racingkit/RaceManager.h"
#include "packages/racingkit/RaceProgressTracker.h"

namespace haulage {

namespace {

constexpr int kDriftScene = 3;
constexpr int kMenuScene = 1;
constexpr float kVictorySeconds = 3.4f;
constexpr float kWonRacerSeconds = 3.0f;
constexpr float kLostRacerSeconds = 5.0f;
constexpr float kAdNoticeSeconds = 2.0f;
constexpr float kCongratulationsSeconds = 3.0f;

void SetShown(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// Null when there is no truck, when it has no PlayerDriftTruck or when no cut-scene is set;
// SetShown then does nothing.
GameObject* StartingCutScene(GameObject* truck) {
    PlayerDriftTruck* p = truck ? truck->GetComponent<PlayerDriftTruck>() : nullptr;
    return p ? p->startingCutScene.get() : nullptr;
}

}  // namespace

// --- Start ---------------------------------------------------------------------------------

void DriftManager::StartBtnPress() {
    // The flag is never cleared in this class, so a second press cannot replay the cut-scene or
    // schedule its end again.
    if (started_) return;
    started_ = true;
    SetShown(mainCamera.get(), false);
    SetShown(canvasRace.get(), false);
    SetShown(StartingCutScene(currentPlayerTruck.get()), true);
    Invoke(&DriftManager::DisableStartingCamCS, cutSceneSeconds);
}

void DriftManager::DisableStartingCamCS() {
    // Once: the cut-scene may also be skipped.
    CancelInvoke(&DriftManager::DisableStartingCamCS);
    RaceManager* r = race.get();
    // Does nothing before the start press, or once the count-down or the race is running, so a
    // late call cannot start the count-down twice.
    if (!started_ || (r && (r->countdownRunning() || r->raceStarted()))) return;
    SetShown(StartingCutScene(currentPlayerTruck.get()), false);
    SetShown(mainCamera.get(), true);
    SetShown(canvasRace.get(), true);
    if (r) r->StartCountdown(0.0f);
}

// Unstick also waits for canAITruckMove, so an opponent held on the grid is not taken for a
// stalled one.
void DriftManager::OpponentRacerAll() {
    if (RaceManager* r = race.get())
        for (const auto& o : r->spawnedOpponents())
            if (GameObject* g = o.get())
                if (auto* v = g->GetComponent<VehicleControlDrift>()) v->canAITruckMove = true;
    SetShown(canvasDriftRace.get(), true);
}

// --- What the race tells the game ------------------------------------------------------------

void DriftManager::RacersPlaced(GameObject* player) {
    currentPlayerTruck = player;
    if (MyCameraRotation* cam = MyCameraRotation::instance) cam->AssignPlayerComponent(player);
    if (RaceManager* r = race.get())
        for (const auto& t : r->trackers())
            if (RaceProgressTracker* tr = t.get())
                if (auto* ai = tr->GetComponent<AIVehicleDrift>()) ai->Resync();
}

void DriftManager::PlayerTrackerAssigned(RaceProgressTracker* tracker) { playerProgressTracker = tracker; }

void DriftManager::RacerLapCompleted(RaceProgressTracker* tracker) {
    if (auto* ai = tracker ? tracker->GetComponent<AIVehicleDrift>() : nullptr) ai->LapCompleted();
}

// Only racers carrying an AIDriftTruck react; others are passed over.
void DriftManager::RacerFinished(RaceProgressTracker* tracker) {
    if (auto* opponent = tracker ? tracker->GetComponent<AIDriftTruck>() : nullptr) opponent->CrossedFinishLine();
}

// AIVehicleDrift::Respawn sets its nodes after the race's call returns, so its own choice replaces
// a Resync made during that call.
void DriftManager::RacerRespawned(RaceProgressTracker* tracker) {
    if (auto* ai = tracker ? tracker->GetComponent<AIVehicleDrift>() : nullptr) ai->Resync();
}

// --- Finish ----------------------------------------------------------------------------------

void DriftManager::FinishRace() {
    // Counts one finish only: a repeat would call IncrementNextLevel again and move the selection
    // on by another level.
    if (finished_) return;
    finished_ = true;
    RaceManager* r = race.get();
    const int place = r ? r->PlayerPlace() : 0;
    finishPlace = place;
    static const char* kPlaces[] = {"1ST", "2ND", "3RD", "4TH"};
    // Place 2 reads kPlaces[1], "2ND"; places outside 1 to 4 have no entry and show the bare
    // number, such as "5".
    if (Text* t = playerPosRankUI.get()) t->text = place >= 1 && place <= 4 ? kPlaces[place - 1] : std::to_string(place);
    SetShown(canvasDriftRace.get(), false);
    if (AudioSource* s = raceCompleteSound.get()) s->Play();
    SetShown(cameraMusicBG.get(), false);
    if (place < 3) {
        raceWon = true;
        SetShown(victoryUIScreen.get(), true);
        Invoke(&DriftManager::DisableVictoryCompleteUIScreen, kVictorySeconds);
        // This moves MainMenuHandler::selectedLevel on, while currentDriftLevel keeps the level
        // just driven; the later reward and analytics steps rely on the latter.
        IncrementNextLevel();
        // The trucks go at 3.0 s, shortly before the reward panel replaces the victory screen at
        // 3.4 s.
        Invoke(&DriftManager::DisableRacer, kWonRacerSeconds);
    } else {
        raceWon = false;
        // A lost race greys the next button and blocks it, and the next level is not unlocked.
        if (GameObject* n = nextBtn.get()) {
            if (auto* img = n->GetComponent<Image>(); img && greyNextSprite) img->sprite = greyNextSprite;
            if (auto* b = n->GetComponent<Button>()) b->interactable = false;
        }
        SetShown(lossUIScreen.get(), true);
        Invoke(&DriftManager::DisableRacer, kLostRacerSeconds);
    }
}

// Below the last index the selection goes up by one, 3 to 4 for example; at the last it wraps to
// level 0 in drift mode.
void DriftManager::IncrementNextLevel() {
    int level = MainMenuHandler::selectedLevel;
    if (level < LevelProgress::lastLevelIndex) {
        ++level;
    } else {
        MainMenuHandler::selectedMode = LevelProgress::Drift;
        level = 0;
    }
    LevelProgress::Unlock(ProfileKeys::DriftLevels, level);
    MainMenuHandler::selectedLevel = level;
}

void DriftManager::DisableVictoryCompleteUIScreen() {
    const int n = currentDriftLevel + 1;
    // Level index 2 gives n = 3 and 3000 coins. Index 4 reaches 5000, and every later level stays
    // at that amount.
    coinsAmount = n < 6 ? 1000 * n : 5000;
    if (Text* t = rewardAmountText.get()) t->text = std::to_string(coinsAmount);
    SetShown(victoryUIScreen.get(), false);
    SetShown(amazingDriveRewardPannel.get(), true);
}

void DriftManager::WatchRewardedAdBtnPress() {
    AdService& ads = AdService::Instance();
    if (!ads.IsInternetAvailable()) {
        ShowAdNotice("Connect to the Internet!");
    } else if (ads.IsRewardedAdReady()) {
        // The reward arrives on the advert network's thread: it only posts the reward step.
        // The coins are the player's even if the scene changed meanwhile.
        ads.ShowRewardedAd([self = Ref<DriftManager>(this), coins = coinsAmount] {
            // The reference is resolved when the posted step runs, not when the advert ends. If
            // the controller is gone by then, the coins go straight into the profile, without the
            // panels or the rewardGranted_ check.
            MainThread::Post([self, coins] {
                if (DriftManager* m = self.get())
                    m->GrantReward(coins);
                else
                    ProfileStore::SetInt(ProfileKeys::Coins, ProfileStore::GetInt(ProfileKeys::Coins) + coins);
            });
        });
    } else {
        ShowAdNotice("No AD Available");
    }
}

void DriftManager::GrantReward(int coins) {
    if (rewardGranted_) return;  // one reward a finish, however many adverts were watched
    rewardGranted_ = true;
    ProfileStore::SetInt(ProfileKeys::Coins, ProfileStore::GetInt(ProfileKeys::Coins) + coins);
    SetShown(amazingDriveRewardPannel.get(), false);
    SetShown(congratulationsPannel.get(), true);
    Invoke(&DriftManager::HideCongratulations, kCongratulationsSeconds);
}

void DriftManager::HideCongratulations() { SetShown(congratulationsPannel.get(), false); }

void DriftManager::ShowAdNotice(const char* text) {
    if (Text* t = adNotifyText.get()) t->text = text;
    // Drops the clear still pending from an earlier notice. With notices at 0 s and 1.5 s, the
    // second would otherwise vanish at 2 s instead of 3.5 s.
    CancelInvoke(&DriftManager::ClearAdNotice);
    Invoke(&DriftManager::ClearAdNotice, kAdNoticeSeconds);
}

void DriftManager::ClearAdNotice() {
    if (Text* t = adNotifyText.get()) t->text.clear();
}

void DriftManager::CloseAmazingRewardUIPannel() { SetShown(amazingDriveRewardPannel.get(), false); }

// Scheduled by FinishRace after a win and after a loss, with a longer delay for a loss.
void DriftManager::DisableRacer() {
    SetShown(driftSoundObject.get(), false);
    if (RaceManager* r = race.get()) {
        for (const auto& o : r->spawnedOpponents()) SetShown(o.get(), false);
        SetShown(r->PlayerObject(), false);
    }
    AdService::Instance().ShowInterstitialAd(AdPlacement::Gameplay);
    // The level number comes from currentDriftLevel, because a win has already moved selectedLevel
    // on.
    if (MainMenuHandler::selectedMode == LevelProgress::Drift)
        AnalyticsService::Send(ProgressionStatus::Complete,
                               GameEventNames::LevelCompleted(EventMode::Drift, currentDriftLevel + 1));
}

// --- Navigation ---------------------------------------------------------------------------------

void DriftManager::PauseBtnPress() {
    SetShown(pausePannel.get(), true);
    Time::timeScale = 0.0f;
}

void DriftManager::ResumeBtnPress() {
    Time::timeScale = 1.0f;
    SetShown(pausePannel.get(), false);
}

void DriftManager::Restart() {
    // The time scale is global and not part of the scene, so a restart from the pause panel must
    // undo the 0 set there.
    Time::timeScale = 1.0f;
    SceneManager::LoadScene(kDriftScene);
}

void DriftManager::Home() {
    Time::timeScale = 1.0f;
    SceneManager::LoadScene(kMenuScene);
}

// Loads the same scene again; the level changes because Awake reads selectedLevel, which a win has
// advanced.
void DriftManager::DriftingLevelComplete() { SceneManager::LoadScene(kDriftScene); }

void DriftManager::SwitchCamBtnPress() {
    if (playerCamera.empty()) return;
    // Wraps round: with 3 cameras, index 2 goes back to 0. All are hidden before the chosen one is
    // shown, so one view is left on.
    camIndex = (camIndex + 1) % static_cast<int>(playerCamera.size());
    for (auto& c : playerCamera) SetShown(c.get(), false);
    SetShown(playerCamera[static_cast<std::size_t>(camIndex)].get(), true);
}

void DriftManager::ResetPlayerTruck() {
    if (RaceManager* r = race.get()) r->RespawnPlayer();
}

// Places a copy of each template at a random point, using each point once. The unused points must
// stay packed at the front of spawnPointsAI, because the count c stops at the first empty entry.
void DriftManager::SpawnAI() {
    AIControl* ai = AIControl::manage;
    for (auto& tmpl : trucksAI) {
        if (!tmpl) continue;
        int c = 0;
        while (c < static_cast<int>(spawnPointsAI.size()) && spawnPointsAI[static_cast<std::size_t>(c)]) ++c;
        // Running out of points ends the whole spawn, so the remaining templates are not placed
        // either.
        if (c == 0) {
            Log::Warn("SpawnAI: no spawn point left for {}", tmpl->name);
            return;
        }
        const int n = Random::Range(0, c);
        Log::Info("Random No {}", n);
        currentSpawnTransform = spawnPointsAI[static_cast<std::size_t>(n)];
        // Closes the gap left by the drawn point. From A, B, C with n = 1, B is taken, C moves to
        // index 1 and index 2 is emptied, so the next template counts c = 2.
        for (int i = n; i < c - 1; ++i)
            spawnPointsAI[static_cast<std::size_t>(i)] = spawnPointsAI[static_cast<std::size_t>(i + 1)];
        spawnPointsAI[static_cast<std::size_t>(c - 1)] = nullptr;
        Transform* at = currentSpawnTransform.get();
        GameObject* o = Instantiate(*tmpl, at->position(), at->rotation());
        o->SetActive(true);
        // The node must be in place before AIVehicleDrift::Start, which copies nextNode to
        // currentNode and resyncs from there.
        if (auto* v = o->GetComponent<AIVehicleDrift>(); v && ai) v->nextNode = ai->firstAINode;
    }
}

}  // namespace haulage
