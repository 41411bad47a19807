#pragma once
// A test driver for the drift truck that works its controls as a player does: keys
// (the steering and throttle axes ramp as the engine smooths digital keys), the touch
// layout's buttons, or a controller's stick and trigger. It sees what a player sees
// (where the truck points, where it goes, how fast it turns) and never writes the
// truck's fields. No control changes more often than a quick player can press a key.
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/EventHub.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/drift/VehicleControlDrift.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace haulage::test {

// What the player sees of the truck.
struct DriftView {
    // Drift angle, degrees: from the nose to the direction of travel, positive when the
    // truck travels to the right of where it points (its tail out to the right: a slide
    // in a left-hand bend). 0 below walking pace.
    static float Beta(const VehicleControlDrift& car) {
        Vec3 v = Body(car).velocity(), f = car.transform().forward();
        v.y = f.y = 0.0f;
        if (glm::length(v) < 1.0f || glm::length(f) < 1e-3f) return 0.0f;
        const float cross = f.z * v.x - f.x * v.z;
        return std::atan2(cross, glm::dot(f, v)) * Mathf::Rad2Deg;
    }
    // Yaw rate, rad/s, positive turning right.
    static float YawRate(const VehicleControlDrift& car) { return Body(car).angularVelocity().y; }
    static float Speed(const VehicleControlDrift& car) {
        Vec3 v = Body(car).velocity();
        return glm::length(Vec2(v.x, v.z));
    }
    // Heading of the travel, radians from +Z towards +X.
    static float Course(const VehicleControlDrift& car) {
        const Vec3 v = Body(car).velocity();
        return std::atan2(v.x, v.z);
    }
    static const Rigidbody& Body(const VehicleControlDrift& car) { return *car.GetComponent<Rigidbody>(); }
};

// One way of working the controls. `Steer` and `Throttle` aim at an amount; digital
// controls get there by pressing and letting go.
class DriftControls {
public:
    virtual ~DriftControls() = default;
    virtual void Steer(float target) = 0;     // -1 (left) .. 1 (right)
    virtual void Throttle(float target) = 0;  // 0 .. 1
    virtual void Handbrake(bool on) = 0;
    virtual void Reverse(bool on) = 0;  // the brake pedal / backward key
    // Every key, button and stick let go at once (before the truck is left, so that
    // nothing stays held for the next one).
    virtual void LetGo() = 0;
    // Once a frame, before the frame runs.
    virtual void Tick() = 0;
};

// A pair of digital inputs (left/right keys or buttons) held so that what they drive
// follows a target, with each input held or left at least `dwell` frames.
class DigitalPair {
public:
    static constexpr int kDwell = 5;  // 0.1 s: a quick player's tap
    template <class Press, class Lift>
    void Track(float now, float target, float deadband, Press press, Lift lift) {
        ++age_;
        int want = target > now + deadband ? 1 : target < now - deadband ? -1 : 0;
        // Full or none: hold the key.
        if (target >= 0.999f) want = 1;
        if (target <= -0.999f) want = -1;
        if (target == 0.0f) want = 0;
        if (want == state_ || age_ < kDwell) return;
        if (state_ != 0) lift(state_);
        if (want != 0) press(want);
        state_ = want;
        age_ = 0;
    }
    int state() const { return state_; }

private:
    int state_ = 0;
    int age_ = 1000;
};

class KeyControls final : public DriftControls {
public:
    explicit KeyControls(const VehicleControlDrift& car) : car_(car) {}
    void Steer(float t) override { steerTarget_ = t; }
    void Throttle(float t) override { throttleTarget_ = t; }
    void Handbrake(bool on) override { Set("space", handbrake_, on); }
    void Reverse(bool on) override { reverse_ = on; }
    void Tick() override {
        steer_.Track(car_.steer, steerTarget_, 0.05f, [](int k) { Key(k < 0 ? "a" : "d", true); },
                     [](int k) { Key(k < 0 ? "a" : "d", false); });
        // The gas key is pressed to open the throttle and let go to close it; the
        // backward key is only for braking.
        if (reverse_) {
            pedals_.Track(0.0f, -1.0f, 0.0f, [](int k) { Key(k < 0 ? "s" : "w", true); },
                          [](int k) { Key(k < 0 ? "s" : "w", false); });
        } else {
            const float now = Mathf::Clamp(car_.accel, 0.0f, 1.0f);
            const float gas = throttleTarget_ >= 0.999f ? 1.0f
                              : throttleTarget_ > now + 0.08f ? 1.0f
                              : throttleTarget_ < now - 0.08f || throttleTarget_ <= 0.0f ? 0.0f
                              : static_cast<float>(pedals_.state());
            pedals_.Track(static_cast<float>(pedals_.state()), gas, 0.0f,
                          [](int k) { Key(k < 0 ? "s" : "w", true); }, [](int k) { Key(k < 0 ? "s" : "w", false); });
        }
    }

    void LetGo() override {
        for (const char* k : {"a", "d", "w", "s", "space"}) Key(k, false);
        steer_ = pedals_ = DigitalPair();
        handbrake_ = reverse_ = false;
        steerTarget_ = throttleTarget_ = 0.0f;
    }

    static void Key(const char* name, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = KeyNames::FromName(name);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        EventHub::Dispatch(e);
    }

private:
    static void Set(const char* name, bool& state, bool on) {
        if (state == on) return;
        Key(name, on);
        state = on;
    }
    const VehicleControlDrift& car_;
    DigitalPair steer_, pedals_;
    float steerTarget_ = 0.0f, throttleTarget_ = 0.0f;
    bool handbrake_ = false, reverse_ = false;
};

// The touch layout's buttons, pressed with fingers on the screen (the scene's button
// names: CarSteerLeftBtn, CarSteerRightBtn, CarAccelForwardBtn, CarAccelBackBtn,
// CarHandBrakeBtn). The gas button is all or nothing, so the throttle is pulsed.
class TouchControls final : public DriftControls {
public:
    explicit TouchControls(const VehicleControlDrift& car) : car_(car) {}
    void Steer(float t) override { steerTarget_ = t; }
    void Throttle(float t) override { throttleTarget_ = t; }
    void Handbrake(bool on) override { Finger(2, "CarHandBrakeBtn", handbrake_, on); }
    void Reverse(bool on) override { Finger(3, "CarAccelBackBtn", reverse_, on); }
    void Tick() override {
        steer_.Track(car_.steer, steerTarget_, 0.05f,
                     [](int k) { Press(0, k < 0 ? "CarSteerLeftBtn" : "CarSteerRightBtn", true); },
                     [](int k) { Press(0, k < 0 ? "CarSteerLeftBtn" : "CarSteerRightBtn", false); });
        // Pulses of the gas button whose share of time is the throttle asked for.
        duty_ += reverse_ ? 0.0f : throttleTarget_;
        const bool on = throttleTarget_ >= 0.999f || duty_ >= 1.0f;
        if (duty_ >= 1.0f) duty_ -= 1.0f;
        ++gasAge_;
        if (on != gas_ && (gasAge_ >= DigitalPair::kDwell || throttleTarget_ == 0.0f)) {
            Press(1, "CarAccelForwardBtn", on);
            gas_ = on;
            gasAge_ = 0;
        }
    }
    void LetGo() override {
        const char* buttons[] = {"CarSteerLeftBtn", "CarAccelForwardBtn", "CarHandBrakeBtn", "CarAccelBackBtn"};
        for (int f = 0; f < 4; ++f) Press(f, buttons[f], false);
        steer_ = DigitalPair();
        handbrake_ = reverse_ = gas_ = false;
        steerTarget_ = throttleTarget_ = duty_ = 0.0f;
    }
    // A button's finger down or up at its centre on the screen.
    static void Press(int finger, const char* button, bool down) {
        GameObject* b = GameObject::Find(button);
        if (!b) return;
        const Vec2 p = b->GetComponent<RectTransform>()->ScreenCenter();
        if (down)
            EventSystem::InjectPointerDown(finger, p.x, p.y);
        else
            EventSystem::InjectPointerUp(finger, p.x, p.y);
    }

private:
    static void Finger(int finger, const char* button, bool& state, bool on) {
        if (state == on) return;
        Press(finger, button, on);
        state = on;
    }
    const VehicleControlDrift& car_;
    DigitalPair steer_;
    float steerTarget_ = 0.0f, throttleTarget_ = 0.0f, duty_ = 0.0f;
    bool handbrake_ = false, reverse_ = false, gas_ = false;
    int gasAge_ = 1000;
};

// A game controller: the left stick steers, the right trigger is the gas, the left one
// the brake, A the handbrake. Analogue: the truck gets what the stick says.
class StickControls final : public DriftControls {
public:
    void Steer(float t) override { Axis(SDL_CONTROLLER_AXIS_LEFTX, Stick(t)); }
    void Throttle(float t) override { Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Stick(t)); }
    void Handbrake(bool on) override {
        SDL_Event e{};
        e.type = on ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = kPad;
        e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
        EventHub::Dispatch(e);
    }
    void Reverse(bool on) override { Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, on ? 1.0f : 0.0f); }
    void Tick() override {}
    void LetGo() override {
        Steer(0.0f);
        Throttle(0.0f);
        Handbrake(false);
        Reverse(false);
    }
    // The stick position that reads as `v` once the dead zone is taken off.
    static float Stick(float v);
    static void Axis(SDL_GameControllerAxis a, float v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = kPad;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = static_cast<Sint16>(Mathf::Clamp(v, -1.0f, 1.0f) * 32767.0f);
        EventHub::Dispatch(e);
    }
    static constexpr int kPad = 3;
};

