// The path logic of the drift trucks on a hand-made loop of path nodes: the player's truck
// (moved by hand, as if driven) advancing plane by plane, going backwards, straying, the
// warnings it alone raises; an opponent's throttle and braking; whose lap ends the race.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/store/ProfileStore.h"
#include "game/drift/AIControl.h"
#include "game/drift/AINode.h"
#include "game/drift/AIVehicleDrift.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/VehicleControlDrift.h"

#include <vector>

using namespace haulage;

namespace {

constexpr float kFrame = 0.02f;

// A rectangle 100 m by 40 m driven anticlockwise from above, a node every 10 m: node 0 at
// the origin facing +Z, up x = 0 to z = 50, across to x = -40, down to z = -50, back.
std::vector<Vec3> LoopPoints() {
    std::vector<Vec3> p;
    for (float z = 0; z < 50; z += 10) p.emplace_back(0, 0, z);
    for (float x = 0; x > -40; x -= 10) p.emplace_back(x, 0, 50);
    for (float z = 50; z > -50; z -= 10) p.emplace_back(-40, 0, z);
    for (float x = -40; x < 0; x += 10) p.emplace_back(x, 0, -50);
    for (float z = -50; z < 0; z += 10) p.emplace_back(0, 0, z);
    return p;
}

class DriftPathTest : public ::testing::Test {
protected:
    DriftPathTest() { ProfileStore::Use(nullptr); }

    // The loop, the race state, the player's truck at `at` facing `yaw` and, when asked,
    // one opponent. The trucks' vehicle models are switched off: the tests move them.
    void Build(Vec3 at, float yaw = 0.0f, bool opponent = false) {
        engine.BuildScene([&] {
            ui = GameObject::Create("GameUIDrift")->AddComponent<GameUIDrift>();
            ai = GameObject::Create("AIControl")->AddComponent<AIControl>();
            std::vector<AINode*> chain;
            for (const Vec3& p : LoopPoints()) {
                GameObject* n = GameObject::Create("Node" + std::to_string(chain.size()));
                n->transform().SetPosition(p);
                chain.push_back(n->AddComponent<AINode>());
            }
            AINode::LinkLoop(chain);
            nodes = chain;
            ai->firstAINode = &chain[0]->transform();
            ai->startPoint = &chain[0]->transform();
            player = Truck("Player", at, yaw, VehicleMode::Player);
            AIControl::CurrentVehicle = player->vehicleControl.get();
            if (opponent) rival = Truck("Rival", Vec3(-3.0f, 0.0f, 4.0f), 0.0f, VehicleMode::AICar);
        });
        Frame();
    }
    AIVehicleDrift* Truck(const char* name, Vec3 at, float yaw, VehicleMode mode) {
        GameObject* t = GameObject::Create(name);
        t->transform().SetPositionAndRotation(at, Euler(0.0f, yaw, 0.0f));
        auto* vc = t->AddComponent<VehicleControlDrift>();
        vc->vehicleMode = mode;
        vc->SetEnabled(false);
        auto* path = t->AddComponent<AIVehicleDrift>();
        GameObject* front = GameObject::Create("frontPoint", &t->transform());
        front->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 2.0f));
        path->frontPoint = &front->transform();
        path->nextNode = ai->firstAINode;
        path->vehicleControl = vc;
        return path;
    }
    void Frame() { engine.Step(kFrame); }
    void MoveTo(AIVehicleDrift* t, Vec3 p, float yaw) {
        t->transform().SetPositionAndRotation(p, Euler(0.0f, yaw, 0.0f));
        Frame();
    }
    Transform* Node(int i) { return &nodes[static_cast<std::size_t>(i)]->transform(); }

    Engine engine;
    GameUIDrift* ui = nullptr;
    AIControl* ai = nullptr;
    AIVehicleDrift* player = nullptr;
    AIVehicleDrift* rival = nullptr;
    std::vector<AINode*> nodes;
};

}  // namespace

