// Road traffic: cars drive their loops, stop behind the player's vehicle and move on when
// it has gone, and come and go with their group.
#include "tests/packages/vehicle/VehicleFixture.h"

#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficManager.h"
#include "packages/traffic/TrafficPath.h"
#include "packages/traffic/TrafficTemplates.h"

#include <cmath>

using namespace haulage;
using namespace haulage::test;

namespace {

// A long loop: up the road's centre line (+Z) from z = -100 to 200, back 30 m to the side.
const std::vector<Vec3> kLoop = {{0.0f, 0.0f, -100.0f}, {0.0f, 0.0f, 50.0f}, {0.0f, 0.0f, 200.0f},
                                 {30.0f, 0.0f, 200.0f}, {30.0f, 0.0f, 50.0f}, {30.0f, 0.0f, -100.0f}};

// Adds the traffic helpers to the vehicle fixture. The player is static state in TrafficManager,
// so it has to be cleared between tests.
class TrafficTest : public VehicleTest {
protected:
    // This body runs before the base fixture is destroyed, so the manager lets go of the truck's
    // transform first.
    ~TrafficTest() override { TrafficManager::SetPlayer(nullptr); }
    // The true includes inactive objects; without it a hidden group would return no cars.
    std::vector<TrafficCar*> Cars(GameObject* group) { return group->GetComponentsInChildren<TrafficCar>(true); }
};

}  // namespace

TEST_F(TrafficTest, ClosedPathsWrapAndFollowTheirPoints) {
    TrafficPath* path = nullptr;
    engine.BuildScene([&] {
        path = GameObject::Create("Path")->AddComponent<TrafficPath>();
        path->points = kLoop;
    });
    // With sharp corners the loop would be 300 + 30 + 300 + 30 = 660 m.
    float len = path->length();
    EXPECT_LT(len, 660.0f) << "the rounded corners cut a little";
    EXPECT_GT(len, 640.0f);
    // Distances wrap both ways: 12 m past the end is 12 m from the start, and -12 m is 12 m before
    // the end.
    EXPECT_LT(glm::length(path->PointAt(len + 12.0f) - path->PointAt(12.0f)), 1e-3f);
    EXPECT_LT(glm::length(path->PointAt(-12.0f) - path->PointAt(len - 12.0f)), 1e-3f);
    // Not exact, because the corner is rounded and the path passes near its first point.
    EXPECT_LT(glm::length(path->PointAt(0.0f) - kLoop[0]), 3.0f) << "it starts at its first point's corner";
    // Straight up the first side, on the line through the points.
    for (float z : {-50.0f, 0.0f, 120.0f}) {
        // Turns a world position into a distance along the path; PointAt must turn it back into
        // the same position.
        float d = path->ClosestDistance(Vec3(0.0f, 0.0f, z));
        EXPECT_LT(glm::length(path->PointAt(d) - Vec3(0.0f, 0.0f, z)), 1e-3f);
        EXPECT_GT(glm::dot(path->DirectionAt(d), kForward), 0.9999f);
    }
    // Round the corner at the far end: it turns towards +X.
    float corner = path->ClosestDistance(Vec3(0.0f, 0.0f, 200.0f));
    // Ten metres on, the path is past the bend and on the 30 m side that joins the two long ones.
    EXPECT_GT(glm::dot(path->DirectionAt(corner + 10.0f), kRight), 0.99f);
}

TEST_F(TrafficTest, CarsDriveTheirLoopsAtAModerateSpeed) {
    GameObject* group = nullptr;
    engine.BuildScene([&] {
        Road();
        // Two loops with three cars each give the six expected below.
        group = TrafficTemplates::PathGroup("Traffic Group", {kLoop, {{-40, 0, -50}, {-40, 0, 50}, {-60, 0, 0}}}, 3, 9.0f);
    });
    auto cars = Cars(group);
    ASSERT_EQ(cars.size(), 6u);
    std::vector<float> start;
    for (TrafficCar* c : cars) start.push_back(c->distance);
    Run(12.0f);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(i);
        TrafficCar* c = cars[i];
        EXPECT_GT(c->currentSpeed(), 4.0f);
        EXPECT_LE(c->currentSpeed(), 9.0f + 1e-3f);
        EXPECT_FALSE(c->blocked());
        TrafficPath* p = c->path.get();
        Vec3 on = p->PointAt(p->ClosestDistance(c->transform().position()));
        EXPECT_LT(glm::length(on - c->transform().position()), 0.05f) << "on its path";
        // distance may have wrapped at the path's length, so the difference is brought back into
        // range: from 600 to 50 on a 650 m path is -550, hence 100 m. At 9 m/s for 12 s a car
        // covers at most 108 m, less than a lap of either loop.
        float driven = Mathf::Repeat(c->distance - start[i], p->length());
        EXPECT_GT(driven, 50.0f);
    }
}