// The driving: hold a speed going straight, turn in, and hold a slide at an angle with
// counter-steer and throttle, as a player does by eye.
class DriftPilot {
public:
    DriftPilot(const VehicleControlDrift& car, DriftControls& controls) : car_(car), c_(controls) {}

    // Straight ahead (the heading it had when called first) at `speed` m/s.
    void Cruise(float speed) {
        Observe();
        c_.Handbrake(false);
        c_.Reverse(false);
        // Any gas at all drives with the engine's full torque and none brakes it, so the
        // speed is kept by pulses, let go a little early for the gas that lingers.
        c_.Throttle(DriftView::Speed(car_) < speed - 0.5f ? 1.0f : 0.0f);
        c_.Steer(Mathf::Clamp(-0.8f * yaw_, -1.0f, 1.0f));
        c_.Tick();
    }

    // Keeps the slide at `beta` degrees (positive: a slide in a left-hand bend, tail out
    // to the right) by counter-steering on how fast the angle moves, and by the gas: on
    // to keep the tail out and the speed up, off while the tail swings out too far.
    void Hold(float beta, float speed) {
        Observe();
        const float side = beta >= 0.0f ? 1.0f : -1.0f;
        const float b = DriftView::Beta(car_);
        // The turn rate that would bring the angle back to `beta`, and the steering that
        // turns the truck at that rate.
        const float wanted = courseRate_ + gains.angle * (b - beta) * Mathf::Deg2Rad;
        c_.Steer(Mathf::Clamp(gains.rate * (wanted - yaw_), -1.0f, 1.0f));
        const bool tooFar = (b - beta) * side > gains.lift;
        const bool tooFast = DriftView::Speed(car_) > speed * 1.25f;
        c_.Throttle(tooFar || tooFast ? 0.0f : 1.0f);
        pulled_ = false;
        c_.Handbrake(false);
        c_.Reverse(false);
        c_.Tick();
    }

