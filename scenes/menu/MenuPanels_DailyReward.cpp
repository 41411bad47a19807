// The daily-reward panel's seven day tiles.
#include "game/frontend/DailyRewardPannel.h"
#include "packages/dailyreward/DailyReward.h"
#include "scenes/menu/MenuPanels.h"
#include "scenes/menu/MenuWidgets.h"

#include <string>

namespace haulage::menu_panels {

using namespace menu_widgets;

// The component goes on the panel while the tiles go into the box. The number of tiles follows
// dayCoins, and dayHighlights and dayTicks are filled in the same order, so index i in all three
// is the tile named day i + 1.
void BuildDailyRewardDays(GameObject* panel, Transform* box, DailyReward* calendar, Button* claim) {
    auto* days = panel->AddComponent<DailyRewardPannel>();
    days->calendar = calendar;
    days->claimButton = claim;
    const int count = static_cast<int>(days->dayCoins.size());
    // The step leaves a gap of 16 between tiles 160 wide.
    const float w = 160.0f, step = 176.0f;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        Image* tile = UIFactory::CreatePanel(box, "DailyRewardDay" + n, Vec4(0.05f, 0.07f, 0.11f, 0.95f), "rounded");
        // Centres the row for any count. With seven days the middle tile (i = 3) sits at 0, the
        // first at -3 * 176 = -528 and the last at 528.
        RT(tile)->Place({0.5f, 0.5f}, {(i - (count - 1) / 2.0f) * step, 30.0f}, {w, 240.0f});
        tile->raycastTarget = false;
        Label(T(tile), "DayLabel", "DAY " + n, 32.0f, {0.5f, 1.0f}, {0.0f, -12.0f}, {150.0f, 50.0f},
              TextAnchor::MiddleCenter, kMuted);
        Image* coin = UIFactory::CreateImage(T(tile), "DayCoin", "coin");
        RT(coin)->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f});
        coin->raycastTarget = false;
        Label(T(tile), "DayCoins", std::to_string(days->dayCoins[static_cast<std::size_t>(i)]), 36.0f, {0.5f, 0.0f},
              {0.0f, 14.0f}, {150.0f, 50.0f}, TextAnchor::MiddleCenter, kGold);
        Image* glow = UIFactory::CreatePanel(T(tile), "dayHighlight" + n, kGold, "outline");
        // Negative insets push the outline 8 units outside the tile on each side.
        RT(glow)->Stretch(-8, -8, -8, -8);
        glow->raycastTarget = false;
        glow->gameObject().SetActive(false);
        days->dayHighlights.emplace_back(&glow->gameObject());
        // A claimed day's tick stands over its coin, clear of the day's name and amount.
        Image* tick = UIFactory::CreateImage(T(tile), "dayTick" + n, "tick", kGo);
        // Larger than the coin, 96 against 80, and on the same centre, so it covers the coin.
        RT(tick)->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {96.0f, 96.0f});
        tick->raycastTarget = false;
        tick->gameObject().SetActive(false);
        days->dayTicks.emplace_back(&tick->gameObject());
    }
}

}  // namespace haulage::menu_panels
