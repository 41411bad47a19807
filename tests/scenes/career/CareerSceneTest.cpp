// The career scene as the game builds it: it starts each mode's first level with the
// mode's environment and looks, the truck drives away from its start on the gas pedal,
// no level starts its truck or its trailer inside scenery, and missing level files leave
// a scene that still builds.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenNotice.h"
#include "engine/ui/UIScreen.h"
#include "game/career/CareerLevelData.h"
#include "game/career/CareerLevelLoader.h"
#include "game/career/GameManager.h"
#include "game/career/GameplayUIHandler.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/TruckGameplayCustomized.h"
#include "game/frontend/TruckLooks.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficPath.h"
#include "packages/vehicle/VehicleRig.h"
#include "scenes/Scenes.h"
#include "scenes/career/CareerRoads.h"
#include "scenes/career/CareerSceneBuilder.h"
#include "tests/support/ServicesFixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace haulage;

namespace {

class CareerSceneTest : public test::ServicesTest {
protected:
    CareerSceneTest() {
        MainMenuHandler::ResetPlaySelection();
        ProfileStore::SetInt("Music", 1);
        ProfileStore::SetInt("Sound", 1);
        UIScreen::SetSize(1280, 720);
        RegisterScenes();
        AddGameSubsystems(engine, false);
    }
    ~CareerSceneTest() override {
        MainMenuHandler::ResetPlaySelection();
        GameManager::modes = Modes::City;
        if (assetsSet_) unsetenv("HAULAGE_ASSETS");
    }

    void Load(int mode, int level) {
        MainMenuHandler::selectedMode = mode;
        MainMenuHandler::selectedLevel = level;
        engine.LoadSceneNow(CareerSceneBuilder::buildIndex);
        engine.Step(0.02f);
    }

    void UseAssets(const std::filesystem::path& dir) {
        setenv("HAULAGE_ASSETS", dir.c_str(), 1);
        assetsSet_ = true;
    }

    // Holds a button of the HUD down through the event system, as a finger would.
    static void PressDown(const char* name) {
        GameObject* o = nullptr;
        for (RectTransform* r : Scene::FindObjectsOfType<RectTransform>())
            if (r->gameObject().name == name && r->gameObject().activeInHierarchy()) o = &r->gameObject();
        ASSERT_NE(o, nullptr) << name << " is not shown";
        Vec2 p = o->GetComponent<RectTransform>()->ScreenCenter();
        EventSystem::InjectPointerDown(0, p.x, p.y);
    }

    static std::string FirstObstacle(const Vec3& centre, float yaw, Vec2 size);

    bool assetsSet_ = false;
};

// The first thing straight down over a footprint, wherever it is not the ground: a name
// to report, or empty when the footprint is clear.
std::string CareerSceneTest::FirstObstacle(const Vec3& centre, float yaw, Vec2 size) {
    const Quat q = Euler(0.0f, yaw, 0.0f);
    for (float x = -size.x * 0.5f; x <= size.x * 0.5f + 1e-3f; x += 0.5f)
        for (float z = -size.y * 0.5f; z <= size.y * 0.5f + 1e-3f; z += 0.5f) {
            Vec3 p = centre + q * Vec3(x, 0.0f, z);
            RaycastHit hit;
            if (!Physics::Raycast(p + Vec3(0.0f, 60.0f, 0.0f), -kUp, hit, 80.0f, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore))
                return "nothing under (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
            if (hit.rigidbody) continue;  // a vehicle standing there, not scenery
            if (hit.collider->gameObject().name != "Ground Collider")
                return hit.collider->gameObject().name + " at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
        }
    return {};
}

class CareerSceneModeTest : public CareerSceneTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(CareerSceneModeTest, StartsLevelOneWithTheModesLookAndTheTruckDrivesOff) {
    const int mode = GetParam();
    Load(mode, 0);
    GameManager* gm = GameManager::instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Career");
    ASSERT_NE(gm->currentTruck.get(), nullptr);
    ASSERT_GE(gm->levelPoints.size(), 2u);
    EXPECT_LT(glm::length(gm->currentTruck->transform().position() - gm->levelPoints[0]->position()), 0.5f);
    EXPECT_EQ(gm->levelPointsIndex, 1);
    EXPECT_TRUE(gm->levelPoints[1]->gameObject().activeInHierarchy());
    EXPECT_FALSE(gm->levelPoints[0]->gameObject().activeInHierarchy());

