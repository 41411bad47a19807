// Analytics events: one JSON object a line in the events file, each line on disk before
// the next event, and the same events in the in-memory sink.
#include "support/ServicesFixture.h"

#include "game/services/AnalyticsService.h"
#include "packages/analytics/EventLog.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <set>

using namespace haulage;
using haulage::test::ReadLines;
using haulage::test::ServicesTest;

namespace {

// Sends events through AnalyticsService and checks them at both outputs: the JSON lines read back
// from disk and the list held by EventLog. SetUp points the events path at a file under the
// fixture's directory before the test body runs, so a test that reads that file sees what it sent
// itself. The table of game events drives the round-trip test, which relies on lines coming out in
// sending order. The other tests cover exact spelling, a process that dies, a file that already
// has content, and a path that cannot be written.
class AnalyticsEventsTest : public ServicesTest {
protected:
    std::filesystem::path file = dir / "events.jsonl";
    void SetUp() override { ServiceSettings::SetEventsPath(file); }
};

// "2025-03-01T17:04:05.123Z": 'd' stands for a digit.
bool IsUtcTimestamp(const std::string& t) {
    // Only the form is checked, 24 characters long; a digit position accepts any digit, so month
    // 99 would pass.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    // Equal lengths let the loop index both strings with one i.
    if (t.size() != shape.size()) return false;
    // The cast matters because isdigit is undefined for a negative char, which a non-ASCII byte
    // can be.
    for (std::size_t i = 0; i < t.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(t[i])) : t[i] != shape[i]) return false;
    return true;
}

// The status reaches only the progression line; the named line of the same event carries null.
struct Sent {
    ProgressionStatus status;
    GameEventName names;
};

// Every event the game sends, each with the status it is sent with.
std::vector<Sent> AllGameEvents() {
    using namespace GameEventNames;
    using S = ProgressionStatus;
    // The list grows to 3 + 5 + 50 + 180 = 238 events.
    std::vector<Sent> all = {{S::Start, MainMenuStarted()}, {S::Start, CarSelection()}, {S::Start, ModeSelection()}};
    // Parking is not among the menu modes, yet its levels are started, completed and failed below,
    // so the two mode lists differ on purpose of coverage: five here, six there.
    const EventMode menuModes[] = {EventMode::City, EventMode::Jungle, EventMode::Snow, EventMode::Dessert,
                                   EventMode::Drift};
    for (EventMode m : menuModes) all.push_back({S::Start, ModeSelected(m)});
    for (EventMode m : menuModes)
        for (int n = 1; n <= 10; ++n) all.push_back({S::Start, LevelChosen(m, n)});
    for (EventMode m : {EventMode::City, EventMode::Jungle, EventMode::Snow, EventMode::Dessert, EventMode::Parking,
                        EventMode::Drift})
        for (int n = 1; n <= 10; ++n) {
            all.push_back({S::Start, LevelStarted(m, n)});
            all.push_back({S::Complete, LevelCompleted(m, n)});
            all.push_back({S::Fail, LevelFailed(m, n)});
        }
    return all;
}

}  // namespace

TEST_F(AnalyticsEventsTest, EveryGameEventIsWrittenInBothFormsOneLineEach) {
    std::vector<Sent> all = AllGameEvents();
    // Writes one "session" line ahead of the events, which is the 1 in the line count and in the
    // indexes below.
    AnalyticsService::StartProgressionAnalytics();
    for (const Sent& e : all) AnalyticsService::Send(e.status, e.names);

    std::vector<std::string> lines = ReadLines(file);
    // 238 events give 1 + 476 = 477 lines. It is an ASSERT because the pairing loop indexes by
    // this count.
    ASSERT_EQ(lines.size(), 1 + 2 * all.size());
    std::vector<nlohmann::json> parsed;
    for (const std::string& l : lines) {
        // With exceptions turned off, a malformed line yields a discarded value, which fails
        // is_object() and is printed.
        auto j = nlohmann::json::parse(l, nullptr, false);
        ASSERT_TRUE(j.is_object()) << l;
        // Checked before any j["..."] lookup, since operator[] on a non-const object inserts a
        // missing key and would change the size.
        ASSERT_EQ(j.size(), 4u) << l;
        ASSERT_TRUE(j["time"].is_string() && IsUtcTimestamp(j["time"].get<std::string>())) << l;
        parsed.push_back(j);
    }
    EXPECT_EQ(parsed[0]["kind"], "session");
    EXPECT_EQ(parsed[0]["status"], "start");

    std::set<std::string> names;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const nlohmann::json& p = parsed[1 + 2 * i];
        const nlohmann::json& n = parsed[2 + 2 * i];
        SCOPED_TRACE(all[i].names.progression);
        EXPECT_EQ(p["kind"], "progression");
        EXPECT_EQ(p["status"], ToString(all[i].status));
        EXPECT_EQ(p["name"], all[i].names.progression);
        EXPECT_EQ(n["kind"], "named");
        EXPECT_TRUE(n["status"].is_null());
        EXPECT_EQ(n["name"], all[i].names.named);
        names.insert(p["name"].get<std::string>());
        names.insert(n["name"].get<std::string>());
    }
    // Both forms go into one set, so a clash between a progression name and a named one also
    // shrinks it below 476.
    EXPECT_EQ(names.size(), 2 * all.size()) << "no two events share a name";

    std::vector<AnalyticsEvent> sink = EventLog::Events();
    ASSERT_EQ(sink.size(), lines.size());
    for (std::size_t i = 0; i < sink.size(); ++i) {
        EXPECT_EQ(sink[i].name, parsed[i]["name"]);
        EXPECT_EQ(sink[i].kind, parsed[i]["kind"]);
    }
}

