/*
 * Handles picking a driver picture or company logo and the typing sound of the name fields. A pick
 * is written to the profile at once, so SaveBtn stores nothing itself: it switches panels and
 * redraws from the stored values.
 */
#include "game/frontend/CreateAccountPannel.h"

#include "engine/audio/AudioSource.h"
#include "engine/store/ProfileStore.h"
#include "game/frontend/ProfileIcons.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

namespace {
using K = ProfileKeys;
void Show(const Ref<GameObject>& o, bool visible) {
    if (o) o->SetActive(visible);
}
// Turns off every entry but one; an index outside the list turns all of them off.
void ShowOnly(const std::vector<Ref<GameObject>>& list, int index) {
    for (std::size_t i = 0; i < list.size(); ++i) Show(list[i], static_cast<int>(i) == index);
}
}  // namespace

void CreateAccountPannel::CompanyDataAtStart() {
    if (profile != 0) {
        const int logo = ProfileStore::GetInt(K::CompanyLogo);
        ShowOnly(company_Hover, logo);
        ShowOnly(front_CompanyLogo, logo);
    } else {
        const int avatar = ProfileStore::GetInt(K::DriverAvatar);
        ShowOnly(driver_Hover, avatar);
        ShowOnly(front_DriverAvatars, avatar);
    }
}

void CreateAccountPannel::DriverAvatarBtn(int index) {
    ShowOnly(driver_Hover, index);
    ShowOnly(front_DriverAvatars, index);
    ProfileStore::SetInt(K::DriverAvatar, index);
}

void CreateAccountPannel::CompanyLogoBtn(int index) {
    ShowOnly(company_Hover, index);
    ShowOnly(front_CompanyLogo, index);
    ProfileStore::SetInt(K::CompanyLogo, index);
}

void CreateAccountPannel::SaveBtn() {
    Show(AvatarPannel, false);
    Show(enterDataPannel, true);
    Display_FrontAvatarLogo();
    // The small driver pictures around the menu follow the choice at once.
    for (ProfileIcons* icons : Scene::FindObjectsOfType<ProfileIcons>(true)) icons->ProfileIconsOnScreen();
}

void CreateAccountPannel::BrowseBtn() {
    Show(AvatarPannel, true);
    Show(enterDataPannel, false);
}

// Redraws both kinds whatever profile says, unlike CompanyDataAtStart, and leaves the highlights
// alone.
void CreateAccountPannel::Display_FrontAvatarLogo() {
    ShowOnly(front_DriverAvatars, ProfileStore::GetInt(K::DriverAvatar));
    ShowOnly(front_CompanyLogo, ProfileStore::GetInt(K::CompanyLogo));
}

void CreateAccountPannel::OnValueChange() {
    // A text change while the panel is hidden makes no sound.
    if (!gameObject().activeInHierarchy() || !typingSound) return;
    typingSound->Play();
    // Drops the stop queued by the previous key, which would cut the sound short: keys at 0 s and
    // 0.2 s stop it at 0.5 s, not 0.3 s.
    CancelInvoke(&CreateAccountPannel::TypingSoundStop);
    Invoke(&CreateAccountPannel::TypingSoundStop, typingSoundSeconds);
}

void CreateAccountPannel::TypingSoundStop() {
    if (typingSound) typingSound->Stop();
}

}  // namespace haulage
