// Placing the racers, the count-down, laps, finishes and places.
#include "packages/racingkit/RaceManager.h"

#include "engine/physics/Rigidbody.h"
#include "packages/racingkit/RacePath.h"
#include "packages/racingkit/RaceProgressTracker.h"

#include <algorithm>

namespace haulage {

// The first manager to wake keeps the `instance` slot; a later one leaves it alone, and OnDestroy
// clears it only for the manager that holds it.
void RaceManager::Awake() {
    if (!instance) instance = this;
}

void RaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RaceManager::Start() { PlaceRacers(); }

// Reuses the container's RacePath or adds one, then hands it to the trackers. Before the start
// each tracker measures its distance afresh on the new loop; once racing, distances and laps carry
// over. A null container leaves the trackers without a path, and their FixedUpdate then stops
// moving the distance.
void RaceManager::SetPathContainer(Transform* container) {
    pathContainer_ = container;
    path_ = nullptr;
    if (container) {
        RacePath* p = container->gameObject().GetComponent<RacePath>();
        if (!p) p = container->gameObject().AddComponent<RacePath>();
        p->Rebuild();
        path_ = p;
    }
    for (auto& t : trackers_)
        if (RaceProgressTracker* tr = t.get()) {
            tr->path = path_;
            if (!raceStarted_) tr->Begin();
        }
}

void RaceManager::SetSpawnContainer(Transform* container) {
    spawnContainer_ = container;
    // Before the start the racers move to the new grid; once racing they stay where they are.
    if (placed_ && !raceStarted_) {
        // PlaceRacers returns at once while this is set, so it has to be cleared first.
        placed_ = false;
        PlaceRacers();
    }
}

void RaceManager::Place(GameObject& racer, int gridPlace) {
    Transform* grid = spawnContainer_.get();
    if (!grid || grid->childCount() == 0) return;
    // Racers beyond the last spot share it: on a grid of 4 children, place 6 uses child 3.
    const Transform* spot = grid->GetChild(std::min(gridPlace, grid->childCount() - 1));
    racer.transform().SetPositionAndRotation(spot->position() + kUp * spawnHeight, spot->rotation());
    if (Rigidbody* body = racer.GetComponent<Rigidbody>()) body->Sleep();
}

void RaceManager::PlaceRacers() {
    if (placed_) return;
    placed_ = true;
    const int opponents = static_cast<int>(opponentTemplates.size());
    // With 3 opponents, -1 gives place 3, behind them all, and a setting of 5 is cut to 3 as well.
    const int playerPlace = playerGridPlace < 0 ? opponents : std::min(playerGridPlace, opponents);
    // The opponents are made once; a new grid only moves them.
    if (spawnedOpponents_.empty())
        for (int i = 0; i < opponents; ++i) {
            const GameObject* tmpl = opponentTemplates[static_cast<std::size_t>(i)].get();
            if (!tmpl) continue;
            GameObject* o = Instantiate(*tmpl, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
            o->name = tmpl->name + " " + std::to_string(i + 1);
            spawnedOpponents_.emplace_back(o);
        }
    int k = 0;
    opponentGrid_.clear();
    for (auto& ref : spawnedOpponents_) {
        GameObject* o = ref.get();
        if (!o) continue;
        // Leaves the player's place free. With 3 opponents and the player at place 1, the
        // opponents get 0, 2 and 3.
        if (k == playerPlace) ++k;
        opponentGrid_.push_back(k);
        Place(*o, k++);
        o->SetActive(true);
    }
    if (GameObject* p = playerObject.get()) Place(*p, playerPlace);

    // A tracker on every racer, the player's first.
    trackers_.clear();
    std::vector<GameObject*> racers;
    if (GameObject* p = playerObject.get()) racers.push_back(p);
    for (auto& ref : spawnedOpponents_)
        if (GameObject* o = ref.get()) racers.push_back(o);
    for (GameObject* r : racers) {
        RaceProgressTracker* t = r->GetComponent<RaceProgressTracker>();
        const int grid = r == playerObject.get() ? playerPlace : GridPlaceOf(*r);
        // An existing tracker is reused, so placing the racers again does not stack a second one
        // on them.
        if (!t) t = r->AddComponent<RaceProgressTracker>();
        t->path = path_;
        t->race = this;
        t->respawnWhenStuck = r != playerObject.get();
        t->gridPlace = grid;
        // Begin measures from the racer's position, so it must come after Place and after `path`
        // is set.
        t->Begin();
        trackers_.emplace_back(t);
    }
    if (GameObject* p = playerObject.get()) {
        // Raised only when the trackers are in place, so a handler can already look them up. Both
        // events come again if a new grid is set before the start.
        onRacersPlaced.Invoke(p);
        if (RaceProgressTracker* t = p->GetComponent<RaceProgressTracker>()) onPlayerTracker.Invoke(t);
    }
}

void RaceManager::StartCountdown(float delay) {
    if (countdownRunning_ || raceStarted_) return;
    PlaceRacers();
    countdownRunning_ = true;
    countdownNext_ = countdownFrom;
    Invoke(&RaceManager::CountdownTick, std::max(0.0f, delay));
}

// Calls itself again through Invoke until the count reaches 0. From 3 with a step of 1 second, the
// calls come at 0, 1 and 2 seconds after the delay and the start signal at 3; a count of 0 gives
// the signal on the first tick.
void RaceManager::CountdownTick() {
    if (countdownNext_ > 0) {
        onCountdown.Invoke(countdownNext_--);
        Invoke(&RaceManager::CountdownTick, countdownStep);
        return;
    }
    countdownRunning_ = false;
    raceStarted_ = true;
    // Resetting a tracker to its own distance keeps its progress but restarts the stuck watch from
    // where the racer stands now.
    for (auto& t : trackers_)
        if (RaceProgressTracker* tr = t.get()) tr->ResetTo(tr->distance);
    onStartSignal.Invoke();
}

int RaceManager::GridPlaceOf(const GameObject& racer) const {
    for (std::size_t i = 0; i < spawnedOpponents_.size() && i < opponentGrid_.size(); ++i)
        if (spawnedOpponents_[i].get() == &racer) return opponentGrid_[i];
    return 0;
}

bool RaceManager::IsPlayer(const RaceProgressTracker& tracker) const {
    const GameObject& o = tracker.gameObject();
    return &o == playerObject.get() || o.CompareTag("Player");
}

RaceProgressTracker* RaceManager::TrackerOf(const GameObject& racer) const {
    for (const auto& t : trackers_)
        if (RaceProgressTracker* tr = t.get(); tr && &tr->gameObject() == &racer) return tr;
    return nullptr;
}

RaceProgressTracker* RaceManager::PlayerTracker() const {
    const GameObject* p = playerObject.get();
    return p ? TrackerOf(*p) : nullptr;
}

int RaceManager::PlaceOf(const GameObject& racer) const {
    // A finished racer's place is its position in the finish order, so it no longer depends on
    // distance.
    for (std::size_t i = 0; i < finishOrder_.size(); ++i)
        if (const RaceProgressTracker* t = finishOrder_[i].get(); t && &t->gameObject() == &racer)
            return static_cast<int>(i) + 1;
    const RaceProgressTracker* me = TrackerOf(racer);
    if (!me) return 0;
    // Everyone still racing ranks behind those who finished: after two finishes the count starts
    // at 3.
    int place = static_cast<int>(finishOrder_.size()) + 1;
    // Level within half a metre (as on the grid's rows), the better grid place is ahead.
    for (const auto& t : trackers_) {
        const RaceProgressTracker* o = t.get();
        if (!o || o == me || o->finished) continue;
        const float ahead = o->distance - me->distance;
        // With me at 100 m on grid place 2, a rival at 100.3 m from grid place 1 counts as ahead,
        // one at 100.6 m does so from any grid place, and one at 99.4 m never does.
        if (ahead > 0.5f || (ahead > -0.5f && o->gridPlace < me->gridPlace)) ++place;
    }
    return place;
}

int RaceManager::PlayerPlace() const {
    const GameObject* p = playerObject.get();
    return p ? PlaceOf(*p) : 0;
}

void RaceManager::CompleteLap(RaceProgressTracker& t) {
    const float len = path_ ? path_->Length() : 0.0f;
    ++t.lapsCompleted;
    // The new lap starts at a whole multiple of the length, not at the racer's distance, so early
    // or late counting does not add up over laps. On a 1000 m loop, a lap counted at 995 m leaves
    // a lap distance of -5, and touching the line again at once fails the `lapShare` test.
    t.lapStart = static_cast<float>(t.lapsCompleted) * len;
    onLapCompleted.Invoke(&t);
    if (t.lapsCompleted < laps) return;
    // The player's finish is announced while the tracker is still unfinished and absent from the
    // finish order; onRacerFinished follows once both are set, so PlaceOf then gives the final
    // place.
    if (IsPlayer(t)) onPlayerFinish.Invoke();
    t.finished = true;
    finishOrder_.emplace_back(&t);
    onRacerFinished.Invoke(&t);
}

void RaceManager::TriggerEntered(RaceProgressTracker& t, GameObject& trigger) {
    if (trigger.CompareTag("FinishLine") || trigger.CompareTag("Finish")) {
        const float len = path_ ? path_->Length() : 0.0f;
        // The share of 0.9 means 900 m of a 1000 m loop, so crossing the line just after the start
        // counts no lap.
        if (raceStarted_ && !t.finished && len > 0.0f && t.LapDistance() >= lapShare * len) CompleteLap(t);
        return;
    }
    if (trigger.CompareTag("NItros")) {
        if (!IsPlayer(t)) return;
        const Transform& tt = trigger.transform();
        const bool yellow = tt.childCount() > 0 && tt.GetChild(0)->gameObject().CompareTag("NitroYellow");
        onNitroPickUp.Invoke(yellow ? 2 : 1);
        trigger.SetActive(false);
        return;
    }
    if (trigger.CompareTag("Drop")) {
        // One pending drop per racer: entering again while waiting neither delays the return nor
        // changes the recorded distance.
        for (const PendingDrop& d : drops_)
            if (d.tracker.get() == &t) return;
        drops_.push_back({&t, raceClock_ + dropRespawnDelay, t.distance});
    }
}

void RaceManager::FixedUpdate() {
    const float dt = Time::deltaTime;
    raceClock_ += dt;
    // Runs ahead of the start check, so a racer that drops before the start signal is put back
    // too.
    DropRespawns();
    if (!raceStarted_) return;
    const float len = path_ ? path_->Length() : 0.0f;
    for (const auto& ref : trackers_) {
        RaceProgressTracker* t = ref.get();
        if (!t || t->finished || !t->gameObject().activeInHierarchy()) continue;
        // A lap driven past the line without touching it still counts, a little later.
        if (len > 0.0f && t->LapDistance() >= len + lapOvershoot) CompleteLap(*t);
        // CompleteLap may just have finished this racer, hence the second look at `finished`.
        if (!t->respawnWhenStuck || t->finished) continue;
        t->Watch(dt);
        // Respawn resets the tracker, which restarts the stuck clock; otherwise the racer would be
        // put back again on the next step.
        if (t->IsStuck()) Respawn(*t);
    }
}

}  // namespace haulage
