// Driver and company: a driver who still carries the default name is asked for one at every
// menu start; the names are stored as typed (the fields keep them to 20 characters of UTF-8
// without control characters), an empty one as the default.
#include "engine/store/ProfileStore.h"
#include "engine/ui/InputField.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/ProfileIcons.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

namespace {
using K = ProfileKeys;
void Show(const Ref<GameObject>& o, bool visible) {
    if (o) o->SetActive(visible);
}
void Fill(InputField* field, std::string_view key) {
    if (field) field->SetTextWithoutNotify(ProfileStore::GetString(key));
}
}  // namespace

void MainMenuHandler::DriverAndCompanyName() {
    if (ProfileStore::GetString(K::PlayerName) == K::defaultPlayerName) Show(createAccountPannel, true);
}

void MainMenuHandler::CompanyDataAtStart() {
    Fill(driverInputField, K::PlayerName);
    Fill(companyInputField, K::CompanyName);
}

void MainMenuHandler::CreateAccountBtn() {
    const std::string driver = driverInputField ? driverInputField->text() : std::string();
    const std::string company = companyInputField ? companyInputField->text() : std::string();
    ProfileStore::SetString(K::PlayerName, driver.empty() ? std::string(K::defaultPlayerName) : driver);
    ProfileStore::SetString(K::CompanyName, company.empty() ? std::string(K::defaultCompanyName) : company);
    CompanyDataAtStart();
    Show(playerProfilePannel, false);
    Show(companyProfilePannel, false);
    // Every small driver picture of the menu, wherever the scene put it.
    for (ProfileIcons* icons : Scene::FindObjectsOfType<ProfileIcons>(true)) icons->ProfileIconsOnScreen();
}

void MainMenuHandler::PlayerProfileBtnpress() {
    Show(playerProfilePannel, true);
    Fill(driverInputField, K::PlayerName);
}

void MainMenuHandler::CompanyProfileBtnPress() {
    Show(companyProfilePannel, true);
    Fill(companyInputField, K::CompanyName);
}

void MainMenuHandler::OpenCompanyPannelBtn() {
    Show(createAccountPannel, true);
    CompanyDataAtStart();
}

}  // namespace haulage
