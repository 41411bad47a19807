// The campaign: a player who starts the game for the first time and goes through the menu to
// each level in turn, trying the locks on the way. Short plans here; the whole game is a tool
// run (haulage --headless --play campaign).
#include "support/RunHaulage.h"
#include "support/ServicesFixture.h"

#include "engine/store/ProfileDatabase.h"
#include "engine/ui/UIScreen.h"
#include "game/career/GameManager.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/parking/ParkingManager.h"
#include "scenes/Scenes.h"
#include "scenes/menu/CampaignBot.h"

#include <sstream>
#include <string>

using namespace haulage;

namespace {

using Stop = CampaignBot::Stop;
using Kind = CampaignBot::Kind;

// Runs a CampaignBot through the registered game scenes with no window and checks how far it gets,
// using its outcome, its reason, the menu's selection and the stored profile. Start hands the bot
// to the engine and loads the first scene, and the tests then step the engine by the bot's own
// frame length. A test that needs an already started profile calls PlayedProfile and edits the
// profile before Start. The last two tests leave this bot alone: one launches the game by command
// line, the other checks how a play argument becomes a plan.
class CampaignBotTest : public test::ServicesTest {
protected:
    CampaignBotTest() {
        MainMenuHandler::ResetPlaySelection();
        UIScreen::Reset();
        UIScreen::SetSize(1920, 1080);
        RegisterScenes();
        AddGameSubsystems(engine, /*windowed=*/false);
        ServiceSettings::SetAdViewer(AdViewer::BotDeclines);
    }
    // The registry, screen size, menu selection and time scale are static, so they outlive the
    // fixture and would leak into the next test in the same process. This body runs before the
    // inherited engine is destroyed.
    ~CampaignBotTest() override {
        SceneManager::ClearRegistry();
        UIScreen::Reset();
        MainMenuHandler::ResetPlaySelection();
        Time::timeScale = 1.0f;
    }
    // Runs the bot from the splash until it drives a level, ends, or `seconds` of game time pass.
    CampaignBot* Start(std::vector<Stop> plan) {
        // The engine takes ownership, so bot is only a borrowed pointer. The bot is added before
        // the scene loads so that it is already there when the splash starts.
        bot = engine.AddSubsystem(std::make_unique<CampaignBot>(std::move(plan), log));
        engine.LoadSceneNow(0);
        return bot;
    }
    // True means driving or ended, failure included, so callers must check outcome() to tell them
    // apart. False means the time ran out.
    bool RunUntilDrivingOrOver(float seconds) {
        for (float t = 0.0f; t < seconds; t += bot->frameSeconds()) {
            if (bot->driving() || bot->outcome() != CampaignBot::Outcome::Running) return true;
            engine.Step(bot->frameSeconds());
        }
        return false;
    }
    // A profile whose first start was made, as the menu makes it, and then changed.
    void PlayedProfile() {
        // Loading the menu and stepping once lets its first-start code fill the profile. Values a
        // test sets must come afterwards, or that code could overwrite them.
        engine.LoadSceneNow(1);
        engine.Step();
    }
    std::ostringstream log;
    CampaignBot* bot = nullptr;
};

}  // namespace

TEST_F(CampaignBotTest, FromTheSplashThroughTheMenuToTheFirstCareerLevelTryingEveryLockOnTheWay) {
    // A stop's level counts from 0 while its label counts from 1: mode 1, level 0 is
    // "career:city:1".
    Start({{Kind::Career, 1, 0}});
    ASSERT_TRUE(RunUntilDrivingOrOver(60.0f)) << log.str();
    ASSERT_EQ(bot->outcome(), CampaignBot::Outcome::Running) << bot->reason();
    EXPECT_TRUE(bot->driving());
    ASSERT_TRUE(GameManager::instance) << "the career scene runs the level";
    EXPECT_EQ(MainMenuHandler::selectedMode, 1);
    EXPECT_EQ(MainMenuHandler::selectedLevel, 0);
    EXPECT_EQ(ProfileStore::GetString("PlayerName"), "Player 01") << "a first start, its welcome closed";
}

TEST_F(CampaignBotTest, ALockThatLetsThroughALevelNotYetEarnedFailsTheRun) {
    PlayedProfile();
    ProfileStore::SetInt("CityLevels", 2);  // levels 2 and 3 open, though nothing was finished
    Start({{Kind::Career, 1, 0}});
    ASSERT_TRUE(RunUntilDrivingOrOver(60.0f));
    EXPECT_EQ(bot->outcome(), CampaignBot::Outcome::Failed);
    // The reason opens with the stop the bot was heading for, then names the lock that gave way.
    EXPECT_EQ(bot->reason(), "career:city:1: locked level 2 of City can be entered");
    EXPECT_FALSE(GameManager::instance) << "the run stops in the menu";
}

