// Service settings: the data folder's file first, the command line on top.
#include "support/ServicesFixture.h"

#include "packages/analytics/EventLog.h"
#include "packages/cloud/CloudApp.h"
#include "packages/cloud/CrashReporter.h"


using namespace haulage;
using haulage::test::ServicesTest;
using haulage::test::WriteText;

namespace {
class ServiceSettingsTest : public ServicesTest {};

}  // namespace

// The calls follow the program's order: the file is read first and the flags are applied after it,
// so a flag replaces what the file said.
TEST_F(ServiceSettingsTest, DataFolderFileThenCommandLineFlags) {
    WriteText(dir / "services.json", R"({"networkReachable": true, "advertsAvailable": true,
        "cloudServicesAvailable": false, "rewardedAdSeconds": 2, "interstitialAdSeconds": 1.5,
        "eventsFile": "logs/ev.jsonl"})");
    ASSERT_TRUE(ServiceSettings::UseDataFolder(dir));
    // 2 and 1.5 are exact in a float, so a plain equality check is enough.
    EXPECT_EQ(AdNetwork::Settings().rewardedSeconds, 2.0f);
    EXPECT_EQ(AdNetwork::Settings().interstitialSeconds, 1.5f);
    EXPECT_FALSE(CloudApp::PlatformServicesAvailable());
    // A relative file name is taken from the data folder, and the crash log, which the file does
    // not mention, gets its default place there too.
    EXPECT_EQ(EventLog::Path(), dir / "logs" / "ev.jsonl");
    EXPECT_EQ(CrashReporter::LogFile(), dir / "crashes.jsonl");
    EXPECT_TRUE(AdService::Instance().IsRewardedAdReady());

    // Running out of adverts leaves the network reachable, so only the readiness of the advert
    // changes.
    ServiceSettings::SetNoAds(true);  // --no-ads
    EXPECT_TRUE(AdService::Instance().IsInternetAvailable());
    EXPECT_FALSE(AdService::Instance().IsRewardedAdReady());
    ServiceSettings::SetOffline(true);  // --offline
    EXPECT_FALSE(AdService::Instance().IsInternetAvailable());
    ServiceSettings::SetEventsPath(dir / "cli.jsonl");  // --events
    EXPECT_EQ(EventLog::Path(), dir / "cli.jsonl");
    EventLog::Append("named", std::nullopt, "x");
    EXPECT_EQ(haulage::test::ReadLines(dir / "cli.jsonl").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "logs" / "ev.jsonl")) << "a file never written is never made";
}

TEST_F(ServiceSettingsTest, NoFileMeansDefaults) {
    // A missing file counts as success, unlike a damaged one, and the defaults stand.
    ASSERT_TRUE(ServiceSettings::UseDataFolder(dir));
    EXPECT_TRUE(AdService::Instance().IsInternetAvailable());
    EXPECT_TRUE(AdService::Instance().IsRewardedAdReady());
    EXPECT_EQ(AdNetwork::Settings().rewardedSeconds, 5.0f);
    EXPECT_EQ(EventLog::Path(), dir / "events.jsonl");
}

TEST_F(ServiceSettingsTest, DamagedFileIsReportedByFileAndKeyAndTheRestApplies) {
    struct Case {
        const char* text;
        const char* inLog;  // besides the file's path
        // What the network setting must be after loading. In the second row "no" is refused and
        // the default true stays; in the third, only the -1 is refused and the valid false still
        // applies.
        bool reachableAfter;
    };
    const Case cases[] = {
        {"{ not json", "not a JSON object", true},
        {R"({"networkReachable": "no", "advertsAvailable": false})", "\"networkReachable\" must be true or false", true},
        {R"({"rewardedAdSeconds": -1, "networkReachable": false})", "\"rewardedAdSeconds\" must be a number", false},
        {R"({"eventsFile": 7})", "\"eventsFile\" must be a file name", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, the false left by the third row would carry over into the fourth, which
        // expects true.
        ServiceSettings::Reset();
        WriteText(dir / "services.json", c.text);
        LogCapture log;
        // One bad key is enough for a false result, even though the good keys beside it have been
        // applied.
        EXPECT_FALSE(ServiceSettings::UseDataFolder(dir));
        EXPECT_TRUE(log.Contains((dir / "services.json").string()));
        EXPECT_TRUE(log.Contains(c.inLog));
        EXPECT_EQ(AdNetwork::Settings().networkReachable, c.reachableAfter);
        // No row gives a usable length, so the default of five seconds holds, also where -1 was
        // offered.
        EXPECT_EQ(AdNetwork::Settings().rewardedSeconds, 5.0f);
    }
    ServiceSettings::Reset();
    // The key is misspelt on purpose.
    WriteText(dir / "services.json", R"({"networkReachible": false})");
    LogCapture log;
    EXPECT_TRUE(ServiceSettings::UseDataFolder(dir)) << "an unknown key only warns";
    EXPECT_TRUE(log.Contains("unknown key \"networkReachible\""));
}
