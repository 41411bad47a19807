// The level list's locks: levels up to the mode's stored progress are open, the newest open
// one is marked.
#include "engine/store/ProfileStore.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/LevelProgress.h"

namespace haulage {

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

}  // namespace haulage
