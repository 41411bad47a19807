#pragma once
// What game code reads of the player's input, once per frame: keys (held, pressed and
// released this frame), the axes "Horizontal" and "Vertical" (smoothed and raw), the
// buttons "Jump", "Submit", "Cancel", "Fire1", touches (the mouse with its left button
// held is one touch), the mouse, the device tilt, and game controllers mapped onto the
// same axes and buttons. InputSystem feeds it from SDL events; the values change only
// in its BeginFrame, so every component sees the same input during a frame.
//
// Axes: keys (arrows, WASD, a controller's d-pad) move the smoothed value towards -1/0/+1
// at `keySensitivity` per second, fall back at `keyGravity`, and snap to 0 when reversed.
// A controller's left stick (and, on "Vertical", right trigger minus left trigger) is used
// directly with `controllerDeadZone` removed and the rest rescaled to 0..1. Where both
// give a value, the larger one wins. Also: "Mouse X", "Mouse Y" (movement this frame,
// y up), "Mouse ScrollWheel", and "Look X", "Look Y" (a controller's right stick, y up).
//
// Tilt: `acceleration()` in g, as a phone reports it (lying flat: (0, 0, -1)). Without an
// accelerometer, the x tilt follows the raw "Horizontal" axis (arrows, A/D, stick) up to
// +/-`tiltEmulationRange`, moving at `tiltEmulationSpeed` per second.
#include "engine/core/Math.h"
#include "engine/input/Touch.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include <string_view>
#include <vector>

namespace haulage {

class Input {
public:
    // --- Keys (by name, see KeyNames, or by SDL keycode) ------------------------------
    static bool GetKey(std::string_view name);
    static bool GetKey(SDL_Keycode key);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyDown(SDL_Keycode key);
    static bool GetKeyUp(std::string_view name);
    static bool GetKeyUp(SDL_Keycode key);
    static bool anyKey();
    static bool anyKeyDown();

    // --- Named axes and buttons ------------------------------------------------------
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // --- Touches ---------------------------------------------------------------------
    static int touchCount();
    static Touch GetTouch(int index);
    static bool touchSupported() { return true; }

    // --- Mouse (pixels from the top-left; buttons 0 left, 1 right, 2 middle) ----------
    static Vec2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mouseScrollDelta();

    // --- Tilt and controllers --------------------------------------------------------
    static Vec3 acceleration();
    static bool accelerometerPresent();
    static int controllerCount();
    // Any connected controller holds the button.
    static bool GetControllerButton(SDL_GameControllerButton button);

    // --- Tuning ----------------------------------------------------------------------
    static inline float keySensitivity = 3.0f;
    static inline float keyGravity = 3.0f;
    static inline float controllerDeadZone = 0.19f;
    static inline float tiltEmulationRange = 0.5f;
    static inline float tiltEmulationSpeed = 2.0f;

    // Forgets every held key, touch and controller (focus loss, tests).
    static void ResetState();

private:
    friend class InputSystem;
    // One frame: last frame's edges end, then the queued events apply in order.
    static void ProcessFrame(const std::vector<SDL_Event>& events, float dt);
};

}  // namespace haulage