TEST_F(CampaignBotTest, AModeThatStaysLockedAfterTheLevelsThatOpenItFailsTheRun) {
    PlayedProfile();
    ProfileStore::SetInt("JungleLevels", 4);  // one Jungle level short of Snow
    Start({{Kind::Career, 3, 0}});
    // The bot's tally is set after Start, which creates the bot, and before the first step. It
    // then says five Jungle levels while the profile says four, and that disagreement is what must
    // fail the run.
    bot->CountFinished(Kind::Career, 1, 9);
    bot->CountFinished(Kind::Career, 2, 5);  // the bot's count: five Jungle levels finished
    ASSERT_TRUE(RunUntilDrivingOrOver(60.0f));
    EXPECT_EQ(bot->outcome(), CampaignBot::Outcome::Failed);
    EXPECT_EQ(bot->reason(), "career:snow:1: Snow mode stays locked though the levels that open it are finished");
}

TEST_F(CampaignBotTest, ParksTheFirstCourseThroughTheMenuAndGoesBackToTheMenu) {
    Start({{Kind::Parking, 0, 0}});
    // RunUntilDrivingOrOver would return as soon as the bot drives, so this loop steps on until
    // the course is over. A timeout leaves the outcome at Running, which fails the next assertion.
    for (float t = 0.0f; t < 200.0f && bot->outcome() == CampaignBot::Outcome::Running; t += bot->frameSeconds())
        engine.Step(bot->frameSeconds());
    ASSERT_EQ(bot->outcome(), CampaignBot::Outcome::Completed) << bot->reason() << "\n" << log.str();
    EXPECT_EQ(bot->finished(), 1);
    EXPECT_EQ(ProfileStore::GetInt("ParkingLevels"), 1);
    EXPECT_GT(ProfileStore::GetInt("Coins"), 1000) << "the course paid";
    EXPECT_NE(log.str().find("campaign: parking:1 completed"), std::string::npos) << log.str();
}

TEST_F(CampaignBotTest, TheDriftCardAndItsLevelListLeadToTheFirstRace) {
    Start({{Kind::Drift, 6, 0}});
    ASSERT_TRUE(RunUntilDrivingOrOver(60.0f)) << log.str();
    ASSERT_EQ(bot->outcome(), CampaignBot::Outcome::Running) << bot->reason();
    EXPECT_TRUE(bot->driving());
    // driving() does not tell which scene is active, so the build index is checked as well.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 3) << "the loading screen loaded the drift race";
    EXPECT_EQ(MainMenuHandler::selectedMode, 6);
    EXPECT_EQ(MainMenuHandler::selectedLevel, 0);
}

TEST_F(CampaignBotTest, TheFrontDoorRefusesAProfileThatWasPlayedBefore) {
    const auto profile = dir / "played.db";
    {
        // The inner block makes db go out of scope before the game is launched on the same file.
        std::string error;
        auto db = ProfileDatabase::Open(profile, &error);
        ASSERT_TRUE(db) << error;
        db->SetInt("IsGameStartedFirstTime", 1);
    }
    test::RunResult r = test::RunHaulage("--headless --log-level warn --play campaign --profile " + profile.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("result: failed campaign the profile has been played before"), std::string::npos) << r.out;
}

TEST(CampaignPlanTest, TheWholeGameOrTheCareerFromAnOpenModeOnThenTheParkingCoursesAndTheRaces) {
    struct Case {
        const char* play;
        std::size_t stops;
        const char* first;
    };
    // Starting at Jungle drops City's ten levels, so 60 stops become 50.
    for (const Case& c : {Case{"campaign", 60, "career:city:1"}, Case{"campaign:jungle", 50, "career:jungle:1"}}) {
        std::vector<Stop> plan;
        std::string error;
        ASSERT_TRUE(CampaignBot::PlanOfPlayArgument(c.play, plan, error)) << c.play << ": " << error;
        ASSERT_EQ(plan.size(), c.stops) << c.play;
        EXPECT_EQ(plan.front().Label(), c.first) << c.play;
        // The last ten stops are the races, so the eleventh from the end is the final parking
        // course: index 49 of 60, or 39 of 50.
        EXPECT_EQ(plan[plan.size() - 11].Label(), "parking:10") << c.play;
        EXPECT_EQ(plan.back().Label(), "drift:10") << c.play;
        // Neighbours pass if the kind changes, the mode rises or the level grows by exactly one.
        // City 10 to Jungle 1 passes on mode; a skipped or repeated level within one mode fails.
        for (std::size_t i = 1; i < plan.size(); ++i)
            EXPECT_TRUE(plan[i].kind != plan[i - 1].kind || plan[i].mode > plan[i - 1].mode ||
                        plan[i].level == plan[i - 1].level + 1)
                << "in order: " << plan[i - 1].Label() << " then " << plan[i].Label();
    }
    std::vector<Stop> plan;
    std::string error;
    EXPECT_FALSE(CampaignBot::PlanOfPlayArgument("campaign:moon", plan, error));
    EXPECT_EQ(error, "campaign:moon: no such career mode (city, jungle, snow, dessert)");
    EXPECT_FALSE(CampaignBot::PlanOfPlayArgument("campaign:snow", plan, error));
    EXPECT_EQ(error, "campaign:snow: Snow is locked at a first start; a campaign begins with city or jungle");
    EXPECT_FALSE(CampaignBot::PlanOfPlayArgument("career:city:1", plan, error));
}
