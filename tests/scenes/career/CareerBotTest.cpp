// The career bot plays real levels of the career scene headless through the game's front
// door (haulage --headless --play career:MODE:N), as a player with a fresh profile would:
// proof that a level can be played to its results, and that the results reach the profile
// and the events file.
#include "engine/store/ProfileDatabase.h"

#include "support/RunHaulage.h"
#include "game/services/GameEventNames.h"
#include "scenes/career/CareerBot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace haulage {
namespace {

namespace fs = std::filesystem;

using haulage::test::RunResult;
inline RunResult Haulage(const std::string& args, const std::string& env = "") { return haulage::test::RunHaulage(args, env); }

std::string LastLine(std::string t) {
    while (!t.empty() && t.back() == '\n') t.pop_back();
    auto nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Level {
    const char* mode;
    int number;
    EventMode eventMode;
    const char* progressKey;  // where the unlocked level index is kept
};

std::ostream& operator<<(std::ostream& o, const Level& l) { return o << l.mode << ':' << l.number; }

class CareerBotTest : public ::testing::Test {
protected:
    CareerBotTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("haulage-careerbot-" + std::to_string(::getpid())) / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~CareerBotTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Files() const {
        return "--headless --log-level warn --profile " + (dir / "profile.db").string() + " --events " +
               (dir / "events.jsonl").string();
    }
    fs::path dir;
};

class CareerBotLevelTest : public CareerBotTest, public ::testing::WithParamInterface<Level> {};

// A first start (the menu writes the first-start profile), then the level played to its
// results: the level reward, the distance, the traffic points and the unlock are stored as
// the results write them, and both forms of the start and completion events are sent.
TEST_P(CareerBotLevelTest, PlaysTheLevelToItsResultsFromAFirstStartProfile) {
    const Level& level = GetParam();
    RunResult menu = Haulage(Files() + " --scene 1 --frames 5");
    ASSERT_EQ(menu.code, 0) << menu.out;
    std::string error;
    struct Keys {
        int coins, km, traffic, progress;
    } before{}, after{};
    auto read = [&](Keys& k) {
        auto db = ProfileDatabase::Open(dir / "profile.db", &error);
        ASSERT_TRUE(db) << error;
        ASSERT_TRUE(db->HasKey("IsGameStartedFirstTime"));
        k = {db->GetInt("Coins"), db->GetInt("TotalKM"), db->GetInt("TotalTrafficPoints"), db->GetInt(level.progressKey)};
    };
    read(before);

    const std::string label = std::string("career:") + level.mode + ":" + std::to_string(level.number);
    RunResult run = Haulage(Files() + " --play " + label);
    const std::string last = LastLine(run.out);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(last, m, std::regex("result: completed " + label + R"( time=([0-9.]+)s coins=(\d+) km=([0-9.]+))")))
        << run.out;
    EXPECT_EQ(run.code, 0);
    const double km = std::stod(m[3]);
    EXPECT_GT(km, 0.05) << "the truck drove there";

    read(after);
    EXPECT_EQ(after.coins - before.coins, 1000) << "the level reward; the bonus offer was declined";
    EXPECT_EQ(std::stoi(m[2]), 1000);
    EXPECT_NEAR(after.km - before.km, km * 1000.0, 10.0) << "TotalKM takes the metres driven";
    EXPECT_GE(after.traffic - before.traffic, 100);
    EXPECT_LE(after.traffic - before.traffic, 199);
    // The next level is unlocked; after a mode's tenth the selection moves to the next mode.
    EXPECT_EQ(after.progress, level.number < 10 ? std::max(before.progress, level.number) : before.progress);

    const std::string events = ReadText(dir / "events.jsonl");
    for (const GameEventName& e : {GameEventNames::LevelStarted(level.eventMode, level.number),
                                   GameEventNames::LevelCompleted(level.eventMode, level.number)}) {
        EXPECT_NE(events.find("\"" + e.progression + "\""), std::string::npos) << e.progression << "\n" << events;
        EXPECT_NE(events.find("\"" + e.named + "\""), std::string::npos) << e.named;
    }
}

INSTANTIATE_TEST_SUITE_P(City, CareerBotLevelTest,
                         ::testing::Values(Level{"city", 1, EventMode::City, "CityLevels"},
                                           Level{"city", 2, EventMode::City, "CityLevels"},
                                           Level{"city", 3, EventMode::City, "CityLevels"}),
                         [](const auto& param) { return std::string(param.param.mode) + std::to_string(param.param.number); });

// A sample across the four modes: the low-fuel and long-haul City levels, and off-road
// levels with the cutscene finish, the bridge, the narrow pass and the oil field.
INSTANTIATE_TEST_SUITE_P(Sample, CareerBotLevelTest,
                         ::testing::Values(Level{"city", 7, EventMode::City, "CityLevels"},
                                           Level{"city", 8, EventMode::City, "CityLevels"},
                                           Level{"city", 10, EventMode::City, "CityLevels"},
                                           Level{"jungle", 1, EventMode::Jungle, "JungleLevels"},
                                           Level{"jungle", 6, EventMode::Jungle, "JungleLevels"},
                                           Level{"snow", 3, EventMode::Snow, "SnowLevels"},
                                           Level{"snow", 9, EventMode::Snow, "SnowLevels"},
                                           Level{"dessert", 4, EventMode::Dessert, "DessertLevels"},
                                           Level{"dessert", 8, EventMode::Dessert, "DessertLevels"}),
                         [](const auto& param) { return std::string(param.param.mode) + std::to_string(param.param.number); });

// The first level teaches the controls: the bot starts the engine, confirms the gas prompt
// and the steering prompt, then takes the gear the tutorial points at, in that order.
TEST_F(CareerBotTest, TheFirstLevelsTutorialIsAnsweredInOrder) {
    RunResult run = Haulage("--headless --log-level info --profile " + (dir / "profile.db").string() +
                            " --play career:city:1");
    EXPECT_EQ(run.code, 0) << LastLine(run.out);
    std::vector<std::string> presses;
    const std::regex press(R"(career bot: (.+) at \d+s)");
    for (std::sregex_iterator it(run.out.begin(), run.out.end(), press), end; it != end; ++it) presses.push_back((*it)[1]);
    const std::vector<std::string> tutorial{"engine start", "objective OK", "objective OK", "gear (tutorial)"};
    ASSERT_GE(presses.size(), tutorial.size()) << run.out;
    EXPECT_EQ(std::vector<std::string>(presses.begin(), presses.begin() + 4), tutorial);
    EXPECT_EQ(presses.back(), "decline the bonus offer");
}

// With bots told to watch adverts, the bonus offer is taken: the advert plays through its
// overlay and the bonus (1000 for the first level) is paid beside the level reward.
TEST_F(CareerBotTest, WatchingTheBonusAdvertPaysTheBonusBesideTheReward) {
    RunResult run = Haulage(Files() + " --watch-ads --play career:city:1");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(LastLine(run.out).find(" coins=2000 "), std::string::npos) << run.out;
}

// A level whose goal stands where no road leads: the bot backs off and tries again, then
// gives up with the point it could not reach, and the run fails.
TEST_F(CareerBotTest, AGoalNoRoadLeadsToFailsWithTheStuckPoint) {
    const fs::path source = HAULAGE_SOURCE_DIR "/assets/levels/career";
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "levels" / "career");
    for (const auto& f : fs::directory_iterator(source)) fs::copy_file(f.path(), assets / "levels" / "career" / f.path().filename());
    // City 10 becomes a drive from the start straight into the walls of the police station.
    std::ofstream(assets / "levels" / "career" / "city_10.json", std::ios::trunc) << R"({
      "mode": "city", "level": 10,
      "points": [
        {"position": [150, 0, -20], "yaw": 0, "reachedBy": "start",
         "poses": [{"position": [140, 0, -60], "yaw": 0}]},
        {"position": [225, 0, 75], "yaw": 0, "reachedBy": "trigger", "size": [10, 4, 10],
         "marker": [225, 0, 75], "via": [[150, 20], [225, 75]]}
      ]
    })";
    RunResult run = Haulage(Files() + " --play career:city:10", "HAULAGE_ASSETS=" + assets.string());
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_EQ(LastLine(run.out).rfind("result: failed career:city:10 stuck at point 1", 0), 0u) << run.out;
}

