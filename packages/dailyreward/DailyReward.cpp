#include "packages/dailyreward/DailyReward.h"

#include "engine/store/ProfileStore.h"

#include <algorithm>
#include <limits>

namespace haulage {

int DailyReward::day() const {
    // Absent reads 0: a calendar never advanced is on its first day. A day outside the
    // cycle (the cycle was shortened in the scene) starts the calendar again.
    int d = ProfileStore::GetInt(kDayKey);
    return d >= 1 && d <= std::max(1, daysInCycle) ? d : 1;
}

int DailyReward::daysAdvanced() const { return ProfileStore::GetInt(kDaysAdvancedKey); }

void DailyReward::AdvanceOneDay() {
    int cycle = std::max(1, daysInCycle);
    int next = day() % cycle + 1;
    ProfileStore::SetInt(kDayKey, next);
    // A count, not a wrapping number: it stays at the int limit once there.
    const int advanced = daysAdvanced();
    ProfileStore::SetInt(kDaysAdvancedKey, advanced < std::numeric_limits<int>::max() ? advanced + 1 : advanced);
    Log::Info("daily reward: day {} of {}", next, cycle);
    if (onDayChanged) onDayChanged(next);
}

}  // namespace haulage