TEST_F(TrafficTest, CarsStopBehindTheStandingPlayerAndMoveOnWhenItLeaves) {
    VehicleTemplates::TruckParts truck;
    GameObject* group = nullptr;
    engine.BuildScene([&] {
        Road();
        truck = VehicleTemplates::CareerTruck();  // stands on the loop at z = 0, facing +Z
        // A count of 0 makes the path without cars, so the two below can be placed by hand.
        group = TrafficTemplates::PathGroup("Traffic Group", {kLoop}, 0, 9.0f);
        Transform* path = group->transform().GetChild(0);
        for (float d : {0.0f, -30.0f}) {
            TrafficCar* c = TrafficTemplates::Car(Vec4(0.8f, 0.8f, 0.8f, 1.0f), path);
            // -30 wraps to 30 m before the loop's end, which puts the second car behind the first.
            c->distance = Mathf::Repeat(d, path->gameObject().GetComponent<TrafficPath>()->length());
            c->cruiseSpeed = 9.0f;
        }
    });
    TrafficManager::SetPlayer(&truck.root->transform());
    auto cars = Cars(group);
    ASSERT_EQ(cars.size(), 2u);
    TrafficCar* first = cars[0];
    TrafficCar* second = cars[1];
    // The first car needs about 11 s for the 100 m to the truck at 9 m/s; the rest is for both to
    // brake and settle.
    Run(25.0f);
    // The truck's rear is taken as 4 m behind its root.
    const float truckRear = truck.root->transform().position().z - 4.0f;
    for (TrafficCar* c : {first, second}) {
        EXPECT_LT(c->currentSpeed(), 0.05f);
        EXPECT_TRUE(c->blocked());
    }
    float nose = first->transform().position().z + first->noseOffset;
    // Measured from nose to rear, not between the two origins.
    EXPECT_NEAR(truckRear - nose, first->stopGap, 1.5f) << "it keeps its gap behind the truck";
    EXPECT_LT(second->transform().position().z, first->transform().position().z - 5.0f) << "the next one queues";
    EXPECT_LT(glm::length(truck.body->velocity()), 0.05f) << "nobody pushed the truck";

    truck.rig->StartEngine();
    truck.rig->input.throttle = 1.0f;
    Run(8.0f);
    // The truck only has to clear the lane; the cars then get 4 s more to be back at speed.
    truck.rig->input = VehicleInput{};
    Run(4.0f);
    EXPECT_GT(first->currentSpeed(), 5.0f);
    EXPECT_GT(second->currentSpeed(), 5.0f);
    EXPECT_FALSE(first->blocked());
}

TEST_F(TrafficTest, OnlyVehiclesStopTheTraffic) {
    GameObject* group = nullptr;
    engine.BuildScene([&] {
        Road();
        GameObject* sign = GameObject::Create("Road Sign");
        // On the line the car drives, and standing from the ground to 2 m high, so the car would
        // meet it if it counted as an obstacle.
        sign->transform().SetPosition(Vec3(0.0f, 1.0f, -60.0f));
        sign->AddComponent<BoxCollider>()->size = Vec3(2.0f, 2.0f, 0.3f);
        group = TrafficTemplates::PathGroup("Traffic Group", {kLoop}, 1, 9.0f);
    });
    TrafficCar* car = Cars(group)[0];
    // Starts above any speed a car here reaches. It would stay 100 if the car never came near the
    // sign, which is why the position is checked too.
    float slowest = 100.0f;
    for (int i = 0; i < 500; ++i) {
        engine.Step(kVehicleStep);
        float z = car->transform().position().z;
        // Samples 20 m either side of the sign, where braking for it would show.
        if (z > -80.0f && z < -40.0f) slowest = std::min(slowest, car->currentSpeed());
    }
    EXPECT_GT(car->transform().position().z, -40.0f) << "past the sign";
    EXPECT_GT(slowest, 8.0f);
}

TEST_F(TrafficTest, AHiddenGroupStandsStillAndDrivesOnWhenShown) {
    GameObject* group = nullptr;
    engine.BuildScene([&] {
        Road();
        group = TrafficTemplates::PathGroup("CityTrafficPaths0", {kLoop}, 2, 9.0f);
    });
    Run(3.0f);
    group->SetActive(false);
    auto cars = Cars(group);
    std::vector<Vec3> at;
    for (TrafficCar* c : cars) at.push_back(c->transform().position());
    Run(5.0f);
    // Exact equality: a hidden car may not creep at all.
    for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_EQ(cars[i]->transform().position(), at[i]);
    group->SetActive(true);
    Run(3.0f);
    // 3 s at 9 m/s would be 27 m, so 10 m leaves room for the cars to pick up speed.
    for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_GT(glm::length(cars[i]->transform().position() - at[i]), 10.0f);
}