// --frames cuts a run short (the bot gives up at that time), and --screenshot keeps the
// picture of the last frame: how a moment of a level is looked at.
TEST_F(CareerBotTest, FramesCutTheRunShortAndTheScreenshotShowsItsLastFrame) {
    const fs::path png = dir / "moment.png";
    RunResult run = Haulage(Files() + " --play career:city:1 --frames 100 --screenshot " + png.string());
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_EQ(LastLine(run.out).rfind("result: failed career:city:1 time limit (2 s) at point 1", 0), 0u) << run.out;
    if (run.out.find("could not be made") != std::string::npos) GTEST_SKIP() << "no GL context can be made here";
    ASSERT_TRUE(fs::exists(png));
    EXPECT_GT(fs::file_size(png), 10000u);
}

// The run-all script: one line a level in the order asked for, with the seconds the run
// took and the bot's result, and a failing status when any level was not completed.
TEST_F(CareerBotTest, RunAllScriptGivesALineALevelAndFailsWhenOneFails) {
    std::string cmd = "HAULAGE=" + std::string(HAULAGE_BINARY_DIR) + "/bin/haulage " + HAULAGE_SOURCE_DIR +
                      "/tools/run_career_levels.sh career:city:1 city:11 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(^career:city:1 +[0-9.]+s +result: completed career:city:1 time=)")))
        << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(\ncareer:city:11 +[0-9.]+s +result: failed career:city:11)")))
        << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
}

TEST(CareerBotArgumentTest, PlayArgumentsNameAModeAndALevel) {
    int mode = 0, number = 0;
    std::string error;
    EXPECT_TRUE(CareerLevelOfPlayArgument("career:snow:7", mode, number, error));
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(number, 7);
    for (const char* bad : {"career:moon:3", "career:city:11", "career:city"}) {
        EXPECT_FALSE(CareerLevelOfPlayArgument(bad, mode, number, error)) << bad;
        RunResult r = Haulage(std::string("--headless --log-level warn --play ") + bad);
        EXPECT_EQ(r.code, 2) << bad << ": " << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

}  // namespace
}  // namespace haulage
