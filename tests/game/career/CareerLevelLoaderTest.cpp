// The career level files: all forty ship and start, bad data is refused with the file
// and the field named, and the builder makes the objects start-up expects.
#include "game/career/CareerFixture.h"

#include "game/career/CareerLevelLoader.h"
#include "game/career/Level1Tutorial.h"
#include "game/career/TutorialTrigger.h"

#include <cmath>
#include <filesystem>
#include <limits>

using namespace haulage;
using haulage::test::CareerTest;

namespace {

// The path is fixed at build time from HAULAGE_SOURCE_DIR, so the tests find the shipped files
// whatever the working directory is. Tests that need damaged data change a copy, on disk or in
// memory, and leave this folder as it is.
const std::filesystem::path kShipped = std::filesystem::path(HAULAGE_SOURCE_DIR) / "assets" / "levels" / "career";

// The empty subclass gives these tests a suite name of their own. Googletest makes a new fixture
// object for each test, so a scene or folder set up by one is not handed to the next.
class LevelFilesTest : public CareerTest {};

// Searches by substring, so a test may quote only the stable part of a message. One matching entry
// is enough and further errors do not matter. An empty list gives false, which makes a missing
// error fail the test.
bool Mentions(const std::vector<std::string>& errors, const std::string& fragment) {
    for (const auto& e : errors)
        if (e.find(fragment) != std::string::npos) return true;
    return false;
}

// Puts each error on a line of its own for the failure output, so a failed expectation shows what
// the loader did report. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& errors) {
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    return all;
}

// A valid City level 4 (index 3) file with something replaced.
std::string Level(const std::string& points = R"([
      {"position": [0, 0, 0], "poses": [{"position": [5, 0, 0]}]},
      {"position": [0, 0, 50], "reachedBy": "trigger", "size": [8, 4, 8]}])",
                  const std::string& extra = "", const std::string& mode = "\"city\"", const std::string& level = "4") {
    // The arguments are pasted in as raw JSON. Mode therefore brings its own quotes and may also
    // be a list, level may be text such as 1e300, and extra has to begin with a comma because it
    // follows the points list directly.
    return "{\"mode\": " + mode + ", \"level\": " + level + ", \"points\": " + points + extra + "}";
}

}  // namespace

// Loads the shipped folder once, then starts each level from that one list. Both the files and the
// objects built from them are covered, so a file that parses but leaves start-up short of
// something fails here too.
TEST_F(LevelFilesTest, AllFortyShippedLevelsLoadAndStart) {
    std::vector<CareerLevelData> data;
    std::vector<std::string> errors;
    // These two checks are fatal because the loop below computes indexes into the list. LoadAll
    // leaves bad files out, so only a full list of 40 has each level at its expected place.
    ASSERT_TRUE(CareerLevelLoader::LoadAll(kShipped, data, errors)) << Joined(errors);
    ASSERT_EQ(data.size(), 40u);
    for (int mode = 1; mode <= 4; ++mode) {
        for (int L = 0; L < 10; ++L) {
            // Modes count from 1 and levels from 0, ten levels to a mode. Mode 3 with L = 4 gives
            // (3 - 1) * 10 + 4 = 24, the fifth snow level. The file name check below confirms that
            // the order holds.
            const CareerLevelData& d = data[(mode - 1) * 10 + L];
            SCOPED_TRACE(d.file);
            EXPECT_EQ(d.file, CareerLevelLoader::FileName(mode, L));
            // Made inside the loop and before Start, so it holds the start-up lines of this level
            // and a failure is traced to the right file.
            LogCapture log;
            Start(mode, L, {.allLevels = &data});
            ASSERT_NE(truck(), nullptr);
            EXPECT_EQ(gm->levelPoints.size(), d.points.size());
            // Point 0 is where the truck starts, so the first goal after start-up is point 1.
            EXPECT_EQ(gm->levelPointsIndex, 1);
            EXPECT_EQ(gm->totalBlueCircle, static_cast<int>(d.rings.size()));
            EXPECT_FALSE(log.Contains("[error]")) << "start-up found all it needs";
            // Stricter than the error check above: a line of any severity that has "GameManager:"
            // in it fails the level, and the line itself is printed.
            for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("GameManager:"), std::string::npos) << line;
        }
    }
}

TEST_F(LevelFilesTest, DefaultFolderFindsTheShippedLevels) {
    std::vector<CareerLevelData> data;
    std::vector<std::string> errors;
    EXPECT_TRUE(CareerLevelLoader::LoadAll(CareerLevelLoader::DefaultFolder(), data, errors)) << Joined(errors);
    // FileName takes a mode counted from 1 and a level index counted from 0, and writes the level
    // number one higher and padded to two digits: (1, 0) gives city_01, (4, 9) gives dessert_10.
    // The double s is part of the format, since the loader refuses the mode "desert".
    EXPECT_EQ(CareerLevelLoader::FileName(1, 0), "city_01.json");
    EXPECT_EQ(CareerLevelLoader::FileName(4, 9), "dessert_10.json");
}

