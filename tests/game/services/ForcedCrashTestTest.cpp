// The crash-reporting exercise: a non-fatal report on frames 1, 62, 123, ... of its
// object's active life, each one a line of the crash log.
#include "support/ServicesFixture.h"

#include "game/services/ForcedCrashTest.h"
#include "packages/cloud/CrashReporter.h"

#include <nlohmann/json.hpp>

using namespace haulage;
using haulage::test::ServicesTest;

namespace {
class ForcedCrashReportTest : public ServicesTest {
protected:
    // Frame numbers of the reports held in memory, in the order they were made.
    std::vector<std::int64_t> Frames() {
        std::vector<std::int64_t> f;
        for (const CrashReport& r : CrashReporter::Reports()) f.push_back(r.frame);
        return f;
    }
};
}  // namespace

TEST_F(ForcedCrashReportTest, ReportsOnFramesOneSixtyTwoAndOneHundredTwentyThree) {
    ServiceSettings::SetCrashLogPath(dir / "crashes.jsonl");
    GameObject::Create("crashTest")->AddComponent<ForcedCrashTest>();
    // Reports are 61 frames apart, so the fourth is due on 123 + 61 = 184. Stopping at 183 shows
    // that it does not come early, and the single step further down brings it.
    for (int i = 0; i < 183; ++i) engine.Step();
    EXPECT_EQ(Frames(), (std::vector<std::int64_t>{1, 62, 123}));

    std::vector<std::string> lines = haulage::test::ReadLines(dir / "crashes.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // With exceptions turned off, a malformed line gives a discarded value, which fails the
        // is_object check instead of throwing.
        auto j = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_TRUE(j.is_object()) << lines[i];
        EXPECT_EQ(j["kind"], "non-fatal");
        EXPECT_EQ(j["message"], "test exception please ignore");
        EXPECT_EQ(j["frame"], Frames()[i]);
    }
    engine.Step();
    EXPECT_EQ(Frames().back(), 184) << "and every 61 frames after";
}

TEST_F(ForcedCrashReportTest, HiddenItCountsNothing) {
    GameObject* o = GameObject::Create("crashTest");
    o->AddComponent<ForcedCrashTest>();
    for (int i = 0; i < 30; ++i) engine.Step();
    o->SetActive(false);
    for (int i = 0; i < 100; ++i) engine.Step();
    o->SetActive(true);
    for (int i = 0; i < 40; ++i) engine.Step();
    // The component counts only active frames, while a report carries the engine's frame number.
    // After 30 active and 100 hidden frames, the 62nd active one is the 32nd after showing again:
    // 30 + 100 + 32 = 162.
    EXPECT_EQ(Frames(), (std::vector<std::int64_t>{1, 162}));
}
