/*
 * Checks how parking course files are read, from the shipped courses to small texts written in the
 * tests. Good texts go through Parse and the resulting obstacles are compared with positions
 * worked out by hand; bad ones must give no course and a message naming file and field. Messages
 * are compared whole in the large table, so rewording one in the loader means changing it there
 * too. The loader reports problems both through the caller's list and the log, and the tests look
 * at both.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include <algorithm>
#include "scenes/parking/ParkingCourseLoader.h"

#include <string>
#include <vector>

using namespace haulage;

namespace {

// Gives a complete text for course 4. The extra part goes in just before the closing brace, so it
// has to begin with a comma. If it repeats a field such as "obstacles", the later list is the one
// expected to count.
std::string Valid(const std::string& extra = "") {
    return R"({ "course": 4, "name": "Test", "bay": { "at": [0, 40], "width": 5, "length": 11 },
               "obstacles": [ { "kind": "cone", "at": [3, 10] } ], "route": [[0, 0], [0, 40]])" +
           extra + "}";
}

}  // namespace

TEST(ParkingCourseLoaderTest, EveryCourseFileLoads) {
    // Numbers start at 1 and the last course is included, so raising courseCount brings a new file
    // under this test.
    for (int n = 1; n <= ParkingCourseLoader::courseCount; ++n) {
        std::vector<std::string> errors;
        std::optional<ParkingCourse> c = ParkingCourseLoader::Load(n, &errors);
        ASSERT_TRUE(c.has_value()) << ParkingCourseLoader::FileName(n) << ": " << (errors.empty() ? "" : errors[0]);
        EXPECT_EQ(c->course, n);
        EXPECT_FALSE(c->name.empty());
        EXPECT_GE(c->route.size(), 2u);
        EXPECT_FALSE(c->obstacles.empty());
        // Works in both directions: course 7 must have a bridge and the others must not.
        EXPECT_EQ(c->bridge.has_value(), n == 7) << "the seventh course has the bridge";
    }
}

// Follows three kinds of entry into the finished list, which keeps the order of the file: a row of
// cones, a wall and a single drum.
TEST(ParkingCourseLoaderTest, RowsAndWallsBecomeObstacles) {
    std::optional<ParkingCourse> c = ParkingCourseLoader::Parse(
        R"({ "course": 2, "bay": { "at": [0, 40] }, "route": [[0, 0], [0, 40]],
             "obstacles": [ { "kind": "cone", "from": [-4, 0], "to": [-4, 12], "count": 4 },
                            { "kind": "wall", "from": [5, 0], "to": [5, 10] },
                            { "kind": "drum", "at": [1, 2], "camera": false } ] })",
        "course02.json", 2);
    ASSERT_TRUE(c.has_value());
    // Four cones from the row, one wall and one drum.
    ASSERT_EQ(c->obstacles.size(), 6u);
    // The ends belong to the row, so four cones over 12 m stand 12 / (4 - 1) = 4 m apart, at z =
    // 0, 4, 8 and 12.
    EXPECT_EQ(c->obstacles[1].position, Vec2(-4.0f, 4.0f));
    EXPECT_EQ(c->obstacles[3].position, Vec2(-4.0f, 12.0f));
    const ParkingObstacle& wall = c->obstacles[4];
    EXPECT_EQ(wall.kind, ObstacleKind::Wall);
    // A wall is kept as its middle point and its length: from (5, 0) to (5, 10) gives (5, 5) and
    // 10 m. Heading 0 means that it runs along z.
    EXPECT_EQ(wall.position, Vec2(5.0f, 5.0f));
    EXPECT_FLOAT_EQ(wall.length, 10.0f);
    EXPECT_FLOAT_EQ(wall.heading, 0.0f);
    // "camera": false turns into a margin of 0, while the cone, which leaves the field out, gets a
    // margin above 0.
    EXPECT_EQ(c->obstacles[5].cameraMargin, 0.0f);
    EXPECT_GT(c->obstacles[0].cameraMargin, 0.0f);
    // Pins the layer numbers, since other code may select obstacles by them. The drum has no layer
    // of its own and gets 0.
    EXPECT_EQ(ObstacleLayer(ObstacleKind::Barrier), 14);
    EXPECT_EQ(ObstacleLayer(ObstacleKind::Cone), 15);
    EXPECT_EQ(ObstacleLayer(ObstacleKind::Wall), 16);
    EXPECT_EQ(ObstacleLayer(ObstacleKind::Container), 17);
    EXPECT_EQ(ObstacleLayer(ObstacleKind::Drum), 0);
}

// Every problem names the file and the field, and the course is not loaded.
std::string Repeat(const std::string& item, int n) {
    std::string s;
    // The comma goes before every item but the first, so the list is valid JSON without a trailing
    // comma. With n = 0 the text is empty.
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + item;
    return s;
}

// Each text is parsed as course 4 under the name course04.json, which is why these messages begin
// with that name.
TEST(ParkingCourseLoaderTest, BadDataIsReportedByFileAndField) {
    struct Case {
        std::string json;
        // The complete message, not a part of it.
        std::string message;
    };
    // Where a limit is tested, the value shows which side fails: 401 obstacles and 1001 points are
    // one too many, and a bridge 5 m high on a 10 m ramp rises 1 in 2 where 1 in 5 is allowed. The
    // five rows of 100 cones are only five entries, so the limit on entries lets them through and
    // the total of 500 pieces must catch them.
    const Case cases[] = {
        {"{ not json", "course04.json: is not valid JSON"},
        {"[1, 2]", "course04.json: must hold one object"},
        {R"({ "name": "x", "bay": { "at": [0, 1] }, "route": [[0, 0], [0, 9]] })", "course04.json: course: missing"},
        {R"({ "course": 5, "bay": { "at": [0, 1] }, "route": [[0, 0], [0, 9]] })",
         "course04.json: course: is 5 in the file of course 4"},
        {Valid(R"(, "colour": "red")"), "course04.json: colour: unknown field"},
        {R"({ "course": 4, "route": [[0, 0], [0, 9]] })", "course04.json: bay: missing"},
        {R"({ "course": 4, "bay": { "at": [0, 1], "width": 1 }, "route": [[0, 0], [0, 9]] })",
         "course04.json: bay.width: must be between 3 and 12, not 1"},
        {R"({ "course": 4, "bay": { "at": [0, 999] }, "route": [[0, 0], [0, 9]] })",
         "course04.json: bay.at: must lie on the ground (within 150 m of the start)"},
        {R"({ "course": 4, "bay": { "at": "here" }, "route": [[0, 0], [0, 9]] })",
         "course04.json: bay.at: must be a point [x, z]"},
        {R"({ "course": 4, "bay": { "at": [0, 1] }, "route": [[0, 0], [0, 9]],
              "obstacles": [ {}, { "kind": "cone", "at": [1, 1] } ] })",
         "course04.json: obstacles[0].kind: missing (cone, barrier, wall, container or drum)"},
        {R"({ "course": 4, "bay": { "at": [0, 1] }, "route": [[0, 0], [0, 9]],
              "obstacles": [ { "kind": "cone", "at": [1, 1] }, { "kind": "pylon", "at": [1, 1] } ] })",
         "course04.json: obstacles[1].kind: unknown kind \"pylon\" (cone, barrier, wall, container or drum)"},
        {R"({ "course": 4, "bay": { "at": [0, 1] }, "route": [[0, 0], [0, 9]],
              "obstacles": [ { "kind": "barrier", "at": [1, 1], "lenght": 3 } ] })",
         "course04.json: obstacles[0].lenght: unknown field"},
        {R"({ "course": 4, "bay": { "at": [0, 1] }, "route": [[0, 0], [0, 9]],
              "obstacles": [ { "kind": "wall", "at": [1, 1] } ] })",
         "course04.json: obstacles[0].at: a wall runs \"from\" \"to\""},
        {R"({ "course": 4, "bay": { "at": [0, 1] }, "route": [[0, 0], [0, 9]],
              "obstacles": [ { "kind": "cone", "from": [1, 1], "to": [1, 9] } ] })",
         "course04.json: obstacles[0].count: missing"},
        {R"({ "course": 4, "bay": { "at": [0, 1] }, "route": [[0, 0]] })",
         "course04.json: route: must list at least two points"},
        {R"({ "course": 4, "bay": { "at": [0, 1] }, "route": [[20, 0], [0, 9]] })",
         "course04.json: route[0]: must begin at the start (within 3 m of [0, 0])"},
        {R"({ "course": 4, "bay": { "at": [0, 1] }, "route": [[0, 0], [0, 9]],
              "bridge": { "at": [0, 20], "height": 5, "rampLength": 10, "trigger": { "at": [0, 15], "size": [6, 2] } } })",
         "course04.json: bridge.height: makes the ramp steeper than 1 in 5"},
        {R"({ "course": 4, "bay": { "at": [0, 1] }, "route": [[0, 0], [0, 9]], "bridge": { "at": [0, 20] } })",
         "course04.json: bridge.trigger: missing"},
        // Numbers and lists beyond what a course can hold: refused before anything is built of them.
        {R"({ "course": 4, "bay": { "at": [0, 1] }, "route": [[0, 0], [0, 9]],
              "bridge": { "at": [0, 20], "trigger": { "at": [0, 15], "size": [1e300, 2] } } })",
         "course04.json: bridge.trigger.size: must be [across, along] from [1, 0.5] to [100, 100] m"},
        {R"({ "course": 4, "bay": { "at": [1e400, 1] }, "route": [[0, 0], [0, 9]] })", "course04.json: is not valid JSON"},
        {Valid(", \"obstacles\": [" + Repeat(R"({ "kind": "cone", "at": [1, 1] })", 401) + "]"),
         "course04.json: obstacles: must list at most 400 obstacles, not 401"},
        {Valid(", \"obstacles\": [" + Repeat(R"({ "kind": "cone", "from": [1, 1], "to": [1, 90], "count": 100 })", 5) + "]"),
         "course04.json: obstacles: make 500 pieces with their rows, more than 400"},
        {R"({ "course": 4, "bay": { "at": [0, 1] }, "route": [)" + Repeat("[0, 0]", 1001) + "] }",
         "course04.json: route: must list at most 1000 points, not 1001"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(ParkingCourseLoader::Parse(c.json, "course04.json", 4, &errors).has_value()) << c.message;
        // Equality with one whole entry, at whatever place in the list, so a text may cause
        // further messages as well.
        EXPECT_NE(std::find(errors.begin(), errors.end(), c.message), errors.end())
            << "wanted: " << c.message << "\ngot: " << (errors.empty() ? "(nothing)" : errors[0]);
    }
}

// One text with three separate problems shows that the loader goes on after the first.
TEST(ParkingCourseLoaderTest, AllProblemsOfAFileAreReportedAndLogged) {
    LogCapture log;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParkingCourseLoader::Parse(
                     R"({ "course": 4, "bay": { "at": [0, 1], "length": 2 }, "route": [[0, 0]], "speed": 3 })",
                     "course04.json", 4, &errors)
                     .has_value());
    // The bay's length of 2, the route with a single point and the unknown field "speed".
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_TRUE(log.Contains("course04.json: bay.length"));
    EXPECT_TRUE(log.Contains("course04.json: speed: unknown field"));
    // The list still holds the three old messages, so this also shows that success is not judged
    // by whether the caller's list is empty.
    EXPECT_TRUE(ParkingCourseLoader::Parse(Valid(), "course04.json", 4, &errors).has_value());
}

TEST(ParkingCourseLoaderTest, AMissingFileOrCourseIsNamed) {
    std::vector<std::string> errors;
    // Without a course number the message carries the path as it was given, not just the file's
    // name.
    EXPECT_FALSE(ParkingCourseLoader::LoadFile("/nonexistent/course99.json", &errors).has_value());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "/nonexistent/course99.json: cannot be read");
    // Cleared so that the count below covers only the next call.
    errors.clear();
    // A number beyond the last course is refused with a message that names the number.
    EXPECT_FALSE(ParkingCourseLoader::Load(11, &errors).has_value());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no course 11"), std::string::npos);
}