TEST_F(LevelFilesTest, BadDataIsRefusedNamingTheFileAndTheField) {
    // One row of the table: a label for the failure trace, the complete file text, and a fragment
    // that has to appear in at least one of the errors.
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Holds a valid point 0 and stops after the comma with the list still open. Each case adds its
    // own point 1 and the closing bracket, so the fault sits in points[1] unless the case replaces
    // the whole list.
    const std::string two = R"([{"position": [0, 0, 0], "poses": [{"position": [5, 0, 0]}]},)";
    // All cases are parsed as city_04.json, which agrees with the default mode and level of
    // Level(), so the file name adds no error of its own. Indexes in the messages count from 0: in
    // the via case [0, 3] is a good pair and [1, 2, 3] is the bad one, hence via[1].
    const Case cases[] = {
        {"not JSON", "{\"mode\": \"city\",", "city_04.json: (file): not valid JSON"},
        {"one point", Level(R"([{"position": [0, 0, 0]}])"), "city_04.json: points: a level needs point 0 and at least one goal, found 1"},
        {"no points", "{\"mode\": \"city\", \"level\": 4}", "city_04.json: points: missing"},
        {"unknown mode", Level(two + R"({"position": [0,0,9], "reachedBy": "coupling"}])", "", "\"desert\""), "city_04.json: mode: must be city, jungle, snow or dessert"},
        {"level out of range", Level(two + R"({"position": [0,0,9], "reachedBy": "coupling"}])", "", "\"city\"", "11"), "city_04.json: level: must be a level number 1..10, got 11"},
        {"position not three numbers", Level(two + R"({"position": [0, 9], "reachedBy": "coupling"}])"), "points[1].position: must be three numbers"},
        {"position missing", Level(two + R"({"reachedBy": "coupling"}])"), "points[1].position: missing"},
        {"unknown reach", Level(two + R"({"position": [0,0,9], "reachedBy": "teleport"}])"), "points[1].reachedBy: unknown \"teleport\""},
        {"reach missing", Level(two + R"({"position": [0,0,9]}])"), "points[1].reachedBy: missing"},
        {"trigger without volume", Level(two + R"({"position": [0,0,9], "reachedBy": "trigger"}])"), "points[1].size: missing"},
        {"flat volume", Level(two + R"({"position": [0,0,9], "reachedBy": "trigger", "size": [8, 0, 8]}])"), "points[1].size: must be three positive sizes"},
        {"volume on a coupling point", Level(two + R"({"position": [0,0,9], "reachedBy": "coupling", "size": [8, 4, 8]}])"), "points[1].size: only trigger, crane and forklift points have a volume"},
        {"crane point without volume", Level(two + R"({"position": [0,0,9], "reachedBy": "crane"}])"), "points[1].size: missing"},
        {"load on a trigger point", Level(two + R"({"position": [0,0,9], "reachedBy": "trigger", "size": [8, 4, 8], "load": "car"}])"), "points[1].load: only a forklift point"},
        {"unknown load", Level(two + R"({"position": [0,0,9], "reachedBy": "forklift", "load": "piano"}])"), "points[1].load: must be car or cage, got \"piano\""},
        {"second start", Level(two + R"({"position": [0,0,9], "reachedBy": "start"}])"), "points[1].reachedBy: only point 0 is the start"},
        {"point 0 reached by driving", Level(R"([{"position": [0,0,0], "reachedBy": "trigger", "size": [1,1,1], "poses": [{"position": [5,0,0]}]}, {"position": [0,0,9], "reachedBy": "coupling"}])"), "points[0].reachedBy: point 0 is the truck's start"},
        {"marker on point 0", Level(R"([{"position": [0,0,0], "marker": [1,1,1], "poses": [{"position": [5,0,0]}]}, {"position": [0,0,9], "reachedBy": "coupling"}])"), "points[0].marker: point 0 has no map marker"},
        {"poses on a later point", Level(two + R"({"position": [0,0,9], "reachedBy": "coupling", "poses": []}])"), "points[1].poses: only point 0 has poses"},
        {"no trailer pose", Level(R"([{"position": [0,0,0]}, {"position": [0,0,9], "reachedBy": "coupling"}])"), "points[0].poses: the level's script needs 1 pose(s), found 0: pose 0 (the forklift's start pose, at point 1)"},
        {"unknown key", Level(two + R"({"position": [0,0,9], "reachedby": "coupling", "reachedBy": "coupling"}])"), "points[1].reachedby: unknown key"},
        {"ring without a place", Level(two + R"({"position": [0,0,9], "reachedBy": "coupling"}])", R"(, "rings": [{"yaw": 3}])"), "rings[0].position: missing"},
        {"ring radius", Level(two + R"({"position": [0,0,9], "reachedBy": "coupling"}])", R"(, "rings": [{"position": [0,0,1], "radius": -2}])"), "rings[0].radius: must be between 0.5 and 50, got -2"},
        {"volume without a size", Level(two + R"({"position": [0,0,9], "reachedBy": "coupling"}])", R"(, "failureVolumes": [{"position": [0,0,1]}])"), "failureVolumes[0].size: missing"},
        {"via on point 0", Level(R"([{"position": [0,0,0], "via": [[1, 2]], "poses": [{"position": [5,0,0]}]}, {"position": [0,0,9], "reachedBy": "coupling"}])"), "points[0].via: point 0 is the start"},
        {"via pair of three", Level(two + R"({"position": [0,0,9], "reachedBy": "coupling", "via": [[0, 3], [1, 2, 3]]}])"), "points[1].via[1]: must be a pair of numbers [x, z]"},
        {"not a list", Level(two + R"({"position": [0,0,9], "reachedBy": "coupling"}])", R"(, "routeArrows": {"position": [0,0,1]})"), "routeArrows: must be a list"},
        {"tutorial on point 0", Level(R"([{"position": [0,0,0], "tutorialTriggers": [], "poses": [{"position": [5,0,0]}]}, {"position": [0,0,9], "reachedBy": "coupling"}])"), "points[0].tutorialTriggers: point 0 is hidden at start-up"},
        {"tutorial trigger without a size", Level(two + R"({"position": [0,0,9], "reachedBy": "coupling", "tutorialTriggers": [{"position": [0,0,3]}]}])"), "points[1].tutorialTriggers[0].size: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CareerLevelData out;
        // A marker value: Parse must write to its output only when the whole text is accepted. If
        // it filled the result while reading, this name would be replaced in the cases that fail
        // late.
        out.file = "untouched";
        std::vector<std::string> errors;
        EXPECT_FALSE(CareerLevelLoader::Parse(c.text, "city_04.json", out, errors));
        EXPECT_TRUE(Mentions(errors, c.message)) << Joined(errors);
        EXPECT_EQ(out.file, "untouched") << "nothing half-read is handed out";
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix. It covers each reported error, including those the case did not ask for.
        for (const auto& e : errors) EXPECT_EQ(e.rfind("city_04.json: ", 0), 0u) << e;
    }
}

TEST_F(LevelFilesTest, PosesAndReachesAreCheckedAgainstTheScriptOfTheLevel) {
    // City level 2 (index 1) fills its tanker at point 3 from pose 1.
    auto cityTwo = [](int points, int poses, const char* pointThreeReach) {
        // Builds a City level 2 in code, without JSON, so that the number of points, the number of
        // poses and the reach of point 3 can be varied one at a time.
        CareerLevelData d;
        d.file = "city_02.json";
        d.mode = 1;
        d.levelIndex = 1;
        for (int i = 0; i < points; ++i) {
            CareerPoint p;
            // Point 0 is the start, and only point 3 follows the argument: "tanker" gives Tanker
            // and any other text gives Trigger. The remaining points are plain triggers.
            p.reachedBy = i == 0 ? PointReach::Start : i == 3 ? (std::string(pointThreeReach) == "tanker" ? PointReach::Tanker : PointReach::Trigger)
                                                               : PointReach::Trigger;
            if (i == 0) p.poses.resize(poses);
            // A trigger needs a volume, while a tanker point may not have one, so the size depends
            // on the reach chosen above. Otherwise the valid combinations below would be refused
            // for their size.
            if (p.reachedBy == PointReach::Trigger) p.size = Vec3(8.0f, 4.0f, 8.0f);
            d.points.push_back(p);
        }
        return d;
    };
    std::vector<std::string> errors;
    // With two points the route ends before point 3, so the filling pose used there is not asked
    // for. The next check has six points, reaches point 3, and so needs two poses where one is
    // given.
    EXPECT_TRUE(CareerLevelLoader::Check(cityTwo(2, 1, "trigger"), errors)) << "a plain two-point route needs pose 0 only";
    EXPECT_FALSE(CareerLevelLoader::Check(cityTwo(6, 1, "tanker"), errors));
    EXPECT_TRUE(Mentions(errors, "city_02.json: points[0].poses: the level's script needs 2 pose(s), found 1: pose 1 (the tanker filling pose, at point 3)"))
        << Joined(errors);
    // Emptied between checks so that a message left by the previous one cannot satisfy the next
    // search.
    errors.clear();
    EXPECT_FALSE(CareerLevelLoader::Check(cityTwo(6, 2, "trigger"), errors));
    EXPECT_TRUE(Mentions(errors, "points[3].reachedBy: the level's script completes this point by tanker, not trigger"));
    errors.clear();
    EXPECT_TRUE(CareerLevelLoader::Check(cityTwo(6, 2, "tanker"), errors)) << Joined(errors);

    // The need depends on the length of the route as well as on the level: City level 9 wants four
    // poses with 25 points but only two with 5, since a pose counts only if its point is on the
    // route.
    EXPECT_EQ(CareerLevelLoader::RequiredPoses(1, 8, 25), 4) << "City level 9 uses poses 0 to 3";
    EXPECT_EQ(CareerLevelLoader::RequiredPoses(1, 8, 5), 2);
    EXPECT_EQ(CareerLevelLoader::RequiredPoses(1, 4, 10), 0) << "City level 5 places no trailer";
    EXPECT_EQ(CareerLevelLoader::RequiredPoses(3, 6, 2), 1) << "every off-road level parks its trailer";

    // The crane and forklift levels: their points reached the way the machines work them, the
    // forklift's loads waiting at its pick-up points.
    auto shipped = [](const char* name) {
        CareerLevelData d;
        std::vector<std::string> e;
        // EXPECT is used because a fatal ASSERT returns without a value and cannot stand in a
        // lambda that returns one. If loading fails the caller gets a level without points, so
        // each caller checks the number of points before it uses an index.
        EXPECT_TRUE(CareerLevelLoader::LoadFile(kShipped / name, d, e)) << Joined(e);
        return d;
    };
    // Starting from a shipped level keeps everything else valid, so the single changed field is
    // the cause of the refusal.
    CareerLevelData six = shipped("city_06.json");
    ASSERT_GT(six.points.size(), 3u);
    six.points[3].reachedBy = PointReach::Trigger;  // the hook's target, as if driven into
    errors.clear();
    EXPECT_FALSE(CareerLevelLoader::Check(six, errors));
    EXPECT_TRUE(Mentions(errors, "city_06.json: points[3].reachedBy: the level's script completes this point by crane, not trigger"))
        << Joined(errors);
    CareerLevelData four = shipped("city_04.json");
    ASSERT_GT(four.points.size(), 3u);
    // Takes away one of the three cars the script needs. The error names points[] without an index
    // because the loads are counted over the whole route, and no single point is at fault.
    four.points[3].load.clear();
    errors.clear();
    EXPECT_FALSE(CareerLevelLoader::Check(four, errors));
    EXPECT_TRUE(Mentions(errors, "city_04.json: points[].load: the level needs 3 \"car\" loads (the cars the forklift "
                                 "loads onto the transporter), found 2"))
        << Joined(errors);
}

// One bad file costs its own level only: every other level loads, and the bad ones are named.
TEST_F(LevelFilesTest, LoadAllNamesMissingAndMisplacedFilesAndKeepsEveryOtherLevel) {
    // The test removes and replaces files, so it works on a full copy in the fixture's own folder.
    const std::filesystem::path folder = dir / "levels";
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(kShipped))
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    std::filesystem::remove(folder / "snow_07.json");
    // The target already exists from the copy loop, and without overwrite_existing copy_file would
    // throw. The content is a valid level under the wrong name, so only the comparison of content
    // and file name can catch it.
    std::filesystem::copy_file(kShipped / "city_03.json", folder / "city_02.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::vector<CareerLevelData> data;
    std::vector<std::string> errors;
    LogCapture log;
    EXPECT_FALSE(CareerLevelLoader::LoadAll(folder, data, errors));
    // 40 files less the removed one and the misnamed one. The check is fatal because data[1] is
    // read below.
    ASSERT_EQ(data.size(), 38u) << "all but the two bad files";
    for (const CareerLevelData& d : data) {
        EXPECT_NE(d.file, "snow_07.json");
        EXPECT_NE(d.file, "city_02.json");
    }
    // With gaps the place in the list no longer follows from mode and level: index 1 would be City
    // level 2 in a full list and is level 3 here. Code that uses a partial list has to go by the
    // mode and levelIndex of each entry.
    EXPECT_EQ(data[1].file, "city_03.json") << "in order, the bad ones left out";
    EXPECT_TRUE(Mentions(errors, "snow_07.json: (file): cannot be read")) << Joined(errors);
    EXPECT_TRUE(Mentions(errors, "city_02.json: mode, level: the file holds city level 3, its name says city level 2"));
    EXPECT_TRUE(log.Contains("snow_07.json"));
    // Exactly one error for each bad file. The real city_03.json is not blamed for the second file
    // with the same content.
    EXPECT_EQ(errors.size(), 2u) << Joined(errors);
}

TEST_F(LevelFilesTest, ParsedFileKeepsEveryField) {
    // Values differ from field to field, so a mix-up between two fields or two axes shows. Some
    // keys are left out on purpose, such as the reach of point 0 and the marker of point 2, to
    // test what is filled in for them.
    const std::string text = R"({
      "mode": "jungle", "level": 3, "placeholder": false,
      "points": [
        {"position": [1, 2, 3], "yaw": 90, "poses": [{"position": [4, 0, 4], "yaw": 180}, {"position": [6, 0, 6]}]},
        {"position": [0, 0, 40], "reachedBy": "coupling", "marker": [1, 0, 41], "via": [[1, 10], [-2.5, 30]]},
        {"position": [0, 0, 80], "reachedBy": "trigger", "size": [6, 3, 9], "notifyText": "Delivered"}
      ],
      "rings": [{"position": [0, 0, 20], "radius": 4}],
      "routeArrows": [{"position": [0, 0, 10], "yaw": 45}],
      "weatherZones": [{"position": [0, 0, 30], "size": [20, 10, 5]}],
      "spawnVolumes": [{"position": [0, -20, 30], "size": [50, 2, 50]}],
      "failureVolumes": [{"position": [30, 0, 30], "yaw": 10, "size": [5, 5, 5]}]
    })";
    CareerLevelData d;
    std::vector<std::string> errors;
    ASSERT_TRUE(CareerLevelLoader::Parse(text, "jungle_03.json", d, errors)) << Joined(errors);
    // The file holds a mode name and a level counted from 1, while the data holds numbers:
    // "jungle" becomes mode 2 and level 3 becomes index 2.
    EXPECT_EQ(d.mode, 2);
    EXPECT_EQ(d.levelIndex, 2);
    ASSERT_EQ(d.points.size(), 3u);
    // The text gives no reachedBy for point 0; the loader makes it the start by its place in the
    // list.
    EXPECT_EQ(d.points[0].reachedBy, PointReach::Start);
    EXPECT_EQ(d.points[0].position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(d.points[0].yaw, 90.0f);
    ASSERT_EQ(d.points[0].poses.size(), 2u);
    EXPECT_FLOAT_EQ(d.points[0].poses[0].yaw, 180.0f);
    EXPECT_EQ(d.points[1].reachedBy, PointReach::Coupling);
    EXPECT_EQ(d.points[1].marker, Vec3(1, 0, 41));
    EXPECT_EQ(d.points[1].via, (std::vector<Vec2>{{1, 10}, {-2.5f, 30}}));
    EXPECT_TRUE(d.points[2].via.empty());
    EXPECT_EQ(d.points[2].marker, Vec3(0, 0, 80)) << "a marker defaults to the point";
    EXPECT_EQ(d.points[2].size, Vec3(6, 3, 9));
    EXPECT_EQ(d.points[2].notifyText, "Delivered");
    // No key in the text sets this flag, so the expected true is what a point gets without being
    // told.
    EXPECT_TRUE(d.points[2].willPannelCome);
    EXPECT_FLOAT_EQ(d.rings[0].radius, 4.0f);
    EXPECT_FLOAT_EQ(d.routeArrows[0].yaw, 45.0f);
    EXPECT_EQ(d.weatherZones[0].size, Vec3(20, 10, 5));
    EXPECT_EQ(d.spawnVolumes.size(), 1u);
    EXPECT_FLOAT_EQ(d.failureVolumes[0].yaw, 10.0f);
}