TEST_F(DriftPathTest, ThePlayersTruckStartsPastTheNodeItStandsBeyondAndAdvancesPlaneByPlane) {
    // On the grid 6 m past node 0: node 0 is reached, node 1 is next, nothing is backwards.
    Build(Vec3(0.0f, 0.0f, 4.0f));
    EXPECT_EQ(player->currentNode.get(), Node(0));
    EXPECT_EQ(player->wrongNode.get(), Node(0));
    EXPECT_EQ(player->nextNode.get(), Node(1));
    EXPECT_EQ(player->carPreviousNodes, 0);
    // The front (2 m ahead) passes node 1's plane at z = 10, then node 2's.
    MoveTo(player, Vec3(0.0f, 0.0f, 8.5f), 0.0f);
    EXPECT_EQ(player->currentNode.get(), Node(1));
    EXPECT_EQ(player->wrongNode.get(), Node(1));
    MoveTo(player, Vec3(0.0f, 0.0f, 18.5f), 0.0f);
    EXPECT_EQ(player->wrongNode.get(), Node(2));
    EXPECT_EQ(player->nextNode.get(), Node(3));
}

TEST_F(DriftPathTest, BackwardsPastFivePlanesPutsTheTruckBackAtItsLastNodeFacingThePath) {
    Build(Vec3(1.0f, 0.0f, 4.0f));
    for (float z = 8.5f; z < 45.0f; z += 10.0f) MoveTo(player, Vec3(1.0f, 0.0f, z), 0.0f);
    ASSERT_EQ(player->wrongNode.get(), Node(4));
    // Back down the straight facing the wrong way, one plane at a time; the front is then
    // behind the truck's centre (it faces -Z): 2 m lower.
    // (The lane runs 1 m right of the nodes, off the corner node's plane.)
    MoveTo(player, Vec3(1.0f, 0.0f, 39.0f), 180.0f);
    Frame();
    EXPECT_TRUE(ui->carWrongWay) << "turned round against node 4";
    int previous = player->carPreviousNodes;
    for (float z = 31.0f; z > -20.0f && player->carPreviousNodes < 4; z -= 10.0f) {
        MoveTo(player, Vec3(1.0f, 0.0f, z), 180.0f);
        EXPECT_EQ(player->carPreviousNodes, previous + 1) << "one node at a time, at z " << z;
        previous = player->carPreviousNodes;
    }
    ASSERT_EQ(player->carPreviousNodes, 4);
    // A step forward past a plane again undoes one of them.
    MoveTo(player, Vec3(1.0f, 0.0f, player->transform().position().z + 10.0f), 0.0f);
    EXPECT_EQ(player->carPreviousNodes, 3);
    for (int i = 0; i < 8 && player->wrongNode.get() != player->currentNode.get(); ++i)
        MoveTo(player, Vec3(1.0f, 0.0f, player->transform().position().z - 10.0f), 180.0f);
    // The fifth time: put back at node 4, a metre above it, facing node 5.
    EXPECT_EQ(player->carPreviousNodes, 0);
    EXPECT_LT(glm::length(player->transform().position() - (Node(4)->position() + Vec3(0, 1, 0))), 1e-3f);
    EXPECT_GT(glm::dot(player->transform().forward(), Vec3(0, 0, 1)), 0.99f) << "node 4 faces node 5";
    EXPECT_EQ(player->nextNode.get(), Node(5));
}

TEST_F(DriftPathTest, ATruckFarFromItsNextNodeIsPutBackAtOnce) {
    Build(Vec3(0.0f, 0.0f, 4.0f));
    player->nextNodeDistance = 5.0f;
    MoveTo(player, Vec3(22.0f, 0.0f, 4.0f), 0.0f);  // 24 m from node 1's front point
    EXPECT_GT(player->transform().position().x, 20.0f);
    MoveTo(player, Vec3(26.0f, 0.0f, 4.0f), 0.0f);
    EXPECT_LT(glm::length(player->transform().position() - Vec3(0, 1, 0)), 1e-3f) << "at node 0, 1 m up";
}

