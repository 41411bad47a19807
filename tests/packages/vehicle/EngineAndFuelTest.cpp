// The engine switch, the dashboard's hold on driving input, and the fuel tank.
#include "VehicleFixture.h"

#include "packages/vehicle/RigDashboard.h"

#include <functional>

using namespace haulage;
using namespace haulage::test;

// Drives the career truck under different engine, dashboard and fuel states and checks whether it
// moves and what it burns. Tests set the rig's public fields and input directly, let simulated
// time pass with Run, then read speed, position or tank level. The dashboard affects only the
// vehicle RigRegistry reports as the player's, so the tests that use one first confirm which truck
// that is.
TEST_F(VehicleTest, GasMovesTheTruckOnlyWithTheEngineRunningAndTheControlsOn) {
    // arrange runs once the truck and dashboard have had 0.1 s to settle and before gas is
    // applied; moves is the expected outcome.
    struct Case {
        const char* name;
        bool startEngine;
        std::function<void(VehicleRig&, RigDashboard&)> arrange;
        bool moves;
    };
    const Case cases[] = {
        {"engine running, dashboard full", true, [](VehicleRig&, RigDashboard&) {}, true},
        {"engine never started", false, [](VehicleRig&, RigDashboard&) {}, false},
        {"engine killed", true, [](VehicleRig& r, RigDashboard&) { r.KillEngine(); }, false},
        {"dashboard off", true, [](VehicleRig&, RigDashboard& d) { d.SetDisplayType(3); }, false},
        {"gauges only, no controls", true, [](VehicleRig&, RigDashboard& d) { d.SetDisplayType(1); }, false},
        {"controls only", true, [](VehicleRig&, RigDashboard& d) { d.SetDisplayType(2); }, true},
        {"control taken away", true, [](VehicleRig& r, RigDashboard&) { r.canControl = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Truck(Vec3(0.0f), 0.0f, c.startEngine);
        EXPECT_EQ(t.rig->engineRunning(), c.startEngine);
        RigDashboard* dash = GameObject::Create("RigDashboard")->AddComponent<RigDashboard>();
        Run(0.1f);
        // Without this, a dashboard case could pass or fail because of a different truck than the
        // one measured.
        ASSERT_EQ(RigRegistry::activePlayerVehicle(), t.rig);
        c.arrange(*t.rig, *dash);
        // Taken after arrange, so settling and setup do not count as movement.
        Vec3 from = t.root->transform().position();
        t.rig->input.throttle = 1.0f;
        Run(3.0f);
        float moved = glm::length(t.root->transform().position() - from);
        if (c.moves)
            EXPECT_GT(moved, 3.0f);
        else
            EXPECT_LT(moved, 0.05f);
    }
}

TEST_F(VehicleTest, TheDashboardGatesOnlyThePlayersVehicle) {
    auto t = Truck(Vec3(0.0f));
    VehicleTemplates::TruckParts other;
    other = VehicleTemplates::CareerTruck(Vec4(0.2f, 0.6f, 0.2f, 1.0f));
    other.root->transform().SetPosition(Vec3(15.0f, 0.0f, 0.0f));
    RigDashboard* dash = GameObject::Create("RigDashboard")->AddComponent<RigDashboard>();
    Run(1.5f);
    other.rig->StartEngine();
    ASSERT_EQ(RigRegistry::activePlayerVehicle(), t.rig) << "the first truck registered itself";
    dash->SetDisplayType(3);
    // Both trucks get the same gas, so the difference in speed comes from the dashboard's gate.
    t.rig->input.throttle = other.rig->input.throttle = 1.0f;
    Run(3.0f);
    EXPECT_FALSE(t.rig->AcceptsDriverInput());
    EXPECT_TRUE(other.rig->AcceptsDriverInput()) << "a vehicle nobody plays keeps its own driver";
    EXPECT_LT(t.rig->speed(), 0.5f);
    EXPECT_GT(other.rig->speed(), 10.0f);
}

TEST_F(VehicleTest, FuelBurnsOnlyWhileTheEngineRunsAtTheSetRate) {
    auto t = Truck();
    VehicleRig& rig = *t.rig;
    // The engine is off while the tank and rate are set, so the exact starting level is known.
    rig.KillEngine();
    rig.fuelTankCapacity = 100.0f;
    rig.fuelTank = 62.0f;
    rig.fuelConsumptionRate = 0.2f;

    Run(10.0f);
    EXPECT_FLOAT_EQ(rig.fuelTank, 62.0f) << "engine off: nothing burns";

    rig.StartEngine();
    Run(10.0f);
    // 62 - 10 × 0.2 = 60; the next 5 s at full throttle take 1 more, leaving 59.
    EXPECT_NEAR(rig.fuelTank, 60.0f, 0.01f) << "10 s at 0.2 l/s, idling";

    rig.input.throttle = 1.0f;
    Run(5.0f);
    EXPECT_NEAR(rig.fuelTank, 59.0f, 0.01f) << "the rate does not depend on the throttle";

    rig.KillEngine();
    rig.input = VehicleInput{};
    Run(5.0f);
    EXPECT_NEAR(rig.fuelTank, 59.0f, 0.01f);
    // 59 of a capacity of 100.
    EXPECT_NEAR(rig.fuelFraction(), 0.59f, 1e-4f);

    // Paused time burns nothing either.
    rig.StartEngine();
    Time::timeScale = 0.0f;
    Run(5.0f);
    // timeScale is global, so it is put back at once; left at 0 it would also freeze whatever runs
    // next.
    Time::timeScale = 1.0f;
    EXPECT_NEAR(rig.fuelTank, 59.0f, 0.01f);
}

TEST_F(VehicleTest, AnEmptyTankGivesNoPowerUntilRefilled) {
    auto t = Truck();
    VehicleRig& rig = *t.rig;
    rig.fuelConsumptionRate = 0.2f;
    // Lasts half a second at 0.2 l/s. Without a floor at zero, the 1 s run would end at -0.1.
    rig.fuelTank = 0.1f;
    Run(1.0f);
    EXPECT_EQ(rig.fuelTank, 0.0f) << "never below empty";
    EXPECT_TRUE(rig.engineRunning()) << "the engine is not switched off by the gauge";
    rig.input.throttle = 1.0f;
    Run(2.0f);
    EXPECT_LT(rig.speed(), 0.5f);
    // The pedal is still fully down; the empty tank is what brings the applied value to zero.
    EXPECT_EQ(rig.appliedThrottle(), 0.0f);

    // Refilling is enough: the engine kept running and the throttle is still held, so no restart
    // is needed.
    rig.fuelTank = 62.0f;  // the career tops it up at once
    Run(2.0f);
    EXPECT_GT(rig.speed(), 5.0f);
}
