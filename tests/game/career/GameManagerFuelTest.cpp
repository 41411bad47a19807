// The truck's fuel gauge (never left empty) and the oil tanker filled at 15 l/s.
#include "game/career/CareerFixture.h"

using namespace haulage;
using haulage::test::CareerTest;

namespace {

// The tests set the tank directly or skip along the route to a filling step, then compare the
// gauge, panel and route index with worked amounts. Time passes only through Run, Frames and the
// fixture's helpers, so a check right after a call sees what that call did by itself.
class FuelTest : public CareerTest {
protected:
    // City level 2 up to its filling point (point 3): the tanker filling step runs.
    void ToTheFillingPoint() {
        Start(1, 1, {.points = 6});
        Run(7.0f);  // the opening cutscene
        gm->LevelPointIncrementer();  // point 2
        gm->LevelPointIncrementer();  // point 3: the filling point
        // A failed ASSERT leaves just this helper; the calling test carries on.
        ASSERT_EQ(gm->levelPointsIndex, 3);
    }
};

}  // namespace

TEST_F(FuelTest, GaugeShowsTheTanksFractionAsLitres) {
    struct Case {
        float capacity, fuel;
        const char* text;
        float fill;
    };
    // The number shown is fuel divided by capacity, times 100, cut to a whole number. So 62.9 of
    // 100 reads 62, and 50 litres in a 200 litre tank reads 25.
    const Case cases[] = {{100.0f, 62.9f, "62 Ltr", 0.629f}, {200.0f, 50.0f, "25 Ltr", 0.25f},
                          {100.0f, 100.0f, "100 Ltr", 1.0f}, {80.0f, 0.5f, "0 Ltr", 0.00625f}};
    Start(1, 6);
    EXPECT_FLOAT_EQ(truckRig()->fuelConsumptionRate, 0.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        truckRig()->fuelTankCapacity = c.capacity;
        truckRig()->fuelTank = c.fuel;
        // Called directly with no frame in between, so nothing else changes the tank before the
        // check.
        gm->FuelBarUIUpdate();
        EXPECT_EQ(gm->fuelValueText->text, c.text);
        EXPECT_NEAR(gm->fuelFillerBar->fillAmount, c.fill, 1e-5f);
    }
}

TEST_F(FuelTest, AnEmptyTankShowsZeroForOneFrameAndIsRefilledTo62) {
    Start(1, 6);
    truckRig()->fuelTank = 0.0f;
    Frames(1);
    // Within one frame the gauge is written before the refill, so the text still says 0 while the
    // tank already holds 62. The next frame shows the new amount.
    EXPECT_EQ(gm->fuelValueText->text, "0 Ltr");
    EXPECT_FLOAT_EQ(truckRig()->fuelTank, 62.0f);
    Frames(1);
    EXPECT_EQ(gm->fuelValueText->text, "62 Ltr");

    truckRig()->fuelTankCapacity = 0.0f;  // a template without a tank reads as empty, not as NaN
    Frames(1);
    EXPECT_EQ(gm->fuelValueText->text, "0 Ltr");
    EXPECT_FLOAT_EQ(gm->fuelFillerBar->fillAmount, 0.0f);
}

TEST_F(FuelTest, RunningEngineUsesFuelAtTheCareerRate) {
    Start(1, 6);
    truckRig()->fuelTank = 50.0f;
    truckRig()->StartEngine();
    Run(10.0f);
    // 10 s at 0.2 litres a second uses 2 litres. The fill of 0.48 below also relies on a capacity
    // of 100.
    EXPECT_NEAR(truckRig()->fuelTank, 48.0f, 0.1f);
    EXPECT_NEAR(gm->fuelFillerBar->fillAmount, 0.48f, 0.001f);
}

TEST_F(FuelTest, FillingPointHoldsTheTruckAndShowsTheDisplayTanker) {
    ToTheFillingPoint();
    Transform* pose = gm->levelPoints[0]->GetChild(1);
    EXPECT_NEAR(glm::length(truck()->transform().position() - pose->position()), 0.0f, 0.01f);
    EXPECT_NEAR(Angle(truck()->transform().rotation(), pose->rotation()), 0.0f, 0.1f);
    EXPECT_TRUE(truckBody()->isKinematic());
    EXPECT_FALSE(Shown(gm->simulatorUI));
    // Kind 3 goes with the driving controls being off, and kind 0 with having them back.
    EXPECT_EQ(DashboardKind(), 3);
    // The real tanker and the display tanker swap places: one is hidden while the other is shown,
    // and the swap is undone when filling ends.
    EXPECT_FALSE(Shown(trailer(gm->selectedTrailer)));
    EXPECT_TRUE(Shown(gm->oilTrailerFake));
    EXPECT_TRUE(gm->oilSmallPipeAnim->GetBool("oilYes"));
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSDistance, 24.0f);
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSHeight, 6.0f);
    EXPECT_FALSE(Shown(gm->oilTrailerFuelTankUI));
    // The flag is true on arrival although nothing has been filled yet. It turns false when the
    // panel opens, and filling runs from then on.
    EXPECT_TRUE(gm->isTankerFuelFull);
    Run(1.95f);
    EXPECT_FALSE(Shown(gm->oilTrailerFuelTankUI));
    Run(0.1f);
    EXPECT_TRUE(Shown(gm->oilTrailerFuelTankUI)) << "the panel 2 s after arriving";
    EXPECT_FALSE(gm->isTankerFuelFull);
}

