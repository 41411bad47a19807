// Putting racers back on the path: drop zones, stuck opponents, the reset button, and the
// game's own poses.
#include "engine/physics/Rigidbody.h"
#include "packages/racingkit/RaceManager.h"
#include "packages/racingkit/RacePath.h"
#include "packages/racingkit/RaceProgressTracker.h"

namespace haulage {

namespace {
constexpr float kKeepClear = 5.0f;   // metres from another racer to the place put back at
constexpr float kStepBack = 6.0f;    // how far back along the path to look for a clear place
constexpr int kClearTries = 4;
}  // namespace

void RaceManager::DropRespawns() {
    for (std::size_t i = 0; i < drops_.size();) {
        if (raceClock_ < drops_[i].at) {
            ++i;
            continue;
        }
        RaceProgressTracker* t = drops_[i].tracker.get();
        const float entered = drops_[i].distance;
        drops_.erase(drops_.begin() + static_cast<std::ptrdiff_t>(i));
        if (!t) continue;
        // Back before the drop, on the track it fell from.
        t->ResetTo(std::min(t->distance, entered) - dropBackoff);
        Respawn(*t);
    }
}

Vec3 RaceManager::ClearSpot(float& distance, const RaceProgressTracker& self) const {
    Vec3 at = path_->PointAt(distance);
    for (int tries = 0; tries < kClearTries; ++tries) {
        bool clear = true;
        for (const auto& ref : trackers_) {
            const RaceProgressTracker* o = ref.get();
            if (!o || o == &self || !o->gameObject().activeInHierarchy()) continue;
            if (glm::length(o->transform().position() - at) < kKeepClear) clear = false;
        }
        if (clear) break;
        distance -= kStepBack;
        at = path_->PointAt(distance);
    }
    return at;
}

void RaceManager::Respawn(RaceProgressTracker& t) {
    if (!path_ || path_->Length() <= 0.0f) return;
    float d = t.distance;
    const Vec3 at = ClearSpot(d, t);
    Vec3 dir = path_->DirectionAt(d);
    dir.y = 0.0f;
    if (glm::length(dir) < 1e-4f) dir = kForward;
    RespawnAt(t, at + kUp * respawnHeight, LookRotation(glm::normalize(dir)));
    t.ResetTo(d);
}

void RaceManager::RespawnPlayer() {
    if (RaceProgressTracker* t = PlayerTracker()) Respawn(*t);
}

void RaceManager::RespawnAt(RaceProgressTracker& t, const Vec3& position, const Quat& rotation) {
    GameObject& racer = t.gameObject();
    racer.transform().SetPositionAndRotation(position, rotation);
    if (Rigidbody* body = racer.GetComponent<Rigidbody>()) {
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
        body->Sleep();
    }
    if (path_ && path_->Length() > 0.0f) t.ResetTo(path_->Follow(position, t.distance, 40.0f, 10.0f));
    ++t.respawns;
    onRespawned.Invoke(&t);
}

}  // namespace haulage
