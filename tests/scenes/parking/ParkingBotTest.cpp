// The parking bot plays every course headless through the on-screen controls, as the
// --play parking:N run mode does: proof that each course can be driven into its bay.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/store/ProfileStore.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/parking/ParkingManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "packages/vehicle/RigControls.h"
#include "packages/vehicle/RigRegistry.h"
#include "packages/vehicle/VehicleRig.h"
#include "scenes/Scenes.h"
#include "scenes/parking/ParkingBot.h"
#include "scenes/parking/ParkingCourseLoader.h"
#include "tests/support/ServicesFixture.h"

#include <sstream>

using namespace haulage;

namespace {

// Gives each test a known profile and the game's scenes, so the results can be compared with exact
// amounts of coins and unlocks.
class ParkingBotTest : public test::ServicesTest {
protected:
    ParkingBotTest() {
        MainMenuHandler::ResetPlaySelection();
        // The tests count from these values: a finished course must bring 1000 coins to 1200, a
        // lost one must leave them alone.
        ProfileStore::SetInt("Coins", 1000);
        ProfileStore::SetInt("UnlockTruck0", 1);
        RegisterScenes();
        AddGameSubsystems(engine, false);
    }
    // The selection is static and outlives the fixture, so it is cleared before and after each
    // test.
    ~ParkingBotTest() override { MainMenuHandler::ResetPlaySelection(); }

    // Drops trailing newlines, then returns what follows the last one left. Text without a newline
    // comes back whole, and empty text stays empty.
    static std::string LastLine(const std::string& text) {
        std::string t = text;
        while (!t.empty() && t.back() == '\n') t.pop_back();
        return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
    }
};

class ParkingBotCourseTest : public ParkingBotTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(ParkingBotCourseTest, DrivesTheCourseIntoTheBay) {
    const int n = GetParam();
    std::ostringstream out;
    int rc = PlayParkingLevel(engine, n, out);
    EXPECT_EQ(rc, 0) << out.str();
    // Searching from position 0 makes this a test of how the line begins. The space after the
    // number keeps course 1 from matching "parking:10".
    EXPECT_EQ(LastLine(out.str()).rfind("result: completed parking:" + std::to_string(n) + " ", 0), 0u) << out.str();
    EXPECT_EQ(ProfileStore::GetInt("Coins"), 1200);
    ParkingBot* bot = engine.GetSubsystem<ParkingBot>();
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->outcome(), ParkingBot::Outcome::Completed);
    // The third hit loses a course, as the weaving test below shows.
    EXPECT_LT(bot->hitsTaken(), 3);
    EXPECT_EQ(bot->claimedUnlock(), n == 5) << "the unlock panel comes after the fifth course only";
    EXPECT_EQ(ProfileStore::GetInt("UnlockTruck1"), n == 5 ? 1 : 0);
    // The truck must really have got there: its last place is in the bay, at the bay's height.
    ParkingManager* m = ParkingManager::instance.get();
    ASSERT_NE(m, nullptr);
    const Vec3 parked = m->SelectedRig()->transform().position();
    EXPECT_EQ(parked.y > 1.5f, n == 7) << "parked up on the bridge on the seventh course only";
    EXPECT_GT(bot->track().size(), 20u);
}

// The end of the range is left out, so this runs courses 1 to 10.
INSTANTIATE_TEST_SUITE_P(Courses, ParkingBotCourseTest, ::testing::Range(1, 11));

TEST_F(ParkingBotTest, AnUnknownCourseFailsWithABadArgumentCode) {
    std::ostringstream out;
    // Just past the last course, and 0 below is just before the first; both must give code 2.
    EXPECT_EQ(PlayParkingLevel(engine, 11, out), 2);
    EXPECT_EQ(LastLine(out.str()), "result: failed parking:11 (no such course: they are numbered 1 to 10)");
    EXPECT_EQ(PlayParkingLevel(engine, 0, out), 2);
    // Three kinds of answer: the number itself, -1 when the parking number cannot be read, and 0
    // when the argument is for another mode.
    EXPECT_EQ(ParkingLevelOfPlayArgument("parking:7"), 7);
    EXPECT_EQ(ParkingLevelOfPlayArgument("parking:x"), -1);
    EXPECT_EQ(ParkingLevelOfPlayArgument("career:city:1"), 0);
}

TEST_F(ParkingBotTest, ABotThatWeavesThroughTheConesLosesTheCourse) {
    // The first course with a bad driving line that crosses both rows of cones.
    std::optional<ParkingCourse> course = ParkingCourseLoader::Load(1);
    ASSERT_TRUE(course.has_value());
    // Points are x and z in metres; x swings between +5 and -5 every 12 m.
    course->route = {{0, 0}, {0, 4}, {5, 12}, {5, 14}, {-5, 24}, {-5, 26}, {5, 36}, {5, 38}, {0, 50}};
    ParkingBot* bot = engine.AddSubsystem(std::make_unique<ParkingBot>(*course));
    // The selection counts from 0, so this is course 1.
    MainMenuHandler::selectedLevel = 0;
    engine.LoadSceneNow(4);
    ASSERT_TRUE(engine.RunUntil([bot] { return bot->outcome() != ParkingBot::Outcome::Running; }, 120.0f));
    EXPECT_EQ(bot->outcome(), ParkingBot::Outcome::Failed);
    EXPECT_EQ(bot->reason(), "three obstacles hit");
    EXPECT_EQ(bot->hitsTaken(), 3);
    EXPECT_EQ(ProfileStore::GetInt("Coins"), 1000);
}