// Builds one snow level without playing it, then checks names, child order, hidden state and the
// manager's arrays. Changing the builder's names or child order breaks these expectations, and the
// lookups by index and by name show where they matter.
TEST_F(LevelFilesTest, BuilderMakesTheRouteObjectsStartUpExpects) {
    // Mode 3 and index 5 give the snowLevels5 checked below, with three points. The two twos
    // appear as two rings and two poses on point 0.
    CareerLevelData d = MakeLevel(3, 5, 3, 2, 2);
    d.points[2].notifyText = "Goal";
    d.points[2].willPannelCome = true;
    // Point 1 becomes a coupling point while point 2 keeps its trigger, so one level shows both
    // outcomes: a point without a volume and a point with one.
    d.points[1].reachedBy = PointReach::Coupling;
    d.weatherZones.push_back({Vec3(0, 0, 30), 0.0f, Vec3(10, 5, 2)});
    d.spawnVolumes.push_back({Vec3(0, -10, 30), 0.0f, Vec3(50, 1, 50)});
    d.failureVolumes.push_back({Vec3(40, 0, 30), 0.0f, Vec3(5, 5, 5)});
    CareerLevelObjects o;
    GameManager* manager = nullptr;
    engine.BuildScene([&] {
        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->SetEnabled(false);  // only the arrays are wanted here
        // BuildAll returns one set of objects for each level it is given, and also enters them in
        // the manager's arrays, which are checked at the end.
        o = CareerLevelBuilder::BuildAll({d}, *manager)[0];
    });
    EXPECT_EQ(o.root->gameObject().name, "snowLevels5");
    ASSERT_EQ(o.root->childCount(), 3) << "the root holds the points and nothing else";
    EXPECT_EQ(o.points[0]->GetChild(0)->gameObject().name, "Pose0");
    EXPECT_EQ(o.points[0]->childCount(), 2);
    // Compared as an angle with a small tolerance, because a rotation made from a yaw carries
    // rounding. The pose faces 90 degrees about the vertical axis.
    EXPECT_NEAR(Angle(o.points[0]->GetChild(1)->rotation(), Euler(0, 90, 0)), 0.0f, 0.01f);
    // Starts at 1 because point 0 has poses where the later points have a marker. On those the
    // marker has to be the first child, as it is looked up by index.
    for (int i = 1; i < 3; ++i) EXPECT_EQ(o.points[i]->GetChild(0)->gameObject().name, "Marker");
    for (Transform* p : o.points) EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_EQ(o.points[1]->gameObject().GetComponent<PointChecker>(), nullptr) << "reached by coupling: no volume";
    auto* goal = o.points[2]->gameObject().GetComponent<PointChecker>();
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->notifyText, "Goal");
    EXPECT_TRUE(goal->willPannelCome);
    auto* box = o.points[2]->gameObject().GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, Vec3(8, 4, 8));

    ASSERT_EQ(o.rings.size(), 2u);
    EXPECT_EQ(o.rings[1]->name, "Ring1");
    EXPECT_FALSE(o.rings[0]->activeSelf());
    Transform* checker = o.rings[0]->transform().Find("CheckPointChecker");
    ASSERT_NE(checker, nullptr);
    EXPECT_NE(checker->gameObject().GetComponent<CheckPointChecker>(), nullptr);
    EXPECT_TRUE(checker->gameObject().GetComponent<BoxCollider>()->isTrigger);

    // The group is a second object beside the root. Arrows and zones hang under it, which is why
    // the root above has exactly one child for each point.
    EXPECT_EQ(o.group->name, "allLevelPointsWithArrowSnowMode5");
    EXPECT_FALSE(o.group->activeSelf());
    EXPECT_EQ(o.routeArrows.size(), 1u);
    ASSERT_EQ(o.weatherZones.size(), 1u);
    EXPECT_TRUE(o.weatherZones[0]->transform().IsChildOf(o.group->transform()));
    EXPECT_NE(o.weatherZones[0]->transform().Find("WeatherChangeVolume"), nullptr);
    EXPECT_TRUE(o.spawnVolumes[0]->transform().IsChildOf(o.group->transform()));
    EXPECT_TRUE(o.failureVolumes[0]->GetComponent<BoxCollider>()->isTrigger);

    // Only the level with index 5 was built, yet the array has six entries: it is indexed by
    // level, so it has to reach index 5 with the lower places present. The city array stays empty
    // because no city level was given.
    ASSERT_EQ(manager->snowLevels.size(), 6u);
    EXPECT_EQ(manager->snowLevels[5].get(), o.root);
    EXPECT_EQ(manager->snowLevelsCP[5].snowLevelCheckPoints.size(), 2u);
    EXPECT_EQ(manager->allLevelPointsWithArrowSnowMode[5].get(), o.group);
    EXPECT_TRUE(manager->cityLevels.empty());
}

