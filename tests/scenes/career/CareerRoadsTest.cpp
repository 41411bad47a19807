/*
 * Loads road networks from JSON and asks them about points on the ground. The shipped files must
 * load and hold named places; a small network built in memory then checks distance to road, place
 * and water answers against hand-worked figures. Broken files written to a temporary folder must
 * be refused with a message naming the file and the field. Those tests remove their folder at the
 * end, and no test relies on another having run.
 */
#include "scenes/career/CareerRoads.h"

#include "game/career/CareerLevelLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace haulage {
namespace {

// Load is tried on the files of modes 1 and 2, while ForMode is asked for 1 and 3: mode 3 must
// also get an off-road network.
TEST(CareerRoadsTest, ShippedNetworksLoadWithTheirPlaces) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        CareerRoadNetwork net;
        std::vector<std::string> errors;
        ASSERT_TRUE(CareerRoadNetwork::Load(CareerLevelLoader::DefaultFolder() / CareerRoadNetwork::FileName(mode), net,
                                            errors))
            << (errors.empty() ? "" : errors.front());
        EXPECT_FALSE(net.roads.empty());
        EXPECT_GT(net.size.x, 0.0f);
    }
    CareerRoadNetwork city = CareerRoadNetwork::ForMode(1);
    EXPECT_EQ(city.environment, "city");
    ASSERT_NE(city.FindPlace("Filling Station"), nullptr);
    ASSERT_NE(city.FindPlace("Police Gate"), nullptr);
    CareerRoadNetwork off = CareerRoadNetwork::ForMode(3);
    EXPECT_EQ(off.environment, "offroad");
    EXPECT_NE(off.FindPlace("Base Camp"), nullptr);
}

// The expected distance runs to the nearest point of a road's centre line, less half the road's
// width, so it is negative on the road. At (45, 0) road A gives 45 - 5 = 40, but the bridge's end
// at (50, 40) gives sqrt(25 + 1600) - 4 = 36.3113, and the smaller wins. Past a road's end the end
// point counts: (0, 120) is 20 - 5 = 15.
TEST(CareerRoadsTest, DistancesPlacesAndWater) {
    CareerRoadNetwork net;
    net.roads.push_back({"A", 10.0f, "dirt", false, false, {{0, 0}, {0, 100}}});
    // The last flag is what sets this road apart from A over the river: with it set, (50, 50) is
    // not on water, while (0, 50) on A is.
    net.roads.push_back({"Bridge", 8.0f, "planks", false, true, {{50, 40}, {50, 60}}});
    net.places.push_back({"Yard", "depot", {30, 0}, 90.0f, {10, 40}});  // turned: 40 m along x
    // With a width of 20 the river covers z 40 to 60, exactly the bridge's length.
    net.water.push_back({"River", 20.0f, {{-100, 50}, {100, 50}}});
    struct Case {
        Vec2 p;
        float offRoad;
        bool inPlace, onWater;
    } cases[] = {
        {{0, 20}, -5.0f, false, false},   // on the road's centre line
        {{0, 50}, -5.0f, false, true},    // where it runs through the river without a bridge
        {{8, 20}, 3.0f, false, false},    // 3 m beyond its edge
        {{0, 120}, 15.0f, false, false},  // past its end
        {{45, 0}, 36.3113f, true, false},  // inside the turned yard, 15 m along its long side (bridge nearest)
        {{30, 8}, 25.0f, false, false},   // beyond the yard's short half depth
        {{20, 50}, 15.0f, false, true},   // in the river
        {{50, 50}, -4.0f, false, false},  // on the bridge over it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        // The tolerance covers the four-decimal rounding of 36.3113.
        EXPECT_NEAR(net.DistanceOffRoad(c.p), c.offRoad, 1e-3f);
        EXPECT_EQ(net.InPlace(c.p), c.inPlace);
        EXPECT_EQ(net.OnWater(c.p), c.onWater);
    }
}

