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
inline RunResult Haulage(const std::string& args, const std::string& env = "") { return haulage::test::RunHaulage(args, env); }

// The process id in the directory name keeps test programs running side by side out of each
// other's profiles. Within one process the name alone tells profiles apart, so each test uses its
// own.
std::filesystem::path TempProfile(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("haulage-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto p = dir / name;
    // A file left by an earlier process with the same id would otherwise be picked up as this
    // test's profile. Removing a file that is not there is no error.
    std::filesystem::remove(p);
    return p;
}

}  // namespace

TEST(CommandLineTest, BadFlagsAndValuesAreOneLineNamingTheFlagWithExitCode2) {
    struct Case {
        const char* args;
        const char* mentions;
    };
    // Each row breaks a flag in another way: an unknown name, a word for a number, a negative
    // count, trailing junk after digits, an unknown level, a missing value, a value on a flag that
    // takes none, and a lone number for the size.
    for (Case c : {Case{"--bogus", "--bogus"}, Case{"--frames abc", "--frames"}, Case{"--frames -3", "--frames"},
                   Case{"--seed 1x", "--seed"}, Case{"--log-level loud", "--log-level"}, Case{"--profile", "--profile"},
                   Case{"--headless=yes", "--headless"}, Case{"--size 10", "--size"}}) {
        RunResult r = Haulage(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.args << " -> " << r.out;
        // Counting newlines rejects both a silent exit and a message followed by a page of usage
        // text.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << " -> " << r.out;
    }
}

TEST(CommandLineTest, HelpListsTheFlags) {
    RunResult r = Haulage("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* f : {"--headless", "--frames", "--profile", "--seed", "--scene", "--log-level", "--dump-profile"})
        EXPECT_NE(r.out.find(f), std::string::npos) << f;
}

TEST(CommandLineTest, HeadlessRunThenDumpProfile) {
    auto profile = TempProfile("run.db");
    RunResult run = Haulage("--headless --frames 5 --log-level warn --profile " + profile.string());
    EXPECT_EQ(run.code, 0) << run.out;
    // Uses the profile path of the run above, so the two commands must stay in this order.
    RunResult dump = Haulage("--dump-profile --profile " + profile.string());
    EXPECT_EQ(dump.code, 0) << dump.out;
    RunResult badScene = Haulage("--headless --frames 1 --scene 99 --profile " + profile.string());
    EXPECT_EQ(badScene.code, 2);
    EXPECT_NE(badScene.out.find("--scene"), std::string::npos);
}

TEST(CommandLineTest, UnwritableProfileIsAClearErrorNotACrash) {
    // Even root cannot create directories under /proc, so this path fails whatever user runs the
    // tests. The expected code is 1, for a failure while running, and not the 2 given for bad
    // arguments.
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
        // Closing flushes the buffered text, so the child process started below reads the whole
        // script.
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
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("running the headless demo instead"), std::string::npos) << r.out;
}

TEST(CommandLineTest, ScreenshotOfTheDemoSceneOffscreen) {
    auto profile = TempProfile("shot.db");
    auto png = profile.parent_path() / "demo.png";
    // A picture left from before would satisfy the existence check even if this run wrote nothing.
    std::filesystem::remove(png);
    RunResult r = Haulage("--headless --scene 20 --frames 10 --log-level warn --profile " + profile.string() +
                          " --screenshot " + png.string());
    // Skips only when the run failed and its output says why. Any other failure falls through to
    // the exit code check.
    if (r.code != 0 && r.out.find("could not be made") != std::string::npos)
        GTEST_SKIP() << "no GL context can be made here: " << r.out;
    EXPECT_EQ(r.code, 0) << r.out;
    ASSERT_TRUE(std::filesystem::exists(png));
    // A size floor stands in for comparing pixels: a flat, empty frame tends to compress to very
    // little.
    EXPECT_GT(std::filesystem::file_size(png), 10000u);
}

TEST(CommandLineTest, PlayRunsABotThatPrintsTheResultLast) {
    auto profile = TempProfile("play.db");
    RunResult r = Haulage("--headless --log-level warn --play parking:1 --profile " + profile.string());
    EXPECT_EQ(r.code, 0) << r.out;
    // Cuts the output from the last "result:" onward. The rfind with position 0 on the next line
    // can match only at the very start, so it works as a starts-with test.
    auto last = r.out.substr(r.out.rfind("result:"));
    EXPECT_EQ(last.rfind("result: completed", 0), 0u) << r.out;
    // An unknown career name is treated as a bad argument, hence 2, like the flag errors above.
    RunResult bad = Haulage("--headless --play career:moon:3 --profile " + profile.string());
    EXPECT_EQ(bad.code, 2) << bad.out;
}
