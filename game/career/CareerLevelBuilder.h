#pragma once
// Turns checked level data into the scene objects the career controller works on: a
// level root whose children are the points (trigger and crane points carry a PointChecker
// volume, a forklift point may carry a "Work Spot";
// point 0's children are its poses, every later point's first child its map marker), the
// rings beside it (each with a CheckPointChecker volume inside), and the level's group of route
// arrows and volumes, which start-up shows for the live level only.
//
// Objects are logic only (transforms, trigger volumes, components: weather zones carry a
// WeatherChange, spawn volumes a SpawnTrigger, failure volumes a LevelFailedTrigger); the
// scene dresses them with meshes.
#include "game/career/CareerLevelData.h"

#include <vector>

namespace haulage {

class GameManager;
class GameObject;
class Level1Tutorial;
class Transform;

struct CareerLevelObjects {
    Transform* root = nullptr;          // "cityLevels2": children are the points, hidden
    std::vector<Transform*> points;     // "Point0", "Point1", ...
    std::vector<Transform*> poses;      // point 0's children, "Pose0", ...
    std::vector<Transform*> workSpots;  // "Work Spot" under a forklift point with a volume
    std::vector<GameObject*> rings;     // "Ring0", ... under "cityLevelsCP2": hidden; child "CheckPointChecker"
    GameObject* group = nullptr;        // "allLevelPointsWithArrowCityMode2": hidden
    std::vector<GameObject*> routeArrows;    // "RouteArrow0", ... in the group
    std::vector<GameObject*> weatherZones;   // "WeatherZone0": marker; child "WeatherChangeVolume"
    std::vector<GameObject*> spawnVolumes;   // "SpawnVolume0": a trigger box
    std::vector<GameObject*> failureVolumes; // "FailureVolume0": a trigger box
    // City level 1: the tutorial on its point (children "TutorialTrigger0", ...); the scene
    // fills its hints and buttons.
    Level1Tutorial* tutorial = nullptr;
};

class CareerLevelBuilder {
public:
    // Builds one level under `parent` (the scene's root when null).
    static CareerLevelObjects Build(const CareerLevelData& level, Transform* parent = nullptr);
    // Builds every level and fills the controller's level arrays (roots, ring records,
    // route groups) at their mode and index.
    static std::vector<CareerLevelObjects> BuildAll(const std::vector<CareerLevelData>& levels, GameManager& gm,
                                                    Transform* parent = nullptr);
};

}  // namespace haulage
