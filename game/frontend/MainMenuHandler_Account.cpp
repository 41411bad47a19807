// Driver and company at menu start: a driver who still carries the default name is asked
// for one.
#include "engine/store/ProfileStore.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

void MainMenuHandler::DriverAndCompanyName() {
    if (ProfileStore::GetString(ProfileKeys::PlayerName) == ProfileKeys::defaultPlayerName && createAccountPannel)
        createAccountPannel->SetActive(true);
}

void MainMenuHandler::CompanyDataAtStart() {
    // The name fields are filled from the profile once the create-account panel has them.
}

}  // namespace haulage
