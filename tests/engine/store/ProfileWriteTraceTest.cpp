// At debug level every profile write is announced before it starts and confirmed once it is in
// the file, in the form --dump-profile prints values: tools/kill_test.py tells from these lines
// which values a killed game had committed.
#include "engine/store/ProfileDatabase.h"

#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <gtest/gtest.h>

namespace haulage {
namespace {

TEST(ProfileWriteTrace, EachWriteIsAnnouncedThenConfirmedInTheDumpsForm) {
    testing::TempDir dir;
    std::string error;
    auto db = ProfileDatabase::Open(dir / "profile.db", &error);
    ASSERT_TRUE(db) << error;
    const LogLevel was = Log::Level();
    Log::SetLevel(LogLevel::Debug);
    LogCapture log;
    db->SetInt("Coins", 1500);
    db->SetFloat("Volume", 0.75f);
    db->SetString("PlayerName", "Ann Lee");
    db->SetInt("Coins", 1500);  // unchanged: nothing written, nothing said
    Log::SetLevel(LogLevel::Info);
    db->SetInt("Coins", 7);  // above debug level: quiet
    Log::SetLevel(was);

    std::vector<std::string> lines;
    for (const std::string& l : log.Lines())
        if (l.rfind("Profile: sav", 0) == 0) lines.push_back(l);
    const std::vector<std::string> expected = {
        "Profile: saving \"Coins\"\tint\t1500",         "Profile: saved \"Coins\"",
        "Profile: saving \"Volume\"\tfloat\t0.75",      "Profile: saved \"Volume\"",
        "Profile: saving \"PlayerName\"\tstring\tAnn Lee", "Profile: saved \"PlayerName\""};
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace haulage
