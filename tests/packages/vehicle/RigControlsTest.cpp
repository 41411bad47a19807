// The on-screen controls and the keyboard and controller beside them: every one writes the
// same vehicle input.
#include "VehicleUIFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"

#include <cmath>

using namespace haulage;
using namespace haulage::test;

namespace {

// Puts one truck with its engine running under the on-screen controls, then feeds in touches,
// keys, stick and tilt and reads the result from the rig's single VehicleInput through In(). Input
// is injected first and stepped through the engine before most checks, because the controls turn
// it into vehicle input as frames run. The tests cover each source alone and then who wins: a
// controller over tilt, a touch over another writer, and hidden controls letting go.
class RigControlsTest : public VehicleUITest {
protected:
    void SetUp() override {
        engine.BuildScene([&] {
            Road();
            truck = VehicleTemplates::CareerTruck();
            Rig();
        });
        Run(1.5f);
        truck.rig->StartEngine();
    }
    const VehicleInput& In() const { return truck.rig->input; }
    // Asks for activity through the whole hierarchy, so a button also counts as hidden when a
    // parent is switched off.
    bool Shown(const RigButton* b) const { return b->gameObject().activeInHierarchy(); }
    VehicleTemplates::TruckParts truck;
};

}  // namespace

TEST_F(RigControlsTest, EachControllerKindShowsItsOwnSteering) {
    struct Case {
        int kind;
        bool arrows, wheel;
    };
    // Kind 0 comes again at the end to show that the arrows return and the wheel goes away after a
    // switch from kind 2.
    for (Case c : {Case{0, true, false}, Case{1, false, false}, Case{2, false, true}, Case{0, true, false}}) {
        SCOPED_TRACE(c.kind);
        hud.controls->SetControllerKind(c.kind);
        EXPECT_EQ(hud.controls->controllerKindIndex(), c.kind);
        EXPECT_EQ(Shown(hud.left), c.arrows);
        EXPECT_EQ(Shown(hud.right), c.arrows);
        EXPECT_EQ(hud.steeringWheel->gameObject().activeInHierarchy(), c.wheel);
        // Pedals and the other buttons are there with every kind.
        EXPECT_TRUE(Shown(hud.gas));
        EXPECT_TRUE(Shown(hud.brake));
        EXPECT_TRUE(Shown(hud.handbrake));
        EXPECT_TRUE(hud.gearButton->activeInHierarchy());
        EXPECT_TRUE(hud.cameraButton->activeInHierarchy());
    }
    // The capture has to exist before the call to catch its message. An unknown kind falls back to
    // 0 while the log names the number that was asked for.
    LogCapture log;
    hud.controls->SetControllerKind(7);
    EXPECT_EQ(hud.controls->controllerKindIndex(), 0);
    EXPECT_TRUE(log.Contains("unknown controller kind 7"));
}

