/*
 * Keeps one racer's unwrapped distance along the path. Begin sets it from the grid, FixedUpdate
 * then moves it within a window around its last value, and ResetTo overrides it. The race reads it
 * for laps, places and the stuck watch.
 */
#include "packages/racingkit/RaceProgressTracker.h"

#include "engine/physics/Collider.h"
#include "packages/racingkit/RaceManager.h"
#include "packages/racingkit/RacePath.h"

namespace haulage {

float RaceProgressTracker::PathDistance() const {
    const RacePath* p = path.get();
    const float len = p ? p->Length() : 0.0f;
    // On a 1000 m loop, 2300 reads as 300 and -10 as 990.
    return len > 0.0f ? Mathf::Repeat(distance, len) : distance;
}

float RaceProgressTracker::RaceFraction(int laps) const {
    const RacePath* p = path.get();
    const float total = p ? p->Length() * static_cast<float>(std::max(1, laps)) : 0.0f;
    return total > 0.0f ? Mathf::Clamp01(distance / total) : 0.0f;
}

void RaceProgressTracker::Begin() {
    const RacePath* p = path.get();
    distance = p ? p->StartDistance(transform().position()) : 0.0f;
    // A start at -10 begins the lap there; a start at 5 begins it at 0.
    lapStart = std::min(distance, 0.0f);
    best_ = stuckFrom_ = distance;
    stuckTime_ = 0.0f;
    lapsCompleted = 0;
    finished = false;
}

// Leaves `lapStart` and `lapsCompleted` alone, so the running lap continues.
void RaceProgressTracker::ResetTo(float newDistance) {
    distance = newDistance;
    stuckFrom_ = distance;
    stuckTime_ = 0.0f;
}

void RaceProgressTracker::FixedUpdate() {
    const RacePath* p = path.get();
    if (!p || p->Length() <= 0.0f) return;
    distance = p->Follow(transform().position(), distance, followBack, followAhead);
    best_ = std::max(best_, distance);
}

void RaceProgressTracker::Watch(float dt) {
    // Only a full `stuckDistance` gained restarts the clock; creeping slower lets it run.
    if (distance >= stuckFrom_ + stuckDistance) {
        stuckFrom_ = distance;
        stuckTime_ = 0.0f;
        return;
    }
    stuckTime_ += dt;
}

void RaceProgressTracker::OnTriggerEnter(Collider& other) {
    if (RaceManager* r = race.get()) r->TriggerEntered(*this, other.gameObject());
}

}  // namespace haulage
