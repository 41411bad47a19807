// The executable's front door, run as a player or a script would run it.
#include <gtest/gtest.h>

#include "support/RunHaulage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

using haulage::test::RunResult;
// The tests in this file start the program through this wrapper and judge it only by the exit code
// and the text it printed. With env left empty, a run gets no extra environment settings.
inline RunResult Haulage(const std::string& args, const std::string& env = "") { return haulage::test::RunHaulage(args, env); }

// Hands out a path at which no file exists yet, so a run starts on a fresh profile. The folder is
// named after the process id and shared by the tests of one process; only the named file is
// deleted, so two tests using the same name would wipe each other's profile.
std::filesystem::path TempProfile(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("haulage-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto p = dir / name;
    std::filesystem::remove(p);
    return p;
}

}  // namespace

TEST(CommandLineTest, BadFlagsAndValuesAreOneLineNamingTheFlagWithExitCode2) {
    struct Case {
        const char* args;
        const char* mentions;
    };
    // One case for each way to get a flag wrong: unknown, not a number, negative, digits with a
    // trailing letter, an unknown word, a missing value, a value given to a plain switch, and a
    // size of one number.
    for (Case c : {Case{"--bogus", "--bogus"}, Case{"--frames abc", "--frames"}, Case{"--frames -3", "--frames"},
                   Case{"--seed 1x", "--seed"}, Case{"--log-level loud", "--log-level"}, Case{"--profile", "--profile"},
                   Case{"--headless=yes", "--headless"}, Case{"--size 10", "--size"}}) {
        RunResult r = Haulage(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.args << " -> " << r.out;
        // Exactly one newline means the message ends its line and no usage text follows it.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << " -> " << r.out;
    }
}

TEST(CommandLineTest, HelpListsTheFlags) {
    RunResult r = Haulage("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* f : {"--headless", "--frames", "--profile", "--seed", "--scene", "--log-level", "--dump-profile"})
        EXPECT_NE(r.out.find(f), std::string::npos) << f;
}

// The runs share one profile and their order matters: the first creates the file, which the dump
// then needs, since dumping a profile that does not exist is refused with code 2.
TEST(CommandLineTest, HeadlessRunThenDumpProfile) {
    auto profile = TempProfile("run.db");
    RunResult run = Haulage("--headless --frames 5 --log-level warn --profile " + profile.string());
    EXPECT_EQ(run.code, 0) << run.out;
    RunResult dump = Haulage("--dump-profile --profile " + profile.string());
    EXPECT_EQ(dump.code, 0) << dump.out;
    // 99 parses as a number but names no scene, and that still counts as a bad command line: code
    // 2, not 1.
    RunResult badScene = Haulage("--headless --frames 1 --scene 99 --profile " + profile.string());
    EXPECT_EQ(badScene.code, 2);
    EXPECT_NE(badScene.out.find("--scene"), std::string::npos);
}

TEST(CommandLineTest, UnwritableProfileIsAClearErrorNotACrash) {
    // No folder can be made under /proc, even by root, so this fails whoever runs the tests. The
    // command itself is well formed, hence exit code 1 instead of 2.
    RunResult r = Haulage("--headless --frames 1 --profile /proc/haulage/profile.db");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("/proc/haulage/profile.db"), std::string::npos) << r.out;
}

TEST(CommandLineTest, ScriptExpectationFailureExitsOneNamingTheLine) {
    auto profile = TempProfile("script.db");
    auto script = profile.parent_path() / "check.txt";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("wait 0.2\nexpect-active SplashTitle true\nexpect-active SplashTitle false\n", f);
        // Closing flushes the buffered text, which has to be in the file before the child process
        // reads it.
        std::fclose(f);
    }
    RunResult r = Haulage("--headless --log-level warn --profile " + profile.string() + " --script " + script.string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("check.txt:3:"), std::string::npos) << r.out;
}

TEST(CommandLineTest, WithoutADisplayThePlainCommandSaysSoAndRunsHeadless) {
    auto profile = TempProfile("nodisplay.db");
    RunResult r = Haulage("--frames 5 --log-level warn --profile " + profile.string());
    // The test environment may have a display; only judge the no-display path.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER"))
        GTEST_SKIP() << "a display is available here";
    // Falling back to headless is a normal run, not an error.
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("running the headless demo instead"), std::string::npos) << r.out;
}

TEST(CommandLineTest, ScreenshotOfTheDemoSceneOffscreen) {
    auto profile = TempProfile("shot.db");
    auto png = profile.parent_path() / "demo.png";
    // A picture left by an earlier process with the same id would satisfy the checks below even if
    // this run wrote none.
    std::filesystem::remove(png);
    RunResult r = Haulage("--headless --scene 20 --frames 10 --log-level warn --profile " + profile.string() +
                          " --screenshot " + png.string());
    // Only a failure that carries this message skips the test; other non-zero exits still fail it
    // below.
    if (r.code != 0 && r.out.find("could not be made") != std::string::npos)
        GTEST_SKIP() << "no GL context can be made here: " << r.out;
    EXPECT_EQ(r.code, 0) << r.out;
    // Has to stop the test here, because file_size throws when the file is missing.
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 10000u);
}

