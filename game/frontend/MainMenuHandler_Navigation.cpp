// The chain of panels (title, garage, mode, country, level, loading), the mode buttons, the
// panels laid over the chain, and the analytics events they send.
#include "engine/audio/AudioSource.h"
#include "engine/store/ProfileStore.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/ModeSelection.h"
#include "game/frontend/TruckCustomization.h"
#include "game/profile/LevelProgress.h"
#include "game/profile/ProfileKeys.h"
#include "game/services/AnalyticsService.h"
#include "packages/dailyreward/DailyReward.h"

#include <algorithm>
#include <optional>

namespace haulage {

namespace {
// A panel the scene leaves unassigned is skipped, so the steps below can name each panel without
// testing it first.
void Show(const Ref<GameObject>& panel, bool visible) {
    if (panel) panel->SetActive(visible);
}

void SendStart(const GameEventName& event) { AnalyticsService::Send(ProgressionStatus::Start, event); }

// The analytics mode of a mode card; Offroad reports the terrain it stands for (Jungle for
// variant 1, Snow for 2, Dessert for 3).
std::optional<EventMode> EventModeOf(int mode, int offroadTexture) {
    switch (mode) {
        case LevelProgress::City: return EventMode::City;
        case LevelProgress::Jungle: return EventMode::Jungle;
        case LevelProgress::Snow: return EventMode::Snow;
        case LevelProgress::Dessert: return EventMode::Dessert;
        case LevelProgress::Drift: return EventMode::Drift;
        case LevelProgress::Offroad:
            if (offroadTexture == 1) return EventMode::Jungle;
            if (offroadTexture == 2) return EventMode::Snow;
            if (offroadTexture == 3) return EventMode::Dessert;
            // An Offroad terrain outside 1 to 3 has no analytics mode. Both callers test the
            // optional and send nothing when it is empty.
            return std::nullopt;
        default: return std::nullopt;
    }
}
}  // namespace

// Each step hides its own panel and shows its neighbour by name. No history of visited panels is
// kept, so a panel added to the chain has to be wired into the next and back buttons on both sides
// of it.
void MainMenuHandler::MainMenuNextBtn() {
    Show(mainMenuPannel, false);
    Show(garagePannel, true);
    SendStart(GameEventNames::CarSelection());
}

void MainMenuHandler::MainMenuBackBtn() {}

void MainMenuHandler::GarageNextBtn() {
    if (truckCustomizationScript) truckCustomizationScript->SettingOriginalTextureAndRim();
    Show(garagePannel, false);
    Show(modePannel, true);
    SendStart(GameEventNames::ModeSelection());
}

void MainMenuHandler::GarageBackBtn() {
    Show(garagePannel, false);
    Show(mainMenuPannel, true);
}

// The plain next button takes the same path as the City card.
void MainMenuHandler::ModeNextBtn() { CityModeBtnPress(); }

void MainMenuHandler::ModeBackBtn() {
    Show(modePannel, false);
    Show(garagePannel, true);
    // OnCountrySelect may have put a radio station into this source, so stepping back to the
    // garage puts the menu music back. LevelBackBtn and CountryBackBtn leave the clip alone, and a
    // station chosen earlier plays on over the mode panel.
    if (bgmMusic) {
        bgmMusic->clip = mainMusicClip;
        bgmMusic->Play();
    }
}

void MainMenuHandler::ModeDescription() {}

// These three go straight to the level list. Of the mode buttons, only Snow and Dessert read a
// stored unlock flag first.
void MainMenuHandler::CityModeBtnPress() { OpenLevelPannel(LevelProgress::City); }
void MainMenuHandler::JungleModeBtnPress() { OpenLevelPannel(LevelProgress::Jungle); }
void MainMenuHandler::DriftModeBtnPress() { OpenLevelPannel(LevelProgress::Drift); }

void MainMenuHandler::SnowModeBtnPress() {
    // Any stored value other than 1 counts as locked. The early return leaves the mode panel up
    // and selectedMode as it was.
    if (ProfileStore::GetInt(ProfileKeys::SnowMode) != 1) {
        if (modeSelectionScript) modeSelectionScript->SnowModeLockPannel();
        return;
    }
    OpenLevelPannel(LevelProgress::Snow);
}

void MainMenuHandler::DessertModeBtnPress() {
    if (ProfileStore::GetInt(ProfileKeys::DessertMode) != 1) {
        if (modeSelectionScript) modeSelectionScript->DessertModeLockPannel();
        return;
    }
    OpenLevelPannel(LevelProgress::Dessert);
}

void MainMenuHandler::OffroadModeBtnPress(int selectedTexture) {
    OpenLevelPannel(LevelProgress::Offroad, selectedTexture);
}

void MainMenuHandler::ParkingModeBtnPress() {
    // The scene index is tested before anything is changed, so a build without the parking scene
    // only shows the notice and stays on the mode panel.
    if (!SceneManager::IsRegistered(parkingBuildIndex)) {
        if (modeSelectionScript) modeSelectionScript->Notify("Parking Mode Opens Soon");
        Log::Info("parking: no parking scene in this build");
        return;
    }
    // "ParkingLevels" counts the courses won, which is also the index of the next one.
    selectedLevel = std::clamp(ProfileStore::GetInt(ProfileKeys::ParkingLevels), 0, LevelProgress::lastLevelIndex);
    // With 3 courses won, selectedLevel is 3, the fourth course. Once the count passes the last
    // index, the clamp keeps offering the last course. selectedMode is not touched on this path.
    SceneManager::LoadScene(parkingBuildIndex);
}

// The mode cards that lead to a level list all end here. offroadTexture matters only when the mode
// is Offroad; for the others the stored terrain keeps its old value.
void MainMenuHandler::OpenLevelPannel(int mode, int offroadTexture) {
    Show(modePannel, false);
    Show(levelPannel, true);
    // Must come before SelectedModeUIAtStart, which reads selectedMode to pick the marker and the
    // locks; the other way round, the list would show the previous mode's progress.
    selectedMode = mode;
    SelectedModeUIAtStart();
    // The terrain variant is set before the level list refreshes.
    if (mode == LevelProgress::Offroad) selectedOffroadTexture = offroadTexture;
    if (levelPannel)
        if (auto* list = levelPannel->GetComponentInChildren<LevelSelection>(true)) list->LevelBtns_AtStart();
    std::optional<EventMode> event = EventModeOf(mode, offroadTexture);
    // Only the mode event is dropped. LevelNextBtn still maps terrain 3 to Dessert, so a level
    // chosen there is reported.
    if (mode == LevelProgress::Offroad && offroadTexture == 3) event.reset();  // no mode event for it
    if (event) SendStart(GameEventNames::ModeSelected(*event));
}

// Sets no mode and sends no event: the list and its locks are built from the selectedMode left by
// an earlier step.
void MainMenuHandler::CountryNextBtn() {
    Show(countryPannel, false);
    Show(levelPannel, true);
    if (levelPannel)
        if (auto* list = levelPannel->GetComponentInChildren<LevelSelection>(true)) list->LevelBtns_AtStart();
    SelectedModeUIAtStart();
}

void MainMenuHandler::CountryBackBtn() {
    Show(countryPannel, false);
    Show(modePannel, true);
}

void MainMenuHandler::LevelBackBtn() {
    Show(levelPannel, false);
    Show(modePannel, true);
}

void MainMenuHandler::LevelNextBtn() {
    Show(loadingPannel, true);
    // Jungle, Snow and Dessert levels chosen from their own cards send no level event.
    const int mode = selectedMode;
    if (mode != LevelProgress::City && mode != LevelProgress::Drift && mode != LevelProgress::Offroad) return;
    // selectedLevel counts from 0 and the event from 1, so index 0 is reported as level 1. City
    // and Drift ignore the terrain argument, so a value left from an earlier Offroad choice does
    // not alter their events.
    if (auto event = EventModeOf(mode, selectedOffroadTexture))
        SendStart(GameEventNames::LevelChosen(*event, selectedLevel + 1));
}

void MainMenuHandler::SelectedModeUIAtStart() {
    // All markers go off first, because the step below only turns one on.
    for (auto& marker : selectedMode_RedIcon) Show(marker, false);
    // Modes 1 to 4 use slots 0 to 3: mode 3 lights slot 2. The size test covers a shorter list in
    // the scene, and other modes show no marker.
    if (selectedMode >= 1 && selectedMode <= 4 && selectedMode <= static_cast<int>(selectedMode_RedIcon.size()))
        Show(selectedMode_RedIcon[selectedMode - 1], true);
    LevelsLockingUnlocking();
}

void MainMenuHandler::SettingBtnPress() { Show(settingPannel, true); }
void MainMenuHandler::SettingBtnBack() { Show(settingPannel, false); }
void MainMenuHandler::WatchVideoBtnPress() { Show(watchVideoPannel, true); }
void MainMenuHandler::WatchVideoNoPress() { Show(watchVideoPannel, false); }
void MainMenuHandler::WatchVideoYesPress() {}
void MainMenuHandler::AchivementBtnPress() { Show(achievementPannel, true); }
void MainMenuHandler::AchivementBtnBack() { Show(achievementPannel, false); }

// This button and AchievementBtnPressNew switch between two panels, each hiding the other's.
// AchivementBtnPress opens the achievements without touching the daily reward panel.
void MainMenuHandler::DailyRewardBtnPress() {
    Show(dailyRewardPannel, true);
    Show(achievementPannel, false);
}

void MainMenuHandler::AchievementBtnPressNew() {
    Show(achievementPannel, true);
    Show(dailyRewardPannel, false);
}

void MainMenuHandler::IncreaseDailyRewardDay() {
    if (auto* calendar = Scene::FindObjectOfType<DailyReward>(true)) calendar->AdvanceOneDay();
}

}  // namespace haulage