TEST_F(AnalyticsEventsTest, EventNamesAreSpelledAsTheGameSendsThem) {
    using namespace GameEventNames;
    struct Case {
        GameEventName got;
        const char* progression;
        const char* named;
    };
    // Pins the uneven spacing of the progression names: a chosen level has no space before
    // "Level", a started one does but has none after the number.
    const Case cases[] = {
        {MainMenuStarted(), "Main Menu Started", "Main_Menu_Started"},
        {ModeSelected(EventMode::Dessert), "Dessert Mode Selected", "Dessert_Mode_Selected"},
        {LevelChosen(EventMode::City, 3), "City ModeLevel3", "City_Mode_Level_3_Selected"},
        {LevelChosen(EventMode::Drift, 10), "Drift ModeLevel10", "Drift_Mode_Level_10_Selected"},
        {LevelStarted(EventMode::Snow, 1), "Snow Mode Level1Started", "Snow_Mode_Level_1_Started"},
        {LevelCompleted(EventMode::Jungle, 10), "Jungle Mode Level10Completed", "Jungle_Mode_Level_10_Completed"},
        {LevelFailed(EventMode::Parking, 7), "Parking Mode Level7Failed", "Parking_Mode_Level_7_Failed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.progression, c.progression);
        EXPECT_EQ(c.got.named, c.named);
    }
}

TEST_F(AnalyticsEventsTest, AnEventIsOnDiskEvenIfTheGameDiesRightAfter) {
    // This style re-executes the test binary for the child instead of carrying on in a bare fork,
    // which is unreliable once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // abort() runs no destructors and need not flush stream buffers, so an event still buffered in
    // the process would be missing below.
    EXPECT_DEATH(
        {
            AnalyticsService::LogProgression(ProgressionStatus::Fail, "City Mode Level4Failed");
            std::abort();
        },
        "");
    std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 1u);
    // The quotes are part of the search, so the whole JSON string has to match.
    EXPECT_NE(lines[0].find("\"City Mode Level4Failed\""), std::string::npos);
}

TEST_F(AnalyticsEventsTest, AppendsToAnEarlierRunAndKeepsOneLinePerEvent) {
    haulage::test::WriteText(file, "{\"earlier\":1}\n");
    // An unescaped newline would split this event in two and make three lines in the file.
    AnalyticsService::LogNamedEvent("quote \" and\nnewline");
    std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"earlier\":1}");
    auto j = nlohmann::json::parse(lines[1], nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["name"], "quote \" and\nnewline");
}

TEST_F(AnalyticsEventsTest, AnUnwritableFileLeavesTheSinkWorkingWithOneError) {
    ServiceSettings::SetEventsPath("/proc/no-such-folder/events.jsonl");
    // Capture starts before the first event, so an error from either attempt is counted.
    LogCapture log;
    AnalyticsService::LogNamedEvent("Car_Selection");
    AnalyticsService::LogNamedEvent("Mode_Selection");
    int errors = 0;
    for (const std::string& l : log.Lines())
        if (l.find("/proc/no-such-folder/events.jsonl") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    ASSERT_EQ(EventLog::Events().size(), 2u);
    EXPECT_EQ(EventLog::Events()[1].name, "Mode_Selection");
}
