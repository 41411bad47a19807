#pragma once
// The career world's limits: every number of a level file and of a road network must lie within
// them, so that nothing built from the data (grids of cells, sampled driving lines, meshes, loops
// over a lot's width) can grow without bound. They are several times what the shipped data uses:
// the ground colliders are 5000 and 6000 m square, the shipped levels stay within 700 m of the
// origin and the networks are 900 and 1600 m across.
#include <cstddef>

namespace haulage {

struct CareerWorldLimits {
    // Metres from the origin along x or z of anything placed.
    static constexpr double horizontal = 2000.0;
    // Heights (y) of anything placed.
    static constexpr double lowest = -100.0;
    static constexpr double highest = 500.0;
    // A volume's or a lot's side, a ring's radius, a road's and a river's width.
    static constexpr double largestSize = 1000.0;
    static constexpr double largestRing = 50.0;
    static constexpr double widestRoad = 100.0;
    static constexpr double widestWater = 500.0;
    // The ground of a road network, each side.
    static constexpr double largestGround = 4000.0;
    // Angles in degrees (yaw): a few turns either way.
    static constexpr double largestYaw = 3600.0;
    // A level's driving lines, all points together, in metres.
    static constexpr double longestDrivingLines = 50000.0;

    // Counts.
    static constexpr std::size_t points = 64;
    static constexpr std::size_t poses = 16;
    static constexpr std::size_t viaPerPoint = 1000;
    static constexpr std::size_t tutorialTriggers = 32;
    static constexpr std::size_t rings = 100;
    static constexpr std::size_t routeArrows = 200;
    static constexpr std::size_t volumes = 64;  // of each kind
    static constexpr std::size_t roads = 64;
    static constexpr std::size_t roadPoints = 2000;
    static constexpr std::size_t places = 64;  // and features
    static constexpr std::size_t waters = 16;
    static constexpr std::size_t text = 500;   // characters of a text shown on screen, or a name

    // A level or road file larger than this is not read (the shipped ones are about 10 KB).
    static constexpr std::size_t fileBytes = 1 << 20;
};

}  // namespace haulage
