// The other drivers of a drift truck: the touch layout (buttons and tilt), the hand-over
// to the race logic when the race is over, opponents before and after the start, and
// what one truck does to another when they hit.
#include "tests/game/drift/DriftTestFixture.h"

#include "engine/input/Input.h"
#include "game/drift/AIVehicleDrift.h"

#include <cmath>

using namespace haulage;
using namespace haulage::test;

namespace {

// Looks the button up by name in the current scene, so it must be called after Build. EXPECT is
// used because GoogleTest's ASSERT macros cannot stand in a function that returns a value.
GameObject& Button(const char* name) {
    GameObject* b = GameObject::Find(name);
    EXPECT_NE(b, nullptr) << name;
    return *b;
}

}  // namespace

TEST_F(DriftTrack, TouchPedalsDriveAndSteeringButtonsSteerAtTheStepRate) {
    struct Case {
        float sensitivity;  // the profile's "Sensitivity"; 0 when never stored
        float perFrame;     // steering gained in a frame of one physics step
    };
    // The step's own smoothing gives 0.1 a step; the frame's adds dt x 10 x sensitivity.
    for (const Case c : {Case{0.0f, 0.1f}, Case{1.0f, 0.3f}}) {
        // With steps of 0.02 s, sensitivity 0 leaves 0.1 a frame, and sensitivity 1 gives 0.1 +
        // 0.02 x 10 x 1 = 0.3.
        SCOPED_TRACE(c.sensitivity);
        // Emptied for each case, so that "Sensitivity" stays unset in the first one. The second
        // stores it before Build, so it is there whenever the scene reads it.
        ProfileStore::Use(nullptr);
        if (c.sensitivity != 0.0f) ProfileStore::SetFloat("Sensitivity", c.sensitivity);
        DriftTestOptions o;
        o.controlMode = ControlModeDrift::Mobile;
        Build(o);
        Seconds(1.0f);
        // Each finger has its own number, and Lift must name the same one: 0 stays on the gas
        // while 1 steers and 2 pulls the handbrake.
        Touch(Button("CarAccelForwardBtn"), 0);
        Seconds(2.0f);
        EXPECT_FLOAT_EQ(Car().accelFwd, 1.0f);
        EXPECT_GE(Car().currentGear, 1);
        EXPECT_GT(Car().speed, 5.0f);

        Touch(Button("CarSteerRightBtn"), 1);
        Frame();  // the finger lands
        // Read after the landing frame, so that only whole frames of steering are measured.
        const float s0 = Car().steer;
        Frame();
        Frame();
        // Two frames give 0.2 or 0.6. Even if the landing frame had already added 0.3, the sum of
        // 0.9 stays below the full lock of 1, which would otherwise cut the gain short.
        EXPECT_NEAR(Car().steer - s0, 2 * c.perFrame, 1e-4f);
        Seconds(1.0f);
        EXPECT_FLOAT_EQ(Car().steer, 1.0f);
        Lift(Button("CarSteerRightBtn"), 1);
        Seconds(1.0f);
        EXPECT_FLOAT_EQ(Car().steer, 0.0f);

        Touch(Button("CarHandBrakeBtn"), 2);
        Frame();
        EXPECT_TRUE(Car().brake);
        Lift(Button("CarHandBrakeBtn"), 2);
        Frame();
        EXPECT_FALSE(Car().brake);
        Lift(Button("CarAccelForwardBtn"), 0);
        Frame();
        EXPECT_FLOAT_EQ(Car().accelFwd, 0.0f);
    }
}

