#pragma once
// Vehicle tests with the on-screen controls: input, event system and user interface on a
// 1280x720 screen, the package's HUD and follow camera, and a finger that holds buttons.
#include "VehicleFixture.h"

#include "engine/input/Input.h"
#include "engine/platform/EventHub.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"
#include "packages/vehicle/RigButton.h"
#include "packages/vehicle/RigCamera.h"
#include "packages/vehicle/RigControls.h"
#include "packages/vehicle/RigDashboard.h"
#include "packages/vehicle/RigSteeringWheel.h"

namespace haulage::test {

class VehicleUITest : public VehicleTest {
protected:
    VehicleUITest() {
        Input::ResetState();
        UIScreen::Reset();
        UIScreen::SetSize(1280, 720);
        UISystem::Install(engine);
    }
    ~VehicleUITest() override { Input::ResetState(); }

    // The HUD and the follow camera, made in the scene being built.
    void Rig() {
        hud = VehicleTemplates::OnScreenControls();
        cam = VehicleTemplates::FollowCamera();
    }

    static Vec2 Centre(const Component& c) { return c.GetComponent<RectTransform>()->ScreenCenter(); }
    void Press(const Component& c, int finger = 1) {
        Vec2 p = Centre(c);
        EventSystem::InjectPointerDown(finger, p.x, p.y);
    }
    void Release(const Component& c, int finger = 1) {
        Vec2 p = Centre(c);
        EventSystem::InjectPointerUp(finger, p.x, p.y);
    }
    void Click(const Component& c, int finger = 1) {
        Press(c, finger);
        engine.Step(kVehicleStep);
        Release(c, finger);
        engine.Step(kVehicleStep);
    }
    static void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        EventHub::Dispatch(e);
    }
    static void Stick(SDL_GameControllerAxis axis, float value, SDL_JoystickID pad = 3) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = static_cast<Sint16>(value * 32767.0f);
        EventHub::Dispatch(e);
    }
    static void Tilt(float sidewaysG) {
        SDL_Event e{};
        e.type = SDL_SENSORUPDATE;
        // SDL reports the reaction to gravity, in m/s².
        e.sensor.data[0] = -sidewaysG * 9.81f;
        e.sensor.data[1] = 0.0f;
        e.sensor.data[2] = 9.81f;
        EventHub::Dispatch(e);
    }

    VehicleTemplates::HudParts hud;
    VehicleTemplates::CameraParts cam;
};

}  // namespace haulage::test
