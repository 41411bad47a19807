// The level list's locks (levels up to the mode's stored progress are open, the newest open
// one is marked), the mode lock overlays, and the country radio of the City levels.
#include "engine/audio/AudioSource.h"
#include "engine/store/ProfileStore.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/LevelProgress.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

namespace {
void Show(const Ref<GameObject>& o, bool visible) {
    if (o) o->SetActive(visible);
}
}  // namespace

void MainMenuHandler::LevelsLockingUnlocking() {
    for (auto& o : allLevelsLock)
        if (o) o->SetActive(false);
    for (auto& o : allAvailable_Img)
        if (o) o->SetActive(false);
    std::string_view key = LevelProgress::KeyOfMode(selectedMode);
    if (key.empty()) return;  // Offroad: every level looks open
    const int n = ProfileStore::GetInt(key);
    if (n >= 0 && n < static_cast<int>(allAvailable_Img.size()) && allAvailable_Img[n])
        allAvailable_Img[n]->SetActive(true);
    // Lock i covers level i + 1, so the newest open level itself stays unlocked.
    for (int i = std::max(n, 0); i < static_cast<int>(allLevelsLock.size()); ++i)
        if (allLevelsLock[i]) allLevelsLock[i]->SetActive(true);
}

void MainMenuHandler::CheckModeLockUnlockAtStart() {
    const bool jungle = ProfileStore::GetInt(ProfileKeys::JungleMode) == 1;
    Show(jungleModeLock, !jungle);
    Show(jungleModeLevelLock, !jungle);
    Show(snowModeLevelLock, ProfileStore::GetInt(ProfileKeys::SnowMode) != 1);
    const bool dessert = ProfileStore::GetInt(ProfileKeys::DessertMode) == 1;
    Show(dessertModeLock, !dessert);
    Show(dessertModeLevelLock, !dessert);
}

void MainMenuHandler::OnCountrySelect(int index) {
    if (index < 0 || index > 3) return;
    selectedCountry = index;
    for (std::size_t i = 0; i < hover_Countries.size(); ++i) Show(hover_Countries[i], static_cast<int>(i) == index);
    const std::vector<std::shared_ptr<AudioClip>>* lists[4] = {&worldBGM, &brazilBGM, &indiaBGM, &pakistanBGM};
    const auto& clips = *lists[index];
    if (clips.empty()) return;
    // The country's first station plays here; the career levels play its whole list.
    radioBGM = clips.front();
    if (bgmMusic) {
        bgmMusic->clip = radioBGM;
        bgmMusic->Play();
    }
}

}  // namespace haulage
