// The drift track files: what a good file gives, and what bad data is refused with (the
// file, the field and the value), without touching any other track.
#include "scenes/drift/DriftTrackLoader.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace haulage {
namespace {

using nlohmann::json;

// Built from the source tree rather than from HAULAGE_ASSETS, so the fixtures below still find the
// shipped files while TrackFolder points that variable at its own folder.
const std::filesystem::path kShipped = std::filesystem::path(HAULAGE_SOURCE_DIR) / "assets" / "levels" / "drift";

// A file that cannot be opened gives an empty string and no error of its own. Track1 then fails in
// json::parse, which throws on empty text.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Parsed on the first call and kept for the rest of the run. The reference is const, so a test has
// to copy the object before it can change it, and one case's damage cannot reach the next.
const json& Track1() {
    static const json j = json::parse(ReadText(kShipped / "track_01.json"));
    return j;
}

// Puts one message on a line for failure output and for searches over the whole list. An empty
// list gives an empty string.
std::string Joined(const std::vector<std::string>& errors) {
    std::string s;
    for (const std::string& e : errors) s += e + "\n";
    return s;
}

// Loads track 1 by its number through the asset lookup, then compares fields with each other more
// than with fixed values, so the track can be retuned without editing this test.
TEST(DriftTrackLoaderTest, TheFirstTrackLoadsWithEverythingARaceNeeds) {
    std::vector<std::string> errors;
    std::optional<DriftTrack> t = DriftTrackLoader::Load(1, &errors);
    ASSERT_TRUE(t.has_value()) << Joined(errors);
    EXPECT_EQ(t->number, 1);
    EXPECT_EQ(t->file, "track_01.json");
    EXPECT_FALSE(t->name.empty());
    EXPECT_GE(t->opponents.size(), 3u);
    // One slot is the player's and the others belong to the opponents: three opponents need four
    // slots.
    EXPECT_EQ(t->grid.size(), t->opponents.size() + 1);
    // The file stores its own length, which is compared with the length measured along the centre
    // points. One metre of slack allows for rounding in the file.
    EXPECT_NEAR(t->pathLength, t->CentreLength(), 1.0f);
    // The limits are lap times, so more stars mean fewer seconds: three stars < two stars < one
    // star.
    EXPECT_LT(t->star3Time, t->star2Time);
    EXPECT_LT(t->star2Time, t->star1Time);
    // The hardest star limit may equal the ideal lap but not undercut it, or three stars would ask
    // for more than the racing line's speeds give.
    EXPECT_GE(t->star3Time, t->IdealLapTime());
    // Without this floor an ideal lap of zero would satisfy the comparison above.
    EXPECT_GT(t->IdealLapTime(), 10.0f);
    // The finish line is centre point 0 and node 0 stands on it.
    EXPECT_LT(glm::length(t->nodes[0].position - t->FinishPose().position), 3.0f);
    EXPECT_EQ(t->startPoint, 0);
    EXPECT_FALSE(t->leftEdges.empty());
    // The first stretch has to start at point 0, or the points before it would belong to no
    // stretch.
    EXPECT_EQ(t->leftEdges[0].from, 0);
}

// A copy of track 1 with one change made to it.
struct BadCase {
    const char* what;
    // Edits the case's own copy in place. A case should break one rule and leave the rest of the
    // file as shipped, so that the expected message comes from that rule.
    std::function<void(json&)> change;
    const char* message;  // a part of one of the messages, each of which starts "track_01.json: "
};

// Works through a table of single edits to track 1. The expected texts carry the offending value
// in brackets, so several depend on the shipped data: "4 (5)" for the grid and "(6)" for the
// opponents hold only while track 1 has three opponents.
TEST(DriftTrackLoaderTest, BadDataIsRefusedNamingTheFieldAndTheValue) {
    // Index of the last cut-scene key, read from the shipped file so that the "too short" case
    // keeps moving the final key when keys are added or removed.
    const int lastKey = static_cast<int>(Track1()["cutscene"].size()) - 1;
    // The edits address a centre entry by column: 0 to 2 are the position, 3 and 4 the left and
    // right half widths in metres, 5 the racing line's offset and 6 its speed in m/s. A change to
    // that layout has to be followed through these indices.
    const BadCase cases[] = {
        {"number out of range", [](json& j) { j["track"] = 11; },
         "track: the track's number must be between 1 and 10 (11)"},
        {"number of another file", [](json& j) { j["track"] = 2; }, "track: the file's name says track 1 (2)"},
        {"no centre line", [](json& j) { j.erase("centre"); }, "centre: missing"},
        {"too few centre points", [](json& j) { j["centre"] = json::array({j["centre"][0]}); },
         "centre: must hold 16 to 4000 entries (1)"},
        {"width too large", [](json& j) { j["centre"][5][3] = 45; },
         "centre[5][3]: the left half width (m) must be between 3 and 30 (45)"},
        {"a text for a number", [](json& j) { j["centre"][5][0] = "east"; }, "centre[5][0]: x must be a number (\"east\")"},
        {"not finite", [](json& j) { j["centre"][5][2] = 1e39; }, "centre[5][2]: z must be between -2000 and 2000"},
        {"racing line off the road", [](json& j) { j["centre"][7][5] = 7.5; },
         "centre[7][5]: the racing line must keep 1 m inside the edges"},
        {"a gap in the loop", [](json& j) { j["centre"][10][0] = j["centre"][10][0].get<double>() + 30.0; },
         "centre[10]:"},
        {"unknown edge kind", [](json& j) { j["left"][0]["kind"] = "lava"; },
         "left[0].kind: must be wall, grass, sand or drop (\"lava\")"},
        {"run-off on a wall", [](json& j) { j["left"][0] = {{"from", 0}, {"kind", "wall"}, {"runoff", 5}}; },
         "left[0].runoff: only grass, sand and drop stretches have a run-off or ledge (5)"},
        {"edges out of order", [](json& j) { j["left"][0]["from"] = 3; }, "left[0].from: the first stretch starts at point 0 (3)"},
        {"node off the road", [](json& j) { j["nodes"][3]["at"] = {0.0, 0.0, 400.0}; },
         "nodes[3].at: a path node must stand on the road"},
        {"nodes out of order",
         [](json& j) {
             // The expected text stops at "nodes[2", so the report may name node 20 or 21, or
             // another index that begins with 2. Which one is named depends on where the order
             // check first notices the swap.
             std::swap(j["nodes"][20], j["nodes"][21]);
         },
         "nodes[2"},
        {"a profile faster than the tyres hold",
         [](json& j) {
             // Sideways acceleration is speed squared over radius. At 40 m/s that is 1600 / r,
             // which stays within 15 m/s^2 only where the radius is about 107 m or more, so the
             // tighter bends must be refused. The message is matched without an index because the
             // bend depends on the track's shape.
             for (auto& c : j["centre"]) c[6] = 40.0;
         },
         "m/s^2 of the tyres in this bend, at most 15"},
        {"a slow-down harder than the brakes give",
         [](json& j) {
             // A constant 20 m/s first removes the shipped speed changes, so the drop made on the
             // next line is the only place where the line slows down.
             for (auto& c : j["centre"]) c[6] = 20.0;
             // Going from 20 to 5 m/s sheds (400 - 25) / 2 = 187.5 m^2/s^2 between two
             // neighbouring points, and dividing by their distance gives the braking needed. The
             // error names the point where the low speed is reached. Track 1 needs at least 101
             // centre points for this index.
             j["centre"][100][6] = 5.0;
         },
         "centre[100][6]: the racing line slows from 20.0 to 5.00 m/s in"},
        {"a node driven faster than the line",
         [](json& j) { j["nodes"][10]["speed"] = j["nodes"][10]["speed"].get<double>() + 5.0; },
         "nodes[10].speed: the racing line is driven at"},
        {"a gap an opponent cannot bridge",  // reached within 5 m, put back when 25 m from the next
         [](json& j) { j["nodes"].erase(1); }, "nodes[1].at: 23.5 m from node 0; nodes stand 3 to 18 m apart"},
        {"start point", [](json& j) { j["startPoint"] = 3; }, "startPoint: must be the first node, 0"},
        {"grid slot facing back", [](json& j) { j["grid"][1]["yaw"] = j["grid"][1]["yaw"].get<double>() + 180.0 - 360.0; },
         "grid[1].yaw: a grid slot faces the way the road runs"},
        {"grid behind the line", [](json& j) { j["grid"][0]["at"] = j["centre"][j["centre"].size() - 3]; },
         "grid[0]"},
        {"a slot too many", [](json& j) { j["grid"].push_back(j["grid"][0]); },
         "grid: needs one slot for the player and one per opponent, 4 (5)"},
        {"stars out of order", [](json& j) { j["stars"]["three"] = 200; }, "stars: three stars take a faster lap than two"},
        {"stars faster than ideal", [](json& j) { j["stars"]["three"] = 12; }, "stars.three: faster than the racing line's ideal lap"},
        {"path length", [](json& j) { j["pathLength"] = 1000; }, "pathLength: must be the centre line's length"},
        {"only white nitros",
         [](json& j) {
             // Each entry stays valid by itself; only the list as a whole breaks the rule, because
             // no yellow pick-up is left.
             for (auto& n : j["nitros"]) n["kind"] = "white";
         },
         "nitros: a track has white and yellow pick-ups"},
        {"cut-scene too long", [](json& j) { j["cutscene"][1]["t"] = 30; },
         "cutscene[1].t: the time (s) must be between 0 and 21 (30)"},
        {"cut-scene too short", [lastKey](json& j) { j["cutscene"][lastKey]["t"] = 12; }, "the cut-scene lasts about 18 s"},
        {"pace", [](json& j) { j["opponents"][0]["pace"] = 3; },
         "opponents[0].pace: the pace factor must be between 0.5 and 1.5 (3)"},
        {"paint", [](json& j) { j["opponents"][1]["paint"] = {1, 2, 3}; }, "opponents[1].paint[1]:"},
        {"too many opponents",
         [](json& j) {
             // Three copies on top of the shipped three make six, one more than the limit of five.
             for (int k = 0; k < 3; ++k) j["opponents"].push_back(j["opponents"][0]);
         },
         "opponents: must hold 3 to 5 entries (6)"},
        {"scenery on the road",
         [](json& j) { j["scenery"][0]["at"] = {j["centre"][40][0], j["centre"][40][1], j["centre"][40][2]}; },
         "scenery[0]: a "},
        {"unknown field", [](json& j) { j["bogus"] = 1; }, "bogus: unknown field"},
        {"unknown place", [](json& j) { j["place"] = "moon"; }, "place: must be airfield, harbour, city or mountain (\"moon\")"},
        {"night without lamps", [](json& j) { j["lighting"] = "night"; }, "lamps: a night track is lit by at least 8 lamps"},
    };
    for (const BadCase& c : cases) {
        // A fresh copy for each case, so the edits do not add up.
        json j = Track1();
        c.change(j);
        std::vector<std::string> errors;
        DriftTrack t;
        // A marker to show whether Parse wrote to its output before it had finished checking.
        t.name = "untouched";
        // The last argument is the track number the caller expects. The case that sets "track" to
        // 2 depends on it being 1 here.
        EXPECT_FALSE(DriftTrackLoader::Parse(j.dump(), "track_01.json", t, errors, 1)) << c.what;
        EXPECT_EQ(t.name, "untouched") << c.what << ": a refused file leaves the output alone";
        // ASSERT leaves the whole test, so an empty list also ends the remaining cases, while the
        // EXPECT checks let the loop go on.
        ASSERT_FALSE(errors.empty()) << c.what;
        bool found = false;
        // One edit can break several rules, so the wanted message may stand anywhere in the list.
        // rfind with position 0 tests for a prefix: the file name has to open the same message
        // that holds the expected text, not merely appear in another one.
        for (const std::string& e : errors)
            found = found || (e.rfind("track_01.json: ", 0) == 0 && e.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << c.what << ": expected \"" << c.message << "\" in\n" << Joined(errors);
    }
}

// Feeds raw text that never becomes a usable track. Nothing is caught here, so an exception that
// escapes Parse fails the test.
TEST(DriftTrackLoaderTest, BrokenTextIsRefusedWithoutThrowing) {
    // 1e999 is well formed but too large for a double, and counts as invalid JSON. The brackets
    // nest 50 deep against a limit of 6. The last text is 5 << 20 = 5,242,880 spaces, and it has
    // to be refused for its size rather than for holding no value.
    const std::pair<std::string, const char*> cases[] = {
        {"{", "(file): not valid JSON"},
        {"[1, 2]", "(file): must be a JSON object"},
        {std::string(50, '[') + std::string(50, ']'), "(file): nested deeper than 6 levels"},
        {"", "(file): not valid JSON"},
        {"{\"track\": 1e999}", "(file): not valid JSON"},
        {std::string(5 << 20, ' '), "(file): larger than"},
    };
    for (const auto& [text, message] : cases) {
        std::vector<std::string> errors;
        DriftTrack t;
        EXPECT_FALSE(DriftTrackLoader::Parse(text, "x.json", t, errors)) << message;
        ASSERT_FALSE(errors.empty()) << message;
        // Looks at the first message only, so the problem with the file as a whole has to be
        // reported before anything else.
        EXPECT_NE(errors[0].find(std::string("x.json: ") + message), std::string::npos) << errors[0];
    }
}

// A figure of eight and a loop whose two straights lie on top of each other.
TEST(DriftTrackLoaderTest, ALoopThatCrossesOrOverlapsItselfIsRefused) {
    // Samples a closed curve at n equal steps of the angle and fills in the other parts of a
    // track. The angle stops one step short of a full turn, because the loop closes from the last
    // point back to the first and a repeated point would add a step of zero length.
    auto make = [](const std::function<Vec2(float)>& curve, int n) {
        DriftTrack t;
        t.file = "fixture.json";
        for (int i = 0; i < n; ++i) {
            const Vec2 p = curve(2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n));
            DriftCentrePoint c;
            // The curve is drawn on the ground plane, so its second coordinate becomes the world's
            // z and the road lies flat.
            c.position = Vec3(p.x, 0.0f, p.y);
            c.left = c.right = 5.0f;
            t.centre.push_back(c);
        }
        t.leftEdges = t.rightEdges = {DriftEdge{}};
        // Three opponents and four grid slots keep to the rule of one slot per truck.
        t.opponents.resize(3);
        t.grid.resize(4);
        // Integer division spreads eight nodes over the loop: 300 points give 0, 37, 75, 112, 150,
        // 187, 225 and 262.
        for (int i = 0; i < 8; ++i) t.nodes.push_back({t.centre[i * n / 8].position, false, 10.0f});
        t.cutscene = {{0.0f, Vec3(0, 50, 0), Vec3(0)}, {18.0f, Vec3(0, 40, 0), Vec3(0)}};
        // Measured from the finished centre line, so it has to come after the loop that fills it.
        t.pathLength = t.CentreLength();
        return t;
    };
    // The curve passes through the origin twice, half a turn apart. The shift of 0.01 is about
    // half the sample step of 2 pi / 300 = 0.021, so the crossing falls between two points and has
    // to be found from the segments.
    const DriftTrack eight =
        make([](float a) { return Vec2(200.0f * std::sin(a + 0.01f), 100.0f * std::sin(2.0f * a + 0.02f)); }, 300);
    // Two 200 m straights 6 m apart, joined by tight half circles; each road is 10 m wide.
    const DriftTrack squeezed = make(
        [](float a) {
            // 412 is 200 + 6 + 200 + 6: straight, end, straight, end. With 206 points s grows by 2
            // a point, so three steps take the road round each end.
            const float s = a / (2.0f * Mathf::PI) * 412.0f;  // metres round the loop
            if (s < 200.0f) return Vec2(s - 100.0f, -3.0f);
            // Runs from (100, -3) at s = 200 through (103, 0) at 203 to (100, 3) at 206, where the
            // straight back begins. The last return mirrors it and comes back to (-100, -3), the
            // first point.
            if (s < 206.0f) return Vec2(100.0f + 3.0f * std::sin((s - 200.0f) / 6.0f * Mathf::PI), -3.0f * std::cos((s - 200.0f) / 6.0f * Mathf::PI));
            if (s < 406.0f) return Vec2(100.0f - (s - 206.0f), 3.0f);
            return Vec2(-100.0f - 3.0f * std::sin((s - 406.0f) / 6.0f * Mathf::PI), 3.0f * std::cos((s - 406.0f) / 6.0f * Mathf::PI));
        },
        206);
    const std::pair<const DriftTrack*, const char*> cases[] = {
        {&eight, "the road crosses itself"},
        {&squeezed, "the track overlaps itself or folds in too tight a corner"},
    };
    for (const auto& [track, message] : cases) {
        std::vector<std::string> errors;
        // Check takes a track already in memory, so these shapes need no JSON text. Other
        // complaints about the fixture are allowed, since only the expected one is searched for.
        EXPECT_FALSE(DriftTrackLoader::Check(*track, errors));
        EXPECT_NE(Joined(errors).find(message), std::string::npos) << message << " in\n" << Joined(errors);
    }
}

// A folder of track files of our own for the asset locator.
class TrackFolder : public ::testing::Test {
protected:
    // The process id in the folder's name keeps test processes that run at the same time out of
    // each other's files.
    TrackFolder() {
        root_ = std::filesystem::temp_directory_path() / ("haulage-drift-tracks-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "levels" / "drift");
        // Copied into a string before setenv runs, because the pointer from getenv may no longer
        // be valid once the variable is changed.
        if (const char* old = std::getenv("HAULAGE_ASSETS")) saved_ = old;
        ::setenv("HAULAGE_ASSETS", root_.c_str(), 1);
    }
    // Puts the variable back as it was, so later tests in this process find the assets they would
    // have found before.
    ~TrackFolder() override {
        if (saved_) ::setenv("HAULAGE_ASSETS", saved_->c_str(), 1);
        else ::unsetenv("HAULAGE_ASSETS");
        // The overload with an error code does not throw when the folder cannot be removed, and an
        // exception leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on file
    // before the loader is called. An existing file of that name is replaced.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "levels" / "drift" / name) << text;
    }
    std::filesystem::path root_;
    // Empty means the variable was not set at all, which the destructor treats differently from
    // one set to an empty text.
    std::optional<std::string> saved_;
};

TEST_F(TrackFolder, OneBadFileMakesOnlyItsOwnTrackUnplayable) {
    json two = Track1();
    // The number has to agree with the file name, or this good copy would be refused as well.
    two["track"] = 2;
    json three = Track1();
    three["track"] = 3;
    // Column 4 is the right half width; -1 lies below its minimum of 3.
    three["centre"][4][4] = -1;
    Write("track_01.json", Track1().dump());
    Write("track_02.json", two.dump());
    Write("track_03.json", three.dump());
    // Has to exist before the loads, since it is asked at the end for what they logged.
    LogCapture log;
    // One list is shared by the calls and not cleared, so the checks below also require a later
    // load to keep the earlier messages.
    std::vector<std::string> errors;
    EXPECT_TRUE(DriftTrackLoader::Load(1, &errors).has_value()) << Joined(errors);
    EXPECT_TRUE(DriftTrackLoader::Load(2, &errors).has_value()) << Joined(errors);
    EXPECT_FALSE(DriftTrackLoader::Load(3, &errors).has_value());
    DriftTrack none;
    // Track 9 was not written to the folder, so this is the case of a file that does not exist.
    EXPECT_FALSE(DriftTrackLoader::LoadFile(root_ / "levels" / "drift" / "track_09.json", none, errors, 9));
    EXPECT_FALSE(DriftTrackLoader::Load(11, &errors).has_value());
    const std::string all = Joined(errors);
    EXPECT_NE(all.find("track_03.json: centre[4][4]: the right half width (m) must be between 3 and 30 (-1)"), std::string::npos) << all;
    EXPECT_NE(all.find("track_09.json: (file): cannot be read"), std::string::npos) << all;
    EXPECT_NE(all.find("no track 11"), std::string::npos) << all;
    EXPECT_TRUE(log.Contains("track_03.json: centre[4][4]")) << "problems are logged too";
}

}  // namespace
}  // namespace haulage
