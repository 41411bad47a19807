// What a level pays and how it ends: the ring bonus, the distance meter, the victory
// sequence (bonus offer, level reward, counted-up statistics, unlock), the failure path
// and the buttons of the pause, victory and failure panels.
#include "game/career/GameManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Text.h"
#include "game/career/CashCounter_Script.h"
#include "game/career/EndLevelAchievement.h"
#include "game/career/GameTimer.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ProfileKeys.h"
#include "game/services/AdService.h"
#include "game/services/AnalyticsService.h"
#include "game/services/NativeBannerAdSCript.h"
#include "game/profile/ProfileValues.h"

#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <optional>

namespace haulage {

namespace {

// Coins for one passed ring, added to the gameCoins total by GameCoinsInc.
constexpr int kRingCoins = 20;
constexpr float kCoinsIncDelay = 1.0f;
constexpr float kCoinAdditionHide = 1.5f;
constexpr float kEffectLifetime = 5.0f;
constexpr float kVictoryPanelSeconds = 3.0f;
constexpr float kCongratulationsSeconds = 3.0f;
constexpr float kAdNoticeSeconds = 2.0f;
constexpr float kFailPanelDelay = 2.0f;
constexpr int kLevelReward = 1000;
constexpr int kCareerScene = 2;
constexpr int kMenuScene = 1;

// Turns the mode number into the analytics mode. A number outside 1 to 4 gives nullopt, and both
// callers then send no event at all.
std::optional<EventMode> EventModeOf(int selectedMode) {
    switch (selectedMode) {
        case 1: return EventMode::City;
        case 2: return EventMode::Jungle;
        case 3: return EventMode::Snow;
        case 4: return EventMode::Dessert;
        default: return std::nullopt;
    }
}

// Null is accepted, so a panel that isn't assigned is skipped and the rest of the sequence still
// runs.
void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// The count-up component on the parent of a statistics text.
void CountTo(Text* text, int target) {
    if (!text) return;
    Transform* parent = text->transform().parent();
    auto* counter = parent ? parent->gameObject().GetComponent<CashCounter_Script>() : nullptr;
    // Without a counter on the parent the final number is written at once, so the row is still
    // correct, only not animated.
    if (!counter) {
        text->text = std::to_string(target);
        return;
    }
    // The target is set before the counter is enabled, so it never starts on an old total.
    // ResultsShown later compares cashCounter with this value.
    counter->totalCash = target;
    counter->SetEnabled(true);
}

void AddToProfile(std::string_view key, std::int64_t amount) { ProfileValues::Add(key, amount); }

}  // namespace

// --- Ring bonus -----------------------------------------------------------------------------

void GameManager::BlueCircleTrigger() {
    if (startSound) startSound->Play();
    if (coins_Addition_Parent) {
        coins_Addition_Parent->SetActive(true);
        // GetChild(0) is asked for only when a child exists; an empty parent is shown without its
        // animation.
        if (coins_Addition_Parent->transform().childCount() > 0)
            if (auto* a = coins_Addition_Parent->transform().GetChild(0)->gameObject().GetComponent<Animator>())
                a->Play("Coin_Addition_Anim");
    }
    if (arcadeBlueCircleParticles && currentTruck) {
        // The effect appears at the truck's position but keeps the template's own rotation, so the
        // truck's heading doesn't turn it.
        GameObject* fx = Instantiate(*arcadeBlueCircleParticles, currentTruck->transform().position(),
                                     arcadeBlueCircleParticles->transform().rotation());
        fx->SetActive(true);
        Destroy(fx, kEffectLifetime);  // an effect, not scene content: it goes once played
    }
    // The coins are added after 1 second and the overlay goes at 1.5, so the new total is on
    // screen for the last half second of the animation.
    Invoke(&GameManager::GameCoinsInc, kCoinsIncDelay);
    Invoke(&GameManager::DisableCoinAddition, kCoinAdditionHide);
    // Counted at once, unlike the coins: StatisticsRoutine takes the share of rings passed from
    // this number.
    ++collectedBlueCircle;
    if (gameTimerScript) gameTimerScript->TimerIncrement();
}

void GameManager::GameCoinsInc() {
    gameCoins += kRingCoins;
    if (coin_BG && coin_BG->transform().childCount() > 0)
        if (auto* t = coin_BG->transform().GetChild(0)->gameObject().GetComponent<Text>())
            t->text = "COINS " + std::to_string(gameCoins);
}

void GameManager::DisableCoinAddition() { SetShown(coins_Addition_Parent, false); }

// --- Distance meter ---------------------------------------------------------------------------

void GameManager::DistanceMeter() {
    // Once isGameFinish is set nothing more is added here, so the distance LevelCompleted stores
    // is still the same when StatisticsRoutine shows it seconds later.
    if (isGameFinish || isCutSceneRunning) return;
    if (!currentVehicle) {
        // LevelPointIncrementer clears currentVehicle at each step, so the choice is made again
        // here. The first active one wins, in the order truck, crane, forklift.
        for (GameObject* v : {currentTruck.get(), currentCrane.get(), currentForkLifter.get()})
            if (v && v->activeInHierarchy()) {
                currentVehicle = v;
                break;
            }
        if (!currentVehicle) return;
        // The new vehicle is measured from where it stands: handing over to a crane
        // parked elsewhere is not driving.
        lastPosition = currentVehicle->transform().position();
    }
    const Vec3 now = currentVehicle->transform().position();
    // The sum of straight pieces between calls, height included. Driving 3 forward and 4 sideways
    // between two calls adds 5.
    totalDistance += glm::length(now - lastPosition);
    lastPosition = now;
}

// --- Victory --------------------------------------------------------------------------------

void GameManager::BeforeLevelComplete() {
    // Victory runs once and excludes failure: LevelFailed checks victoryStarted_, and also
    // levelFinishing_, which covers the 2 seconds between reaching the last point and this call.
    if (victoryStarted_ || levelFailed_) return;
    victoryStarted_ = true;
    SetShown(levelCompletePannel, true);
    SetShown(victoryCompleteUI, true);
    if (victoryBG) victoryBG->Play();
    isGameFinish = true;
    if (bgmSound) bgmSound->Stop();
    SetShown(miniMap_ParentGameobject, false);
    SetShown(cloneTruckAudioSource, false);
    Invoke(&GameManager::AfterVictoryCompleteUI, kVictoryPanelSeconds);
}

void GameManager::AfterVictoryCompleteUI() {
    // selectedLevel counts from 0 and still names the level just played, because
    // IncrementNextLevel moves it later, in LevelCompleted. Index 2 offers 3000; index 4 and
    // everything above offers 5000.
    const int n = MainMenuHandler::selectedLevel + 1;
    coinsAmount = n > 5 ? 5000 : n * 1000;
    if (rewardAmountText) rewardAmountText->text = std::to_string(coinsAmount);
    SetShown(victoryCompleteUI, false);
    SetShown(amazingDriveRewardPannel, true);
}

// Both ways out of the bonus offer end here, with or without the advert, and go on to the level's
// own reward. A second call pays nothing more, since LevelCompleted checks rewardsPaid_.
void GameManager::CloseAmazingRewardUIPannel() {
    SetShown(amazingDriveRewardPannel, false);
    SetShown(innerDataLevelComplete, true);
    LevelCompleted();
}

void GameManager::DisableAmazingDriveRewardUI() { CloseAmazingRewardUIPannel(); }

void GameManager::WatchRewardedAdBtnPress() {
    AdService& ads = AdService::Instance();
    if (!ads.IsInternetAvailable()) {
        // A notice leaves the offer open, so the player can try again or close it.
        ShowAdNotice("Connect to the Internet!");
    } else if (ads.IsRewardedAdReady()) {
        // The reward arrives on the advert network's thread: it only posts the bonus step.
        // The coins are the player's even if the scene changed meanwhile.
        ads.ShowRewardedAd([self = Ref<GameManager>(this), coins = coinsAmount] {
            // The amount was copied when the advert started, so it can be paid even when self is
            // gone by the time this step runs.
            MainThread::Post([self, coins] {
                if (self)
                    self->GrantRewardedBonus(coins);
                else
                    AddToProfile(ProfileKeys::Coins, coins);
            });
        });
    } else {
        ShowAdNotice("No AD Available");
    }
}

// Stores the bonus at once, then shows the congratulations for 3 seconds before
// CongratulationsDone moves on to the level reward.
void GameManager::GrantRewardedBonus(int coins) {
    if (bonusGranted_) return;  // one bonus per level, however many adverts were watched
    bonusGranted_ = true;
    AddToProfile(ProfileKeys::Coins, coins);
    SetShown(amazingDriveRewardPannel, false);
    SetShown(congratulationsPannel, true);
    Invoke(&GameManager::CongratulationsDone, kCongratulationsSeconds);
}

void GameManager::CongratulationsDone() {
    SetShown(congratulationsPannel, false);
    CloseAmazingRewardUIPannel();
}

void GameManager::ShowAdNotice(std::string_view text) {
    if (adNotifyText) adNotifyText->text = std::string(text);
    // Drops the clearing still pending from an earlier notice. Otherwise a second notice shown 1.5
    // seconds after the first would vanish after half a second.
    CancelInvoke(&GameManager::ClearAdNotice);
    Invoke(&GameManager::ClearAdNotice, kAdNoticeSeconds);
}

void GameManager::ClearAdNotice() {
    if (adNotifyText) adNotifyText->text.clear();
}

void GameManager::LevelCompleted() {
    // The reward, the statistics and the unlock are paid once per level.
    if (rewardsPaid_) return;
    rewardsPaid_ = true;
    // The level is taken from playedMode_ and playedLevel_, not from MainMenuHandler, whose
    // selection IncrementNextLevel changes below before the analytics event is sent.
    const int playedMode = playedMode_;
    const int n = playedLevel_ + 1;

    if (GameTimer* timer = gameTimerScript) {
        timer->isLevelCompleted = true;
        if (timeTakenTxt) {
            char buf[32];
            // Both parts are padded to two digits: 3 minutes and 7 seconds read "03:07 MIN".
            std::snprintf(buf, sizeof buf, "%02d:%02d MIN", timer->minutes, timer->seconds);
            timeTakenTxt->text = buf;
        }
    }
    // Every reward is stored now; the statistics only count up what was stored.
    const int trafficPoints = Random::Range(100, 200);
    AddToProfile(ProfileKeys::TotalTrafficPoints, trafficPoints);
    // The routine gets the same random number that was just stored, so the screen and the profile
    // agree.
    StartCoroutine(StatisticsRoutine(trafficPoints));
    // StatisticsRoutine converts with WholeUnits too, so the row shows the amount added here.
    AddToProfile(ProfileKeys::TotalKM, ProfileValues::WholeUnits(totalDistance));
    if (achEndLevelBtn)
        if (auto* ach = achEndLevelBtn->GetComponent<EndLevelAchievement>()) ach->EndAchievement();
    // A flat 1000 for any level, on top of the advert bonus if that was granted.
    AddToProfile(ProfileKeys::Coins, kLevelReward);
    IncrementNextLevel();
    if (auto mode = EventModeOf(playedMode)) AnalyticsService::Send(ProgressionStatus::Complete, GameEventNames::LevelCompleted(*mode, n));
}

// Fills the rows one after another, the last about 5.7 seconds after the start. It writes nothing
// to the profile, so leaving early loses no reward.
Routine GameManager::StatisticsRoutine(int trafficPoints) {
    co_await WaitForSeconds(3.0f);
    CountTo(trafficRulesText, trafficPoints);
    co_await WaitForSeconds(1.0f);
    // r: the share of rings passed, out of 500, truncated (1 of 3 rings: 166). Whole
    // numbers keep it exact: 7 of 10 is 350, never 349.
    const bool rings = totalBlueCircle != 0;
    // A level without rings would divide by zero, so it gets 0 here and the rows below use fixed
    // values instead.
    const int r = rings ? collectedBlueCircle * 500 / totalBlueCircle : 0;
    // With 1 of 3 rings r is 166, so the three ring rows show 83, 166 and 332. With all rings they
    // show 250, 500 and 1000; without any in the level, 320, 100 and 200.
    CountTo(levelScoreTxt, rings ? r / 2 : 320);
    co_await WaitForSeconds(0.7f);
    CountTo(totalDistanceTxt, ProfileValues::WholeUnits(totalDistance));
    co_await WaitForSeconds(0.5f);
    CountTo(coinsCollectedTxt, rings ? r : 100);
    co_await WaitForSeconds(0.5f);
    CountTo(totalRewardTxt, rings ? 2 * r : 200);
    statisticsDone_ = true;
}

bool GameManager::ResultsShown() const {
    // statisticsDone_ is needed as well: until the last row has its target, counters not yet
    // started could already match their totals.
    if (!rewardsPaid_ || !statisticsDone_) return false;
    for (const Ref<Text>* row : {&trafficRulesText, &levelScoreTxt, &totalDistanceTxt, &coinsCollectedTxt, &totalRewardTxt}) {
        Text* text = row->get();
        Transform* parent = text ? text->transform().parent() : nullptr;
        auto* counter = parent ? parent->gameObject().GetComponent<CashCounter_Script>() : nullptr;
        // A row without a counter doesn't hold this up, because CountTo wrote its final number
        // directly.
        if (counter && counter->cashCounter != counter->totalCash) return false;
    }
    return true;
}

// --- Failure --------------------------------------------------------------------------------

void GameManager::LevelFailed() {
    // Once, and never after the level was won.
    if (levelFailed_ || victoryStarted_ || levelFinishing_) return;
    // This also bars victory, since BeforeLevelComplete returns when it is set.
    levelFailed_ = true;
    isGameFinish = true;
    SetShown(miniMap_ParentGameobject, false);
    SetShown(cloneTruckAudioSource, false);
    // The panel follows after 2 seconds, while the analytics event below goes out at once.
    StartCoroutine(LevelFailedRoutine());
    if (auto mode = EventModeOf(playedMode_))
        AnalyticsService::Send(ProgressionStatus::Fail, GameEventNames::LevelFailed(*mode, playedLevel_ + 1));
}

Routine GameManager::LevelFailedRoutine() {
    co_await WaitForSeconds(kFailPanelDelay);
    SetShown(levelFailedPannel, true);
}

// --- Panel buttons --------------------------------------------------------------------------

void GameManager::LevelCannotGoOn(std::string why) {
    // The first reason is kept and later ones are ignored. The reason doubles as the flag, so
    // callers must pass a text that isn't empty.
    if (!levelStuckReason_.empty() || victoryStarted_ || levelFinishing_ || levelFailed_) return;
    Log::Error("GameManager: the level cannot go on: {}", why);
    levelStuckReason_ = why;
    // Only vehicles active in the scene are frozen; a hidden one is left as it is.
    for (GameObject* v : {currentTruck.get(), currentCrane.get(), currentForkLifter.get()})
        if (v && v->activeInHierarchy()) SetKinematic(v, true);
    ControlsOff();
    for (GameObject* panel : {craneControllerBtns.get(), lifterControllerBtns.get(), dropCarBtn.get(),
                              dropPrisonCageBtn.get(), dropWoodBtn.get(), dropAnimalCageBtn.get(), dropPoleBtn.get()})
        if (panel) panel->SetActive(false);
    // The text is moved from here, so this must stay the last use of why; levelStuckReason_ took
    // its copy above.
    if (levelStuckText) levelStuckText->text = std::move(why);
    SetShown(levelStuckPannel, true);
}

void GameManager::LoadSceneFromPanel(int buildIndex) {
    // Whatever panel it is on, a button that leaves the scene restores time.
    Time::timeScale = 1.0f;
    SceneManager::LoadScene(buildIndex);
}

// The level number isn't touched here: IncrementNextLevel already moved the selection when the
// level was completed.
void GameManager::NextLevelBtn() {
    LoadSceneFromPanel(kCareerScene);
    AdService::Instance().ShowInterstitialAd(AdPlacement::Gameplay);
}

void GameManager::RestartBtn() {
    NativeBannerAdSCript::isSceneLoading = true;
    LoadSceneFromPanel(kCareerScene);
}

void GameManager::HomeBtn() {
    NativeBannerAdSCript::isSceneLoading = true;
    LoadSceneFromPanel(kMenuScene);
}

void GameManager::UpgradeBtn() {
    // Set before the load, so the flag is in place when the menu scene starts.
    MainMenuHandler::isUpgrade = true;
    LoadSceneFromPanel(kMenuScene);
}

void GameManager::ReloadBtn() { LoadSceneFromPanel(kCareerScene); }

// Resets the CityLevel entry alone; coins, points and distance in the profile stay.
void GameManager::ResetAllGame() {
    ProfileStore::SetInt(ProfileKeys::CityLevel, 0);
    LoadSceneFromPanel(kMenuScene);
}

void GameManager::PauseBtnPress() {
    SetShown(pausePannel, true);
    SetShown(minimap_Parent, false);
    // Time stands still until ResumeBtnPress or LoadSceneFromPanel sets the scale back to 1, so a
    // new way out of the pause panel must do the same.
    Time::timeScale = 0.0f;
}

void GameManager::ResumeBtnPress() {
    Time::timeScale = 1.0f;
    SetShown(pausePannel, false);
    SetShown(minimap_Parent, true);
}

}  // namespace haulage
