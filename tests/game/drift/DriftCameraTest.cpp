// The race cameras: the chase camera's views and its camera button, the far view that waits
// for the truck to pass, the orbit camera turned by drags and back straight behind after
// 3 s of driving, the drag area that feeds whichever camera the mode has.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/store/ProfileStore.h"
#include "game/drift/AIControl.h"
#include "game/drift/AINode.h"
#include "game/drift/AIVehicleDrift.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/MyCameraRotation.h"
#include "game/drift/RigUIDrag.h"
#include "game/drift/VehicleCameraDrift.h"
#include "game/drift/VehicleControlDrift.h"
#include "game/frontend/MainMenuHandler.h"

using namespace haulage;

namespace {

constexpr float kFrame = 0.02f;

class DriftCameraTest : public ::testing::Test {
protected:
    DriftCameraTest() {
        ProfileStore::Use(nullptr);
        MainMenuHandler::ResetPlaySelection();
    }
    ~DriftCameraTest() override { MainMenuHandler::ResetPlaySelection(); }

    // A straight chain of nodes along +Z every 20 m, the truck at the start, a chase camera
    // and an orbit camera. `places` fixed camera places on the truck.
    void Build(int places) {
        engine.BuildScene([&] {
            ui = GameObject::Create("GameUIDrift")->AddComponent<GameUIDrift>();
            auto* ai = GameObject::Create("AIControl")->AddComponent<AIControl>();
            std::vector<AINode*> chain;
            for (int i = 0; i < 30; ++i) {
                GameObject* n = GameObject::Create("Node");
                n->transform().SetPosition(Vec3(0.0f, 0.0f, 20.0f * static_cast<float>(i)));
                chain.push_back(n->AddComponent<AINode>());
            }
            AINode::LinkLoop(chain);
            ai->firstAINode = &chain[0]->transform();
            GameObject* camObj = GameObject::Create("Race Camera");
            camObj->AddComponent<Camera>();
            cam = camObj->AddComponent<VehicleCameraDrift>();
            GameObject* orbitObj = GameObject::Create("Orbit Camera");
            orbit = orbitObj->AddComponent<MyCameraRotation>();
            truck = GameObject::Create("PlayerTruck");
            car = truck->AddComponent<VehicleControlDrift>();
            car->SetEnabled(false);
            auto* path = truck->AddComponent<AIVehicleDrift>();
            path->SetEnabled(false);
            path->nextNode = &chain[1]->transform();
            car->AIVehicle = path;
            for (int i = 0; i < places; ++i)
                car->cameraView.cameraSwitchView.emplace_back(&GameObject::Create("Place", &truck->transform())->transform());
            AIControl::CurrentVehicle = car;
            cam->target = &truck->transform();
            orbit->AssignPlayerComponent(truck);
        });
        engine.Step(kFrame);
    }

    Engine engine;
    GameUIDrift* ui = nullptr;
    VehicleCameraDrift* cam = nullptr;
    MyCameraRotation* orbit = nullptr;
    GameObject* truck = nullptr;
    VehicleControlDrift* car = nullptr;
};

}  // namespace

TEST_F(DriftCameraTest, TheCameraButtonStepsFromTheFollowViewThroughTheFixedPlacesToTheFarView) {
    for (int places : {0, 2}) {
        Build(places);
        std::vector<int> seen;
        for (int i = 0; i < places + 3; ++i) {
            cam->CameraSwitch();
            seen.push_back(cam->Switch);
        }
        const std::vector<int> expected = places == 0 ? std::vector<int>{0, -1, 0} : std::vector<int>{0, 1, 2, -1, 0};
        EXPECT_EQ(seen, expected) << places << " places";
    }
    // After the finish it holds view 4 (the far view with two places).
    ui->gameFinished = true;
    engine.Step(kFrame);
    EXPECT_EQ(cam->Switch, 4);
}

TEST_F(DriftCameraTest, TheFarViewWaitsForTheTruckToComeWithin100AndThenLeaveBy120) {
    Build(0);
    cam->Switch = 0;  // no fixed places: the far view
    const Vec3 first = cam->farCameraPosition;
    EXPECT_NEAR(first.z, 120.0f, 5.01f) << "six nodes after the first";
    EXPECT_GE(first.y, 5.0f);
    // Approaching: it keeps its point and films from it.
    for (float z : {0.0f, 40.0f, 90.0f}) {
        truck->transform().SetPosition(Vec3(0.0f, 0.0f, z));
        engine.Step(kFrame);
        EXPECT_EQ(cam->farCameraPosition, first);
        EXPECT_EQ(cam->transform().position(), first);
    }
    // Past it by more than 120: a new point six nodes on from the truck's next node.
    truck->transform().SetPosition(Vec3(0.0f, 0.0f, 250.0f));
    engine.Step(kFrame);
    EXPECT_NEAR(cam->farCameraPosition.z, 140.0f, 5.01f) << "six nodes after the truck's next node (node 1)";
    EXPECT_GE(cam->farCameraPosition.y, 10.0f);
}

TEST_F(DriftCameraTest, AnOrbitTurnedByADragSnapsBackAfterThreeSecondsOfDriving) {
    Build(0);
    PointerEventData drag;
    drag.delta = Vec2(200.0f, 0.0f);
    orbit->OnDrag(drag);
    EXPECT_NEAR(orbit->orbitX, 15.0f, 1e-4f);
    car->speed = 40.0f;
    engine.RunFor(2.5f, kFrame);
    EXPECT_NEAR(orbit->orbitX, 15.0f, 1e-4f);
    orbit->OnDrag(drag);  // a drag starts the three seconds again
    engine.RunFor(2.5f, kFrame);
    EXPECT_GT(orbit->orbitX, 20.0f);
    engine.RunFor(0.6f, kFrame);
    EXPECT_EQ(orbit->orbitX, 0.0f);
    // Standing still it never snaps back.
    orbit->OnDrag(drag);
    car->speed = 0.0f;
    engine.RunFor(5.0f, kFrame);
    EXPECT_NEAR(orbit->orbitX, 15.0f, 1e-4f);
}

TEST_F(DriftCameraTest, TheDragAreaTurnsTheOrbitCameraInTheDriftModeOnly) {
    MainMenuHandler::selectedMode = 6;
    Build(0);
    auto* area = GameObject::Create("RigUIDrag")->AddComponent<RigUIDrag>();
    engine.Step(kFrame);
    EXPECT_TRUE(area->isDriftMode);
    PointerEventData drag;
    drag.delta = Vec2(100.0f, 0.0f);
    area->OnDrag(drag);
    EXPECT_TRUE(area->isPressing);
    EXPECT_NEAR(orbit->orbitX, 7.5f, 1e-4f);
    area->OnEndDrag(drag);
    EXPECT_FALSE(area->isPressing);
    MainMenuHandler::selectedMode = 1;
    auto* other = GameObject::Create("RigUIDrag")->AddComponent<RigUIDrag>();
    engine.Step(kFrame);
    EXPECT_FALSE(other->isDriftMode);
    other->OnDrag(drag);
    EXPECT_NEAR(orbit->orbitX, 7.5f, 1e-4f) << "elsewhere the drag goes to the vehicle package's camera";
}