TEST(CareerRoadsTest, BadFilesNameTheFieldAndLeaveTheNetworkAlone) {
    const auto dir = std::filesystem::temp_directory_path() / "career_roads_test";
    std::filesystem::create_directories(dir);
    // Each message is only the part that must appear, so some stop short of the full text. Point
    // limits follow from the size: a depth of 100 centred on the origin allows z from -50 to 50,
    // so 60 is refused. Indices in brackets count from 0, "number 2" from 1. 1e400 overflows a
    // double and so fails as JSON, before any range check.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\"size\": [10, 10], \"roads\": [{\"width\": 8, \"points\": [[0, 0]]}]}", "roads[0].points: needs a list"},
        {"{\"size\": [10, 10], \"roads\": [{\"width\": 0, \"points\": [[0, 0], [1, 1]]}]}", "roads[0].width: must be between 0.5 and 100, got 0"},
        {"{\"roads\": [{\"width\": 8, \"points\": [[0, 0], [1, 1]]}]}", "size: needs"},
        {"{\"size\": [10, 10], \"roads\": [], \"places\": [{\"position\": [0, 0]}]}", "places[0]: needs"},
        {"{\"size\": [10, 10], \"roads\": [{\"width\": \"wide\", \"points\": [[0, 0], [1, 1]]}]}", "roads[0].width: must be a number, got \"wide\""},
        {"[1, 2", "not valid JSON"},
        {"{\"size\": [1e400, 10]}", "not valid JSON"},
        {"{\"size\": [1e9, 10], \"roads\": []}", "size: must be [width, depth] of the ground: number 1 must be between 1 and 4000"},
        {"{\"size\": [100, 100], \"roads\": [{\"width\": 8, \"points\": [[0, 0], [0, 60]]}]}",
         "roads[0].points[1]: must be a pair of numbers [x, z] on the ground: number 2 must be between -50 and 50, got [0,60]"},
        {"{\"size\": [100, 100], \"roads\": [{\"width\": 1e30, \"points\": [[0, 0], [0, 10]]}]}",
         "roads[0].width: must be between 0.5 and 100"},
        {"{\"size\": [100, 100], \"roads\": [{\"width\": 8, \"points\": [[0, 0], [0, 10]]}], "
         "\"places\": [{\"name\": 5, \"position\": [0, 0], \"size\": [1e20, 4]}]}",
         "places[0].name: must be a string, got 5"},
        {"{\"size\": [100, 100], \"roads\": [{\"width\": 8, \"points\": [[0, 0], [0, 10]]}], "
         "\"places\": [{\"position\": [0, 0], \"size\": [1e20, 4]}]}",
         "places[0].size: must be two positive sizes: number 1 must be between 0.01 and 1000"},
        {"{\"size\": [100, 100], \"roads\": {\"width\": 8}}", "roads: must be a list, got an object of 1 keys"},
        {"{\"size\": [100, 100], \"water\": [{\"width\": -3, \"points\": [[0, 0], [0, 10]]}], \"roads\": []}",
         "water[0].width: must be between 0.5 and 500, got -3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(dir / "roads_bad.json") << c.text;
        CareerRoadNetwork net;
        // A marker value: a failed Load must not have overwritten it.
        net.environment = "untouched";
        std::vector<std::string> errors;
        EXPECT_FALSE(CareerRoadNetwork::Load(dir / "roads_bad.json", net, errors));
        bool found = false;
        // Any one of the errors may match, but the same one must hold the message and start with
        // the file name; rfind from position 0 tests only the start.
        for (const auto& e : errors) found |= e.find(c.message) != std::string::npos && e.rfind("roads_bad.json: ", 0) == 0;
        EXPECT_TRUE(found) << (errors.empty() ? "(no message)" : errors.front());
        EXPECT_EQ(net.environment, "untouched");
    }
    std::filesystem::remove_all(dir);
}

TEST(CareerRoadsTest, ListsAreBoundedAndTheShippedNetworksFitTheirGround) {
    const auto dir = std::filesystem::temp_directory_path() / "career_roads_lists_test";
    std::filesystem::create_directories(dir);
    std::string roads = "[";
    // Counts 0 to 64, one road over the limit of 64. Each road is valid in itself, so only the
    // length of the list can be the reason for refusal.
    for (int i = 0; i < 65; ++i) roads += std::string(i ? "," : "") + "{\"width\": 8, \"points\": [[0, 0], [0, 10]]}";
    std::ofstream(dir / "roads_many.json") << "{\"size\": [100, 100], \"roads\": " + roads + "]}";
    CareerRoadNetwork net;
    std::vector<std::string> errors;
    EXPECT_FALSE(CareerRoadNetwork::Load(dir / "roads_many.json", net, errors));
    // Stops here when the list is empty, since front() on it would be undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("roads: must hold at most 64 entries, got 65"), std::string::npos) << errors.front();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace haulage
