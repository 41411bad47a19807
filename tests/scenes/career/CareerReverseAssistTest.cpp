// City 3's reverse marker, as the career scene builds it: the truck driving onto the staging
// spot ahead of the tanker is put square on the spot, reverse goes in with the gas held, and
// the truck backs onto the tanker's hitch by itself; coupling hands the controls back.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/ScriptDriver.h"
#include "engine/ui/UIScreen.h"
#include "game/career/GameManager.h"
#include "game/career/GameplayUIHandler.h"
#include "game/frontend/MainMenuHandler.h"
#include "packages/vehicle/VehicleRig.h"
#include "scenes/Scenes.h"
#include "scenes/career/CareerSceneBuilder.h"
#include "tests/support/ServicesFixture.h"

#include <cmath>

using namespace haulage;

namespace {

class CareerReverseAssistTest : public test::ServicesTest {
protected:
    CareerReverseAssistTest() {
        MainMenuHandler::ResetPlaySelection();
        UIScreen::SetSize(1280, 720);
        RegisterScenes();
        AddGameSubsystems(engine, false);
    }
    ~CareerReverseAssistTest() override {
        MainMenuHandler::ResetPlaySelection();
        GameManager::modes = Modes::City;
    }
};

TEST_F(CareerReverseAssistTest, DrivingOntoTheMarkerBacksTheTruckOntoTheTanker) {
    MainMenuHandler::selectedMode = 1;
    MainMenuHandler::selectedLevel = 2;
    engine.LoadSceneNow(CareerSceneBuilder::buildIndex);
    engine.Step(0.02f);
    GameManager* gm = GameManager::instance;
    ASSERT_NE(gm, nullptr);
    GameObject* marker = gm->level2ReverseTrigger.get();
    ASSERT_NE(marker, nullptr) << "City 3 places its reverse marker";
    ASSERT_TRUE(marker->activeInHierarchy()) << "shown with the coupling point";
    // The engine is started on its button once the level shows it.
    ASSERT_TRUE(engine.RunUntil(
        [] {
            GameplayUIHandler* hud = GameplayUIHandler::instance.get();
            return hud && hud->start_OffMainBtn && hud->start_OffMainBtn->activeInHierarchy();
        },
        10.0f, 0.02f));
    ASSERT_EQ(ScriptDriver::RunText(engine, "click EngineStartBtnMain\nwait 0.5\n"), 0);

    // The truck arrives on the spot a little askew, still rolling.
    GameObject* truck = gm->currentTruck.get();
    ASSERT_NE(truck, nullptr);
    const Transform& spot = marker->transform();
    truck->transform().SetPositionAndRotation(spot.position() + Vec3(0.6f, 0.3f, 0.0f),
                                              spot.rotation() * Euler(0.0f, 8.0f, 0.0f));
    truck->GetComponent<Rigidbody>()->SetVelocity(spot.forward() * 2.0f);
    engine.RunFor(0.1f, 0.02f);

    EXPECT_FALSE(marker->activeSelf()) << "the marker goes once it has fired";
    auto* rig = truck->GetComponent<VehicleRig>();
    EXPECT_TRUE(rig->permanentGas);
    const Vec3 at = truck->transform().position();
    EXPECT_LT(std::hypot(at.x - spot.position().x, at.z - spot.position().z), 0.5f) << "put square on the spot";
    EXPECT_GT(glm::dot(truck->transform().forward(), spot.forward()), 0.99f);

    bool gasHeld = true, inReverse = false;
    ASSERT_TRUE(engine.RunUntil(
        [&] {
            if (gm->hasTrailerAttached) return true;
            gasHeld = gasHeld && rig->permanentGas;
            inReverse = inReverse || rig->currentGear == -1;
            return false;
        },
        30.0f, 0.02f))
        << "backed onto the hitch";
    EXPECT_TRUE(gasHeld) << "the gas held all the way back";
    EXPECT_TRUE(inReverse);
    EXPECT_EQ(gm->levelPointsIndex, 2) << "the coupling completes point 1";
    EXPECT_FALSE(rig->permanentGas) << "the gas is the player's again";
    engine.RunFor(1.5f, 0.02f);
    EXPECT_GE(rig->currentGear, 0) << "out of reverse for the drive away";
}

}  // namespace
