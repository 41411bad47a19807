// The game installed as a player's machine gets it: `cmake --install` to a fresh prefix, then
// run from an unrelated folder with nothing pointing back at the source or build trees.
#include <gtest/gtest.h>

#include "support/RunHaulage.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using ShellResult = haulage::test::RunResult;
constexpr auto Shell = haulage::test::RunCommand;

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("haulage-install-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "elsewhere");
        prefix_ = root_ / "prefix";
        ShellResult install = Shell("'" HAULAGE_CMAKE "' --install '" HAULAGE_BINARY_DIR "' --prefix '" + prefix_.string() + "'");
        ASSERT_EQ(install.code, 0) << install.out;
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_, prefix_;
};

TEST_F(InstallTest, LaysOutLikeALinuxGame) {
    for (const char* f : {"bin/haulage", "share/haulage/levels/career/city_01.json",
                          "share/haulage/levels/career/roads_city.json", "share/haulage/levels/parking/course01.json",
                          "share/applications/haulage.desktop", "share/icons/hicolor/scalable/apps/haulage.svg",
                          "share/icons/hicolor/256x256/apps/haulage.png"})
        EXPECT_TRUE(fs::is_regular_file(prefix_ / f)) << f;
    // The data is a copy, not a link back into the source tree.
    EXPECT_FALSE(fs::is_symlink(prefix_ / "share" / "haulage"));
    std::ifstream desktop(prefix_ / "share/applications/haulage.desktop");
    std::string text((std::istreambuf_iterator<char>(desktop)), std::istreambuf_iterator<char>());
    for (const char* line : {"[Desktop Entry]", "Type=Application", "Exec=haulage", "Icon=haulage", "Categories=Game;"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // Libraries are found relative to the executable, never through the build tree.
    bool sawLibrary = false;
    for (const auto& e : fs::recursive_directory_iterator(prefix_))
        if (e.path().extension() == ".so") sawLibrary = true;
    EXPECT_TRUE(sawLibrary);
    ShellResult dyn = Shell("readelf -d '" + (prefix_ / "bin/haulage").string() + "'");
    ASSERT_EQ(dyn.code, 0) << dyn.out;
    EXPECT_NE(dyn.out.find("$ORIGIN"), std::string::npos) << dyn.out;
    EXPECT_EQ(dyn.out.find(HAULAGE_BINARY_DIR), std::string::npos) << dyn.out;
}

TEST_F(InstallTest, TheInstalledCopyStartsACareerLevelFromAnUnrelatedFolder) {
    const fs::path profile = root_ / "data" / "profile.db";
    fs::create_directories(profile.parent_path());
    // No HAULAGE_ASSETS, no library path: only what was installed. The bot plays the first
    // 600 steps (12 s) of City 1, which loads the levels, roads and fonts.
    ShellResult run = Shell("cd '" + (root_ / "elsewhere").string() + "' && env -u HAULAGE_ASSETS -u LD_LIBRARY_PATH '" +
                    (prefix_ / "bin/haulage").string() + "' --headless --play career:city:1 --frames 600 --profile '" +
                    profile.string() + "'");
    EXPECT_NE(run.out.find("is the player vehicle"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("not found"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("cannot be read"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("result: failed career:city:1 time limit"), std::string::npos) << run.out;
    // Nothing written into the folder it was started from.
    EXPECT_TRUE(fs::is_empty(root_ / "elsewhere"));
}

}  // namespace
