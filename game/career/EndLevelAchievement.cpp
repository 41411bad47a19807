/*
 * Shows the stored distance against the target as text and bar fill; at 6000 the text reads 6000 /
 * 5000 while the bar stops at 1.
 */
#include "game/career/EndLevelAchievement.h"

#include "engine/store/ProfileStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

void EndLevelAchievement::EndAchievement() {
    const int km = ProfileStore::GetInt(ProfileKeys::TotalKM);
    if (achievementText) achievementText->text = std::to_string(km) + " / " + std::to_string(targetKM);
    if (fillerBar) fillerBar->fillAmount = Mathf::Clamp01(static_cast<float>(km) / targetKM);
}

}  // namespace haulage
