/*
 * Turns level data into scene objects and hands them to the game manager. For one level, Build
 * makes three siblings under the parent: a root holding the points, a holder for the rings, and a
 * group for route arrows and volumes. BuildAll runs it for a list of levels and stores root, rings
 * and group in the manager's arrays for that mode, at the level's index. Points, rings and the
 * group start inactive and are left for play to show. The data is used as given, so it should have
 * passed the loader's checks before it comes here.
 */
#include "game/career/CareerLevelBuilder.h"

#include "engine/physics/BoxCollider.h"
#include "game/career/CheckPointChecker.h"
#include "game/career/GameManager.h"
#include "game/career/Level1Tutorial.h"
#include "game/career/LevelFailedTrigger.h"
#include "game/career/PointChecker.h"
#include "game/career/SpawnTrigger.h"
#include "game/career/TutorialTrigger.h"
#include "game/career/WeatherChange.h"

#include <fmt/format.h>

namespace haulage {

namespace {

constexpr float kRingDepth = 3.0f;  // along the road

// Mode 4 and every number outside 1 to 3 take the default, as in GroupField and the switch in
// BuildAll; the three must agree, or a level's names and its arrays would belong to different
// modes.
const char* RootField(int mode) {
    switch (mode) {
        case 1: return "cityLevels";
        case 2: return "offroadLevels";
        case 3: return "snowLevels";
        default: return "dessertLevels";
    }
}

// The level index is appended to this name too: mode 1 with index 2 gives
// "allLevelPointsWithArrowCityMode2".
const char* GroupField(int mode) {
    switch (mode) {
        case 1: return "allLevelPointsWithArrowCityMode";
        case 2: return "allLevelPointsWithArrowOffroadMode";
        case 3: return "allLevelPointsWithArrowSnowMode";
        default: return "allLevelPointsWithArrowDessertNewMode";
    }
}

// Position and yaw are world values straight from the level data, also for an object nested under
// a point, so callers do not subtract the parent's position.
GameObject* Place(std::string name, Transform* parent, const Vec3& position, float yaw) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    o->transform().SetPositionAndRotation(position, Euler(0.0f, yaw, 0.0f));
    return o;
}

// A trigger box standing on its object's origin.
BoxCollider* TriggerBox(GameObject* o, const Vec3& size) {
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    // Raising the centre by half the height puts the bottom face on the origin: a height of 4
    // gives a centre at 2 and a box from 0 to 4.
    box->center = Vec3(0.0f, size.y * 0.5f, 0.0f);
    return box;
}

// The caller adds the component that reacts to the box, so one helper serves tutorial, spawn and
// failure volumes.
GameObject* Volume(std::string name, Transform* parent, const CareerVolume& v) {
    GameObject* o = Place(std::move(name), parent, v.position, v.yaw);
    TriggerBox(o, v.size);
    return o;
}

// The pointer to member picks the ring list inside the record, which lets four record types with
// differently named lists share this code.
template <class Record>
void PutRings(std::vector<Record>& records, int index, std::vector<Ref<GameObject>> Record::*field,
              const std::vector<GameObject*>& rings) {
    // Levels may come in any order and with gaps: index 4 on an empty vector makes five records,
    // the first four left empty. The index must be zero or more.
    if (static_cast<int>(records.size()) <= index) records.resize(index + 1);
    auto& list = records[index].*field;
    // Clearing first makes a second build of the same level replace its rings instead of adding to
    // them.
    list.clear();
    for (GameObject* r : rings) list.emplace_back(r);
}

// Grows the list as PutRings does; a repeated index overwrites the earlier entry, so the last
// level built for it stays.
template <class T>
void PutAt(std::vector<Ref<T>>& list, int index, T* value) {
    if (static_cast<int>(list.size()) <= index) list.resize(index + 1);
    list[index] = value;
}

}  // namespace

