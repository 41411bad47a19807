#pragma once
// The daily-reward panel over the menu's calendar: seven days of coins, the day to claim
// highlighted, the days already claimed ticked, and a claim button that works once a
// calendar day (the date of the last claim is kept in the profile).
#include "engine/core/Core.h"

#include <functional>
#include <string>
#include <vector>

namespace haulage {

class Button;
class DailyReward;

class DailyRewardPannel : public Component {
public:
    static constexpr const char* kClaimDateKey = "DailyRewardClaimDate";  // string, "YYYY-MM-DD"

    std::vector<int> dayCoins{100, 200, 300, 400, 500, 750, 1000};  // day 1 to 7
    std::vector<Ref<GameObject>> dayHighlights, dayTicks;          // per day
    Ref<Button> claimButton;
    Ref<DailyReward> calendar;

    // Today's local date; tests set another clock.
    static inline std::function<std::string()> today;
    static std::string Today();

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Refresh();

private:
    void OnDayChanged(int reached);
};

}  // namespace haulage
