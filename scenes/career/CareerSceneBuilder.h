#pragma once
// Build index 2: the career scene. One scene holds all forty levels of City, Jungle, Snow
// and Dessert under GameManager: the City streets and the off-road country built from the
// road data, the levels' points, rings, arrows and volumes from the level files, truck
// template 5, the cameras, the cutscenes, the City's traffic groups, the trailers and the
// HUD. GameManager picks the live level and the mode's look when it wakes.
//
// The builder is split by concern:
//   CareerSceneBuilder.cpp            the order of building, sky, sun, fog, sounds
//   CareerSceneBuilder_Truck.cpp      truck template 5
//   CareerSceneBuilder_Cameras.cpp    start camera, follow camera, weather effects
//   CareerSceneBuilder_Levels.cpp     level files, their objects and their looks
//   CareerEnvironment*.cpp            the City and the off-road environment
//   CareerCutScenes.cpp               the cutscene timelines
//   CareerTraffic.cpp                 the City's traffic groups
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace haulage {

class GameManager;
class GameObject;
class GameplayUIHandler;
class Material;
class Mesh;
class SceneLoader;
class Transform;
struct CareerHudParts;
struct CareerLevelData;
struct CareerRoadNetwork;

struct CareerSceneBuilder {
    static constexpr int buildIndex = 2;
    static constexpr const char* sceneName = "Career";

    // The registered builder: builds the whole scene in a few slices.
    static void Build(SceneLoader& loader);
    // The same in one go, into the scene being built (tests, tools).
    static void BuildScene();
};

namespace career_detail {

// Loads waiting to be lifted (wood packs, cars, cages): not in the way of wheels.
inline constexpr int kWaitingLoadLayer = 8;

// Meshes and materials the builders share.
struct Kit {
    Mesh* cube = nullptr;
    Mesh* cylinder = nullptr;
    Material* white = nullptr;      // Lit, vertex colours show
    Material* glow = nullptr;       // Additive
    Material* unlit = nullptr;      // Unlit, vertex colours show
};
Kit MakeKit();

// The levels as the files give them (empty, with every message logged, when they fail).
std::vector<CareerLevelData> LoadLevels();

// Both environments; their renderers go into the controller's mode arrays.
void BuildCityEnvironment(GameManager& gm, const CareerRoadNetwork& roads, const std::vector<CareerLevelData>& levels,
                          const Kit& kit);
void BuildOffroadEnvironment(GameManager& gm, const CareerRoadNetwork& roads,
                             const std::vector<CareerLevelData>& levels, const Kit& kit);

// Level objects built from the data and dressed (rings, arrows, volumes); returns their holder.
GameObject* BuildLevels(GameManager& gm, const std::vector<CareerLevelData>& levels, const Kit& kit);

// The crane and forklift templates (craneTemplate, forkLifterTemplate).
void BuildWorkMachines(GameManager& gm);
// One crane or forklift as the career keeps them: hidden, its working parts and rates set.
GameObject* MakeCraneTemplate(Transform* parent = nullptr);
GameObject* MakeForkliftTemplate(Transform* parent = nullptr);
// Stands the live City level's waiting loads (cars, cages) where its forklift points say,
// and the car transporter where the level keeps it standing.
void StandCareerLoads(GameManager& gm, const std::vector<CareerLevelData>& levels, int mode, int levelIndex);

// Truck template 5 in allPlayer_TruckTemplate.
void BuildTruckTemplate(GameManager& gm, const Kit& kit);
// The start camera, the follow camera (rig_Camera, rig_Cam) with the weather effects on
// its pivot.
void BuildCameras(GameManager& gm);
// The cutscenes of City levels 1..3 and the off-road modes.
void BuildCutScenes(GameManager& gm, const CareerRoadNetwork& city, const CareerRoadNetwork& offroad,
                    const std::vector<CareerLevelData>& levels, const Kit& kit);
// CityTrafficPaths[0..9]: hidden groups of traffic on the City's right-hand lanes.
void BuildCityTraffic(GameManager& gm, const CareerRoadNetwork& city, const std::vector<CareerLevelData>& levels);

// The minimap's pictures of the City and of the off-road country in its three looks
// (offroadMapImages), drawn from the road data, in place of the HUD's live map camera.
void BuildMinimapPictures(GameManager& gm, CareerHudParts& hud, const CareerRoadNetwork& city,
                          const CareerRoadNetwork& offroad);

// The truck's start pose of every level (point 0), for keeping them clear of scenery.
std::vector<Vec2> KeepClearSpots(const std::vector<CareerLevelData>& levels, int modeFrom, int modeTo,
                                 bool withDrivingLines);

}  // namespace career_detail

}  // namespace haulage