    // Turns in to the `side` (-1 left, +1 right): full lock and the gas, and the handbrake
    // once the gas is open (the gas is what loosens the rear wheels enough to lock).
    void Flick(float side, bool handbrake = true) {
        Observe();
        c_.Steer(side);
        c_.Throttle(1.0f);
        pulled_ = handbrake && (pulled_ || car_.accel > 0.5f);
        c_.Handbrake(pulled_);
        c_.Reverse(false);
        c_.Tick();
    }

    // The controls as they are, only time passing.
    void Coast() {
        Observe();
        c_.Tick();
    }

    // How the pilot drives a slide.
    struct Gains {
        float angle = 3.0f;      // 1/s: how fast the drift angle is brought back
        float rate = 0.5f;       // steer per rad/s of turn rate missing
        float lift = 8.0f;       // degrees past the angle asked for at which the gas comes off
    };
    Gains gains;

private:
    void Observe() {
        yaw_ = DriftView::YawRate(car_);
        const float course = DriftView::Course(car_);
        courseRate_ = seen_ ? Mathf::DeltaAngle(course_ * Mathf::Rad2Deg, course * Mathf::Rad2Deg) * Mathf::Deg2Rad /
                                  kFrame
                            : 0.0f;
        if (DriftView::Speed(car_) < 1.0f) courseRate_ = 0.0f;
        course_ = course;
        seen_ = true;
    }
    static constexpr float kFrame = 0.02f;
    const VehicleControlDrift& car_;
    DriftControls& c_;
    float yaw_ = 0.0f, course_ = 0.0f, courseRate_ = 0.0f;
    bool seen_ = false, pulled_ = false;
};

inline float StickControls::Stick(float v) {
    // Input takes the dead zone off and rescales; undo that so the truck reads v.
    const float dz = Input::controllerDeadZone;
    if (v == 0.0f) return 0.0f;
    const float a = std::fabs(v);
    return std::copysign(dz + a * (1.0f - dz), v);
}

}  // namespace haulage::test
