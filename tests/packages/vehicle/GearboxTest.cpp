// The gearbox: the "ChangeGear" routine, shifting up and down, the automatic reverse on the
// brake pedal, and the assisted reverse (semi-automatic, reverse, permanent gas).
#include "VehicleFixture.h"

#include "engine/core/Log.h"
#include "packages/vehicle/RigDashboard.h"

using namespace haulage;
using namespace haulage::test;

TEST_F(VehicleTest, ChangeGearStartedByNameSelectsReverseAfterTheShift) {
    auto t = Truck();
    VehicleRig& rig = *t.rig;
    ASSERT_EQ(rig.currentGear, 0);
    EXPECT_NE(rig.StartCoroutine("ChangeGear", -1), 0u);
    EXPECT_TRUE(rig.changingGear());
    EXPECT_EQ(rig.currentGear, 0) << "the clutch is open, the gear not yet in";
    Run(rig.gearShiftTime + 0.05f);
    EXPECT_FALSE(rig.changingGear());
    EXPECT_EQ(rig.currentGear, -1);
    EXPECT_EQ(rig.gearName(), "R");

    LogCapture log;
    EXPECT_EQ(rig.StartCoroutine("ChangeGears", 2), 0u);
    EXPECT_TRUE(log.Contains("no routine 'ChangeGears'"));
    Run(0.5f);
    EXPECT_EQ(rig.currentGear, -1);
}

TEST_F(VehicleTest, ShiftUpTakesReverseToFirstAndStopsAtTheTop) {
    auto t = Truck();
    VehicleRig& rig = *t.rig;
    rig.semiAutomatic = true;  // the standing truck must not pick its own gear
    struct Case {
        int from;
        int expected;
    };
    const int top = rig.gearCount() - 1;
    for (Case c : {Case{-1, 0}, Case{0, 1}, Case{2, 3}, Case{top, top}}) {
        SCOPED_TRACE(c.from);
        rig.currentGear = c.from;
        rig.ShiftUp();
        Run(rig.gearShiftTime + 0.05f);
        EXPECT_EQ(rig.currentGear, c.expected);
    }
    rig.currentGear = 0;
    rig.ShiftDown();
    Run(rig.gearShiftTime + 0.05f);
    EXPECT_EQ(rig.currentGear, -1);
}

TEST_F(VehicleTest, AutomaticGearboxReversesOnTheBrakeAtAStandstill) {
    auto t = Truck();
    VehicleRig& rig = *t.rig;
    rig.input.brake = 1.0f;
    Run(3.0f);
    EXPECT_EQ(rig.currentGear, -1);
    EXPECT_LT(rig.forwardSpeed(), -1.0f) << "the brake pedal drives backwards in reverse";
    EXPECT_LE(rig.speed(), rig.maxReverseSpeed + 1.0f);

    // Gas first brakes the reversing truck, then takes it forward again.
    rig.input.brake = 0.0f;
    rig.input.throttle = 1.0f;
    Run(6.0f);
    EXPECT_GE(rig.currentGear, 0);
    EXPECT_GT(rig.forwardSpeed(), 2.0f);
}

TEST_F(VehicleTest, GearsGoUpWithSpeedAndComeDownWhenBraking) {
    auto t = Truck();
    VehicleRig& rig = *t.rig;
    rig.input.throttle = 1.0f;
    int highest = 0;
    float previousRpm = 0.0f;
    bool rpmFollowsSpeed = true;
    for (int i = 0; i < 1500; ++i) {
        engine.Step(kVehicleStep);
        highest = std::max(highest, rig.currentGear);
        if (i == 100) previousRpm = rig.engineRPM();
    }
    rpmFollowsSpeed = rig.engineRPM() > rig.minEngineRPM && previousRpm > rig.minEngineRPM;
    EXPECT_EQ(highest, rig.gearCount() - 1);
    EXPECT_TRUE(rpmFollowsSpeed);
    EXPECT_LE(rig.engineRPM(), rig.maxEngineRPM);

    rig.input.throttle = 0.0f;
    rig.input.brake = 0.6f;
    ASSERT_GT(TimeUntil([&] { return rig.speed() < 3.0f; }, 30.0f), 0.0f);
    EXPECT_LE(rig.currentGear, 1) << "down through the gears on the way to a stop";
}

TEST_F(VehicleTest, AssistedReverseBacksUpAloneAndClearingItReturnsControl) {
    auto t = Truck();
    VehicleRig& rig = *t.rig;
    GameObject* d = GameObject::Create("RigDashboard");
    RigDashboard* dash = d->AddComponent<RigDashboard>();
    Run(0.1f);

    // As the career starts it: semi-automatic, reverse by name, neutral off, permanent gas,
    // and the driving controls switched off.
    rig.semiAutomatic = true;
    rig.StartCoroutine("ChangeGear", -1);
    rig.neutral = false;
    rig.permanentGas = true;
    dash->SetDisplayType(3);
    rig.input.throttle = 1.0f;  // a driver pressing gas makes no difference now
    Run(4.0f);
    EXPECT_EQ(rig.currentGear, -1);
    EXPECT_NEAR(rig.speed(), rig.maxReverseSpeed, 1.5f) << "full throttle up to the reverse governor";
    EXPECT_GT(rig.appliedThrottle(), 0.0f);
    float backed = t.root->transform().position().z;
    EXPECT_LT(backed, -3.0f);

    // Coupled: one gear up, permanent gas and semi-automatic off, controls back.
    rig.ShiftUp();
    rig.permanentGas = false;
    rig.semiAutomatic = false;
    dash->SetDisplayType(0);
    rig.input = VehicleInput{};
    Run(4.0f);
    EXPECT_EQ(rig.currentGear, 0);
    EXPECT_LT(std::fabs(rig.forwardSpeed()), 0.1f) << "with no input it comes to rest";
    rig.input.throttle = 1.0f;
    Run(3.0f);
    EXPECT_GT(rig.forwardSpeed(), 2.0f) << "the driver's gas takes it forward again";
}
