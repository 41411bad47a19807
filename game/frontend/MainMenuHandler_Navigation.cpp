// The chain of panels (title, garage, mode, country, level, loading), the mode buttons, the
// panels laid over the chain, and the analytics events they send.
#include "engine/store/ProfileStore.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/MenuServices.h"
#include "game/frontend/MenuWidgets.h"
#include "game/frontend/ModeSelection.h"
#include "game/frontend/TruckCustomization.h"
#include "game/profile/LevelProgress.h"
#include "game/profile/ProfileKeys.h"

#include <fmt/format.h>

namespace haulage {

namespace {
void Show(const Ref<GameObject>& panel, bool visible) {
    if (panel) panel->SetActive(visible);
}

// Analytics names of the modes the menu reports, by mode number.
const char* ModeEventName(int mode) {
    switch (mode) {
        case LevelProgress::City: return "City";
        case LevelProgress::Jungle: return "Jungle";
        case LevelProgress::Snow: return "Snow";
        case LevelProgress::Dessert: return "Dessert";
        case LevelProgress::Drift: return "Drift";
        default: return nullptr;
    }
}

void SendModeSelected(const char* mode) {
    if (!mode) return;
    MenuServices::SendStartEvent(fmt::format("{} Mode Selected", mode), fmt::format("{}_Mode_Selected", mode));
}
}  // namespace

void MainMenuHandler::MainMenuNextBtn() {
    Show(mainMenuPannel, false);
    Show(garagePannel, true);
    MenuServices::SendStartEvent("Car Selection", "Car_Selection");
}

void MainMenuHandler::MainMenuBackBtn() {}

void MainMenuHandler::GarageNextBtn() {
    if (truckCustomizationScript) truckCustomizationScript->SettingOriginalTextureAndRim();
    Show(garagePannel, false);
    Show(modePannel, true);
    MenuServices::SendStartEvent("Mode Selection", "Mode_Selection");
}

void MainMenuHandler::GarageBackBtn() {
    Show(garagePannel, false);
    Show(mainMenuPannel, true);
}

void MainMenuHandler::ModeNextBtn() { CityModeBtnPress(); }

void MainMenuHandler::ModeBackBtn() {
    Show(modePannel, false);
    Show(garagePannel, true);
    MenuWidgets::PlayClip(bgmMusic, mainMusicClip);
}

void MainMenuHandler::ModeDescription() {}

void MainMenuHandler::CityModeBtnPress() { OpenLevelPannel(LevelProgress::City); }
void MainMenuHandler::JungleModeBtnPress() { OpenLevelPannel(LevelProgress::Jungle); }
void MainMenuHandler::DriftModeBtnPress() { OpenLevelPannel(LevelProgress::Drift); }

void MainMenuHandler::SnowModeBtnPress() {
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

void MainMenuHandler::OpenLevelPannel(int mode, int offroadTexture) {
    Show(modePannel, false);
    Show(levelPannel, true);
    selectedMode = mode;
    SelectedModeUIAtStart();
    // The terrain variant is set before the level list refreshes.
    if (mode == LevelProgress::Offroad) selectedOffroadTexture = offroadTexture;
    if (levelPannel)
        if (auto* list = levelPannel->GetComponentInChildren<LevelSelection>(true)) list->LevelBtns_AtStart();
    if (mode != LevelProgress::Offroad) SendModeSelected(ModeEventName(mode));
    // Offroad reports the terrain it stands for: Jungle for 1, Snow for 2, nothing for 3.
    else if (offroadTexture == 1) SendModeSelected("Jungle");
    else if (offroadTexture == 2) SendModeSelected("Snow");
}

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
    const int n = selectedLevel + 1;
    const char* mode = nullptr;
    if (selectedMode == LevelProgress::City) mode = "City";
    else if (selectedMode == LevelProgress::Drift) mode = "Drift";
    else if (selectedMode == LevelProgress::Offroad) {
        if (selectedOffroadTexture == 1) mode = "Jungle";
        else if (selectedOffroadTexture == 2) mode = "Snow";
        else if (selectedOffroadTexture == 3) mode = "Dessert";
    }
    // Jungle, Snow and Dessert levels chosen from their own cards send no level event.
    if (mode)
        MenuServices::SendStartEvent(fmt::format("{} ModeLevel{}", mode, n),
                                     fmt::format("{}_Mode_Level_{}_Selected", mode, n));
}

void MainMenuHandler::SelectedModeUIAtStart() {
    for (auto& marker : selectedMode_RedIcon) Show(marker, false);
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

void MainMenuHandler::DailyRewardBtnPress() {
    Show(dailyRewardPannel, true);
    Show(achievementPannel, false);
}

void MainMenuHandler::AchievementBtnPressNew() {
    Show(achievementPannel, true);
    Show(dailyRewardPannel, false);
}

void MainMenuHandler::IncreaseDailyRewardDay() {
    // The daily-reward component of the scene takes the request.
    Log::Info("daily reward: advance one day requested");
}

}  // namespace haulage