TEST(CommandLineTest, PlayRunsABotThatPrintsTheResultLast) {
    auto profile = TempProfile("play.db");
    RunResult r = Haulage("--headless --log-level warn --play parking:1 --profile " + profile.string());
    EXPECT_EQ(r.code, 0) << r.out;
    auto last = r.out.substr(r.out.rfind("result:"));
    // Searching backwards from position 0 can match only at the start, so this reads as "begins
    // with".
    EXPECT_EQ(last.rfind("result: completed", 0), 0u) << r.out;
    RunResult bad = Haulage("--headless --play career:moon:3 --profile " + profile.string());
    EXPECT_EQ(bad.code, 2) << bad.out;
}

// Files the command line names are checked before anything runs: a clear line naming the flag,
// exit code 2, and nothing created.
TEST(CommandLineTest, FilesTheCommandLineNamesAreCheckedFirstAndNothingIsCreated) {
    auto base = TempProfile("files.db").parent_path() / "files";
    // Leftovers from an earlier run would break the checks below that nothing was created.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "a-folder");
    const std::string missing = (base / "no-such-folder").string();
    struct Case {
        // Owns its text because the arguments are joined at run time; a pointer into the joined
        // temporary would dangle.
        std::string args;
        const char* mentions;
    };
    // The cases cover a folder given as a file, a missing file and a missing parent folder. The
    // --events cases name a usable profile, so the events path is the only thing wrong.
    const Case cases[] = {
        {"--headless --frames 2 --script " + (base / "a-folder").string(), "--script"},
        {"--headless --frames 2 --script " + (base / "no-script.txt").string(), "--script"},
        {"--dump-profile --profile " + missing + "/profile.db", "--dump-profile"},
        {"--dump-profile --profile " + (base / "profile.db").string(), "--dump-profile"},
        {"--headless --frames 2 --events " + missing + "/events.jsonl --profile " + (base / "p.db").string(), "--events"},
        {"--headless --frames 2 --events " + (base / "a-folder").string() + " --profile " + (base / "p.db").string(),
         "--events"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Haulage("--log-level warn " + c.args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(base / "profile.db"));
    EXPECT_FALSE(std::filesystem::exists(base / "p.db")) << "no profile is opened before the check";
    EXPECT_TRUE(std::filesystem::is_empty(base / "a-folder"));
}

// A bot run on a fresh profile makes the first start first, as a player's first launch would:
// the next menu start then keeps what the bot earned.
TEST(CommandLineTest, ABotRunOnAFreshProfileMakesTheFirstStartFirst) {
    auto profile = TempProfile("bot-first.db");
    RunResult play = Haulage("--headless --log-level warn --play parking:1 --profile " + profile.string());
    ASSERT_EQ(play.code, 0) << play.out;
    // Runs a new dump on each call, so it sees what the earlier processes saved. Rows are split by
    // tabs with the value in the third column, and a key without a row gives "absent".
    auto value = [&](const std::string& key) {
        RunResult dump = Haulage("--dump-profile --profile " + profile.string());
        EXPECT_EQ(dump.code, 0) << dump.out;
        auto at = dump.out.find("\n" + key + "\t");
        // The first row has no newline before it, so the search above misses it; it is matched at
        // position 0 instead.
        if (at == std::string::npos) at = dump.out.rfind(key + "\t", 0) == 0 ? 0 : std::string::npos;
        if (at == std::string::npos) return std::string("absent");
        // Skips two tabs. For "\nCoins\tint\t1200\n" with at = 0 the tabs are at 6 and 10, so the
        // value runs from 11 up to the newline at 15: "1200".
        auto from = dump.out.find('\t', dump.out.find('\t', at + 1) + 1) + 1;
        return dump.out.substr(from, dump.out.find('\n', from) - from);
    };
    EXPECT_EQ(value("IsGameStartedFirstTime"), "1");
    const std::string coins = value("Coins"), parking = value("ParkingLevels");
    EXPECT_EQ(coins, "1200") << "the first-start 1000 and the course's 200";
    RunResult menu = Haulage("--headless --log-level warn --scene 1 --frames 30 --profile " + profile.string());
    ASSERT_EQ(menu.code, 0) << menu.out;
    EXPECT_EQ(value("Coins"), coins);
    EXPECT_EQ(value("ParkingLevels"), parking);
}

TEST(CommandLineTest, FramesCutsEveryBotShortAtThatManyOfItsSteps) {
    auto profile = TempProfile("frames.db");
    // One second of steps is far too short for a course or a level: each run stops there.
    for (const char* level : {"parking:1", "career:city:1"}) {
        RunResult r = Haulage(std::string("--headless --log-level warn --frames 50 --play ") + level + " --profile " +
                              profile.string());
        EXPECT_EQ(r.code, 1) << level << ": " << r.out;
        // Guards the substr below, which throws when given npos.
        ASSERT_NE(r.out.rfind("result:"), std::string::npos) << level << ": " << r.out;
        auto last = r.out.substr(r.out.rfind("result:"));
        // Compares only the beginning, so the reason printed after the level name is left open.
        EXPECT_EQ(last.rfind(std::string("result: failed ") + level, 0), 0u) << last;
    }
}
