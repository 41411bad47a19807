// The career truck on the road: pull-away, top speed, brakes, torque, drive types, steering,
// and the reset that rights it.
#include "VehicleFixture.h"

#include "engine/physics/WheelCollider.h"
#include "packages/vehicle/RigWheel.h"

#include <cmath>

using namespace haulage;
using namespace haulage::test;

namespace {

// Full throttle from a standstill; the torque rule runs before every step, as the career
// controller's frame update would.
float SecondsToFifty(VehicleTest& t, Engine& engine, VehicleRig& rig, const std::function<void()>& rule) {
    rig.input.throttle = 1.0f;
    float s = 0.0f;
    while (s < 30.0f && rig.forwardSpeed() < 50.0f * kKmh) {
        rule();
        engine.Step(kVehicleStep);
        s += kVehicleStep;
    }
    return s;
}

}  // namespace

TEST_F(VehicleTest, CareerTruckPullsAwayToFiftyInEightToTwelveSeconds) {
    struct Case {
        const char* name;
        std::function<void(VehicleRig&)> rule;
    };
    const Case cases[] = {
        {"the template's own torque", [](VehicleRig&) {}},
        // The career pulls away with 15000 and runs on 4000 above 5 m/s.
        {"the career's low-speed boost",
         [](VehicleRig& r) { r.maxEngineTorque = glm::length(r.body()->velocity()) < 5.0f ? 15000.0f : 4000.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Truck();
        float s = SecondsToFifty(*this, engine, *t.rig, [&] { c.rule(*t.rig); });
        EXPECT_GE(s, 8.0f);
        EXPECT_LE(s, 12.0f);
        // Straight on a straight road with the wheel centred.
        EXPECT_NEAR(t.root->transform().position().x, 0.0f, 0.5f);
    }
}

TEST_F(VehicleTest, CareerTruckTopsOutBetweenEightyAndAHundred) {
    auto t = Truck();
    t.rig->input.throttle = 1.0f;
    Run(60.0f);
    float after60 = Kmh(*t.rig);
    Run(30.0f);
    float after90 = Kmh(*t.rig);
    EXPECT_GE(after60, 80.0f);
    EXPECT_LE(after90, 100.0f);
    EXPECT_NEAR(after90, after60, 3.0f) << "held at its top speed, not still climbing";
    EXPECT_EQ(t.rig->gearName(), "6");
}

TEST_F(VehicleTest, CareerTruckStopsFromSixtyWithinFortyMetres) {
    auto t = Truck();
    t.rig->input.throttle = 1.0f;
    ASSERT_GT(TimeUntil([&] { return Kmh(*t.rig) >= 60.0f; }, 40.0f), 0.0f);
    t.rig->input = VehicleInput{};
    t.rig->input.brake = 1.0f;
    Vec3 from = t.root->transform().position();
    float s = TimeUntil([&] { return std::fabs(t.rig->forwardSpeed()) < 0.05f; }, 20.0f);
    float distance = glm::length(t.root->transform().position() - from);
    EXPECT_GT(s, 0.0f);
    EXPECT_LE(distance, 40.0f);
    EXPECT_GE(distance, 15.0f) << "a loaded truck does not stop like a car";
    EXPECT_NEAR(t.root->transform().position().x, 0.0f, 0.5f) << "brakes in a straight line";
    // At rest it stays put with the pedal released.
    t.rig->input.brake = 0.0f;
    Vec3 rest = t.root->transform().position();
    Run(3.0f);
    EXPECT_LT(glm::length(t.root->transform().position() - rest), 0.05f);
}

TEST_F(VehicleTest, MoreEngineTorquePullsHarder) {
    auto speedAfter = [&](float torque) {
        auto t = Truck();
        t.rig->maxEngineTorque = torque;
        t.rig->input.throttle = 1.0f;
        Run(1.5f);
        return Kmh(*t.rig);
    };
    float previous = 0.0f;
    for (float torque : {2000.0f, 4000.0f, 8000.0f}) {
        SCOPED_TRACE(torque);
        float v = speedAfter(torque);
        EXPECT_GT(v, previous * 1.3f);
        previous = v;
    }
    // Past what the tyres can put down, more torque no longer helps, and traction control
    // keeps it from spinning the pull away.
    EXPECT_GT(speedAfter(15000.0f), previous * 0.9f);
}

TEST_F(VehicleTest, AllWheelDriveClimbsAnIcySlopeThatRearWheelDriveCannot) {
    const float slope = 17.0f;  // degrees, rising towards +Z
    struct Case {
        DriveType drive;
        bool climbs;
    };
    for (Case c : {Case{DriveType::RearWheelDrive, false}, Case{DriveType::AllWheelDrive, true}}) {
        SCOPED_TRACE(c.climbs ? "all-wheel drive" : "rear-wheel drive");
        VehicleTemplates::TruckParts t;
        engine.BuildScene([&] {
            GameObject* hill = GameObject::Create("Hill");
            hill->transform().SetRotation(Euler(-slope, 0.0f, 0.0f));
            auto* box = hill->AddComponent<BoxCollider>();
            box->size = Vec3(100.0f, 1.0f, 600.0f);
            box->center = Vec3(0.0f, -0.5f, 0.0f);
            t = VehicleTemplates::CareerTruck();
            t.root->transform().SetPositionAndRotation(Vec3(0.0f, 0.05f, 0.0f), Euler(-slope, 0.0f, 0.0f));
        });
        t.rig->driveType = c.drive;
        t.rig->StartEngine();
        Run(1.0f);
        // Then the slope ices over.
        for (RigWheel* w : t.wheels) w->collider()->forwardFriction.stiffness = 0.4f;
        Run(0.5f);
        float start = t.root->transform().position().z;
        EXPECT_NEAR(start, 0.0f, 0.3f) << "held on the slope by the standing brake";
        t.rig->maxEngineTorque = 15000.0f;
        t.rig->input.throttle = 1.0f;
        Run(8.0f);
        float gained = t.root->transform().position().z - start;
        if (c.climbs)
            EXPECT_GT(gained, 5.0f);
        else
            EXPECT_LT(gained, 1.0f);
        EXPECT_GT(t.root->transform().up().y, 0.9f);
    }
}

TEST_F(VehicleTest, SteeringLockNarrowsWithSpeed) {
    auto t = Truck();
    t.rig->input.steer = 1.0f;
    Run(1.0f);
    WheelCollider* front = t.wheels[0]->collider();
    WheelCollider* rear = t.wheels[2]->collider();
    EXPECT_NEAR(front->steerAngle, t.rig->steerAngle, 0.5f);
    EXPECT_EQ(rear->steerAngle, 0.0f) << "only the front axle steers";

    t.rig->input.steer = 0.0f;
    t.rig->input.throttle = 1.0f;
    ASSERT_GT(TimeUntil([&] { return Kmh(*t.rig) >= 70.0f; }, 40.0f), 0.0f);
    t.rig->input.steer = -1.0f;
    engine.Step(kVehicleStep);
    Run(0.5f);
    float expected = Mathf::Lerp(t.rig->steerAngle, t.rig->highSpeedSteerAngle, t.rig->speed() / 80.0f);
    EXPECT_NEAR(front->steerAngle, -expected, 1.0f);
    EXPECT_LT(std::fabs(front->steerAngle), 15.0f);
    // Even at that narrow lock the truck turns left, and stays on its wheels.
    Run(2.0f);
    EXPECT_LT(t.root->transform().position().x, -1.0f);
    EXPECT_GT(t.root->transform().up().y, 0.95f);
}

TEST_F(VehicleTest, CustomResetStandsATruckUprightWithItsHeading) {
    auto t = Truck(Vec3(0.0f), 30.0f);
    // Lay it on its side.
    t.root->transform().SetPositionAndRotation(Vec3(5.0f, 1.3f, 10.0f), Euler(0.0f, 30.0f, 90.0f));
    Run(2.0f);
    ASSERT_LT(t.root->transform().up().y, 0.5f) << "the truck lies on its side";
    Vec3 lying = t.root->transform().position();
    float heading = std::atan2(t.root->transform().forward().x, t.root->transform().forward().z) * Mathf::Rad2Deg;

    t.rig->CustomReset();
    EXPECT_NEAR(t.root->transform().position().y, lying.y + 3.0f, 0.01f);
    EXPECT_NEAR(t.root->transform().up().y, 1.0f, 1e-3f);
    EXPECT_NEAR(t.root->transform().eulerAngles().y, Mathf::Repeat(heading, 360.0f), 1.0f);
    Run(3.0f);
    EXPECT_GT(t.root->transform().up().y, 0.99f) << "it lands on its wheels";
    EXPECT_LT(glm::length(t.body->velocity()), 0.2f);

    // A frozen truck (after a win) is left as it is.
    t.body->SetIsKinematic(true);
    Vec3 frozen = t.root->transform().position();
    t.rig->CustomReset();
    EXPECT_EQ(t.root->transform().position(), frozen);
}

TEST_F(VehicleTest, CareerTruckStandsOnAHillOnItsStandingBrake) {
    // Parked on a hill with the pedals released and the engine running, the standing
    // brake holds the wheels and the tyres hold the truck: facing up or down the hill,
    // stopped there on the brake pedal or set down at rest.
    struct Case {
        const char* name;
        float slope, yaw;
        bool drivesUpFirst;
    };
    const Case cases[] = {
        {"8 degrees, facing uphill", 8.0f, 0.0f, false},
        {"15 degrees, facing downhill", 15.0f, 180.0f, false},
        {"12 degrees, driven up and stopped on the brake", 12.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleTemplates::TruckParts t;
        engine.BuildScene([&] {
            GameObject* hill = GameObject::Create("Hill");
            hill->transform().SetRotation(Euler(-c.slope, 0.0f, 0.0f));
            auto* box = hill->AddComponent<BoxCollider>();
            box->size = Vec3(100.0f, 1.0f, 600.0f);
            box->center = Vec3(0.0f, -0.5f, 0.0f);
            t = VehicleTemplates::CareerTruck();
            t.root->transform().SetPositionAndRotation(Vec3(0.0f, 0.05f, 0.0f), Euler(-c.slope, c.yaw, 0.0f));
        });
        t.rig->StartEngine();
        Run(2.0f);
        if (c.drivesUpFirst) {
            t.rig->input.throttle = 1.0f;
            ASSERT_GT(TimeUntil([&] { return Kmh(*t.rig) >= 15.0f; }, 20.0f), 0.0f);
            t.rig->input = VehicleInput{};
            t.rig->input.brake = 1.0f;
            ASSERT_GT(TimeUntil([&] { return std::fabs(t.rig->forwardSpeed()) < 0.05f; }, 10.0f), 0.0f);
            t.rig->input = VehicleInput{};
        }
        Run(2.0f);
        Vec3 start = t.root->transform().position();
        float fastest = 0.0f;
        for (int i = 0; i < 1500; ++i) {  // 30 s, kept awake: the tyres must hold it
            t.body->WakeUp();
            engine.Step(kVehicleStep);
            fastest = std::max(fastest, glm::length(t.body->velocity()));
        }
        EXPECT_LT(glm::length(t.root->transform().position() - start), 0.005f) << "m crept over 30 s";
        EXPECT_LT(fastest, 0.005f);
    }
}
