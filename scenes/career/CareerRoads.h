#pragma once
// The road networks of the career scene: the City's streets and the off-road country that
// Jungle, Snow and Dessert re-dress (assets/levels/career/roads_city.json and
// roads_offroad.json, written by tools/career_roads.py). Roads are centre lines on flat
// ground (y = 0) with a width; places are lots beside them (depot, filling station, police
// station, ...) that the scene paves and keeps free of buildings; features are single
// pieces inside places (the police gate, the pumps); water is the river a bridge crosses.
// The scene builds its meshes from these, the traffic drives on them, the level files put
// their points and driving lines on them, and the level map draws them.
#include "engine/core/Math.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

struct CareerRoad {
    std::string name;
    float width = 10.0f;
    std::string surface;  // asphalt, dirt, planks
    bool closed = false;  // a loop: the last point joins the first
    bool bridge = false;  // a deck over the water it crosses
    std::vector<Vec2> points;  // (x, z)
};

struct CareerPlace {
    std::string name;
    std::string kind;
    Vec2 position{0.0f};  // centre (x, z)
    float yaw = 0.0f;     // degrees, as the level files turn things
    Vec2 size{1.0f};      // width (along its own x) and depth (along its z)
};

struct CareerWater {
    std::string name;
    float width = 10.0f;
    std::vector<Vec2> points;
};

struct CareerRoadNetwork {
    std::string environment;  // "city" or "offroad"
    Vec2 size{0.0f};          // the ground's extent, centred on the origin
    std::vector<CareerRoad> roads;
    std::vector<CareerPlace> places, features;
    std::vector<CareerWater> water;

    // "roads_city.json" for mode 1, "roads_offroad.json" for the three off-road modes.
    static std::string FileName(int mode);
    static bool Load(const std::filesystem::path& file, CareerRoadNetwork& out, std::vector<std::string>& errors);
    // The network of a mode from the shipped level folder; logs and returns an empty network
    // when it cannot be read.
    static CareerRoadNetwork ForMode(int mode);

    // Metres from p to the nearest road's edge: 0 or less on a road.
    float DistanceOffRoad(Vec2 p) const;
    // Whether p lies in a place's lot (with `margin` metres round it).
    bool InPlace(Vec2 p, float margin = 0.0f) const;
    // Whether p lies on water that no bridge covers.
    bool OnWater(Vec2 p) const;
    const CareerPlace* FindPlace(std::string_view name) const;
};

// Metres from p to the polyline (closed: its last point joins its first).
float DistanceToPolyline(Vec2 p, const std::vector<Vec2>& line, bool closed = false);

}  // namespace haulage