TEST_F(LevelFilesTest, TutorialTriggersRideOnTheirPointWithTheMarkerAsTheTruckPose) {
    const std::string text = R"({"mode": "city", "level": 1, "points": [
        {"position": [0, 0, 0], "poses": [{"position": [30, 0, 40], "yaw": 90}]},
        {"position": [52, 0, 40], "yaw": 90, "reachedBy": "coupling", "tutorialTriggers": [
            {"position": [0, 0, 25], "size": [12, 4, 10]}, {"position": [20, 0, 40], "yaw": 90, "size": [10, 4, 12]}]},
        {"position": [52, 0, 140], "reachedBy": "trigger", "size": [14, 4, 14]}]})";
    CareerLevelData d;
    std::vector<std::string> errors;
    ASSERT_TRUE(CareerLevelLoader::Parse(text, "city_01.json", d, errors)) << Joined(errors);
    ASSERT_EQ(d.points[1].tutorialTriggers.size(), 2u);
    EXPECT_EQ(d.points[1].tutorialTriggers[1].position, Vec3(20, 0, 40));
    EXPECT_FLOAT_EQ(d.points[1].tutorialTriggers[1].yaw, 90.0f);
    EXPECT_TRUE(d.points[2].tutorialTriggers.empty());

    CareerLevelObjects o;
    // Build makes a single level and needs no manager, unlike BuildAll.
    engine.BuildScene([&] { o = CareerLevelBuilder::Build(d); });
    ASSERT_NE(o.tutorial, nullptr);
    EXPECT_EQ(&o.tutorial->gameObject(), &o.points[1]->gameObject()) << "shown and hidden with its point";
    EXPECT_EQ(o.points[1]->GetChild(0)->gameObject().name, "Marker") << "the marker stays the first child";
    // The tutorial refers to the marker object itself, so the marker serves both as the map sign
    // and as the pose for the truck.
    EXPECT_EQ(o.tutorial->rotTruckTransform.get(), &o.points[1]->GetChild(0)->gameObject());
    ASSERT_EQ(o.points[1]->childCount(), 3);
    for (int k = 0; k < 2; ++k) {
        // Child 0 is the marker, so trigger k is child k + 1 and the point has 1 + 2 = 3 children.
        Transform* t = o.points[1]->GetChild(k + 1);
        EXPECT_EQ(t->gameObject().name, "TutorialTrigger" + std::to_string(k));
        EXPECT_NE(t->gameObject().GetComponent<TutorialTrigger>(), nullptr);
        auto* box = t->gameObject().GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
    }
    // Trigger positions in the file are world positions, although the trigger is a child of a
    // point at (52, 0, 40) turned by 90 degrees. Read as a local offset, (20, 0, 40) would end up
    // elsewhere. The tolerance covers the rounding of the conversion through the parent.
    EXPECT_LT(glm::length(o.points[1]->GetChild(2)->position() - Vec3(20, 0, 40)), 1e-3f);
    EXPECT_EQ(o.points[2]->gameObject().GetComponent<Level1Tutorial>(), nullptr);
}

