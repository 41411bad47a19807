// A bot playing a level in a window, to be watched: it draws every frame in real time and
// ends with its result line as it does headless.
#include <gtest/gtest.h>

#include "support/RunHaulage.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

TEST(PlayInWindowTest, TheBotDrivesInTheWindowInRealTime) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("haulage-window-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path png = dir / "play.png";
    fs::remove(png);
    const auto start = std::chrono::steady_clock::now();
    // 90 steps of a sixtieth of a second: a second and a half on screen, cut short of the bay.
    haulage::test::RunResult r = haulage::test::RunHaulage(
        "--play parking:1 --frames 90 --fps --log-level warn --profile " + (dir / "p.db").string() +
            " --screenshot " + png.string(),
        "SDL_VIDEODRIVER=offscreen");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.out.find("cannot open the game window") != std::string::npos)
        GTEST_SKIP() << "no window can be made here: " << r.out;
    EXPECT_EQ(r.code, 1) << r.out;
    ASSERT_NE(r.out.rfind("result:"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(r.out.rfind("result:")).rfind("result: failed parking:1", 0), 0u) << r.out;
    EXPECT_TRUE(fs::exists(png) && fs::file_size(png) > 10000) << "the window's last frame";
    EXPECT_GE(seconds, 1.4) << "frames held to their length, not run as fast as they can be stepped";
    fs::remove_all(dir);
}