    // The mode's environment, the other hidden, and the mode's materials on the off-road pieces.
    const bool city = mode == 1;
    EXPECT_EQ(gm->cityEnvironment->activeInHierarchy(), city);
    EXPECT_EQ(gm->offroadEnvironment->activeInHierarchy(), !city);
    if (!city) {
        Material* ground[] = {nullptr, nullptr, gm->jungleMat.get(), gm->snowMat.get(), gm->dessertMat.get()};
        Material* road[] = {nullptr, nullptr, gm->jungleRoad.get(), gm->snowRoad.get(), gm->dessertRoad.get()};
        Material* mountain[] = {nullptr, nullptr, gm->jungleMountain.get(), gm->snowMountain.get(), gm->dessertMountain.get()};
        ASSERT_FALSE(gm->baseMeshesAll.empty());
        for (auto& r : gm->baseMeshesAll) EXPECT_EQ(r->material(), ground[mode]);
        for (auto& r : gm->mountainMeshesAll) EXPECT_EQ(r->material(), mountain[mode]);
        ASSERT_NE(gm->dessertRoad3Mesh.get(), nullptr);
        for (auto& r : gm->roadMeshesAll)
            EXPECT_EQ(r->material(), mode == 4 && r.get() == gm->dessertRoad3Mesh.get() ? gm->dessertRoad2.get() : road[mode]);
        EXPECT_EQ(gm->startingBase->MaterialFor(1), ground[mode]);
        EXPECT_EQ(gm->treeAllMat->mainTexture(), mode == 3 ? gm->snowTree.get() : gm->greenTree.get());
        EXPECT_TRUE(gm->offroadMapImages[mode - 2]->activeSelf());
    }
    for (Collider* c : gm->currentTruck->GetComponentsInChildren<Collider>()) {
        if (!c->isTrigger) {
            EXPECT_EQ(c->gameObject().tag, "Player") << c->gameObject().name;
        }
    }

    // Start the engine, confirm the objective if one shows, hold the gas: the truck stands
    // on the ground and pulls away along its heading.
    GameplayUIHandler::instance->EngineStartBtnMain();
    engine.RunFor(0.5f, 0.02f);
    if (gm->objectivePannel_Parent->activeInHierarchy()) gm->ObjectiveOKBtnPress();
    engine.RunFor(1.2f, 0.02f);  // the engine sounds come on, the controls are back
    const Vec3 start = gm->currentTruck->transform().position();
    const Vec3 heading = gm->currentTruck->transform().forward();
    PressDown("GasButton");
    engine.RunFor(4.0f, 0.02f);
    const Vec3 now = gm->currentTruck->transform().position();
    EXPECT_GT(glm::dot(now - start, heading), 5.0f) << "the truck did not pull away";
    EXPECT_NEAR(now.y, start.y, 0.6f) << "the truck left the ground";
}

std::string ModeName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"", "City", "Jungle", "Snow", "Dessert"};
    return names[info.param];
}
INSTANTIATE_TEST_SUITE_P(Modes, CareerSceneModeTest, ::testing::Values(1, 2, 3, 4), ModeName);

TEST_F(CareerSceneTest, NoLevelStartsItsTruckOrTrailerInsideScenery) {
    // The City, then the off-road country that Jungle, Snow and Dessert share; in each, the
    // ground under every level's start (a truck's footprint and some room) and under its
    // trailer's parking pose is bare.
    std::vector<CareerLevelData> levels;
    std::vector<std::string> errors;
    ASSERT_TRUE(CareerLevelLoader::LoadAll(CareerLevelLoader::DefaultFolder(), levels, errors));
    for (int mode : {1, 2}) {
        Load(mode, 0);
        ASSERT_NE(GameManager::instance, nullptr);
        for (const CareerLevelData& l : levels) {
            if ((mode == 1) != (l.mode == 1)) continue;
            const CareerPoint& start = l.points.front();
            EXPECT_EQ(FirstObstacle(start.position, start.yaw, Vec2(4.0f, 10.0f)), "")
                << l.file << ": the truck's start";
            if (!start.poses.empty()) {
                EXPECT_EQ(FirstObstacle(start.poses[0].position, start.poses[0].yaw, Vec2(3.5f, 13.0f)), "")
                    << l.file << ": the trailer's parking pose";
            }
        }
    }
}