// Every number is checked against the world's limits before it is used, with the file, the field
// and the value named: nothing the scene builds from a level (grids, sampled lines, loops over a
// volume) can grow without bound, and no JSON value can throw.
TEST_F(LevelFilesTest, NumbersOutsideTheWorldAreRefusedNamingTheFieldAndTheValue) {
    const std::string two = R"([{"position": [0, 0, 0], "poses": [{"position": [5, 0, 0]}]},)";
    const std::string goal = R"({"position": [0,0,9], "reachedBy": "coupling"}])";
    // Repeats an item n times as a JSON list, with a comma before each item but the first. An item
    // may itself hold several entries: the two corner pairs repeated 12 times make 24 via points.
    auto many = [](const std::string& item, int n) {
        std::string s = "[";
        for (int i = 0; i < n; ++i) s += (i ? "," : "") + item;
        return s + "]";
    };
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Each text aims at one limit. 1e39 is too big for a float but fits a double, so it reaches
    // the range check, while 1e400 fits neither and fails as JSON. The 24 via points are far below
    // 1000, but their 23 diagonals of about 5657 m add up to some 130 km, over the 50000 m limit.
    // The padding of 2 << 20 spaces is 2097152 bytes and legal JSON whitespace, so only the size
    // is at fault, and "is 2097" matches the start of the number.
    const Case cases[] = {
        {"a coordinate beyond a float", Level(two + R"({"position": [1e39, 0, 9], "reachedBy": "coupling"}])"),
         "points[1].position: must be three numbers: number 1 must be between -2000 and 2000, got [1e+39,0,9]"},
        {"a number beyond a double", Level(two + R"({"position": [1e400, 0, 9], "reachedBy": "coupling"}])"),
         "city_04.json: (file): not valid JSON"},
        {"far outside the ground", Level(two + R"({"position": [0, 0, 2500], "reachedBy": "coupling"}])"),
         "points[1].position: must be three numbers: number 3 must be between -2000 and 2000"},
        {"deep below it", Level(two + R"({"position": [0, -400, 9], "reachedBy": "coupling"}])"),
         "points[1].position: must be three numbers: number 2 must be between -100 and 500"},
        {"a huge volume", Level(two + goal, R"(, "weatherZones": [{"position": [0,0,1], "size": [1e30, 5, 5]}])"),
         "weatherZones[0].size: must be three positive sizes: number 1 must be between 0.01 and 1000"},
        {"a huge ring", Level(two + goal, R"(, "rings": [{"position": [0,0,1], "radius": 1e6}])"),
         "rings[0].radius: must be between 0.5 and 50, got 1000000"},
        {"a yaw of many turns", Level(two + R"({"position": [0,0,9], "yaw": 1e9, "reachedBy": "coupling"}])"),
         "points[1].yaw: must be between -3600 and 3600"},
        {"a via point far away", Level(two + R"({"position": [0,0,9], "reachedBy": "coupling", "via": [[0, 1e7]]}])"),
         "points[1].via[0]: must be a pair of numbers [x, z]: number 2 must be between -2000 and 2000"},
        {"too many points", Level(many(R"({"position": [0,0,0]})", 65)), "points: must hold at most 64 entries, got 65"},
        {"too many via points",
         Level(two + R"({"position": [0,0,9], "reachedBy": "coupling", "via": )" + many("[1, 2]", 1001) + "}]"),
         "points[1].via: must hold at most 1000 entries, got 1001"},
        {"driving lines round the world",
         Level(two + R"({"position": [0,0,9], "reachedBy": "coupling", "via": )" + many("[-2000, -2000], [2000, 2000]", 12) + "}]"),
         "points[].via: the driving lines must be at most 50000 m long together"},
        {"a yaw that is text", Level(two + R"({"position": [0,0,9], "yaw": "north", "reachedBy": "coupling"}])"),
         "points[1].yaw: must be a number, got \"north\""},
        {"a level number beyond an int", Level(two + goal, "", "\"city\"", "1e300"), "level: must be a level number 1..10, got 1e+300"},
        {"a mode that is a list", Level(two + goal, "", "[1, 2]"), "mode: must be a string, got [1,2]"},
        {"a text too long to show", Level(two + R"({"position": [0,0,9], "reachedBy": "coupling", "notifyText": ")" +
                                          std::string(600, 'x') + "\"}]"),
         "points[1].notifyText: must be at most 500 characters long, got 600"},
        {"a file too big", Level(two + goal) + std::string(2 << 20, ' '), "city_04.json: (file): is 2097"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CareerLevelData out;
        std::vector<std::string> errors;
        EXPECT_FALSE(CareerLevelLoader::Parse(c.text, "city_04.json", out, errors));
        EXPECT_TRUE(Mentions(errors, c.message)) << Joined(errors);
        // A message quotes the bad value, so the quote has to be cut: the 600 character text must
        // not come back whole in the error.
        for (const auto& e : errors) EXPECT_LT(e.size(), 400u) << "messages stay short: " << e.substr(0, 100);
    }
}