TEST_F(RigControlsTest, HeldTouchButtonsDriveAndSteer) {
    Press(*hud.gas, 1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(In().throttle, 1.0f);
    // Each finger has its own pointer id, and its release must use the same id. That is how the
    // gas stays held while another button is pressed.
    Press(*hud.right, 2);  // a second finger
    Run(0.5f);
    EXPECT_FLOAT_EQ(In().steer, 1.0f);
    EXPECT_FLOAT_EQ(In().throttle, 1.0f) << "two fingers hold two buttons";
    Run(2.0f);
    // This scene leaves the truck unrotated, facing +Z, so a right turn shows as growing x.
    EXPECT_GT(truck.root->transform().position().x, 0.3f) << "it turns right";
    Release(*hud.right, 2);
    Release(*hud.gas, 1);
    Press(*hud.left, 3);
    Press(*hud.handbrake, 4);
    Run(0.5f);
    EXPECT_FLOAT_EQ(In().steer, -1.0f);
    EXPECT_FLOAT_EQ(In().throttle, 0.0f);
    EXPECT_TRUE(In().handbrake);
    Release(*hud.left, 3);
    Release(*hud.handbrake, 4);
    Press(*hud.brake, 5);
    Run(0.5f);
    EXPECT_FLOAT_EQ(In().brake, 1.0f);
    EXPECT_FLOAT_EQ(In().steer, 0.0f);
    Release(*hud.brake, 5);
}

TEST_F(RigControlsTest, TheSteeringWheelTurnsByDraggingAndSpringsBack) {
    hud.controls->SetControllerKind(2);
    engine.Step(kVehicleStep);
    Vec2 c = Centre(*hud.steeringWheel);
    const float r = 120.0f;
    // A finger on the rim at twelve o'clock, dragged clockwise to three o'clock.
    EventSystem::InjectPointerDown(1, c.x, c.y - r);
    engine.Step(kVehicleStep);
    for (int i = 1; i <= 9; ++i) {
        float a = float(i) * 10.0f * Mathf::Deg2Rad;
        // Screen y grows downwards, hence the minus on the cosine. At i = 0 the formula would give
        // the press point, 120 above the centre, and at i = 9 the angle is 90 degrees and the
        // finger is 120 to the right of it. Small steps let the wheel add up the turn as it goes.
        EventSystem::InjectPointerMove(1, c.x + r * std::sin(a), c.y - r * std::cos(a));
        engine.Step(kVehicleStep);
    }
    engine.Step(kVehicleStep);
    EXPECT_NEAR(hud.steeringWheel->angle(), 90.0f, 3.0f);
    EXPECT_NEAR(In().steer, 90.0f / hud.steeringWheel->maxSteeringAngle, 0.02f);
    // Euler angles may read back as 270 instead of -90; DeltaAngle from 0 maps both to -90. The
    // picture's z angle is negative for a clockwise turn, while angle() is positive.
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, hud.steeringWheel->transform().localEulerAngles().z), -90.0f, 3.0f)
        << "the picture turns clockwise";
    EventSystem::InjectPointerUp(1, c.x + r, c.y);
    Run(1.0f);
    EXPECT_EQ(hud.steeringWheel->angle(), 0.0f);
    EXPECT_EQ(In().steer, 0.0f);
}

TEST_F(RigControlsTest, TheKeyboardDrivesTheSameInputs) {
    Key(SDLK_UP, true);
    Key(SDLK_LEFT, true);
    Key(SDLK_SPACE, true);
    Run(0.6f);
    EXPECT_FLOAT_EQ(In().throttle, 1.0f);
    EXPECT_FLOAT_EQ(In().steer, -1.0f);
    EXPECT_TRUE(In().handbrake);
    Key(SDLK_UP, false);
    Key(SDLK_LEFT, false);
    Key(SDLK_SPACE, false);
    Key(SDLK_DOWN, true);
    Run(0.6f);
    EXPECT_FLOAT_EQ(In().throttle, 0.0f);
    EXPECT_FLOAT_EQ(In().brake, 1.0f);
    EXPECT_FALSE(In().handbrake);
    Key(SDLK_DOWN, false);
}

TEST_F(RigControlsTest, AControllerStickHasADeadZone) {
    struct Case {
        float stick;
        float steer;
    };
    const float dz = Input::controllerDeadZone;
    // Inside the zone the stick gives nothing, and beyond it the remaining travel is stretched
    // over the full range, so steering starts from 0 without a jump. With a zone of 0.2, for
    // example, a stick at 0.6 would steer 0.4 / 0.8 = 0.5. Full deflection still reaches -1.
    for (Case c : {Case{0.1f, 0.0f}, Case{-0.15f, 0.0f}, Case{0.6f, (0.6f - dz) / (1.0f - dz)},
                   Case{-1.0f, -1.0f}}) {
        SCOPED_TRACE(c.stick);
        Stick(SDL_CONTROLLER_AXIS_LEFTX, c.stick);
        Run(0.1f);
        EXPECT_NEAR(In().steer, c.steer, 0.01f);
    }
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
    Stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    Run(0.1f);
    EXPECT_NEAR(In().throttle, 1.0f, 0.01f);
    Stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
}