TEST_F(CareerSceneTest, MissingLevelFilesAreToldOnScreenAndTheMenuComesBack) {
    // A folder with the road networks but no level files.
    const auto assets = dir / "assets";
    const auto career = assets / "levels" / "career";
    std::filesystem::create_directories(career);
    const auto shipped = CareerLevelLoader::DefaultFolder();
    for (const char* f : {"roads_city.json", "roads_offroad.json"}) std::filesystem::copy_file(shipped / f, career / f);
    UseAssets(assets);
    LogCapture log;
    Load(1, 0);
    EXPECT_TRUE(log.Contains("city_01.json")) << "the missing files are named";
    EXPECT_NE(ScreenNotice::Current().find("City level 1 cannot be played: city_01.json: (file): cannot be read"),
              std::string::npos)
        << ScreenNotice::Current();
    engine.RunFor(0.5f, 0.02f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu") << "not an empty, silent level";
}

// One refused file makes its own level unplayable and no other: the scene built from the same
// folder plays the next level.
TEST_F(CareerSceneTest, OneBadLevelFileCostsOnlyItsOwnLevel) {
    const auto assets = dir / "assets";
    const auto career = assets / "levels" / "career";
    std::filesystem::create_directories(career);
    for (const auto& e : std::filesystem::directory_iterator(CareerLevelLoader::DefaultFolder()))
        std::filesystem::copy_file(e.path(), career / e.path().filename());
    std::string text = test::ReadText(career / "city_03.json");
    const auto at = text.find("\"position\"", text.find("\"points\""));
    ASSERT_NE(at, std::string::npos);
    const auto first = text.find('[', at) + 1;
    text.replace(first, text.find(',', first) - first, "1e39");  // x = 1e39: beyond a float, out of the world
    test::WriteText(career / "city_03.json", text);
    UseAssets(assets);

    Load(1, 2);
    EXPECT_NE(ScreenNotice::Current().find("City level 3 cannot be played: city_03.json: points[0].position"),
              std::string::npos)
        << ScreenNotice::Current();
    engine.RunFor(0.5f, 0.02f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");

    Load(1, 3);
    GameManager* gm = GameManager::instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_NE(gm->currentTruck.get(), nullptr) << "City level 4 starts as ever";
    EXPECT_EQ(gm->levelPointsIndex, 1);
}

TEST_F(CareerSceneTest, TrafficDrivesOnTheRightHandLanesAndStartsClearOfTheTruck) {
    // Every City level's traffic group: each car starts on a street, right of the centre
    // line in its direction of travel, and away from where that level puts the truck and
    // its trailer.
    std::vector<CareerLevelData> levels;
    std::vector<std::string> errors;
    ASSERT_TRUE(CareerLevelLoader::LoadAll(CareerLevelLoader::DefaultFolder(), levels, errors));
    const CareerRoadNetwork city = CareerRoadNetwork::ForMode(1);
    Load(1, 0);
    GameManager* gm = GameManager::instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->CityTrafficPaths.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        GameObject* group = gm->CityTrafficPaths[k].get();
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(group->activeSelf()) << "group " << k << " is hidden until the script shows it";
        const CareerLevelData* level = nullptr;
        for (const CareerLevelData& l : levels)
            if (l.mode == 1 && l.levelIndex == k) level = &l;
        ASSERT_NE(level, nullptr);
        std::vector<Vec2> truckSpots{Vec2(level->points[0].position.x, level->points[0].position.z)};
        for (const CareerPose& q : level->points[0].poses) truckSpots.emplace_back(q.position.x, q.position.z);
        const auto cars = group->GetComponentsInChildren<TrafficCar>(true);
        ASSERT_FALSE(cars.empty());
        for (TrafficCar* car : cars) {
            ASSERT_NE(car->path.get(), nullptr);
            const Vec3 p3 = car->path->PointAt(car->distance);
            const Vec3 h = car->path->DirectionAt(car->distance);
            const Vec2 p(p3.x, p3.z);
            EXPECT_LT(city.DistanceOffRoad(p), 0.0f) << "group " << k << ": a car starts off the streets";
            // The nearest street's centre line, and which side of it the car is on.
            const CareerRoad* nearest = nullptr;
            float best = 1e9f;
            for (const CareerRoad& r : city.roads)
                if (float d = DistanceToPolyline(p, r.points); d < best) best = d, nearest = &r;
            ASSERT_NE(nearest, nullptr);
            const Vec2 a = nearest->points.front(), b = nearest->points.back();
            const Vec2 along = glm::normalize(b - a);
            const Vec2 foot = a + along * glm::dot(p - a, along);
            const Vec2 right(h.z, -h.x);
            EXPECT_GT(glm::dot(p - foot, right), 1.0f) << "group " << k << ": a car drives on the left at (" << p.x
                                                       << ", " << p.y << ")";
            for (const Vec2& s : truckSpots)
                EXPECT_GT(glm::length(p - s), 20.0f) << "group " << k << ": a car starts at the truck or its trailer";
        }
    }
}

TEST_F(CareerSceneTest, TheGaragesLooksDressTheCareerTruck) {
    // A bull bar and the shared paint and rims chosen in the garage ride on truck 5.
    MainMenuHandler::selectedTruckFront = 1;
    MainMenuHandler::selectedTruckTexture = 2;
    Load(1, 0);
    GameManager* gm = GameManager::instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->currentTruck.get(), nullptr);
    auto* looks = gm->currentTruck->GetComponent<TruckGameplayCustomized>();
    ASSERT_NE(looks, nullptr);
    ASSERT_GT(looks->truckFrontGameplay.size(), 1u);
    EXPECT_TRUE(looks->truckFrontGameplay[1]->activeSelf());
    EXPECT_FALSE(looks->truckFrontGameplay[0]->activeSelf());
    bool sharedPaint = false, sharedRims = false;
    for (MeshRenderer* r : gm->currentTruck->GetComponentsInChildren<MeshRenderer>(true)) {
        sharedPaint = sharedPaint || r->material() == TruckLooks::BodyMaterial();
        sharedRims = sharedRims || r->material() == TruckLooks::RimMaterial();
    }
    EXPECT_TRUE(sharedPaint);
    EXPECT_TRUE(sharedRims);
}

