// Driver and company: a driver who still carries the default name is asked for one at every
// menu start; the names are stored as typed (the fields keep them to 20 characters of UTF-8
// without control characters), an empty one, or one of blanks only, as the default.
#include "engine/store/ProfileStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Utf8.h"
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
// Spaces of every width (no-break, en, em, ideographic, ...) show nothing: a name of them
// alone is no name.
bool Blank(char32_t c) {
    return c == U' ' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}
std::string NameOrDefault(const std::string& typed, std::string_view fallback) {
    for (char32_t c : Utf8::Decode(typed))
        if (!Blank(c)) return typed;
    return std::string(fallback);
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
    ProfileStore::SetString(K::PlayerName, NameOrDefault(driver, K::defaultPlayerName));
    ProfileStore::SetString(K::CompanyName, NameOrDefault(company, K::defaultCompanyName));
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
