#pragma once
// The contents of the menu's dialogs, each built into the box its frame made, one source
// file per panel (MenuPanels_Upgrades.cpp, ...). MenuSceneBuilder lays out the frames.
namespace haulage {

class MainMenuHandler;
class Transform;

namespace menu_panels {

// Engine, suspension, brake and handling rows, and the level-up sound.
void BuildUpgradeRows(Transform* box, MainMenuHandler* menu);

}  // namespace menu_panels
}  // namespace haulage
