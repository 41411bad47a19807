// The first-start profile: written once per installation, the marker last, so that a first
// start cut short is redone whole at the next start. The keys, values and order are those of
// FirstStartProfile, which the bots write too.
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/FirstStartProfile.h"

namespace haulage {

void MainMenuHandler::IsGameStartedFirstTime() { FirstStartProfile::WriteIfAbsent(); }

void MainMenuHandler::UpgradeValuesAtStart() { FirstStartProfile::Write(FirstStartProfile::UpgradeEntries()); }

void MainMenuHandler::TruckCustomizationSaveData() { FirstStartProfile::Write(FirstStartProfile::LookEntries()); }

}  // namespace haulage
