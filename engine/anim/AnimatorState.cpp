/*
 * Fills one animator state with keyed properties and timed events. The named track methods each
 * hand Property a setter that writes one aspect of the target, and the tween helpers put two keys
 * on such a track. Events stay sorted as they are added, and the length is worked out from both
 * lists when no duration is set.
 */
#include "engine/anim/AnimatorState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace haulage {

// Each call appends a new curve, even for a path already used, so keep the returned track to add
// more keys to it.
KeyTrack<Vec3>& AnimatorState::LocalPosition(const std::string& path) {
    return Property<Vec3>(path, [](GameObject& g, const Vec3& v) { g.transform().SetLocalPosition(v); });
}

KeyTrack<Vec3>& AnimatorState::LocalScale(const std::string& path) {
    return Property<Vec3>(path, [](GameObject& g, const Vec3& v) { g.transform().SetLocalScale(v); });
}

KeyTrack<Vec3>& AnimatorState::LocalEulerAngles(const std::string& path) {
    return Property<Vec3>(path, [](GameObject& g, const Vec3& v) { g.transform().SetLocalEulerAngles(v); });
}

KeyTrack<Quat>& AnimatorState::LocalRotation(const std::string& path) {
    return Property<Quat>(path, [](GameObject& g, const Quat& q) { g.transform().SetLocalRotation(q); });
}

KeyTrack<bool>& AnimatorState::Active(const std::string& path) {
    return Property<bool>(path, [](GameObject& g, const bool& on) {
        // Writes only on a change, so a track resting on one value does not call SetActive at each
        // evaluation.
        if (g.activeSelf() != on) g.SetActive(on);
    });
}

// The end time is read at this call, so a later change of duration does not move the key: duration
// 0.4 gives keys at 0 and 0.4, duration 0 gives keys at 0 and 1.
AnimatorState& AnimatorState::MoveLocal(const std::string& path, const Vec3& from, const Vec3& to, Ease ease) {
    LocalPosition(path).Key(0.0f, from).Key(TweenEnd(), to, ease);
    return *this;
}

AnimatorState& AnimatorState::ScaleLocal(const std::string& path, const Vec3& from, const Vec3& to, Ease ease) {
    LocalScale(path).Key(0.0f, from).Key(TweenEnd(), to, ease);
    return *this;
}

AnimatorState& AnimatorState::RotateLocal(const std::string& path, const Vec3& fromEuler, const Vec3& toEuler,
                                          Ease ease) {
    LocalEulerAngles(path).Key(0.0f, fromEuler).Key(TweenEnd(), toEuler, ease);
    return *this;
}

AnimatorState& AnimatorState::Event(float time, std::function<void()> fn) {
    // The wrapper is never empty itself, so an empty callback has to be caught inside it.
    return Event(time, std::function<void(GameObject&)>([f = std::move(fn)](GameObject&) {
                     if (f) f();
                 }));
}

AnimatorState& AnimatorState::Event(float time, std::function<void(GameObject&)> fn) {
    // Events at equal times keep the order they were added in.
    auto it = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(it, AnimationEvent{time, std::move(fn)});
    return *this;
}

float AnimatorState::length() const {
    if (duration > 0.0f) return duration;
    float end = 0.0f;
    for (const auto& p : properties_) end = std::max(end, p->length());
    for (const auto& e : events_) end = std::max(end, e.time);
    return end;
}

}  // namespace haulage
