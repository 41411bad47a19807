// The driving controls chosen in the menu's settings are the controls the trucks drive
// with, in the career and in the parking courses, and what a gameplay scene's own switch
// stores is what the menu's settings show next time: one meaning all the way round.
#include "support/ServicesFixture.h"

#include "engine/ui/NameLookup.h"
#include "engine/ui/ScriptDriver.h"
#include "engine/ui/UIScreen.h"
#include "game/career/GameplayUIHandler.h"
#include "game/frontend/MainMenuHandler.h"
#include "packages/vehicle/RigControls.h"
#include "packages/vehicle/RigRegistry.h"
#include "scenes/Scenes.h"

#include <string>

using namespace haulage;

namespace {

class SettingsRoundTripTest : public test::ServicesTest {
protected:
    SettingsRoundTripTest() {
        MainMenuHandler::ResetPlaySelection();
        UIScreen::Reset();
        UIScreen::SetSize(1920, 1080);
        RegisterScenes();
        AddGameSubsystems(engine, /*windowed=*/false);
        test::WriteReturningPlayer();
        ProfileStore::SetString("PlayerName", "Sam");
    }
    ~SettingsRoundTripTest() override {
        SceneManager::ClearRegistry();
        UIScreen::Reset();
        MainMenuHandler::ResetPlaySelection();
        Time::timeScale = 1.0f;
    }
    int Run(std::string_view script) { return ScriptDriver::RunText(engine, script, "trip", 1.0f / 60.0f, 60.0f); }
    // The menu's settings, opened on the controls tab: which choice is highlighted.
    std::string MenuShows() {
        engine.LoadSceneNow(1);
        EXPECT_EQ(Run("wait 0.2\nclick SettingBtnPress\n"), 0);
        for (const char* bright : {"arrowsBright", "steerBright", "tiltBright"})
            if (GameObject* o = NameLookup::Find(bright); o && o->activeInHierarchy()) return bright;
        return "none";
    }
    static ControllerKind Driving() {
        RigControls* c = RigRegistry::controls();
        return c ? c->controllerKind : ControllerKind::TouchButtons;
    }
};

}  // namespace

TEST_F(SettingsRoundTripTest, TheChosenControlsDriveTheTrucksAndComeBackToTheSettings) {
    // Tilt, chosen in the menu, steers the career truck by tilt.
    EXPECT_EQ(MenuShows(), "arrowsBright") << "a new profile drives with the buttons";
    ASSERT_EQ(Run("click ControlChangePress3\nexpect-active tiltBright true\nclick SettingBtnBack\n"), 0);
    MainMenuHandler::selectedMode = 1;
    MainMenuHandler::selectedLevel = 1;
    engine.LoadSceneNow(2);
    engine.Step(0.02f);
    EXPECT_EQ(Driving(), ControllerKind::Tilt);
    // The career's own switch goes from there to the buttons, and the settings follow.
    ASSERT_NE(GameplayUIHandler::instance.get(), nullptr);
    GameplayUIHandler::instance->ChangeControls();
    EXPECT_EQ(Driving(), ControllerKind::TouchButtons);
    EXPECT_EQ(MenuShows(), "arrowsBright");

    // The steering wheel, chosen in the menu, is what the parking course drives with.
    ASSERT_EQ(Run("click ControlChangePress2\nexpect-active steerBright true\nclick SettingBtnBack\n"), 0);
    // Through the menu's parking card and the course list, as a player goes.
    ASSERT_EQ(Run("click MainMenuNextBtn\nclick nextBtn\nclick ParkingModeBtnPress\nwait 0.2\n"
                  "click LevelBtnPress0\nwait 0.3\n"),
              0);
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex(), 4);
    EXPECT_EQ(Driving(), ControllerKind::SteeringWheel);
    // The parking pause panel's selector switches to the buttons there and then.
    ASSERT_EQ(Run("click PauseBtnPress\nexpect-active steerHover true\nexpect-active arrowHover false\n"
                  "click ArrowControlBtn\nexpect-active arrowHover true\nclick ResumeBtnPress\nwait 0.1\n"),
              0);
    EXPECT_EQ(Driving(), ControllerKind::TouchButtons);
    EXPECT_EQ(MenuShows(), "arrowsBright");
    EXPECT_EQ(ProfileStore::GetString("ControlMode"), "Buttons");
}