TEST_F(DriftPathTest, OnlyThePlayersTruckRaisesTheWrongWayAndBrakeWarnings) {
    Build(Vec3(0.0f, 0.0f, 4.0f), 0.0f, true);
    rival->transform().SetRotation(Euler(0.0f, 180.0f, 0.0f));  // the opponent faces back
    Frame();
    EXPECT_FALSE(ui->carWrongWay) << "an opponent turned round says nothing";
    // An opponent braking hard at a braking node raises no warning either.
    nodes[0]->nodeSetting.brakeing = true;
    rival->currentNode = Node(0);
    rival->vehicleControl->speed = 90.0f;
    rival->AISteer = 0.4f;
    player->currentNode = Node(0);
    player->vehicleControl->speed = 10.0f;
    player->AISteer = 0.3f;
    player->steerSpeed = 0.0f;
    Frame();
    EXPECT_LT(rival->AIAccel, 0.0f) << "the opponent brakes";
    EXPECT_FALSE(ui->carBrakeWarning) << "the opponent's braking is not the player's warning";
    player->vehicleControl->speed = 90.0f;
    Frame();
    EXPECT_TRUE(ui->carBrakeWarning);
    player->transform().SetRotation(Euler(0.0f, 170.0f, 0.0f));
    Frame();
    EXPECT_TRUE(ui->carWrongWay);
}

TEST_F(DriftPathTest, AnOpponentCruisesOnItsThrottleAndBrakesOnlyAtBrakingNodesWhenFast) {
    struct Case {
        bool braking;
        float profile;  // m/s at the node (0: none)
        float speed;    // speed units
        float steer;
        float accel;    // what it drives with
    };
    const Case cases[] = {
        {false, 0.0f, 120.0f, 0.5f, 0.2f},      // no braking node: cruise
        {true, 0.0f, 60.0f, 0.5f, 0.2f},        // braking node, not over 70
        {true, 0.0f, 80.0f, 0.5f, -0.5f},       // over 70 with steering: -|steer|
        {true, 0.0f, 80.0f, 0.0f, 0.2f},        // straight on: no braking
    };
    Build(Vec3(0.0f, 0.0f, 4.0f), 0.0f, true);
    MoveTo(rival, Vec3(0.5f, 0.0f, 14.0f), 0.0f);
    for (const Case& c : cases) {
        nodes[2]->nodeSetting.brakeing = c.braking;
        nodes[2]->nodeSetting.speed = c.profile;
        rival->currentNode = Node(2);
        rival->nextNode = Node(3);
        rival->vehicleControl->speed = c.speed;
        rival->AISteer = c.steer;
        rival->steerSpeed = 0.0f;  // hold the steering where the case puts it
        Frame();
        EXPECT_NEAR(rival->AIAccel, c.accel, 1e-4f) << c.braking << " " << c.speed << " " << c.steer;
    }
    // With the track's profile the limit is its speed (m/s x 2.7) by the opponent's skill.
    nodes[2]->nodeSetting.brakeing = true;
    nodes[2]->nodeSetting.speed = 20.0f;  // 54 units
    rival->skill = 0.8f;                  // dares 43.2
    rival->currentNode = Node(2);
    rival->vehicleControl->speed = 50.0f;
    rival->AISteer = 0.3f;
    Frame();
    EXPECT_NEAR(rival->AIAccel, -0.3f, 1e-4f);
    rival->vehicleControl->speed = 40.0f;
    Frame();
    EXPECT_NEAR(rival->AIAccel, 0.2f * 0.8f, 1e-4f) << "the cruise throttle by the skill";
}

TEST_F(DriftPathTest, OnlyThePlayersLapEndsTheRaceAndTheFirstLapIsTheBest) {
    Build(Vec3(0.0f, 0.0f, 4.0f), 0.0f, true);
    ui->gameStarted = true;
    engine.RunFor(5.0f, kFrame);
    rival->LapCompleted();
    EXPECT_FALSE(ui->gameFinished) << "an opponent's lap";
    EXPECT_EQ(rival->currentLap, 1);
    EXPECT_NEAR(rival->playerBestTime, 5.0f, 0.05f);
    EXPECT_NEAR(rival->playerCurrentTime, 0.0f, 1e-6f);
    engine.RunFor(2.0f, kFrame);
    player->LapCompleted();
    EXPECT_TRUE(ui->gameFinished);
    EXPECT_NEAR(player->playerBestTime, 7.0f, 0.05f);
    EXPECT_NEAR(player->playerLastTime, 7.0f, 0.05f);
}
