#pragma once
// The contents of the menu's dialogs, each built into the box its frame made, one source
// file per panel (MenuPanels_Upgrades.cpp, ...). MenuSceneBuilder lays out the frames.
#include "game/frontend/TruckLooks.h"

#include <string>

namespace haulage {

class Button;
class DailyReward;
class GameObject;
class LevelSelection;
class MainMenuHandler;
class Transform;

namespace menu_panels {

// Engine, suspension, brake and handling rows, and the level-up sound.
void BuildUpgradeRows(Transform* box, MainMenuHandler* menu);
// Controls, privacy, audio and graphics tabs; the panel's component goes on `panel`.
void BuildSettingsPanel(GameObject* panel, Transform* box, MainMenuHandler* menu, const std::string& privacyLink);

// Six achievement cards; the panel's component goes on `panel`.
void BuildAchievementPanel(GameObject* panel, Transform* box);

// The paint shop in the garage: its component (shown with the garage), the shop panel that
// `openButton` opens, and the advert offer; `next` is the garage's next button.
void BuildCustomization(Transform* garage, MainMenuHandler* menu, Button* next, const TruckLooks::Parts& parts,
                        Button* openButton);

// Driver and company names, the picture and logo choices.
void BuildCreateAccount(GameObject* panel, Transform* box, MainMenuHandler* menu);
// The small driver picture in the top bar, which opens the create-account panel.
void BuildProfileIcon(Transform* topBar, MainMenuHandler* menu);

// The four country buttons of the level panel and each country's radio stations.
void BuildCountryStrip(Transform* strip, MainMenuHandler* menu, LevelSelection* levels);

// Seven day tiles of the daily-reward calendar; the panel's component goes on `panel`.
void BuildDailyRewardDays(GameObject* panel, Transform* box, DailyReward* calendar, Button* claim);

}  // namespace menu_panels
}  // namespace haulage
