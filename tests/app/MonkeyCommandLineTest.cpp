// `haulage --monkey SEED`: the monkey in the game's own executable, as tools/monkey.py runs it.
#include <gtest/gtest.h>

#include "support/RunHaulage.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

using haulage::test::RunHaulage;
using haulage::test::RunResult;

TEST(MonkeyCommandLine, PlaysFromTheSplashAndPrintsWhatItDid) {
    const auto dir = std::filesystem::temp_directory_path() / ("haulage-monkey-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // 20 s of frames: past the splash into the menu.
    const RunResult r =
        RunHaulage("--headless --monkey 4 --frames 1200 --log-level warn --profile " + (dir / "p.db").string());
    // Cleaned up before the checks, since a failing ASSERT leaves the test at once. The result
    // already holds the output, so the folder is no longer needed.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.code, 0) << r.out;
    // Takes the last match, so earlier lines containing the same prefix do not count as the
    // summary.
    const std::size_t at = r.out.rfind("monkey: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string summary = r.out.substr(at);
    // The menu shows up in the summary only if the monkey got past the splash within its 1200
    // frames.
    EXPECT_NE(summary.find("Menu x"), std::string::npos) << summary;
    EXPECT_NE(summary.find("never stuck"), std::string::npos) << summary;
}

TEST(MonkeyCommandLine, ASeedThatIsNoWholeNumberIsExitCode2) {
    // A missing value, a negative number, a word and a fraction: each must be refused with one
    // line that names the flag.
    for (const char* args : {"--monkey", "--monkey -1", "--monkey x", "--monkey 1.5"}) {
        const RunResult r = RunHaulage(std::string("--headless ") + args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("--monkey"), std::string::npos) << args << " -> " << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << " -> " << r.out;
    }
}
