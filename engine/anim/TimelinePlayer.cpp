/*
 * Runs a timeline clock and, at each step, writes poses and object activity for the new time
 * before calling the events that came due. Update feeds Step, which acts only while playing; the
 * playback methods change the state and clock it reads. Poses depend on the time alone, while
 * activation tracks remember what they found so that Halt can put it back. Setters and callbacks
 * can stop or destroy the player, so Step checks for that before it goes on.
 */
#include "engine/anim/TimelinePlayer.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace haulage {

// Both tracks get the same times and eases, so the position track alone can answer for length and
// emptiness.
TransformTrack& TransformTrack::Key(float time, const Vec3& p, const Quat& r, Ease ease) {
    position.Key(time, p, ease);
    rotation.Key(time, r, ease);
    return *this;
}

void TransformTrack::Apply(float t) const {
    Transform* tr = target.get();
    if (!tr || position.empty()) return;
    Vec3 p = position.Evaluate(t);
    Quat q = rotation.Evaluate(t);
    if (worldSpace) {
        tr->SetPositionAndRotation(p, q);
    } else {
        tr->SetLocalPosition(p);
        tr->SetLocalRotation(q);
    }
}

TimelinePlayer& TimelinePlayer::AddEvent(float time, std::function<void()> fn) {
    // Events at equal times run in the order they were added.
    auto it = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const TimelineEvent& e) { return t < e.time; });
    events_.insert(it, TimelineEvent{time, std::move(fn)});
    return *this;
}

TransformTrack& TimelinePlayer::AddTransformTrack(Transform* target, bool worldSpace) {
    // A deque keeps references to earlier tracks valid as more are appended, so callers may hold
    // on to the returned track.
    TransformTrack& t = transformTracks_.emplace_back();
    t.target = target;
    t.worldSpace = worldSpace;
    return t;
}

TimelinePlayer& TimelinePlayer::AddActivation(GameObject* target, float start, float end, PostPlayback post) {
    ActivationTrack a;
    a.target = target;
    a.start = start;
    a.end = end;
    a.post = post;
    activations_.push_back(a);
    return *this;
}

// Rewinds only from Stopped; a call while already playing changes nothing.
void TimelinePlayer::Play() {
    if (state_ == TimelineState::Paused) {
        Resume();
        return;
    }
    if (state_ == TimelineState::Playing) return;
    state_ = TimelineState::Playing;
    time_ = 0.0f;
    // A step's range normally leaves out its start, so without this flag an event at time 0 would
    // be skipped.
    eventsAtStartDue_ = true;
    // Makes the next evaluation record each object's activity afresh for this run.
    for (ActivationTrack& a : activations_) a.touched = false;
    // The first frame already shows the opening shot; showing and hiding objects waits
    // for the first step (this may run while the hierarchy is being activated).
    ApplyPoses();
}

void TimelinePlayer::Pause() {
    if (state_ == TimelineState::Playing) state_ = TimelineState::Paused;
}

void TimelinePlayer::Resume() {
    if (state_ == TimelineState::Paused) state_ = TimelineState::Playing;
}

void TimelinePlayer::Stop() { Halt(true); }

void TimelinePlayer::Halt(bool notify) {
    if (state_ == TimelineState::Stopped) return;
    // Set before the calls below, so a nested Halt, such as one from OnDisable when a track hides
    // this player's own object, returns at once. It also lets the `stopped` callback call Play
    // again.
    state_ = TimelineState::Stopped;
    time_ = 0.0f;
    for (ActivationTrack& a : activations_) {
        GameObject* g = a.target.get();
        // An untouched track has not changed its object, and its wasActive holds nothing from this
        // run.
        if (!g || !a.touched) continue;
        switch (a.post) {
            case PostPlayback::LeaveAsIs: break;
            case PostPlayback::Active: g->SetActive(true); break;
            case PostPlayback::Inactive: g->SetActive(false); break;
            case PostPlayback::Revert: g->SetActive(a.wasActive); break;
        }
    }
    if (notify && stopped) stopped(*this);
}

void TimelinePlayer::SetTime(float t) {
    // The inner max keeps the upper bound from falling below 0, which clamp requires.
    time_ = std::clamp(t, 0.0f, std::max(duration, 0.0f));
    // An event exactly at the new time is passed over too: after SetTime(4) the next step starts
    // just beyond 4.
    eventsAtStartDue_ = false;
    Evaluate();
}

void TimelinePlayer::Evaluate() {
    ApplyPoses();
    ApplyActivations();
}

void TimelinePlayer::ApplyPoses() {
    for (const TransformTrack& t : transformTracks_) t.Apply(time_);
}

void TimelinePlayer::ApplyActivations() {
    for (ActivationTrack& a : activations_) {
        GameObject* g = a.target.get();
        if (!g) continue;
        if (!a.touched) {
            a.wasActive = g->activeSelf();
            a.touched = true;
        }
        // The start is included and the end is not: with 1 and 11 the object shows at 1 and is
        // hidden at 11.
        bool on = time_ >= a.start && time_ < a.end;
        if (g->activeSelf() != on) g->SetActive(on);
    }
}

// Leaving out the start lets neighbouring steps share an edge: an event at 4.0 runs in the step
// that ends at 4.0, not again in the one that begins there.
bool TimelinePlayer::FireEvents(float from, float to, bool inclusive) {
    auto life = LifeToken();
    for (const TimelineEvent& e : events_) {
        if ((inclusive ? e.time < from : e.time <= from) || e.time > to) continue;
        if (e.fn) e.fn();
        // The token is taken before the calls so it can be tested after one destroys the player;
        // state_ may be read only once alive holds. Pausing does not hold back the other events
        // due in this range.
        if (!life->alive || state_ == TimelineState::Stopped) return false;
    }
    return true;
}

void TimelinePlayer::Step(float seconds) {
    if (state_ != TimelineState::Playing) return;
    auto life = LifeToken();
    const float len = std::max(duration, 0.0f);
    float from = time_;
    bool inclusive = eventsAtStartDue_;
    eventsAtStartDue_ = false;
    // Negative time counts as zero, so the clock does not run backwards.
    float to = time_ + std::max(0.0f, seconds);

    if (wrapMode == TimelineWrap::Loop && len > 0.0f && to >= len) {
        // Every pass that ends in this step calls its remaining events, then starts over.
        int passes = 0;
        // With length 2, time 1.5 and a step of 3, `to` is 4.5: events run over (1.5, 2], then [0,
        // 2], and the rest of the step covers [0, 0.5].
        while (to >= len && passes++ < 1000) {
            time_ = len;
            // The end pose is written first, so events of the finishing pass see it.
            Evaluate();
            if (!life->alive || !FireEvents(from, len, inclusive)) return;
            to -= len;
            from = 0.0f;
            inclusive = true;
        }
        time_ = to;
        Evaluate();
        if (!life->alive) return;
        FireEvents(0.0f, to, true);
        return;
    }

    time_ = std::min(to, len);
    Evaluate();
    if (!life->alive || state_ != TimelineState::Playing) return;
    if (!FireEvents(from, time_, inclusive)) return;
    // Under Hold the state stays Playing at the end; later steps cover an empty range and call
    // nothing.
    if (to >= len && wrapMode == TimelineWrap::None) Stop();
}

// Hiding the object has already halted playback, so showing it again starts from time 0.
void TimelinePlayer::OnEnable() {
    if (playOnAwake) Play();
}

// Activation tracks still get their post-playback state here; only the callback is left out.
void TimelinePlayer::OnDisable() { Halt(false); }

void TimelinePlayer::Update() { Step(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

}  // namespace haulage
