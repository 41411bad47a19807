// The City's traffic: ten groups, one per level index, each a few closed loops round the
// blocks nearest that level's route, on the right-hand lanes (cars keep the block on their
// right). A group is hidden until the level's script shows it; its cars start away from
// where the level puts the truck and its trailer.
#include "engine/core/Core.h"
#include "game/career/CareerLevelData.h"
#include "game/career/GameManager.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficPath.h"
#include "packages/traffic/TrafficTemplates.h"
#include "scenes/career/CareerRoads.h"
#include "scenes/career/CareerSceneBuilder.h"

#include <algorithm>
#include <cmath>

namespace haulage::career_detail {

namespace {

constexpr float kLane = 4.0f;          // lane centre from the street's centre line
constexpr float kSpawnClear = 28.0f;   // metres kept between a starting car and the level's spots

struct BlockLoop {
    Vec2 lo, hi;  // street centre lines round the block
};

std::vector<Vec3> Loop(const BlockLoop& b) {
    // Clockwise seen from above: north on the west side, east on the north side, ...
    return {Vec3(b.lo.x + kLane, 0.0f, b.lo.y + kLane), Vec3(b.lo.x + kLane, 0.0f, b.hi.y - kLane),
            Vec3(b.hi.x - kLane, 0.0f, b.hi.y - kLane), Vec3(b.hi.x - kLane, 0.0f, b.lo.y + kLane)};
}

}  // namespace

void BuildCityTraffic(GameManager& gm, const CareerRoadNetwork& city, const std::vector<CareerLevelData>& levels) {
    std::vector<float> xs, zs;
    for (const CareerRoad& r : city.roads) {
        if (r.points.size() != 2) continue;
        if (std::abs(r.points[0].x - r.points[1].x) < 0.1f) xs.push_back(r.points[0].x);
        else if (std::abs(r.points[0].y - r.points[1].y) < 0.1f) zs.push_back(r.points[0].y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(zs.begin(), zs.end());
    std::vector<BlockLoop> blocks;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        for (std::size_t j = 0; j + 1 < zs.size(); ++j) blocks.push_back({Vec2(xs[i], zs[j]), Vec2(xs[i + 1], zs[j + 1])});

    GameObject* holder = GameObject::Create("City Traffic");
    for (int k = 0; k < 10; ++k) {
        const CareerLevelData* level = nullptr;
        for (const CareerLevelData& l : levels)
            if (l.mode == 1 && l.levelIndex == k) level = &l;
        // The spots of the level: its points, poses and driving lines.
        std::vector<Vec2> spots;
        Vec2 centre(0.0f);
        if (level) {
            for (const CareerPoint& p : level->points) {
                spots.emplace_back(p.position.x, p.position.z);
                for (const CareerPose& q : p.poses) spots.emplace_back(q.position.x, q.position.z);
                for (const Vec2& v : p.via) spots.push_back(v);
            }
            for (const Vec2& s : spots) centre += s;
            if (!spots.empty()) centre /= static_cast<float>(spots.size());
        }
        // The three blocks nearest the route (a different set per group when there is none).
        std::vector<BlockLoop> chosen = blocks;
        std::sort(chosen.begin(), chosen.end(), [&](const BlockLoop& a, const BlockLoop& b) {
            auto cost = [&](const BlockLoop& q) {
                Vec2 m = (q.lo + q.hi) * 0.5f;
                return spots.empty() ? std::fmod(std::abs(m.x * 7.0f + m.y * 3.0f) + 131.0f * k, 997.0f)
                                     : glm::length(m - centre);
            };
            return cost(a) < cost(b);
        });
        if (chosen.size() > 3) chosen.resize(3);
        std::vector<std::vector<Vec3>> loops;
        for (const BlockLoop& b : chosen) loops.push_back(Loop(b));
        GameObject* group = TrafficTemplates::PathGroup("CityTrafficPaths" + std::to_string(k), loops, 2, 8.0f);
        group->transform().SetParent(&holder->transform());

        // No car starts where the truck or its trailer stands.
        std::vector<Vec2> keepOut;
        if (level && !level->points.empty()) {
            const CareerPoint& start = level->points.front();
            keepOut.emplace_back(start.position.x, start.position.z);
            for (const CareerPose& q : start.poses) keepOut.emplace_back(q.position.x, q.position.z);
        }
        for (TrafficCar* car : group->GetComponentsInChildren<TrafficCar>(true)) {
            TrafficPath* path = car->path.get();
            if (!path || path->length() <= 0.0f) continue;
            for (int tries = 0; tries < 40; ++tries) {
                Vec3 p = path->PointAt(car->distance);
                bool clear = std::all_of(keepOut.begin(), keepOut.end(),
                                         [&](const Vec2& s) { return glm::length(Vec2(p.x, p.z) - s) > kSpawnClear; });
                if (clear) break;
                car->distance = std::fmod(car->distance + 8.0f, path->length());
            }
        }
        group->SetActive(false);
        gm.CityTrafficPaths.emplace_back(group);
    }
}

}  // namespace haulage::career_detail
