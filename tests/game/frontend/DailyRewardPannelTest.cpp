// The daily-reward panel: one claim a calendar day, each day's coins, the week wrapping round.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/DailyRewardPannel.h"
#include "game/frontend/MainMenuHandler.h"
#include "packages/dailyreward/DailyReward.h"

#include <string>

using namespace haulage;

namespace {

using M = MainMenuHandler;

// The tests change the date string and claim through the menu, which moves the calendar and pays
// into an in-memory store. The panel reads the date through a replaceable clock, so no test
// depends on the real day.
class DailyRewardPannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        M::ResetPlaySelection();
        // Set before the scene is built, so the menu's first frame already works on this database.
        // TearDown takes it away again, since the database dies with the fixture.
        ProfileStore::Use(db.get());
        // The clock captures this fixture, so it must be cleared in TearDown or it would dangle.
        DailyRewardPannel::today = [this] { return date; };
        engine.BuildScene([this] {
            menu = GameObject::Create("MainMenuHandler")->AddComponent<MainMenuHandler>();
            calendar = GameObject::Create("DailyReward")->AddComponent<DailyReward>();
            GameObject* panel = GameObject::Create("dailyRewardPannel");
            panel->SetActive(false);
            days = panel->AddComponent<DailyRewardPannel>();
            days->calendar = calendar;
            days->claimButton = GameObject::Create("IncreaseDailyRewardDay", &panel->transform())->AddComponent<Button>();
            claimLabel = GameObject::Create("Label", &days->claimButton->transform())->AddComponent<Text>();
            claimLabel->text = "CLAIM";
            for (int i = 0; i < 7; ++i) {
                days->dayHighlights.emplace_back(GameObject::Create("glow", &panel->transform()));
                days->dayTicks.emplace_back(GameObject::Create("tick", &panel->transform()));
            }
            menu->dailyRewardPannel = panel;
        });
        engine.Step();
        menu->DailyRewardBtnPress();
    }
    void TearDown() override {
        DailyRewardPannel::today = nullptr;
        ProfileStore::Use(nullptr);
        M::ResetPlaySelection();
    }
    // A claim as the button makes it: only while the button takes presses.
    void Claim() {
        // The handler is called directly and would bypass a disabled button, hence the check.
        if (days->claimButton->interactable) menu->IncreaseDailyRewardDay();
    }
    int Coins() { return db->GetInt("Coins"); }
    // Declared before the engine, so it is destroyed after the engine and its scene.
    std::unique_ptr<ProfileDatabase> db = ProfileDatabase::OpenInMemory();
    std::string date = "2026-03-01";
    Engine engine;
    Ref<MainMenuHandler> menu;
    Ref<DailyReward> calendar;
    Ref<DailyRewardPannel> days;
    Ref<Text> claimLabel;
};

}  // namespace

TEST_F(DailyRewardPannelTest, OneClaimADayPaysThatDaysCoins) {
    EXPECT_TRUE(days->dayHighlights[0]->activeSelf());
    EXPECT_TRUE(days->claimButton->interactable);
    Claim();
    // The first start gives 1000 and day 1 adds 100.
    EXPECT_EQ(Coins(), 1100);
    EXPECT_FALSE(days->claimButton->interactable) << "come back tomorrow";
    EXPECT_EQ(claimLabel->text, "TOMORROW") << "the greyed button says why it takes no press";
    EXPECT_TRUE(days->dayTicks[0]->activeSelf());
    EXPECT_TRUE(days->dayHighlights[1]->activeSelf());
    // Even a second advance of the calendar the same day pays nothing.
    calendar->AdvanceOneDay();
    EXPECT_EQ(Coins(), 1100);

    date = "2026-03-02";
    menu->AchievementBtnPressNew();
    menu->DailyRewardBtnPress();  // opened again on another day
    EXPECT_TRUE(days->claimButton->interactable);
    EXPECT_EQ(claimLabel->text, "CLAIM");
    Claim();
    // The claim moved the calendar from day 1 to 2 and the extra advance to 3, so day 2's coins
    // are never paid.
    EXPECT_EQ(Coins(), 1100 + 300) << "the calendar stood on day 3 after the extra advance";
}

TEST_F(DailyRewardPannelTest, TheWeekWrapsToDayOne) {
    int expected = 1000;
    for (int d = 0; d < 8; ++d) {
        // The fixed "0" makes a valid date only while d + 1 stays below ten.
        date = "2026-04-0" + std::to_string(d + 1);
        // Claim() skips a disabled button, so without this refresh after the date change the
        // second round would pay nothing.
        days->Refresh();
        Claim();
        // On the eighth round d is 7 and 7 % 7 is 0, so day one's coins are due again.
        expected += days->dayCoins[static_cast<std::size_t>(d % 7)];
        EXPECT_EQ(Coins(), expected) << "day " << d + 1;
    }
    // Eight advances from day 1 pass day 7, wrap to 1 and end on 2.
    EXPECT_EQ(calendar->day(), 2);
}