TEST_F(RigControlsTest, TiltSteersButNeverOverAConnectedController) {
    hud.controls->SetControllerKind(1);
    Tilt(0.2f);
    Run(0.1f);
    EXPECT_NEAR(In().steer, 0.2f * hud.controls->tiltSensitivity, 0.01f);
    Tilt(-0.6f);
    Run(0.1f);
    // The scaled tilt is clamped: 0.6 times the sensitivity passes 1, so the steer stops at full
    // left.
    EXPECT_FLOAT_EQ(In().steer, -1.0f);

    // A controller appears with its stick at rest: the tilt no longer steers.
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
    Run(0.1f);
    ASSERT_EQ(Input::controllerCount(), 1);
    // The tilt is still at -0.6, which alone would steer full left. Zero here shows that a
    // connected controller shuts tilt out even when its stick is centred.
    EXPECT_FLOAT_EQ(In().steer, 0.0f);
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(In().steer, 1.0f);
}

TEST_F(RigControlsTest, ClearingThePressedFlagCountsAHeldPedalAsReleased) {
    Press(*hud.gas, 1);
    Run(0.5f);
    ASSERT_FLOAT_EQ(In().throttle, 1.0f);
    hud.gas->pressed = false;  // what a race trigger does to a held button
    Run(0.5f);
    EXPECT_FLOAT_EQ(In().throttle, 0.0f) << "the finger is still down, yet the pedal counts as released";
    // The cleared flag stays cleared while the finger rests on the pedal, so the test lifts it and
    // presses again to get throttle back.
    Release(*hud.gas, 1);
    Run(0.1f);
    Press(*hud.gas, 1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(In().throttle, 1.0f) << "a new press counts again";
    Release(*hud.gas, 1);
}

TEST_F(RigControlsTest, GearAndCameraButtons) {
    Click(*hud.gearButton->GetComponent<Button>());
    Run(0.5f);
    EXPECT_EQ(truck.rig->gearName(), "R");
    Click(*hud.gearButton->GetComponent<Button>());
    Run(0.5f);
    EXPECT_EQ(truck.rig->gearName(), "1");

    EXPECT_FALSE(cam.rigCamera->closeView());
    Click(*hud.cameraButton->GetComponent<Button>());
    EXPECT_TRUE(cam.rigCamera->closeView());
    Key(SDLK_c, true);
    // The key is held for one step and let go in the next, making a single press and so a single
    // toggle of the view.
    engine.Step(kVehicleStep);
    Key(SDLK_c, false);
    engine.Step(kVehicleStep);
    EXPECT_FALSE(cam.rigCamera->closeView()) << "C on the keyboard does the same";
}

TEST_F(RigControlsTest, HiddenControlsLetGoOfTheVehicle) {
    Press(*hud.gas, 1);
    Run(1.0f);
    ASSERT_FLOAT_EQ(In().throttle, 1.0f);
    hud.dashboard->SetDisplayType(3);
    EXPECT_FALSE(hud.gas->gameObject().activeInHierarchy());
    // Read before any step has run: hiding the controls zeroes the throttle within the call
    // itself, not on a later frame.
    EXPECT_FLOAT_EQ(In().throttle, 0.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(In().throttle, 0.0f);
    hud.dashboard->SetDisplayType(0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(In().throttle, 0.0f) << "the finger must press the pedal anew";
    Release(*hud.gas, 1);
}

TEST_F(RigControlsTest, IdleControlsDoNotOverruleADriverWritingTheInput) {
    truck.rig->input.throttle = 0.7f;  // a bot or a cutscene drives
    Run(1.0f);
    // With nothing pressed the controls leave the input alone; writing zeros each frame would wipe
    // out the 0.7.
    EXPECT_FLOAT_EQ(In().throttle, 0.7f);
    EXPECT_GT(truck.rig->speed(), 2.0f);
    Press(*hud.brake, 1);  // the player's touch takes over
    Run(0.5f);
    // The touch takes over the whole pedal state, not just the brake, so the other driver's 0.7 is
    // gone.
    EXPECT_FLOAT_EQ(In().throttle, 0.0f);
    EXPECT_FLOAT_EQ(In().brake, 1.0f);
    Release(*hud.brake, 1);
    Run(0.5f);
    // Letting go must still write one release, or the brake would stay on once the controls fall
    // idle again.
    EXPECT_FLOAT_EQ(In().brake, 0.0f);
}
