// The daily-reward calendar: the advance request moves it one day, round the cycle,
// and the day reached is kept for the next run.
#include "support/ServicesFixture.h"

#include "packages/dailyreward/DailyReward.h"

#include <nlohmann/json.hpp>

using namespace haulage;
using haulage::test::ServicesTest;
using haulage::test::WriteText;

namespace {
class DailyRewardTest : public ServicesTest {
protected:
    std::filesystem::path file = dir / "dailyreward.json";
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
    DailyReward::SetSaveFile(file);
    DailyReward* d = Make(3);
    EXPECT_EQ(d->day(), 1);
    std::vector<int> shown;
    d->onDayChanged = [&](int day) { shown.push_back(day); };
    for (int i = 0; i < 4; ++i) d->AdvanceOneDay();
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 1, 2}));

    auto j = nlohmann::json::parse(haulage::test::ReadText(file), nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["day"], 2);
    EXPECT_EQ(j["daysAdvanced"], 4);
    EXPECT_FALSE(std::filesystem::exists(dir / "dailyreward.json.tmp"));

    DailyReward::ResetMemory();  // as a new run would start
    DailyReward* again = Make(3);
    EXPECT_EQ(again->day(), 2);
    EXPECT_EQ(again->daysAdvanced(), 4);
}

TEST_F(DailyRewardTest, WithoutAFileTheDayOutlivesASceneLoad) {
    Make(7)->AdvanceOneDay();
    EXPECT_EQ(Make(7)->day(), 2);
}

TEST_F(DailyRewardTest, AnUnusableRecordStartsAtDayOne) {
    DailyReward::SetSaveFile(file);
    for (const char* text : {"garbage", R"({"day": "three"})", R"({"day": 9})"}) {
        SCOPED_TRACE(text);
        WriteText(file, text);
        LogCapture log;
        EXPECT_EQ(Make(7)->day(), 1);
        EXPECT_FALSE(log.Lines().empty()) << "the reason is logged";
    }
}
