// Keys, axes, controllers, touches and tilt, fed as SDL events through the hub.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyNames.h"
#include "engine/platform/EventHub.h"
#include "engine/ui/UIScreen.h"

#include <memory>

using namespace haulage;

namespace {

// Feeds made-up SDL events to EventHub and reads the result through Input. The helpers only
// dispatch; what Input reports changes when Frame steps the engine, so each check needs a frame
// after its events. The engine member exists before the constructor body runs, which lets the body
// add the input subsystem to it.
class InputTest : public ::testing::Test {
protected:
    InputTest() {
        UIScreen::Reset();
        engine.AddSubsystem(std::make_unique<InputSystem>());
    }
    // The default of 0.1 s is part of the expected numbers: a rate of 3 per second moves an axis
    // by 0.3 a frame.
    void Frame(float dt = 0.1f) { engine.Step(dt); }
    static void KeyEvent(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        EventHub::Dispatch(e);
    }
    // Takes the stick position as -1..1 and scales it to SDL's 16-bit range. The default pad id
    // matches the one PadButton sends, so both act as the same controller.
    static void Axis(SDL_GameControllerAxis axis, float v, SDL_JoystickID pad = 3) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = Uint8(axis);
        e.caxis.value = Sint16(std::lround(v * 32767.0f));
        EventHub::Dispatch(e);
    }
    static void PadButton(Uint32 type, SDL_GameControllerButton b) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.which = 3;
        e.cbutton.button = Uint8(b);
        EventHub::Dispatch(e);
    }
    Engine engine;
};

}  // namespace

TEST_F(InputTest, KeyEdgesLastOneFrameAndNamesMatchCodes) {
    KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT);
    EXPECT_FALSE(Input::GetKey("left shift"));  // nothing changes until the next frame starts
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("left shift"));
    // The same key can be asked for by name or by key code, and the capitals in the name further
    // down make no difference.
    EXPECT_TRUE(Input::GetKey(SDLK_LSHIFT));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("left shift"));
    EXPECT_TRUE(Input::GetKey("Left Shift"));
    KeyEvent(SDL_KEYUP, SDLK_LSHIFT);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("left shift"));
    EXPECT_FALSE(Input::GetKey("left shift"));
    // A key tapped within one frame is still seen going down and up.
    KeyEvent(SDL_KEYDOWN, 's');
    KeyEvent(SDL_KEYUP, 's');
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("s"));
    EXPECT_TRUE(Input::GetKeyUp("s"));

    for (const char* name : {"space", "page up", "page down", "b", "return", "left", "f5"})
        EXPECT_EQ(KeyNames::FromName(KeyNames::NameOf(KeyNames::FromName(name))), KeyNames::FromName(name)) << name;
    EXPECT_EQ(KeyNames::FromName("page up"), SDLK_PAGEUP);
    EXPECT_EQ(KeyNames::FromName("no such key"), SDLK_UNKNOWN);
}

TEST_F(InputTest, KeyAxisRampsUpFallsBackAndSnapsOnReversal) {
    // Sensitivity and gravity 3 per second; frames of 0.1 s.
    struct Step {
        // A plus sign presses and a minus sign releases the key named after it; an empty string
        // sends nothing, so the axis goes on from its last state.
        const char* action;  // key event before the frame
        float axis, raw;
    };
    // The keys stay held from row to row. From 0.9 the ramp is capped at 1, and after the release
    // it falls by 0.3 a frame to 0.4. Pressing left then starts from 0, not from 0.4, and gives
    // -0.3. In the last row right is still held from the row before, so letting go of left ramps
    // up again.
    const Step steps[] = {
        {"+right", 0.3f, 1.0f}, {"", 0.6f, 1.0f},  {"", 0.9f, 1.0f},   {"", 1.0f, 1.0f},
        {"-right", 0.7f, 0.0f}, {"", 0.4f, 0.0f},  {"+left", -0.3f, -1.0f},  // reversal snaps through 0
        {"+right", 0.0f, 0.0f},  // both held: they cancel, the value falls back
        {"-left", 0.3f, 1.0f},
    };
    for (const Step& s : steps) {
        std::string a = s.action;
        if (!a.empty()) KeyEvent(a[0] == '+' ? SDL_KEYDOWN : SDL_KEYUP, KeyNames::FromName(a.substr(1)));
        Frame();
        SCOPED_TRACE(a);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), s.axis, 1e-4f);
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), s.raw);
    }
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    KeyEvent(SDL_KEYDOWN, 'w');
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-4f);
}

