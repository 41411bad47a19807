/*
 * Shows the one picture whose index equals the stored avatar number; a number outside the list
 * hides them all.
 */
#include "game/frontend/ProfileIcons.h"

#include "engine/store/ProfileStore.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

void ProfileIcons::ProfileIconsOnScreen() {
    const int avatar = ProfileStore::GetInt(ProfileKeys::DriverAvatar);
    for (std::size_t i = 0; i < profileIcons.size(); ++i)
        if (profileIcons[i]) profileIcons[i]->SetActive(static_cast<int>(i) == avatar);
}

}  // namespace haulage