TEST_F(DriftTrack, ControllerDrivesThroughTheSameAxesAsTheKeys) {
    Build();
    Seconds(1.0f);
    // Scales -1..1 to SDL's signed 16-bit range, so -0.6 becomes -19660. Both helpers send the
    // same controller id, so the events belong to one pad.
    auto axis = [](SDL_GameControllerAxis a, float v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 3;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = static_cast<Sint16>(v * 32767.0f);
        EventHub::Dispatch(e);
    };
    auto button = [](SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 3;
        e.cbutton.button = static_cast<Uint8>(b);
        EventHub::Dispatch(e);
    };
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(Car().accel, 1.0f);
    EXPECT_GE(Car().currentGear, 1);
    EXPECT_GT(Car().speed, 20.0f);

    axis(SDL_CONTROLLER_AXIS_LEFTX, -0.6f);
    Frame();
    // The travel left outside the dead zone is stretched back to 0..1: with a dead zone of 0.2, a
    // stick at 0.6 would give 0.4 / 0.8 = 0.5.
    const float stick = -(0.6f - Input::controllerDeadZone) / (1.0f - Input::controllerDeadZone);
    EXPECT_NEAR(Car().steer, stick, 1e-3f) << "the stick steers directly, dead zone removed";
    button(SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    EXPECT_TRUE(Car().brake) << "A pulls the handbrake";
    button(SDL_CONTROLLER_BUTTON_A, false);
    // The right trigger goes back to 0 first, so that the reading of -1 comes from the left
    // trigger alone.
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
    Frame();
    EXPECT_FALSE(Car().brake);
    EXPECT_FLOAT_EQ(Car().accel, -1.0f) << "the left trigger brakes";
}

TEST_F(DriftTrack, TiltLayoutSteersWithTheDeviceTilt) {
    DriftTestOptions o;
    o.controlMode = ControlModeDrift::Mobile;
    o.tiltLayout = true;
    Build(o);
    Seconds(1.0f);
    ASSERT_FALSE(Button("accelUI").GetComponent<RectTransform>() == nullptr);
    // On a desktop the arrow keys tilt the "phone" up to half a g.
    Hold("right");
    Seconds(1.0f);
    // Half a g doubled is exactly full lock.
    EXPECT_NEAR(Car().steer, 1.0f, 1e-4f) << "twice the sideways tilt";
    Release("right");
    Seconds(1.0f);
    EXPECT_NEAR(Car().steer, 0.0f, 1e-4f);
}

TEST_F(DriftTrack, BeforeTheStartTheEngineRevsButTheTruckCannotSteer) {
    DriftTestOptions o;
    o.raceStarted = false;
    Build(o);
    Seconds(1.0f);
    Hold("w");
    Hold("d");
    Hold("space");
    Seconds(1.0f);
    EXPECT_GT(Car().accel, 0.9f);
    // The steering key has been down for a second by now, long enough to reach full lock in a
    // running race.
    EXPECT_FLOAT_EQ(Car().steer, 0.0f);
    EXPECT_GT(Car().motorRPM, 500.0f);
}

TEST_F(DriftTrack, AfterTheFinishThePlayersTruckRollsToAStop) {
    Build();
    Place(Car(), OpenField());
    Seconds(1.0f);
    Hold("w");
    Seconds(3.0f);
    ASSERT_GT(Car().speed, 30.0f);
    UI().gameFinished = true;
    // The finish flag takes effect in the next step, which hands the truck over to AICar mode.
    Frame();
    EXPECT_EQ(Car().vehicleMode, VehicleMode::AICar);
    Seconds(1.0f);
    // "w" is still held here; it is never released in this test.
    EXPECT_FLOAT_EQ(Car().accel, 0.0f) << "the throttle key no longer reaches it";
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Wheel(i).brakeTorque, 1000.0f) << "idle brake on wheel " << i;
    EXPECT_TRUE(Until([] { return Car().speed < 1.0f; }, 20.0f));
}

TEST_F(DriftTrack, OpponentsWaitForReleaseThenFollowTheirRaceLogic) {
    DriftTestOptions o;
    o.trucks = 2;
    o.raceStarted = false;
    Build(o);
    auto trucks = DriftTestScene::Trucks();
    ASSERT_EQ(trucks.size(), 2u);
    VehicleControlDrift& ai = *trucks[1];
    ASSERT_EQ(ai.vehicleMode, VehicleMode::AICar);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(ai.accel, 0.0f) << "held at the grid";

    // Released while gameStarted is still false: the truck then gets fixed full throttle and
    // straight steering, not the values of its race logic.
    ai.canAITruckMove = true;  // the race releases it before its display starts
    Frame();
    EXPECT_FLOAT_EQ(ai.accel, 1.0f);
    EXPECT_FLOAT_EQ(ai.steer, 0.0f);

    UI().gameStarted = true;
    auto* logic = ai.GetComponent<AIVehicleDrift>();
    // Values unlike the 1 and 0 of the release phase, so a match shows that the truck now takes
    // them from the logic.
    logic->AIAccel = 0.5f;
    logic->AISteer = -0.4f;
    Frame();
    EXPECT_FLOAT_EQ(ai.accel, 0.5f);
    EXPECT_FLOAT_EQ(ai.steer, -0.4f);
    EXPECT_FALSE(ai.shift);
}

TEST_F(DriftTrack, HittingAnotherTruckLoosensItsGrip) {
    DriftTestOptions o;
    o.trucks = 2;
    Build(o);
    auto trucks = DriftTestScene::Trucks();
    VehicleControlDrift& other = *trucks[1];
    Place(Car(), OpenField());
    // Straight ahead of the player's truck, as Place faces both along +Z by default.
    Place(other, OpenField() + Vec3(0.0f, 0.0f, 25.0f));
    Seconds(1.0f);
    Hold("w");
    float hit = 0.0f, mine = 0.0f;
    // Ends in the first frame in which the other truck's slip2 leaves 0, or after 300 frames (6
    // s). Both values come from that same frame.
    for (int i = 0; i < 300 && hit == 0.0f; ++i) {
        Frame();
        hit = other.slip2;
        mine = Car().slip2;
    }
    EXPECT_GT(hit, 0.5f) << "the impact speed loosens the other truck";
    EXPECT_LE(hit, 10.0f);
    EXPECT_GT(mine, 0.0f) << "and the other truck's contact loosens this one";
    // While they touch, the other truck is kept at 5.
    bool held = false;
    for (int i = 0; i < 20; ++i) {
        Frame();
        // One frame at exactly 5 is enough, and the flag keeps it even if later frames differ.
        held = held || other.slip2 == 5.0f;
    }
    EXPECT_TRUE(held);
}
