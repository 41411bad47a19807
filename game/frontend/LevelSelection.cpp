/*
 * Keeps the level panel's markers in step with the play selection held in MainMenuHandler's static
 * fields. A mode tab sets the mode, has the menu redo the level locks, then preselects that mode's
 * stored level; a level press replaces that choice. City swaps the mode tabs for the country
 * strip.
 */
#include "game/frontend/LevelSelection.h"

#include "engine/store/ProfileStore.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/ModeSelection.h"
#include "game/profile/LevelProgress.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

namespace {
void Show(const Ref<GameObject>& o, bool visible) {
    if (o) o->SetActive(visible);
}
void HideAll(const std::vector<Ref<GameObject>>& list) {
    for (auto& o : list) Show(o, false);
}
// The mode picture of a mode number: City, Jungle, Snow, Dessert, Drift.
int BigIconOf(int mode) { return mode == LevelProgress::Drift ? 4 : mode - 1; }
}  // namespace

void LevelSelection::LevelBtns_AtStart() {
    HideAll(all_HoverParent);
    const int mode = MainMenuHandler::selectedMode;
    std::string_view key = LevelProgress::KeyOfMode(mode);
    // The level markers are already hidden here, but the mode picture and selectedLevel stay as
    // they were.
    if (key.empty()) return;  // Offroad keeps whatever level was chosen
    const int n = ProfileStore::GetInt(key);
    if (n >= 0 && n < static_cast<int>(all_HoverParent.size())) Show(all_HoverParent[n], true);
    HideAll(modeBigIcons);
    // City (1) gives entry 0 and Drift (6) gives entry 4, since Offroad has no picture in the
    // list.
    const int icon = BigIconOf(mode);
    if (icon >= 0 && icon < static_cast<int>(modeBigIcons.size())) Show(modeBigIcons[icon], true);
    MainMenuHandler::selectedLevel = n;
}

void LevelSelection::LevelBtnPress(int index) {
    if (index < 0 || index >= static_cast<int>(all_LevelBtns.size()) || !all_LevelBtns[index]) return;
    Transform& button = all_LevelBtns[index]->transform();
    // A level whose lock marker shows ignores the press.
    if (button.childCount() > 1 && button.GetChild(1)->gameObject().activeSelf()) return;
    HideAll(all_HoverParent);
    if (index < static_cast<int>(all_HoverParent.size())) Show(all_HoverParent[index], true);
    MainMenuHandler::selectedLevel = index;
}

// A locked tab returns before anything changes, so the previous tab, mode and level remain
// selected behind the notice.
void LevelSelection::ModeLevelBtnPress(int modeIndex) {
    // The tabs keep the mode locks the mode cards keep.
    if (modeIndex == LevelProgress::Snow && ProfileStore::GetInt(ProfileKeys::SnowMode) != 1) {
        if (modeSelection) modeSelection->SnowModeLockPannel();
        return;
    }
    if (modeIndex == LevelProgress::Dessert && ProfileStore::GetInt(ProfileKeys::DessertMode) != 1) {
        if (modeSelection) modeSelection->DessertModeLockPannel();
        return;
    }
    HideAll(allModes_RedIcon);
    if (modeIndex >= 1 && modeIndex <= 4) {
        // Modes count from 1 and icons from 0, so Snow (3) lights entry 2.
        if (modeIndex <= static_cast<int>(allModes_RedIcon.size())) Show(allModes_RedIcon[modeIndex - 1], true);
        MainMenuHandler::selectedMode = modeIndex;
    }
    if (MainMenuHandler::instance) MainMenuHandler::instance->LevelsLockingUnlocking();
    // Must follow the change of selectedMode, which it reads to find the stored level.
    LevelBtns_AtStart();
}

void LevelSelection::CheckCountryOrModeSide() {
    if (MainMenuHandler::selectedMode == LevelProgress::City) {
        Show(modeScroll, false);
        Show(countryScroll, true);
        // Passes the current country through the tab handler again, so its marker and the menu's
        // country handling match the strip now shown.
        CountryLevelBtnPress(MainMenuHandler::selectedCountry);
    } else {
        Show(countryScroll, false);
        Show(modeScroll, true);
    }
}

void LevelSelection::CountryLevelBtnPress(int modeIndex) {
    if (modeIndex < 0 || modeIndex > 3) return;
    HideAll(allCountry_RedIcon);
    if (modeIndex < static_cast<int>(allCountry_RedIcon.size())) Show(allCountry_RedIcon[modeIndex], true);
    MainMenuHandler::selectedCountry = modeIndex;
    if (MainMenuHandler::instance) MainMenuHandler::instance->OnCountrySelect(modeIndex);
}

}  // namespace haulage
