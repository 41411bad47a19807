#pragma once
// Plays a cutscene: a fixed length in seconds, calls at times, camera (or any
// transform) tracks of keyed position and rotation, and activation tracks that show an
// object between two times. Showing its object starts it (playOnAwake); hiding it stops
// it quietly (no `stopped` call: the scene may be tearing down). When it reaches its end
// it stops and calls `stopped` (wrap None), or holds the last frame (Hold), or starts
// again (Loop). Scaled time unless `unscaledTime`: a time scale of 0 holds it.
//
//   auto* tl = cutscene->AddComponent<TimelinePlayer>();
//   tl->duration = 12.0f;
//   tl->AddTransformTrack(&cam->transform())
//       .Key(0.0f, {0, 5, -20}, Euler(15, 0, 0))
//       .Key(6.0f, {10, 4, -8}, Euler(10, -40, 0), Ease::InOutSine);
//   tl->AddActivation(subtitles, 1.0f, 11.0f);
//   tl->AddEvent(4.0f, [ev] { ev->CurPhraseIncrement(); });
//   tl->stopped = [](TimelinePlayer&) { ... };
#include "engine/anim/KeyTrack.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <deque>
#include <functional>
#include <vector>

namespace haulage {

enum class TimelineWrap { None, Hold, Loop };
enum class TimelineState { Stopped, Playing, Paused };
// What an activation track leaves behind once the timeline stops.
enum class PostPlayback { LeaveAsIs, Active, Inactive, Revert };

// Keyed pose of one transform. Keys give a position and a rotation together.
class TransformTrack {
public:
    Ref<Transform> target;
    bool worldSpace = true;  // false: local to the target's parent

    TransformTrack& Key(float time, const Vec3& position, const Quat& rotation, Ease ease = Ease::Linear);
    // Positions follow a curve through the keys instead of straight lines between them.
    TransformTrack& Smooth() {
        position.interpolation = Interpolation::Smooth;
        return *this;
    }
    void Apply(float t) const;
    float length() const { return position.length(); }
    KeyTrack<Vec3> position;
    KeyTrack<Quat> rotation;
};

struct ActivationTrack {
    Ref<GameObject> target;
    float start = 0.0f;
    float end = 0.0f;
    PostPlayback post = PostPlayback::LeaveAsIs;
    bool wasActive = false;  // before the timeline first touched it (for Revert)
    bool touched = false;
};

struct TimelineEvent {
    float time = 0.0f;
    std::function<void()> fn;
};

class TimelinePlayer final : public Component {
public:
    float duration = 0.0f;  // seconds
    bool playOnAwake = true;
    TimelineWrap wrapMode = TimelineWrap::None;
    bool unscaledTime = false;
    std::function<void(TimelinePlayer&)> stopped;

    // --- building ----------------------------------------------------------------------
    TimelinePlayer& AddEvent(float time, std::function<void()> fn);
    TransformTrack& AddTransformTrack(Transform* target, bool worldSpace = true);
    TimelinePlayer& AddActivation(GameObject* target, float start, float end,
                                  PostPlayback post = PostPlayback::LeaveAsIs);

    // --- playing -----------------------------------------------------------------------
    void Play();    // from the start; resumes when paused
    void Pause();
    void Resume();
    void Stop();    // back to time 0; calls `stopped` if it was playing or paused
    TimelineState state() const { return state_; }
    bool isPlaying() const { return state_ == TimelineState::Playing; }
    float time() const { return time_; }
    // Seeks without calling the events in between, and shows the pose there.
    void SetTime(float t);
    // Writes every track at the current time.
    void Evaluate();
    // Advances by `seconds` as a frame would (Update calls it with the frame's time).
    void Step(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ApplyPoses();
    void ApplyActivations();
    // Calls the events in (from, to] ([from, to] when inclusive); false if that ended us.
    bool FireEvents(float from, float to, bool inclusive);
    void Halt(bool notify);

    std::vector<TimelineEvent> events_;  // ordered by time
    std::deque<TransformTrack> transformTracks_;
    std::vector<ActivationTrack> activations_;
    TimelineState state_ = TimelineState::Stopped;
    float time_ = 0.0f;
    bool eventsAtStartDue_ = false;
};

}  // namespace haulage