// The checker refuses the same data when it is made in code: a coordinate of 1e39 (a float
// infinity) or of 1e30, a volume of no size.
TEST_F(LevelFilesTest, TheCheckerRefusesDataOutsideTheWorldMadeInCode) {
    CareerLevelData d;
    d.file = "city_03.json";
    d.mode = 1;
    d.levelIndex = 2;
    d.points.resize(2);
    d.points[0].reachedBy = PointReach::Start;
    d.points[0].poses.resize(1);
    d.points[1].reachedBy = PointReach::Coupling;
    std::vector<std::string> errors;
    // The level is accepted before anything is damaged, which shows that the refusal further down
    // comes from the changes made in between.
    ASSERT_TRUE(CareerLevelLoader::Check(d, errors)) << Joined(errors);
    d.points[1].position = Vec3(1e30f, 0.0f, 0.0f);
    d.points[1].marker = Vec3(0.0f, std::numeric_limits<float>::infinity(), 0.0f);
    d.rings.push_back({Vec3(0.0f), 0.0f, 6.0f});
    // NaN compares false with everything, so a test written as "below the minimum or above the
    // maximum" would let it pass. The checker has to ask whether the value is inside the range.
    d.rings[0].position.z = std::nanf("");
    d.weatherZones.push_back({Vec3(0.0f), 0.0f, Vec3(0.0f)});
    EXPECT_FALSE(CareerLevelLoader::Check(d, errors));
    // All four faults must be reported from one call, so Check has to go on collecting after the
    // first error.
    for (const char* field : {"points[1].position: lies outside the world", "points[1].marker: lies outside the world",
                              "rings[0].position: lies outside the world", "weatherZones[0].size: must be three sizes"})
        EXPECT_TRUE(Mentions(errors, field)) << field << "\n" << Joined(errors);
}
