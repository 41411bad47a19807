#pragma once
// The progress tracker on each racer: how far along the race path the racer has come
// since the start (it grows by whole laps, and reads a little below 0 on the grid behind
// the line), the laps it completed, where it last drove well (the respawn place), whether
// it is stuck, and the triggers it drives through, which it hands to the race.
//
// The distance only follows the racer along the path through a window ahead of where it
// was, so a racer cannot gain distance by cutting across the infield or being put back.
#include "engine/core/Core.h"

namespace haulage {

class RaceManager;
class RacePath;

class RaceProgressTracker : public Component {
public:
    RaceProgressTracker() = default;
    RaceProgressTracker(const RaceProgressTracker&) = default;

    Ref<RacePath> path;
    Ref<RaceManager> race;

    // Metres along the path since the start; laps add the path's length.
    float distance = 0.0f;
    // The distance at which the running lap began (the line, or the start on the grid).
    float lapStart = 0.0f;
    int lapsCompleted = 0;
    int gridPlace = 0;  // where it started (0 = pole): who is ahead while level
    bool finished = false;
    // Put back on the path when it made less than `stuckDistance` of progress in
    // `stuckSeconds` of racing (opponents; the player has the reset button).
    bool respawnWhenStuck = false;
    float stuckSeconds = 4.0f;
    float stuckDistance = 3.0f;
    int respawns = 0;
    // How far the window looks behind and ahead of the last distance, metres.
    float followBack = 6.0f;
    float followAhead = 30.0f;

    // Distance covered in the running lap.
    float LapDistance() const { return distance - lapStart; }
    // Distance covered of the whole race, 0..1 of `laps` laps (for places and displays).
    float RaceFraction(int laps) const;
    // Where the racer is on the path now, wrapped into 0..length.
    float PathDistance() const;

    // Starts following from the racer's place on the grid.
    void Begin();
    // Carries on from a new place after a respawn, without gaining ground.
    void ResetTo(float newDistance);
    // Progress watch, every physics step (the race calls it while racing).
    void Watch(float dt);
    bool IsStuck() const { return stuckTime_ >= stuckSeconds; }

    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    float best_ = 0.0f;       // furthest distance reached
    float stuckTime_ = 0.0f;  // seconds without progress
    float stuckFrom_ = 0.0f;  // distance when the stuck clock last restarted
};

}  // namespace haulage
