// The thirty off-road levels against what their scripts and the country ask of them: the
// driving partner's stop in a village or farm, the Petrol Pump delivery, the bridge level's
// failure volumes beside the deck (and spawn volumes where other levels cross), weather zones
// only where weather exists and only across the driving line, three modes that do not drive
// the same trips, and Dessert standing where Jungle does for the cutscenes the two share.
#include "scenes/career/CareerRoads.h"

#include "game/career/CareerLevelLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <string>

namespace haulage {
namespace {

const std::filesystem::path kFolder = std::filesystem::path(HAULAGE_SOURCE_DIR) / "assets" / "levels" / "career";

Vec2 XZ(const Vec3& v) { return {v.x, v.z}; }

bool InRect(Vec2 centre, float yaw, Vec2 size, Vec2 p, float margin = 0.0f) {
    const float a = glm::radians(yaw);
    const Vec2 d = p - centre;
    const float lx = d.x * std::cos(a) - d.y * std::sin(a), lz = d.x * std::sin(a) + d.y * std::cos(a);
    return std::abs(lx) <= size.x * 0.5f + margin && std::abs(lz) <= size.y * 0.5f + margin;
}

bool InVolume(const CareerVolume& v, const Vec3& p) {
    return InRect(XZ(v.position), v.yaw, Vec2(v.size.x, v.size.z), XZ(p)) && p.y >= v.position.y &&
           p.y <= v.position.y + v.size.y;
}

bool InAny(const std::vector<CareerVolume>& volumes, const Vec3& p) {
    for (const CareerVolume& v : volumes)
        if (InVolume(v, p)) return true;
    return false;
}

// The lot a spot stands in, or "" when in none.
std::string LotOf(const CareerRoadNetwork& net, Vec2 p, float margin = 1.0f) {
    for (const CareerPlace& place : net.places)
        if (InRect(place.position, place.yaw, place.size, p, margin)) return place.name;
    return {};
}

// The driving line, metre by metre, from the start through every point's via.
std::vector<Vec2> Samples(const CareerLevelData& d) {
    std::vector<Vec2> out;
    Vec2 from = XZ(d.points[0].position);
    for (std::size_t i = 1; i < d.points.size(); ++i) {
        std::vector<Vec2> leg = d.points[i].via;
        if (d.points[i].reachedBy == PointReach::Trigger || d.points[i].reachedBy == PointReach::Coupling)
            leg.push_back(XZ(d.points[i].position));
        for (Vec2 to : leg) {
            const int n = std::max(1, static_cast<int>(std::ceil(glm::length(to - from))));
            for (int k = 0; k < n; ++k) out.push_back(from + (to - from) * (static_cast<float>(k) / n));
            from = to;
        }
    }
    out.push_back(from);
    return out;
}

struct Offroad : testing::Test {
    static void SetUpTestSuite() {
        std::vector<std::string> errors;
        ASSERT_TRUE(CareerRoadNetwork::Load(kFolder / CareerRoadNetwork::FileName(2), net, errors));
        levels.clear();
        for (int mode = 2; mode <= 4; ++mode)
            for (int index = 0; index < CareerLevelLoader::levelsPerMode; ++index) {
                CareerLevelData d;
                ASSERT_TRUE(CareerLevelLoader::LoadFile(kFolder / CareerLevelLoader::FileName(mode, index), d, errors))
                    << (errors.empty() ? "" : errors.back());
                levels.push_back(std::move(d));
            }
    }
    static const CareerLevelData& Level(int mode, int index) { return levels[(mode - 2) * 10 + index]; }
    static bool CrossesRiver(const CareerLevelData& d) {
        bool south = false, north = false;
        for (Vec2 p : Samples(d)) {
            if (std::abs(p.x) < 10.0f && p.y < 425.0f) south = true;
            if (std::abs(p.x) < 10.0f && p.y > 495.0f) north = true;
        }
        return south && north;
    }
    static inline CareerRoadNetwork net;
    static inline std::vector<CareerLevelData> levels;
};

TEST_F(Offroad, EveryLevelIsLaidOut) {
    for (const CareerLevelData& d : levels) {
        EXPECT_FALSE(d.placeholder) << d.file;
    }
}

TEST_F(Offroad, TheDrivingPartnerWaitsInAVillageOrFarmWhereTheCutscenePlays) {
    for (int mode = 2; mode <= 4; ++mode) {
        const CareerLevelData& d = Level(mode, 0);
        SCOPED_TRACE(d.file);
        ASSERT_EQ(d.points.size(), 4u) << "start, trailer, the partner's stop, the final cutscene";
        const std::string stop = LotOf(net, XZ(d.points[2].position));
        EXPECT_TRUE(stop == "Mountain Village" || stop == "Farm") << "point 2 stands in \"" << stop << "\"";
        EXPECT_EQ(LotOf(net, XZ(d.points[3].position)), stop);
    }
}

TEST_F(Offroad, TheFifthLevelDeliversTheTankerToThePetrolPump) {
    const CareerPlace* pump = net.FindPlace("Petrol Pump");
    ASSERT_NE(pump, nullptr);
    for (int mode = 2; mode <= 4; ++mode) {
        const CareerLevelData& d = Level(mode, 4);
        // The delivery: on the lot or on the road beside it.
        EXPECT_TRUE(InRect(pump->position, pump->yaw, pump->size, XZ(d.points.back().position), 15.0f))
            << d.file << ": the last point stands at " << d.points.back().position.x << ", "
            << d.points.back().position.z;
    }
}

TEST_F(Offroad, ATruckLeavingTheBridgeFailsTheBridgeLevelAndIsPutBackElsewhere) {
    int crossings = 0;
    for (const CareerLevelData& d : levels) {
        SCOPED_TRACE(d.file);
        const bool crosses = CrossesRiver(d);
        if (d.levelIndex == 6) {
            EXPECT_TRUE(crosses) << "the bridge level crosses the River Bridge";
        }
        if (!crosses) {
            EXPECT_TRUE(d.failureVolumes.empty() && d.spawnVolumes.empty());
            continue;
        }
        ++crossings;
        const std::vector<CareerVolume>& beside = d.levelIndex == 6 ? d.failureVolumes : d.spawnVolumes;
        const std::vector<CareerVolume>& none = d.levelIndex == 6 ? d.spawnVolumes : d.failureVolumes;
        EXPECT_TRUE(none.empty());
        for (float z = 442.0f; z <= 478.0f; z += 4.0f) {
            for (float side : {-1.0f, 1.0f}) {
                // In the water just off the deck, and off its railings further out.
                for (float x : {7.0f, 20.0f}) {
                    EXPECT_TRUE(InAny(beside, Vec3(side * x, 0.5f, z))) << "at x " << side * x << ", z " << z;
                }
                // A truck on the deck, even one keeping to its edge, stays clear of them.
                EXPECT_FALSE(InAny(beside, Vec3(side * 3.3f, 0.5f, z))) << "on the deck at z " << z;
            }
        }
        for (Vec2 p : Samples(d)) {
            EXPECT_FALSE(InAny(beside, Vec3(p.x, 0.5f, p.y))) << "the line at " << p.x << ", " << p.y;
        }
    }
    EXPECT_GE(crossings, 3);
}

TEST_F(Offroad, WeatherZonesOnlyInJungleAndAcrossTheDrivingLine) {
    int zones = 0;
    for (const CareerLevelData& d : levels) {
        SCOPED_TRACE(d.file);
        if (d.mode != 2) {
            // The zones switch nothing in Snow and Dessert.
            EXPECT_TRUE(d.weatherZones.empty());
            continue;
        }
        const std::vector<Vec2> line = Samples(d);
        for (const CareerVolume& v : d.weatherZones) {
            ++zones;
            bool crossed = false;
            for (Vec2 p : line) crossed = crossed || InVolume(v, Vec3(p.x, v.position.y + 1.0f, p.y));
            EXPECT_TRUE(crossed) << "the zone at " << v.position.x << ", " << v.position.z << " is off the line";
            // Far enough from the end for the weather to show before the level is over.
            EXPECT_GT(glm::length(XZ(v.position) - line.back()), 50.0f);
        }
    }
    EXPECT_GT(zones, 0);
}

// The share of line a within 15 m of line b, counting only where b runs the same way when
// `sameWay` (both sampled every metre; a looked at every 10 m).
float Overlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b, bool sameWay) {
    auto dir = [](const std::vector<Vec2>& l, std::size_t i) {
        const Vec2 d = l[std::min(i + 5, l.size() - 1)] - l[i >= 5 ? i - 5 : 0];
        return glm::length(d) > 0.0f ? glm::normalize(d) : Vec2(0.0f);
    };
    int looked = 0, near = 0;
    for (std::size_t i = 0; i < a.size(); i += 10) {
        ++looked;
        for (std::size_t k = 0; k < b.size(); ++k)
            if (glm::length(a[i] - b[k]) < 15.0f && (!sameWay || glm::dot(dir(a, i), dir(b, k)) > 0.0f)) {
                ++near;
                break;
            }
    }
    return static_cast<float>(near) / static_cast<float>(looked);
}

TEST_F(Offroad, TheThreeModesDriveDifferentTrips) {
    for (int index = 0; index < CareerLevelLoader::levelsPerMode; ++index)
        for (int m = 2; m <= 4; ++m)
            for (int n = 2; n <= 4; ++n) {
                if (m == n) continue;
                const std::vector<Vec2> a = Samples(Level(m, index)), b = Samples(Level(n, index));
                // Some road in common, the other way round at most, never the same trip.
                EXPECT_LE(Overlap(a, b, true), 0.75f) << Level(m, index).file << " on " << Level(n, index).file;
                EXPECT_LE(Overlap(a, b, false), 0.9f) << Level(m, index).file << " on " << Level(n, index).file;
            }
}

TEST_F(Offroad, DessertStandsWhereJungleDoesForTheCutscenesTheyShare) {
    // Dessert plays the cutscenes built for Jungle: the partner's scene at the first level's
    // last point, and the third level's opening orbit round its trailer.
    const CareerLevelData &jungle1 = Level(2, 0), &dessert1 = Level(4, 0);
    EXPECT_LT(glm::length(XZ(jungle1.points.back().position) - XZ(dessert1.points.back().position)), 1.0f);
    const CareerLevelData &jungle3 = Level(2, 2), &dessert3 = Level(4, 2);
    EXPECT_LT(glm::length(XZ(jungle3.points[0].poses[0].position) - XZ(dessert3.points[0].poses[0].position)), 1.0f);
}

}  // namespace
}  // namespace haulage
