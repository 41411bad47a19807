#pragma once
// The daily-reward calendar of the menu: it takes the advance-one-day request and
// records the day reached in the profile. What each day grants is set in the scene
// (onDayChanged).
#include "engine/core/Core.h"

#include <functional>

namespace haulage {

class DailyReward : public Component {
public:
    // The calendar's own profile keys (ints).
    static constexpr const char* kDayKey = "DailyRewardDay";
    static constexpr const char* kDaysAdvancedKey = "DailyRewardDaysAdvanced";

    int daysInCycle = 7;                        // after the last day the calendar starts again
    std::function<void(int day)> onDayChanged;  // set in the scene

    // 1 .. daysInCycle.
    int day() const;
    // How many days were advanced, ever.
    int daysAdvanced() const;

    void AdvanceOneDay();
};

}  // namespace haulage