TEST_F(CareerSceneTest, CityLevelFiveStandsItsCarTransporterAtTheParkingPose) {
    // Nothing in the level's mission places the transporter: the scene stands it where the
    // truck is to back onto it, shown and at rest on its gear; the other trailers stay hidden.
    Load(1, 4);
    GameManager* gm = GameManager::instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->selectedTrailer, 4);
    GameObject* trailer = gm->LevelTrailer();
    ASSERT_NE(trailer, nullptr);
    ASSERT_FALSE(gm->levelPoints.empty());
    ASSERT_GT(gm->levelPoints[0]->childCount(), 0);
    const Transform* pose = gm->levelPoints[0]->GetChild(0);
    EXPECT_TRUE(trailer->activeInHierarchy());
    engine.RunFor(2.0f, 0.02f);
    const Transform& t = trailer->transform();
    EXPECT_LT(glm::length(Vec2(t.position().x - pose->position().x, t.position().z - pose->position().z)), 0.1f);
    EXPECT_GT(glm::dot(t.forward(), pose->forward()), 0.999f);
    EXPECT_GT(t.up().y, 0.99f) << "it stands level on its gear";
    for (std::size_t i = 0; i < gm->allTrailer_Truck.size(); ++i) {
        if (i != 4) {
            EXPECT_FALSE(gm->allTrailer_Truck[i]->activeInHierarchy()) << "trailer " << i;
        }
    }

    // Level 5 of an off-road mode, which tows another trailer, leaves the transporter away.
    Load(2, 4);
    EXPECT_FALSE(GameManager::instance->allTrailer_Truck[4]->activeInHierarchy());
}
