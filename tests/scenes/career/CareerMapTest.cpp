// The level map: a small fixture level's picture, and the --map command's front door.
#include "scenes/career/CareerMap.h"

#include "support/RunHaulage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace haulage {
namespace {

// One straight street along x with a side road north, a start south of the street and
// two points beyond it; far away a road the level never reaches.
struct MapFixture {
    CareerRoadNetwork roads;
    CareerLevelData level;
    MapFixture() {
        roads.environment = "city";
        roads.roads.push_back({"Long Street", 12.0f, "asphalt", false, false, {{-300, 0}, {300, 0}}});
        roads.roads.push_back({"North Lane", 8.0f, "dirt", false, false, {{60, 0}, {60, 200}}});
        // Its only purpose is to lie about 3 km away, so that a picture fitted to the whole
        // network instead of the level would be noticed.
        roads.roads.push_back({"Far Road", 12.0f, "asphalt", false, false, {{3000, 0}, {3000, 500}}});
        roads.water.push_back({"Pond", 30.0f, {{-150, 120}, {-100, 120}}});
        level.file = "fixture.json";
        level.mode = 1;
        level.levelIndex = 2;
        CareerPoint start;
        start.reachedBy = PointReach::Start;
        // The street is 12 m wide and centred on z = 0, so this start is 34 m short of its edge
        // and the first stretch of the line must cross open ground.
        start.position = {0, 0, -40};
        start.poses.push_back({{20, 0, -60}, 0.0f});
        CareerPoint goal;
        goal.reachedBy = PointReach::Trigger;
        goal.position = {60, 0, 150};
        goal.size = {10, 4, 10};
        goal.via = {{0, -10}, {0, 0}, {60, 0}, {60, 150}};
        CareerPoint couple;
        couple.reachedBy = PointReach::Coupling;
        couple.position = {-120, 0, 40};
        // Leads back down the side road and west along the street. No leg goes east of x = 60,
        // which leaves the street at x = 100 free for the colour check.
        couple.via = {{60, 0}, {-120, 0}, {-120, 40}};
        level.points = {start, goal, couple};
        level.rings.push_back({{60, 0, 80}, 0.0f, 6.0f});
    }
};

TEST(CareerMapTest, RoadsPointsAndLinesShowWhereTheyAre) {
    MapFixture f;
    CareerMapPicture pic = CareerMap::Draw(f.level, f.roads, 1600);
    ASSERT_EQ(pic.width, 1600);
    ASSERT_EQ(pic.rgba.size(), std::size_t(pic.width) * pic.height * 4);
    // Reads the pixel under a place given in world metres. The colours are compared exactly, so
    // each spot tested must be clear of whatever else is drawn over it.
    auto at = [&](Vec2 w) {
        Vec2 p = pic.PixelOf(w);
        return pic.At(int(p.x), int(p.y));
    };
    // The street's centre line, away from the driving lines and labels.
    EXPECT_EQ(at({100, 0}), CareerMap::RoadColour("asphalt"));
    // The goal is at z = 150 and the lane runs on to 200, so at 185 no driving line covers the
    // surface.
    EXPECT_EQ(at({60, 185}), CareerMap::RoadColour("dirt")) << "the side road is drawn in its own surface";
    // Just beyond the street's edge (6 m half width) is ground, not road.
    EXPECT_NE(at({100, 9}), CareerMap::RoadColour("asphalt"));
    // The middle of the pond, which runs from x = -150 to -100 along z = 120.
    EXPECT_EQ(at({-125, 120}), CareerMap::waterColour);
    // The start stands south of the street: the first stretch of its driving line is off the roads.
    EXPECT_EQ(at({0, -25}), CareerMap::offRoadColour);
    for (const CareerPoint& p : f.level.points) EXPECT_EQ(at({p.position.x, p.position.z}), CareerMap::pointColour);
}

TEST(CareerMapTest, CroppedToTheLevelWithAMargin) {
    MapFixture f;
    CareerMapPicture pic = CareerMap::Draw(f.level, f.roads, 1600);
    // Turns the margin from metres into pixels and asks for that much room on all four sides. The
    // upper side is counted from mapTop, because the map itself begins there and not at row 0.
    auto inside = [&](Vec2 w, float marginM) {
        Vec2 p = pic.PixelOf(w);
        float m = marginM * pic.pixelsPerMetre;
        return p.x >= m && p.x < pic.width - m && p.y >= pic.mapTop + m && p.y < pic.height - m;
    };
    // These are the three points and the start's one pose, so poses must widen the crop as well.
    for (Vec2 w : {Vec2(0, -40), Vec2(60, 150), Vec2(-120, 40), Vec2(20, -60)}) EXPECT_TRUE(inside(w, 30.0f));
    EXPECT_FALSE(inside({3000, 0}, 0.0f)) << "a road the level does not reach stays out of the picture";
    // The level spans 180 m by 210 m. Taking in Far Road would stretch it to over 3 km across 1600
    // pixels, about half a pixel per metre.
    EXPECT_GT(pic.pixelsPerMetre, 2.0f) << "the level's few hundred metres fill the picture";
}

TEST(CareerMapTest, ArgumentsNameAModeAndALevelNumber) {
    struct Case {
        const char* arg;
        bool ok;
        int mode, index;
    } cases[] = {{"career:city:1", true, 1, 0},  {"career:dessert:10", true, 4, 9}, {"career:snow:4", true, 3, 3},
                 {"career:moon:3", false, 0, 0}, {"career:city:11", false, 0, 0},  {"career:city:0", false, 0, 0},
                 {"career:city:", false, 0, 0},  {"career:city:2x", false, 0, 0},  {"parking:3", false, 0, 0},
                 {"career:jungle", false, 0, 0}};
    // The player's level numbers start at 1 and the index at 0, so 10 becomes 9, and 0 and 11 fall
    // just outside the range. For refused arguments the table's mode and index are not read; the
    // error must quote the whole argument instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        int mode = -1, index = -1;
        std::string error;
        EXPECT_EQ(CareerMap::ParseArgument(c.arg, mode, index, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(mode, c.mode);
            EXPECT_EQ(index, c.index);
        } else {
            EXPECT_NE(error.find(c.arg), std::string::npos) << error;
        }
    }
}

using haulage::test::RunResult;
inline RunResult Haulage(const std::string& args, const std::string& env = "") { return haulage::test::RunHaulage(args, env); }

TEST(CareerMapTest, CommandWritesAPngAndRefusesBadLevelsWithOneLine) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("haulage-map-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "city_02.png").string();
    RunResult ok = Haulage("--log-level warn --map career:city:2 --screenshot " + file);
    EXPECT_EQ(ok.code, 0) << ok.out;
    std::ifstream in(file, std::ios::binary);
    // Starts as eight zero bytes, so a missing or short file fails the comparison with the PNG
    // signature below.
    std::string head(8, '\0');
    in.read(head.data(), 8);
    EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));

    // An unknown mode, a level number past the last, and a good level without --screenshot. Each
    // must end with code 2 and exactly one line of output that mentions --map.
    for (const char* bad : {"--map career:moon:3 --screenshot x.png", "--map career:city:11 --screenshot x.png",
                            "--map career:city:3"}) {
        SCOPED_TRACE(bad);
        RunResult r = Haulage(bad);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_NE(r.out.find("--map"), std::string::npos) << r.out;
    }
    // The checks above are all EXPECTs, which let the test go on, so the folder is removed even
    // when one of them fails.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace haulage