TEST_F(InputTest, ControllerStickHasADeadZoneAndRescalesTheRest) {
    struct Case {
        float stick, expected;
    };
    // Dead zone 0.19: inside it nothing, beyond it the rest spread over 0..1.
    const Case cases[] = {{0.0f, 0.0f},  {0.1f, 0.0f},  {0.19f, 0.0f},   {0.595f, 0.5f},
                          {1.0f, 1.0f},  {-0.1f, 0.0f}, {-0.595f, -0.5f}, {-1.0f, -1.0f}};
    for (const Case& c : cases) {
        Axis(SDL_CONTROLLER_AXIS_LEFTX, c.stick);
        Frame();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.expected, 2e-4f) << c.stick;
        // The stick gives the same value smoothed and raw, so it does not ramp as keys do.
        EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.expected, 2e-4f) << c.stick;
    }
    // Stick up is +Vertical (SDL's y points down); triggers drive it too.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4f);
    // Centred first, so that the trigger alone accounts for the -1.
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), -1.0f, 1e-4f);
    // The larger of keys and stick wins.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.8f);
    // The two readings pick different winners. Raw, the key counts as -1 and beats the stick's
    // 0.753; smoothed, the key has ramped only to -0.3 after one frame, so the stick wins.
    KeyEvent(SDL_KEYDOWN, SDLK_LEFT);
    Frame();
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), -1.0f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), (0.8f - 0.19f) / 0.81f, 1e-3f);  // the keys are only at -0.3 so far

    PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Jump"));
    Frame();
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    // The pad button was released before, so the space key alone must now hold Jump.
    KeyEvent(SDL_KEYDOWN, SDLK_SPACE);
    Frame();
    EXPECT_TRUE(Input::GetButton("Jump"));
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    // SDL gives finger positions as fractions of the window, so the helper takes pixels and
    // divides by a 1280 by 720 window. The checks below expect pixels back.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / 1280.0f;
        e.tfinger.y = y / 720.0f;
        EventHub::Dispatch(e);
    };
    finger(SDL_FINGERDOWN, 40, 100, 100);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // SDL's id 40 is replaced by the lowest free number, counted from 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    finger(SDL_FINGERMOTION, 40, 130, 90);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 30.0f, 1e-3f);
    // From 100 to 90 is -10: y keeps SDL's direction, growing downwards.
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.y, -10.0f, 1e-3f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0.0f));
    // A second finger takes the next free number; a quick tap begins, then ends a frame later.
    finger(SDL_FINGERDOWN, 41, 600, 300);
    // Down and up arrive before the same frame, yet the tap must last two frames, or code that
    // waits for Began would miss it.
    finger(SDL_FINGERUP, 41, 600, 300);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    finger(SDL_FINGERUP, 40, 130, 90);
    Frame();
    // A lifted finger is still counted for the one frame that reports Ended, and is gone on the
    // next.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TiltFollowsKeysOnDesktopAndTheSensorOnPhones) {
    EXPECT_NEAR(Input::acceleration().z, -1.0f, 1e-6f);  // lying flat
    KeyEvent(SDL_KEYDOWN, SDLK_RIGHT);
    Frame();
    EXPECT_NEAR(Input::acceleration().x, 0.2f, 1e-4f);  // 2 g/s towards 0.5
    // At 2 g/s a whole second would add 2 g, so this shows the cap at 0.5.
    Frame(1.0f);
    EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-4f);
    KeyEvent(SDL_KEYUP, SDLK_RIGHT);
    Frame(1.0f);
    EXPECT_NEAR(Input::acceleration().x, 0.0f, 1e-4f);

    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    // The sensor reports in m/s² the push against gravity, so the result is divided by about 9.81
    // and its sign flipped: -4.903 becomes 0.5 and 8.49 becomes -0.866.
    e.sensor.data[0] = -4.903f;  // half a g of reaction along -x: tilted to +x
    e.sensor.data[2] = 8.49f;
    EventHub::Dispatch(e);
    Frame();
    EXPECT_TRUE(Input::accelerometerPresent());
    EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-3f);
    EXPECT_NEAR(Input::acceleration().z, -0.866f, 1e-3f);
}

TEST_F(InputTest, LosingFocusReleasesHeldKeys) {
    KeyEvent(SDL_KEYDOWN, 'w');
    Frame();
    ASSERT_TRUE(Input::GetKey("w"));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // No key-up event is sent, so the release must come from the loss of focus, and it has to show
    // as a normal GetKeyUp.
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EventHub::Dispatch(e);
    Frame();
    EXPECT_FALSE(Input::GetKey("w"));
    EXPECT_TRUE(Input::GetKeyUp("w"));
}
