// The dashboard display: gauges of the player's vehicle, and its display kinds.
#include "VehicleUIFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

using namespace haulage;
using namespace haulage::test;

// Drives a truck and checks that the dashboard's texts and gauges repeat the rig's own values,
// then switches the dashboard through its display kinds. The expected readings are computed from
// the rig after the run, so they hold whatever speed or fuel level it reached. The display kind
// also decides whether the player's input is allowed.
TEST_F(VehicleUITest, TheDashboardShowsSpeedRpmGearAndFuel) {
    VehicleTemplates::TruckParts truck;
    engine.BuildScene([&] {
        Road();
        truck = VehicleTemplates::CareerTruck();
        Rig();
    });
    Run(1.0f);
    truck.rig->fuelTank = 62.9f;
    truck.rig->StartEngine();
    truck.rig->input.throttle = 1.0f;
    Run(4.0f);
    RigDashboard& d = *hud.dashboard;
    // The speed is rounded to the nearest whole number, not cut off: 36.6 reads "37".
    EXPECT_EQ(d.speedText->text, std::to_string(int(std::lround(truck.rig->speed()))));
    EXPECT_GT(truck.rig->speed(), 15.0f);
    EXPECT_EQ(d.gearText->text, truck.rig->gearName());
    EXPECT_NEAR(d.rpmGauge->fillAmount, truck.rig->engineRPM() / truck.rig->maxEngineRPM, 1e-4f);
    // The needle must stand clearly above the idle share of the dial, so a gauge stuck at minimum
    // revs would fail.
    EXPECT_GT(d.rpmGauge->fillAmount, truck.rig->minEngineRPM / truck.rig->maxEngineRPM + 0.1f);
    // The gauge treats the tank as a percentage, so 62.9 would fill about 0.629. The current level
    // is used in case the drive has burned some.
    EXPECT_NEAR(d.fuelGauge->fillAmount, truck.rig->fuelTank / 100.0f, 1e-4f);

    // Clearing the whole input first drops the throttle, leaving the brake as the only pedal.
    truck.rig->input = VehicleInput{};
    truck.rig->input.brake = 1.0f;
    Run(8.0f);
    EXPECT_EQ(d.gearText->text, "R") << "held on the brake at a standstill it has reversed";
}

TEST_F(VehicleUITest, DisplayKindsShowAndHideGaugesAndControls) {
    engine.BuildScene([&] {
        Road();
        VehicleTemplates::CareerTruck();
        Rig();
    });
    Run(0.5f);
    RigDashboard& d = *hud.dashboard;
    struct Case {
        int kind;
        bool gauges, controls, input;
    };
    for (Case c : {Case{3, false, false, false}, Case{1, true, false, false}, Case{2, false, true, true},
                   Case{0, true, true, true}}) {
        SCOPED_TRACE(c.kind);
        d.SetDisplayType(c.kind);
        engine.Step(kVehicleStep);
        EXPECT_EQ(d.gauges->activeInHierarchy(), c.gauges);
        EXPECT_EQ(d.controls->activeInHierarchy(), c.controls);
        // Input follows the controls and not the gauges: kind 1 shows gauges but refuses input,
        // and kind 2 does the reverse.
        EXPECT_EQ(RigRegistry::PlayerInputAllowed(), c.input);
        // Found by a scene search in every kind, off included.
        EXPECT_EQ(Scene::FindObjectOfType<RigDashboard>(), &d);
        EXPECT_EQ(RigDashboard::Find(), &d);
    }
    LogCapture log;
    d.SetDisplayType(4);
    EXPECT_EQ(d.displayTypeIndex(), 0);
    EXPECT_TRUE(log.Contains("unknown dashboard display 4"));
}
