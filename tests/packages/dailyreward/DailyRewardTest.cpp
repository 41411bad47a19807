// The daily-reward calendar: the advance request moves it one day, round the cycle,
// and the day reached is kept in the profile for the next run.
#include "support/ServicesFixture.h"

#include "engine/store/ProfileDatabase.h"
#include "packages/dailyreward/DailyReward.h"
#include <limits>

using namespace haulage;
using haulage::test::ServicesTest;

namespace {
// Each test builds a DailyReward in a fresh scene, where it picks up its day from ProfileStore,
// and then advances it by hand. Stored values therefore have to be set before Make.
class DailyRewardTest : public ServicesTest {
protected:
    DailyReward* Make(int cycle) {
        DailyReward* d = nullptr;
        engine.BuildScene([&] {
            d = GameObject::Create("dailyRewardPannel")->AddComponent<DailyReward>();
            d->daysInCycle = cycle;
        });
        return d;
    }
};
}  // namespace

TEST_F(DailyRewardTest, AdvanceMovesOneDayRoundTheCycleAndIsKeptForTheNextRun) {
    std::string error;
    auto db = ProfileDatabase::Open(dir / "profile.db", &error);
    ASSERT_TRUE(db) << error;
    ProfileStore::Use(db.get());
    DailyReward* d = Make(3);
    EXPECT_EQ(d->day(), 1);
    std::vector<int> shown;
    d->onDayChanged = [&](int day) { shown.push_back(day); };
    for (int i = 0; i < 4; ++i) d->AdvanceOneDay();
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 1, 2}));

    // The store lets go of the database before it is closed; reopening the same file then shows
    // what was really saved.
    ProfileStore::Use(nullptr);
    db.reset();
    db = ProfileDatabase::Open(dir / "profile.db", &error);  // the next run
    ASSERT_TRUE(db) << error;
    ProfileStore::Use(db.get());
    DailyReward* again = Make(3);
    EXPECT_EQ(again->day(), 2);
    // The total does not wrap with the cycle: four advances from day 1 in a cycle of 3 give a
    // total of 4 but day 2.
    EXPECT_EQ(again->daysAdvanced(), 4);
    EXPECT_EQ(db->GetInt(DailyReward::kDayKey), 2);
    ProfileStore::Use(nullptr);
}

TEST_F(DailyRewardTest, ADayOutsideAShortenedCycleStartsAgainAtDayOne) {
    // Day 9 does not fit a cycle of 7 and falls back to 1; it is not wrapped round to 2.
    ProfileStore::SetInt(DailyReward::kDayKey, 9);
    DailyReward* d = Make(7);
    EXPECT_EQ(d->day(), 1);
    d->AdvanceOneDay();
    EXPECT_EQ(d->day(), 2);
}

TEST_F(DailyRewardTest, TheCountOfDaysAdvancedStaysAtTheIntLimit) {
    ProfileStore::SetInt(DailyReward::kDaysAdvancedKey, std::numeric_limits<int>::max());
    DailyReward* d = Make(7);
    d->AdvanceOneDay();
    EXPECT_EQ(d->daysAdvanced(), std::numeric_limits<int>::max());
    EXPECT_EQ(d->day(), 2) << "the calendar itself moves on";
}