TEST_F(FuelTest, TankerFillsAt15LitresASecondAndMovesOnOnceInTheFrameItIsFull) {
    ToTheFillingPoint();
    // Passes the 2 s wait before the panel; the next frame is the first to add fuel.
    Run(2.0f);
    ASSERT_FALSE(gm->isTankerFuelFull);
    Frames(1);  // the first frame of filling
    EXPECT_EQ(gm->oilFillingValue->text, "0 %");
    EXPECT_NEAR(gm->currentFuelLtr, 15.0f * kFrame, 1e-4f);

    // 33.3 s at 15 litres a second adds 499.5 litres, about half of the 1000.
    Run(33.3f);
    EXPECT_NEAR(gm->currentFuelLtr, 500.0f, 1.0f);
    EXPECT_EQ(gm->oilFillingValue->text, "50 %");
    EXPECT_NEAR(gm->oilCircleFiller->fillAmount, 0.5f, 0.002f);
    EXPECT_EQ(gm->levelPointsIndex, 3);

    // Frame by frame to the one that reaches 1000 litres.
    int advances = 0;
    int frames = 0;
    // Single frames are needed to see the state in the very frame that fills the tanker. The cap
    // of 5000 ends the loop if filling stalls, and the check after it then fails.
    while (gm->currentFuelLtr < 1000.0f && frames < 5000) {
        const int before = gm->levelPointsIndex;
        Frames(1);
        ++frames;
        // Adds the change in the index, so two steps within one frame would count as two.
        advances += gm->levelPointsIndex - before;
        if (gm->currentFuelLtr < 1000.0f) {
            EXPECT_TRUE(Shown(gm->oilTrailerFuelTankUI));
            EXPECT_EQ(advances, 0);
        }
    }
    EXPECT_GE(gm->currentFuelLtr, 1000.0f);
    EXPECT_FALSE(Shown(gm->oilTrailerFuelTankUI)) << "closed in the frame that filled it";
    EXPECT_TRUE(gm->isTankerFuelFull);
    EXPECT_EQ(gm->levelPointsIndex, 4);
    EXPECT_FALSE(truckBody()->isKinematic());
    EXPECT_TRUE(Shown(gm->simulatorUI)) << "the controls are back for the drive on";
    EXPECT_EQ(DashboardKind(), 0);
    EXPECT_EQ(gm->popUpText->text, "Tanker Capacity has Fulled");
    EXPECT_TRUE(Shown(trailer(gm->selectedTrailer))) << "the real tanker is back for the drive on";
    EXPECT_FALSE(Shown(gm->oilTrailerFake));
    // Filling that went on would add 150 litres in this time.
    Run(10.0f);
    EXPECT_EQ(gm->levelPointsIndex, 4) << "the filling advanced exactly once";
    EXPECT_NEAR(gm->currentFuelLtr, 1000.0f, 1.0f) << "a full tanker fills no more";
}

TEST_F(FuelTest, TankerTakesAboutSixtySevenSeconds) {
    ToTheFillingPoint();
    // The wait before the panel is left out of the measured time.
    Run(2.0f);
    float t = 0.0f;
    while (!gm->isTankerFuelFull && t < 100.0f) {
        Frames(1);
        t += kFrame;
    }
    // 1000 litres at 15 a second take 66.67 s. A tanker that never fills leaves the loop at 100 s
    // and fails here.
    EXPECT_NEAR(t, 1000.0f / 15.0f, 0.05f);
}

TEST_F(FuelTest, LowFuelLevelStartsNearlyEmptyAndTheFillingStationSendsItOn) {
    Start(1, 7, {.points = 5});
    EXPECT_FLOAT_EQ(truckRig()->fuelTank, 10.0f);
    EXPECT_TRUE(Shown(gm->CityTrafficPaths[7]));
    Transform* pose = gm->levelPoints[0]->GetChild(0);
    EXPECT_NEAR(glm::length(trailer(10)->transform().position() - pose->position()), 0.0f, 0.01f);

    ReachPoint(1);
    ReachPoint(2);
    ASSERT_EQ(gm->levelPointsIndex, 3);
    EXPECT_TRUE(truckBody()->isKinematic());
    EXPECT_TRUE(Shown(gm->truckFuelNotifyPannel));
    EXPECT_EQ(DashboardKind(), 3);

    // Closing the panel, freeing the truck and moving the route on by one all happen inside this
    // call, since no frame runs before the checks.
    gm->OilTankHasFUll();
    EXPECT_FALSE(Shown(gm->truckFuelNotifyPannel));
    EXPECT_FALSE(truckBody()->isKinematic());
    EXPECT_EQ(gm->levelPointsIndex, 4);
    EXPECT_EQ(DashboardKind(), 0);
}

TEST_F(FuelTest, FillingStationPanelStopsThePipeInTheTankerLevel) {
    ToTheFillingPoint();
    // Called right on arrival, before the 2 s wait for the panel is over.
    gm->OilTankHasFUll();
    EXPECT_FALSE(gm->oilSmallPipeAnim->GetBool("oilYes"));
    EXPECT_EQ(gm->levelPointsIndex, 4);
}
