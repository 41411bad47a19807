// The --fps counter: what it shows after a stretch of frames, that it stays through a scene
// load and that a finger on it reaches the widget underneath.
#include "UITestScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FpsCounter.h"
#include "engine/ui/NameLookup.h"
#include "engine/ui/UIFactory.h"

using namespace haulage;
using namespace haulage::test;

namespace {

// Frames whose wall-clock length the test chooses.
class FpsCounterTest : public UITestScene {
protected:
    void SetUp() override {
        SceneManager::ClearRegistry();
        FpsCounter::clock = [this] { return now; };
    }
    void TearDown() override {
        SceneManager::ClearRegistry();
        FpsCounter::clock = nullptr;
    }
    void Step(float seconds) {
        now += seconds;
        engine.Step(seconds);
    }
    double now = 100.0;
};

}  // namespace

TEST_F(FpsCounterTest, ShowsTheRateMeanAndLongestFrameOfEachHalfSecond) {
    FpsCounter::Install();
    EXPECT_EQ(FpsCounter::Install(), FpsCounter::Install()) << "one counter";
    const float frame = 1.0f / 64.0f;  // exact in binary, so half a second is exactly 32 frames
    Step(frame);  // the first frame only starts the clock
    for (int i = 0; i < 31; ++i) Step(frame);
    EXPECT_EQ(FpsCounter::Current(), "") << "nothing before half a second of frames";
    Step(frame);
    EXPECT_EQ(FpsCounter::Current(), "64 fps  15.6 ms  longest 15.6 ms");
    // A hitch shows as the longest frame of its half second and pulls the rate down; the
    // time is real time, so a paused game still counts.
    Time::timeScale = 0.0f;
    Step(0.25f);
    for (int i = 0; i < 16; ++i) Step(frame);
    Time::timeScale = 1.0f;
    EXPECT_EQ(FpsCounter::Current(), "34 fps  29.4 ms  longest 250.0 ms");
}

TEST_F(FpsCounterTest, StaysThroughSceneLoadsAndTakesNoTouches) {
    int clicks = 0;
    SceneManager::Register(0, "Under", [&clicks](SceneLoader&) {
        Canvas* canvas = UIFactory::CreateCanvas("Menu");
        Button* b = UIFactory::CreateButton(&canvas->transform(), "CornerBtn", "Go");
        b->GetComponent<RectTransform>()->Place({0, 1}, {100, -30}, {200, 60});  // under the counter
        b->onClick.AddListener([&clicks] { ++clicks; });
    });
    engine.LoadSceneNow(0);
    FpsCounter::Install();
    for (int i = 0; i < 30; ++i) Step(1.0f / 60.0f);
    engine.LoadSceneNow(0);
    for (int i = 0; i < 30; ++i) Step(1.0f / 60.0f);
    EXPECT_EQ(FpsCounter::Current(), "60 fps  16.7 ms  longest 16.7 ms") << "the same counter, still counting";
    Tap(*NameLookup::Find("CornerBtn")->GetComponent<Button>());
    EXPECT_EQ(clicks, 1);
}
