// A short monkey run on every scene of the game: seeded random taps, holds, drags, keys and
// typing on whatever each scene shows, from its first frame. The run must end without a crash or
// a sanitizer report, and the screen must keep answering. tools/monkey.py runs it for as long
// as asked in the game's own executable.
#include "support/ServicesFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/MonkeyDriver.h"
#include "engine/ui/UIScreen.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/Scenes.h"
#include "scenes/career/CareerSceneBuilder.h"
#include "scenes/drift/DriftSceneBuilder.h"
#include "scenes/drift_test/DriftTestScene.h"
#include "scenes/menu/MenuSceneBuilder.h"
#include "scenes/parking/ParkingSceneBuilder.h"
#include "scenes/splash/SplashSceneBuilder.h"

using namespace haulage;

namespace {

struct SceneCase {
    const char* name;
    int buildIndex;
};

class MonkeyScenesTest : public test::ServicesTest, public ::testing::WithParamInterface<SceneCase> {
protected:
    MonkeyScenesTest() {
        UIScreen::Reset();
        UIScreen::SetSize(1280, 720);
        RegisterScenes();
        AddGameSubsystems(engine, false);
        MainMenuHandler::ResetPlaySelection();
    }
    ~MonkeyScenesTest() override {
        Time::timeScale = 1.0f;
        MainMenuHandler::ResetPlaySelection();
    }
};

}  // namespace

TEST_P(MonkeyScenesTest, ShortRunKeepsTheSceneAnswering) {
    const SceneCase c = GetParam();
    ASSERT_TRUE(SceneManager::IsRegistered(c.buildIndex)) << c.name << " is not registered";
    MonkeyDriver& monkey = *engine.AddSubsystem(std::make_unique<MonkeyDriver>(100 + c.buildIndex));
    // The long runs wait 30 s; a short one holds every scene to a third of that.
    monkey.stuckSeconds = 10.0f;
    monkey.restartScene = c.buildIndex;
    Log::SetLevel(LogLevel::Warn);
    engine.LoadSceneNow(c.buildIndex);
    // 15 s at 30 frames a second, a slow phone's rate.
    for (int frame = 0; frame < 450 && !monkey.stuck(); ++frame) engine.Step(1.0f / 30.0f);
    Log::SetLevel(LogLevel::Info);
    EXPECT_FALSE(monkey.stuck()) << monkey.stuckReport();
    EXPECT_GT(monkey.actions(), 15) << monkey.Summary();
    RecordProperty("summary", monkey.Summary());
}

INSTANTIATE_TEST_SUITE_P(Scenes, MonkeyScenesTest,
                         ::testing::Values(SceneCase{"Splash", SplashSceneBuilder::buildIndex},
                                           SceneCase{"Menu", MenuSceneBuilder::buildIndex},
                                           SceneCase{"Career", CareerSceneBuilder::buildIndex},
                                           SceneCase{"DriftRace", DriftSceneBuilder::buildIndex},
                                           SceneCase{"Parking", ParkingSceneBuilder::buildIndex},
                                           SceneCase{"DriftTest", DriftTestScene::kBuildIndex}),
                         [](const ::testing::TestParamInfo<SceneCase>& p) { return std::string(p.param.name); });
