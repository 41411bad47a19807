#pragma once
// One named state of an animator, as the scene builder defines it: a small tween of
// properties over a duration (transform position / scale / rotation, activity, or any
// value through a setter: a colour, an alpha, a rect's anchored position), optionally
// looping, with events at times. Properties name their target by a path below the
// animator's object ("" = the object itself, "Panel/Text"), so one definition serves
// every copy of an object.
#include "engine/anim/KeyTrack.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace haulage {

class GameObject;

// A property of some object below the animator, keyed over the state's time.
class AnimatedProperty {
public:
    explicit AnimatedProperty(std::string p) : path(std::move(p)) {}
    virtual ~AnimatedProperty() = default;
    virtual void Apply(GameObject& target, float t) const = 0;
    virtual float length() const = 0;
    std::string path;
};

template <class T>
class PropertyCurve final : public AnimatedProperty {
public:
    using Setter = std::function<void(GameObject&, const T&)>;
    PropertyCurve(std::string p, Setter s) : AnimatedProperty(std::move(p)), setter(std::move(s)) {}
    void Apply(GameObject& target, float t) const override {
        if (setter && !track.empty()) setter(target, track.Evaluate(t));
    }
    float length() const override { return track.length(); }
    KeyTrack<T> track;
    Setter setter;
};

struct AnimationEvent {
    float time = 0.0f;
    std::function<void(GameObject&)> fn;  // receives the animator's object
};

class AnimatorState {
public:
    AnimatorState(std::string stateName, float seconds) : name(std::move(stateName)), duration(seconds) {}

    std::string name;
    float duration = 0.0f;  // seconds; 0 = as long as its last key or event
    bool loop = false;
    float speed = 1.0f;

    // Keyed properties: add keys to the returned track.
    KeyTrack<Vec3>& LocalPosition(const std::string& path = "");
    KeyTrack<Vec3>& LocalScale(const std::string& path = "");
    KeyTrack<Vec3>& LocalEulerAngles(const std::string& path = "");  // degrees; 0 -> 360 spins a full turn
    KeyTrack<Quat>& LocalRotation(const std::string& path = "");
    KeyTrack<bool>& Active(const std::string& path);
    template <class T>
    KeyTrack<T>& Property(const std::string& path, typename PropertyCurve<T>::Setter setter) {
        auto curve = std::make_unique<PropertyCurve<T>>(path, std::move(setter));
        KeyTrack<T>& track = curve->track;
        properties_.push_back(std::move(curve));
        return track;
    }

    // Two-key tweens over the whole state: from at 0, to at the duration (1 s if none).
    AnimatorState& MoveLocal(const std::string& path, const Vec3& from, const Vec3& to, Ease ease = Ease::Linear);
    AnimatorState& ScaleLocal(const std::string& path, const Vec3& from, const Vec3& to, Ease ease = Ease::Linear);
    AnimatorState& RotateLocal(const std::string& path, const Vec3& fromEuler, const Vec3& toEuler,
                               Ease ease = Ease::Linear);
    template <class T>
    AnimatorState& Tween(const std::string& path, typename PropertyCurve<T>::Setter setter, const T& from, const T& to,
                         Ease ease = Ease::Linear) {
        Property<T>(path, std::move(setter)).Key(0.0f, from).Key(TweenEnd(), to, ease);
        return *this;
    }

    // Calls at a time of the state (each pass of a loop calls them again).
    AnimatorState& Event(float time, std::function<void()> fn);
    AnimatorState& Event(float time, std::function<void(GameObject&)> fn);

    // duration if set, else the end of the last key or event.
    float length() const;
    const std::vector<std::unique_ptr<AnimatedProperty>>& properties() const { return properties_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

private:
    float TweenEnd() const { return duration > 0.0f ? duration : 1.0f; }
    std::vector<std::unique_ptr<AnimatedProperty>> properties_;
    std::vector<AnimationEvent> events_;  // ordered by time
};

}  // namespace haulage
