// City 6 played from a script of player actions, as `haulage --script` plays one: the crane
// driven on its pedals to its stand, then worked through its held on-screen buttons (left,
// down, up) until its hook has lifted the transporter's front car and the level has moved
// on to driving the crane to the quay. Every step goes through the event system, the same
// path a finger takes, and the hints the script expects are the ones a player follows.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/ScriptDriver.h"
#include "engine/ui/UIScreen.h"
#include "game/career/GameManager.h"
#include "game/cargo/CraneController.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/Scenes.h"
#include "scenes/career/CareerSceneBuilder.h"
#include "tests/support/ServicesFixture.h"

#include <memory>
#include <string>

using namespace haulage;

namespace {

class CraneLevelScriptTest : public test::ServicesTest {
protected:
    CraneLevelScriptTest() {
        MainMenuHandler::ResetPlaySelection();
        UIScreen::SetSize(1280, 720);
        RegisterScenes();
        AddGameSubsystems(engine, false);
    }
    ~CraneLevelScriptTest() override {
        MainMenuHandler::ResetPlaySelection();
        GameManager::modes = Modes::City;
    }
};

// The crane stands 35 m west of its stand, facing it. It turns at 12 degrees a second, so a
// quarter turn takes 7.5 s; the boom pitches at the same rate.
constexpr const char* kScript = R"(# City 6: the crane to its stand, then the front car lifted off the transporter
wait 1
press GasButton
wait 7
release GasButton
wait 1
# frozen on its stand, facing east: left and right work, the hint on left
expect-active craneControllerBtns true
expect-active leftCraneArrow true
expect-active allYellowArrowHover0 true
expect-active rightCraneArrow false
press OnCrane_LeftBtnPress
wait 10
release OnCrane_LeftBtnPress
# the boom over the front car: down only
expect-active downCraneArrow true
expect-active leftCraneArrow false
press OnCrane_DownBtnPress
wait 8
release OnCrane_DownBtnPress
# the hook on the car's roof has it: up only
expect-active upCraneArrow true
press OnCrane_UpBtnPress
wait 8
release OnCrane_UpBtnPress
# lifted clear: the crane is driven on to the quay, the hint on right for the next turn
expect-active craneControllerBtns false
expect-active rightCraneArrow true
expect-active GasButton true
)";

TEST_F(CraneLevelScriptTest, TheScriptWorksTheCraneThroughItsButtonsUntilTheFrontCarIsLifted) {
    MainMenuHandler::selectedMode = 1;
    MainMenuHandler::selectedLevel = 5;
    engine.LoadSceneNow(CareerSceneBuilder::buildIndex);
    engine.Step(0.02f);
    GameManager* gm = GameManager::instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->currentCrane.get(), nullptr) << "City 6 hands the controls to its crane at once";
    ASSERT_EQ(gm->levelPointsIndex, 1);

    auto* script = engine.AddSubsystem(std::make_unique<ScriptDriver>());
    script->quitWhenDone = false;
    ASSERT_TRUE(script->LoadText(kScript, "city6-crane.txt")) << script->failure();
    ASSERT_TRUE(engine.RunUntil([&] { return script->done(); }, 120.0f, 1.0f / 50.0f)) << "the script ends";
    ASSERT_TRUE(script->passed()) << script->failure();

    EXPECT_EQ(gm->levelPointsIndex, 5) << "stand, turn, lower and lift reached in order";
    auto* crane = gm->currentCrane->GetComponent<CraneController>();
    ASSERT_NE(crane, nullptr);
    GameObject* car = crane->currentPickedCarByCrane.get();
    ASSERT_NE(car, nullptr) << "the hook picked a car up";
    EXPECT_TRUE(crane->Carries(car));
    EXPECT_EQ(car, gm->loadingCars.empty() ? nullptr : gm->loadingCars[0].get()) << "the front car";
    EXPECT_GT(car->transform().position().y, 4.0f) << "lifted clear of the transporter's deck";
    EXPECT_FALSE(gm->currentCrane->GetComponent<Rigidbody>()->isKinematic()) << "free to drive on";
    EXPECT_EQ(crane->craneHandle, CraneHandle::mainBody);
}

}  // namespace
