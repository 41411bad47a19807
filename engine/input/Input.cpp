/*
 * Turns a frame's batch of SDL events into the state that game code polls. ProcessFrame first
 * clears the last frame's edges and finished touches, then passes the events to Apply in order,
 * and finally derives movement, smoothed axes and tilt. All of this lives in the one State behind
 * S(), which the public getters read. Presses and releases are recorded apart from the held state,
 * so a key tapped between two frames is still seen. Nothing is locked, so updates and reads must
 * not overlap across threads.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/KeyNames.h"
#include "engine/ui/UIScreen.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <unordered_set>

namespace haulage {
namespace {

constexpr float kGravity = 9.80665f;

// A touch as game code sees it, plus what is needed to match later SDL events to it. The mouse's
// record is told apart by its flag, with device and finger left at 0.
struct TouchRecord {
    Touch touch;
    bool mouse = false;
    SDL_TouchID device = 0;
    SDL_FingerID finger = 0;
    // Where the touch was when the frame began, or where it went down if that was this frame;
    // deltaPosition is measured from here.
    Vec2 frameStart{0.0f};
    bool beganThisFrame = false;
    bool endNextFrame = false;  // went up in the frame it went down: seen as Began first
};

// held lasts until the button is released, while down and up last only until the next
// ProcessFrame.
struct ControllerState {
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> held{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> down{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> up{};
    SDL_GameController* handle = nullptr;
};

struct State {
    std::unordered_set<SDL_Keycode> held, down, up;
    // In the order they went down. Indices shift when a finished touch leaves, so follow a finger
    // by fingerId, not by index.
    std::vector<TouchRecord> touches;
    Vec2 mouse{0.0f}, mouseFrameStart{0.0f}, mouseDelta{0.0f}, wheel{0.0f};
    std::array<bool, 5> mouseHeld{}, mouseDown{}, mouseUp{};
    std::map<SDL_JoystickID, ControllerState> controllers;
    // Stays false until a sensor sample arrives; until then acceleration() uses the emulated tilt.
    bool sensor = false;
    Vec3 sensorValue{0.0f, 0.0f, -1.0f};
    float tiltX = 0.0f;
    float smoothH = 0.0f, smoothV = 0.0f;
};

State& S() {
    static State s;
    return s;
}

// Counts this frame's presses too, so a key that went down and up within one batch still reads as
// held for that frame.
bool Held(SDL_Keycode k) { return S().held.count(k) || S().down.count(k); }

// With ids 0, 1 and 2 in use and 0 leaving, the next touch gets 0 again. A touch that has ended
// keeps its id until the next frame removes it.
int LowestFreeFingerId() {
    std::set<int> used;
    for (const TouchRecord& r : S().touches) used.insert(r.touch.fingerId);
    int id = 0;
    while (used.count(id)) ++id;
    return id;
}

// Finished touches, and those waiting to end, are passed over, so a second press in the same frame
// starts a record of its own rather than reviving the old one.
TouchRecord* FindTouch(bool mouse, SDL_TouchID device, SDL_FingerID finger) {
    for (TouchRecord& r : S().touches) {
        if (r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled) continue;
        if (r.endNextFrame) continue;
        if (mouse ? r.mouse : (!r.mouse && r.device == device && r.finger == finger)) return &r;
    }
    return nullptr;
}

void TouchDown(bool mouse, SDL_TouchID device, SDL_FingerID finger, Vec2 pos, float pressure) {
    if (FindTouch(mouse, device, finger)) return;
    TouchRecord r;
    r.mouse = mouse;
    r.device = device;
    r.finger = finger;
    r.touch.fingerId = LowestFreeFingerId();
    r.touch.position = r.touch.rawPosition = pos;
    r.touch.phase = TouchPhase::Began;
    r.touch.pressure = pressure;
    r.frameStart = pos;
    r.beganThisFrame = true;
    S().touches.push_back(r);
}

void TouchMove(bool mouse, SDL_TouchID device, SDL_FingerID finger, Vec2 pos) {
    TouchRecord* r = FindTouch(mouse, device, finger);
    if (!r) return;
    r->touch.position = pos;
    // A touch keeps Began for the whole of its first frame even if it moves, otherwise game code
    // would never see it start.
    if (!r->beganThisFrame) r->touch.phase = TouchPhase::Moved;
}

void TouchUp(bool mouse, SDL_TouchID device, SDL_FingerID finger, Vec2 pos, bool cancel) {
    TouchRecord* r = FindTouch(mouse, device, finger);
    if (!r) return;
    r->touch.position = pos;
    // Ending it now would hide Began. It stays Began for this frame, and the next ProcessFrame
    // turns it into Ended.
    if (r->beganThisFrame)
        r->endNextFrame = true;
    else
        r->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
}

// SDL gives finger positions as 0..1 of the window: x = 0.5 on a 1080 pixel wide screen is 540.
Vec2 FingerPixels(const SDL_TouchFingerEvent& f) {
    return {f.x * float(UIScreen::width()), f.y * float(UIScreen::height())};
}

// Mouse events come in window points; with a point scale of 2, x = 100 becomes pixel 200.
Vec2 MousePixels(int x, int y) {
    float s = UIScreen::pointScale();
    return {float(x) * s, float(y) * s};
}

ControllerState& Controller(SDL_JoystickID id) { return S().controllers[id]; }

// Removes the dead zone and stretches the rest, so output starts from 0 at its edge instead of
// jumping. With 0.19, an input of 0.595 gives 0.405 / 0.81 = 0.5. Capping the zone at 0.99 keeps
// the divisor above zero.
float DeadZoned(float v) {
    float dz = std::clamp(Input::controllerDeadZone, 0.0f, 0.99f);
    float a = std::fabs(v);
    if (a <= dz) return 0.0f;
    return std::copysign(std::min(1.0f, (a - dz) / (1.0f - dz)), v);
}

float LargerMagnitude(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Ends held keys, mouse buttons and touches as if released, so nothing stays stuck while the
// window lacks focus. The up edges are set so that code waiting for a release gets one; down is
// kept, so a press from this same frame is still reported.
void ReleaseEverything() {
    State& s = S();
    for (SDL_Keycode k : s.held) s.up.insert(k);
    s.held.clear();
    for (TouchRecord& r : s.touches)
        if (r.touch.phase != TouchPhase::Ended) r.touch.phase = TouchPhase::Canceled;
    for (int b = 0; b < 5; ++b)
        if (s.mouseHeld[b]) s.mouseHeld[b] = false, s.mouseUp[b] = true;
}

void Apply(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        // Must come before the insert into held, which would make the key look already pressed and
        // lose the edge.
        if (!s.held.count(e.key.keysym.sym)) s.down.insert(e.key.keysym.sym);
        s.held.insert(e.key.keysym.sym);
        break;
    case SDL_KEYUP:
        // A release counts only for a key known to be held or pressed this frame, so one arriving
        // after focus loss gives no second up edge.
        if (s.held.erase(e.key.keysym.sym) || s.down.count(e.key.keysym.sym)) s.up.insert(e.key.keysym.sym);
        break;
    case SDL_FINGERDOWN: TouchDown(false, e.tfinger.touchId, e.tfinger.fingerId, FingerPixels(e.tfinger), e.tfinger.pressure); break;
    case SDL_FINGERMOTION: TouchMove(false, e.tfinger.touchId, e.tfinger.fingerId, FingerPixels(e.tfinger)); break;
    case SDL_FINGERUP: TouchUp(false, e.tfinger.touchId, e.tfinger.fingerId, FingerPixels(e.tfinger), false); break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a finger
        s.mouse = MousePixels(e.motion.x, e.motion.y);
        // Movement without the left button is hovering, not a touch.
        if (s.mouseHeld[0]) TouchMove(true, 0, 0, s.mouse);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        s.mouse = MousePixels(e.button.x, e.button.y);
        // Any button beyond the four named ones lands on index 4, so b always fits the
        // five-element arrays.
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2 : e.button.button == SDL_BUTTON_X1 ? 3 : 4;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            if (!s.mouseHeld[b]) s.mouseDown[b] = true;
            s.mouseHeld[b] = true;
            if (b == 0) TouchDown(true, 0, 0, s.mouse, 1.0f);
        } else {
            if (s.mouseHeld[b]) s.mouseUp[b] = true;
            s.mouseHeld[b] = false;
            if (b == 0) TouchUp(true, 0, 0, s.mouse, false);
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Added up, since several wheel events can arrive in one frame.
        s.wheel += Vec2(e.wheel.preciseX, e.wheel.preciseY);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
            // For this event, which is a device index; the removal, axis and button events carry
            // the instance id, so the map is keyed by that.
            if (SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
                Controller(id).handle = gc;
                Log::Info("input: controller connected: {}", SDL_GameControllerName(gc) ? SDL_GameControllerName(gc) : "?");
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = s.controllers.find(e.cdevice.which);
        if (it != s.controllers.end()) {
            // An entry made by an axis or button event alone has no handle to close.
            if (it->second.handle) SDL_GameControllerClose(it->second.handle);
            s.controllers.erase(it);
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        // SDL's values run from -32768 to 32767, so full negative would come out slightly past -1
        // without the clamp.
        if (e.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
            Controller(e.caxis.which).axes[e.caxis.axis] = std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
            ControllerState& c = Controller(e.cbutton.which);
            bool press = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (press && !c.held[e.cbutton.button]) c.down[e.cbutton.button] = true;
            if (!press && c.held[e.cbutton.button]) c.up[e.cbutton.button] = true;
            c.held[e.cbutton.button] = press;
        }
        break;
    case SDL_SENSORUPDATE: {
        // With the sensor subsystem up, samples from other kinds of sensor are dropped. Without it
        // the type can't be looked up, and the event is taken as acceleration.
        if (SDL_WasInit(SDL_INIT_SENSOR)) {
            SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.sensor.which);
            if (sensor && SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) break;
        }
        // SDL reports the reaction to gravity in m/s^2; game code expects g with gravity
        // itself (flat on a table: z = -1).
        s.sensor = true;
        // Lying flat, SDL reports about (0, 0, 9.80665), which becomes (0, 0, -1).
        s.sensorValue = Vec3(-e.sensor.data[0], -e.sensor.data[1], -e.sensor.data[2]) / kGravity;
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
        break;
    default: break;
    }
}

// -1, 0 or +1 from keys and the d-pad.
float DigitalAxis(bool horizontal) {
    float v = 0.0f;
    // SDL's keycodes for letters are the lower-case characters.
    bool neg = horizontal ? (Held(SDLK_LEFT) || Held('a')) : (Held(SDLK_DOWN) || Held('s'));
    bool pos = horizontal ? (Held(SDLK_RIGHT) || Held('d')) : (Held(SDLK_UP) || Held('w'));
    for (auto& [id, c] : S().controllers) {
        neg = neg || c.held[horizontal ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_DOWN];
        pos = pos || c.held[horizontal ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_UP];
    }
    // Opposite directions held together cancel to 0.
    if (pos) v += 1.0f;
    if (neg) v -= 1.0f;
    return v;
}

// The strongest input across all controllers wins; they are not added. On the vertical axis a full
// right trigger with the left one released gives 1 and beats a stick at 0.5.
float AnalogAxis(bool horizontal) {
    float v = 0.0f;
    for (auto& [id, c] : S().controllers) {
        if (horizontal) {
            v = LargerMagnitude(v, DeadZoned(c.axes[SDL_CONTROLLER_AXIS_LEFTX]));
        } else {
            v = LargerMagnitude(v, -DeadZoned(c.axes[SDL_CONTROLLER_AXIS_LEFTY]));  // SDL's y is down
            float triggers = DeadZoned(c.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]) -
                             DeadZoned(c.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
            v = LargerMagnitude(v, triggers);
        }
    }
    return v;
}

// Moves towards the target at a fixed rate per second. With a sensitivity of 3 and dt of 0.02, a
// held key adds 0.06 a frame and reaches 1 on the 17th. Reversing from 0.8 drops to 0 and gives
// -0.06 in the same call.
void Smooth(float& value, float target, float dt) {
    if (target != 0.0f) {
        if (value != 0.0f && (value > 0.0f) != (target > 0.0f)) value = 0.0f;  // snap on reversal
        value = Mathf::MoveTowards(value, target, Input::keySensitivity * dt);
    } else {
        value = Mathf::MoveTowards(value, 0.0f, Input::keyGravity * dt);
    }
}

enum class Axis { Horizontal, Vertical, MouseX, MouseY, Wheel, LookX, LookY, Unknown };

Axis AxisOf(std::string_view name) {
    if (name == "Horizontal") return Axis::Horizontal;
    if (name == "Vertical") return Axis::Vertical;
    if (name == "Mouse X") return Axis::MouseX;
    if (name == "Mouse Y") return Axis::MouseY;
    if (name == "Mouse ScrollWheel") return Axis::Wheel;
    if (name == "Look X") return Axis::LookX;
    if (name == "Look Y") return Axis::LookY;
    return Axis::Unknown;
}

// Getters are usually polled every frame, so each kind and name is logged once per process;
// ResetState does not clear this set.
void WarnOnce(std::string_view what, std::string_view name) {
    static std::set<std::string> warned;
    std::string key = std::string(what) + ":" + std::string(name);
    if (warned.insert(key).second) Log::Warn("input: unknown {} '{}'", what, name);
}

SDL_Keycode KeyOf(std::string_view name) {
    SDL_Keycode k = KeyNames::FromName(name);
    if (k == SDLK_UNKNOWN) WarnOnce("key", name);
    return k;
}

enum class Edge { Held, Down, Up };

// Each binding is checked on its own, so "Jump" reports Down when space is pressed even if a
// controller's A is already held.
bool ButtonState(std::string_view name, Edge edge) {
    State& s = S();
    auto key = [&](SDL_Keycode k) {
        return edge == Edge::Held ? Held(k) : edge == Edge::Down ? s.down.count(k) > 0 : s.up.count(k) > 0;
    };
    auto pad = [&](SDL_GameControllerButton b) {
        for (auto& [id, c] : s.controllers)
            if (edge == Edge::Held ? c.held[b] : edge == Edge::Down ? c.down[b] : c.up[b]) return true;
        return false;
    };
    auto mouse = [&](int b) { return edge == Edge::Held ? s.mouseHeld[b] : edge == Edge::Down ? s.mouseDown[b] : s.mouseUp[b]; };
    if (name == "Jump") return key(SDLK_SPACE) || pad(SDL_CONTROLLER_BUTTON_A);
    if (name == "Submit") return key(SDLK_RETURN) || key(SDLK_KP_ENTER) || pad(SDL_CONTROLLER_BUTTON_A);
    if (name == "Cancel") return key(SDLK_ESCAPE) || pad(SDL_CONTROLLER_BUTTON_B);
    if (name == "Fire1") return key(SDLK_LCTRL) || mouse(0) || pad(SDL_CONTROLLER_BUTTON_X);
    WarnOnce("button", name);
    return false;
}

}  // namespace

bool Input::GetKey(std::string_view name) { return GetKey(KeyOf(name)); }
// The check for SDLK_UNKNOWN keeps a misspelt name from matching a physical key that SDL itself
// reports as unknown.
bool Input::GetKey(SDL_Keycode key) { return key != SDLK_UNKNOWN && Held(key); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(KeyOf(name)); }
bool Input::GetKeyDown(SDL_Keycode key) { return key != SDLK_UNKNOWN && S().down.count(key) > 0; }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(KeyOf(name)); }
bool Input::GetKeyUp(SDL_Keycode key) { return key != SDLK_UNKNOWN && S().up.count(key) > 0; }
bool Input::anyKey() { return !S().held.empty() || !S().down.empty(); }
bool Input::anyKeyDown() { return !S().down.empty(); }

float Input::GetAxis(std::string_view name) {
    switch (AxisOf(name)) {
    case Axis::Horizontal: return LargerMagnitude(S().smoothH, AnalogAxis(true));
    case Axis::Vertical: return LargerMagnitude(S().smoothV, AnalogAxis(false));
    case Axis::MouseX: return S().mouseDelta.x * 0.1f;
    // Screen y grows downwards, so it is negated: moving up 30 pixels gives 3.
    case Axis::MouseY: return -S().mouseDelta.y * 0.1f;
    case Axis::Wheel: return S().wheel.y * 0.1f;
    case Axis::LookX:
    case Axis::LookY: {
        float v = 0.0f;
        for (auto& [id, c] : S().controllers) {
            float a = c.axes[name == "Look X" ? SDL_CONTROLLER_AXIS_RIGHTX : SDL_CONTROLLER_AXIS_RIGHTY];
            v = LargerMagnitude(v, name == "Look X" ? DeadZoned(a) : -DeadZoned(a));
        }
        return v;
    }
    case Axis::Unknown: break;
    }
    WarnOnce("axis", name);
    return 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
    switch (AxisOf(name)) {
    case Axis::Horizontal: return LargerMagnitude(DigitalAxis(true), AnalogAxis(true));
    case Axis::Vertical: return LargerMagnitude(DigitalAxis(false), AnalogAxis(false));
    // The remaining axes are not smoothed, so both getters agree; an unknown name is warned about
    // there.
    default: return GetAxis(name);
    }
}

bool Input::GetButton(std::string_view name) { return ButtonState(name, Edge::Held); }
bool Input::GetButtonDown(std::string_view name) { return ButtonState(name, Edge::Down); }
bool Input::GetButtonUp(std::string_view name) { return ButtonState(name, Edge::Up); }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    // The default Touch has phase Began, so check touchCount() before trusting the result.
    if (index < 0 || index >= touchCount()) return Touch{};
    return S().touches[std::size_t(index)].touch;
}

Vec2 Input::mousePosition() { return S().mouse; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 5 && S().mouseHeld[std::size_t(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 5 && S().mouseDown[std::size_t(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 5 && S().mouseUp[std::size_t(b)]; }
Vec2 Input::mouseScrollDelta() { return S().wheel; }

Vec3 Input::acceleration() {
    if (S().sensor) return S().sensorValue;
    float x = S().tiltX;
    // z is chosen to keep the vector 1 g long: x = 0.5 gives z of about -0.866. The max covers a
    // tilt range set above 1.
    return {x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x))};
}
bool Input::accelerometerPresent() { return S().sensor; }
int Input::controllerCount() { return static_cast<int>(S().controllers.size()); }
bool Input::GetControllerButton(SDL_GameControllerButton b) {
    if (b < 0 || b >= SDL_CONTROLLER_BUTTON_MAX) return false;
    for (auto& [id, c] : S().controllers)
        if (c.held[b]) return true;
    return false;
}

// Handles must be closed before the state holding them is replaced. The tuning values are not part
// of State and keep their settings.
void Input::ResetState() {
    for (auto& [id, c] : S().controllers)
        if (c.handle) SDL_GameControllerClose(c.handle);
    S() = State{};
}

void Input::ProcessFrame(const std::vector<SDL_Event>& events, float dt) {
    State& s = S();
    // Last frame's edges end; finished touches leave; the rest rest until they move.
    s.down.clear();
    s.up.clear();
    s.mouseDown = {};
    s.mouseUp = {};
    s.wheel = Vec2(0.0f);
    for (auto& [id, c] : s.controllers) c.down = {}, c.up = {};
    // Finished touches were visible for one whole frame and can go now; this must precede the loop
    // below, which resets phases.
    std::erase_if(s.touches, [](const TouchRecord& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    });
    for (TouchRecord& r : s.touches) {
        r.beganThisFrame = false;
        r.frameStart = r.touch.position;
        if (r.endNextFrame) {
            r.endNextFrame = false;
            r.touch.phase = TouchPhase::Ended;
        } else {
            r.touch.phase = TouchPhase::Stationary;
        }
    }
    // Taken before the events apply, so mouseDelta covers the whole batch.
    s.mouseFrameStart = s.mouse;

    for (const SDL_Event& e : events) Apply(e);

    // Measured after all events, so moves of 10 and 5 pixels in one frame give a delta of 15.
    for (TouchRecord& r : s.touches) {
        r.touch.deltaPosition = r.touch.position - r.frameStart;
        r.touch.deltaTime = dt;
    }
    s.mouseDelta = s.mouse - s.mouseFrameStart;
    Smooth(s.smoothH, DigitalAxis(true), dt);
    Smooth(s.smoothV, DigitalAxis(false), dt);
    // Follows the raw axis, as the smoothed one would delay the tilt twice. At range 0.5 and speed
    // 2, full tilt takes 0.25 seconds.
    float tiltTarget = tiltEmulationRange * GetAxisRaw("Horizontal");
    s.tiltX = Mathf::MoveTowards(s.tiltX, tiltTarget, tiltEmulationSpeed * dt);
}

}  // namespace haulage
