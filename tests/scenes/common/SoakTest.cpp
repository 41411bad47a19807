// The soak run's tour, cut short: it changes scenes as many times as asked, through the career
// and back, ends with the menu shown (where every measurement is taken) and reports memory.
#include "support/ServicesFixture.h"

#include "engine/core/Log.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/Scenes.h"
#include "scenes/common/Soak.h"
#include "scenes/menu/MenuSceneBuilder.h"

#include <sstream>

using namespace haulage;

namespace {

class SoakTest : public test::ServicesTest {
protected:
    SoakTest() {
        RegisterScenes();
        AddGameSubsystems(engine, false);
    }
    ~SoakTest() override { MainMenuHandler::ResetPlaySelection(); }
};

}  // namespace

TEST_F(SoakTest, ChangesScenesAsAskedAndMeasuresWithTheMenuShown) {
    Log::SetLevel(LogLevel::Warn);
    std::ostringstream out;
    // Splash, menu, the first career level: three changes asked, and one more back to the menu.
    const SoakResult r = RunSoak(engine, SoakSettings{.changes = 3, .warmUpRounds = 0, .dwellSeconds = 0.1f}, out);
    Log::SetLevel(LogLevel::Info);
    EXPECT_EQ(r.changes, 4) << out.str();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), MenuSceneBuilder::buildIndex);
    EXPECT_GT(r.tourLength, 100) << "every career level and parking course is on the tour";
    EXPECT_GT(r.heapStartMb, 1.0);
    EXPECT_GT(r.residentEndMb, r.heapEndMb / 4.0);
    EXPECT_NE(out.str().find("soak: 4 scene changes after a warm-up of"), std::string::npos) << out.str();
}