CareerLevelObjects CareerLevelBuilder::Build(const CareerLevelData& level, Transform* parent) {
    CareerLevelObjects out;
    const int L = level.levelIndex;
    GameObject* root = GameObject::Create(fmt::format("{}{}", RootField(level.mode), L), parent);
    out.root = &root->transform();

    // Points are created in data order, so child i of the root is point i.
    for (std::size_t i = 0; i < level.points.size(); ++i) {
        const CareerPoint& p = level.points[i];
        GameObject* point = Place(fmt::format("Point{}", i), out.root, p.position, p.yaw);
        out.points.push_back(&point->transform());
        if (i == 0) {
            for (std::size_t k = 0; k < p.poses.size(); ++k)
                out.poses.push_back(
                    &Place(fmt::format("Pose{}", k), &point->transform(), p.poses[k].position, p.poses[k].yaw)->transform());
        } else {
            // The first child: where the map marker and the compass point.
            GameObject* marker = Place("Marker", &point->transform(), p.marker, p.yaw);
            // The marker already exists here, so the trigger volumes become later children and the
            // marker keeps its place as first child.
            if (!p.tutorialTriggers.empty()) {
                // The tutorial shows and hides with its point; it puts the truck at the marker.
                auto* tutorial = point->AddComponent<Level1Tutorial>();
                tutorial->rotTruckTransform = marker;
                for (std::size_t k = 0; k < p.tutorialTriggers.size(); ++k)
                    Volume(fmt::format("TutorialTrigger{}", k), &point->transform(), p.tutorialTriggers[k])
                        ->AddComponent<TutorialTrigger>();
                // Holds one tutorial only: if several points had triggers, the last one would be
                // reported.
                out.tutorial = tutorial;
            }
        }
        if (p.reachedBy == PointReach::Trigger || p.reachedBy == PointReach::Crane) {
            // Driven into, or reached by the crane's hook (tagged "Player" like the vehicles).
            TriggerBox(point, p.size);
            auto* checker = point->AddComponent<PointChecker>();
            checker->notifyText = p.notifyText;
            checker->willPannelCome = p.willPannelCome;
        } else if (p.reachedBy == PointReach::Forklift && p.size.x > 0.0f) {
            // The work spot: a volume that shows where the forklift works; it moves nothing on
            // (the pick-up or set-down does, so the point is not advanced twice).
            GameObject* spot = GameObject::Create("Work Spot", &point->transform());
            TriggerBox(spot, p.size);
            // A size left at zero means no work spot, so this list can be shorter than the list of
            // forklift points and is not indexed by point.
            out.workSpots.push_back(&spot->transform());
        }
        point->SetActive(false);  // only the active point is shown
    }

    // Rings sit apart from the root: the root's children are the points and nothing else.
    GameObject* ringHolder = GameObject::Create(fmt::format("{}CP{}", RootField(level.mode), L), parent);
    for (std::size_t i = 0; i < level.rings.size(); ++i) {
        const CareerRing& r = level.rings[i];
        GameObject* ring = Place(fmt::format("Ring{}", i), &ringHolder->transform(), r.position, r.yaw);
        GameObject* volume = GameObject::Create("CheckPointChecker", &ring->transform());
        // The ring's position is on the road, so the box rises from there: a radius of 6 gives 12
        // wide, 12 high and 3 deep.
        TriggerBox(volume, Vec3(2.0f * r.radius, 2.0f * r.radius, kRingDepth));
        volume->AddComponent<CheckPointChecker>();
        ring->SetActive(false);  // the chain shows one ring at a time
        out.rings.push_back(ring);
    }

    out.group = GameObject::Create(fmt::format("{}{}", GroupField(level.mode), L), parent);
    Transform* g = &out.group->transform();
    for (std::size_t i = 0; i < level.routeArrows.size(); ++i)
        out.routeArrows.push_back(
            Place(fmt::format("RouteArrow{}", i), g, level.routeArrows[i].position, level.routeArrows[i].yaw));
    for (std::size_t i = 0; i < level.weatherZones.size(); ++i) {
        const CareerVolume& v = level.weatherZones[i];
        GameObject* zone = Place(fmt::format("WeatherZone{}", i), g, v.position, v.yaw);
        // The trigger sits on a child with no pose of its own, so it follows the zone object,
        // which serves as the visible marker's place.
        GameObject* volume = GameObject::Create("WeatherChangeVolume", &zone->transform());
        TriggerBox(volume, v.size);
        volume->AddComponent<WeatherChange>();
        out.weatherZones.push_back(zone);
    }
    for (std::size_t i = 0; i < level.spawnVolumes.size(); ++i) {
        GameObject* o = Volume(fmt::format("SpawnVolume{}", i), g, level.spawnVolumes[i]);
        // Here the component shares the object with the box, unlike the weather zones, whose box
        // is on a child.
        o->AddComponent<SpawnTrigger>();
        out.spawnVolumes.push_back(o);
    }
    for (std::size_t i = 0; i < level.failureVolumes.size(); ++i) {
        GameObject* o = Volume(fmt::format("FailureVolume{}", i), g, level.failureVolumes[i]);
        o->AddComponent<LevelFailedTrigger>();
        out.failureVolumes.push_back(o);
    }
    out.group->SetActive(false);  // start-up shows the live level's group
    return out;
}

// The returned list follows the order of the input and points at the same objects that the
// manager's arrays now refer to.
std::vector<CareerLevelObjects> CareerLevelBuilder::BuildAll(const std::vector<CareerLevelData>& levels,
                                                             GameManager& gm, Transform* parent) {
    std::vector<CareerLevelObjects> built;
    built.reserve(levels.size());
    for (const CareerLevelData& level : levels) {
        CareerLevelObjects o = Build(level, parent);
        const int L = level.levelIndex;
        // Each case must use the arrays, record type and list of a single mode; the names given in
        // Build follow the same numbering.
        switch (level.mode) {
            case 1:
                PutAt(gm.cityLevels, L, o.root);
                PutRings(gm.cityLevelsCP, L, &CityCheckPoints::cityLevelCheckPoints, o.rings);
                PutAt(gm.allLevelPointsWithArrowCityMode, L, o.group);
                break;
            case 2:
                PutAt(gm.offroadLevels, L, o.root);
                PutRings(gm.offroadLevelsCP, L, &OffroadCheckPoints::offroadLevelCheckPoints, o.rings);
                PutAt(gm.allLevelPointsWithArrowOffroadMode, L, o.group);
                break;
            case 3:
                PutAt(gm.snowLevels, L, o.root);
                PutRings(gm.snowLevelsCP, L, &SnowCheckPoints::snowLevelCheckPoints, o.rings);
                PutAt(gm.allLevelPointsWithArrowSnowMode, L, o.group);
                break;
            default:
                PutAt(gm.dessertLevels, L, o.root);
                PutRings(gm.dessertLevelsCP, L, &DessertCheckPoints::dessertLevelCheckPoints, o.rings);
                PutAt(gm.allLevelPointsWithArrowDessertNewMode, L, o.group);
                break;
        }
        // The manager's arrays have been filled from it by now, so the record can be moved away.
        built.push_back(std::move(o));
    }
    return built;
}

}  // namespace haulage
