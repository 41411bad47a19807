#pragma once
// The race: it takes a race path container and a grid spawn container, puts the player's
// racer and the opponents (made from their templates) on the grid, runs the count-down
// to the start signal, follows every racer's progress, ranks them by it, counts laps at
// the finish line, puts racers back on the path (drop zones, stuck opponents, on request)
// and tells the game at each of these moments through its events. It knows nothing of
// what the game scores.
//
// Scene content it reacts to, by tag: the finish line ("FinishLine" or "Finish"), nitro
// pick-ups ("NItros"; yellow ones have a first child tagged "NitroYellow"), drop zones
// ("Drop"). The player's racer is the one tagged "Player".
//
// A lap counts when a racer enters the finish line having covered the lap along the
// path (`lapShare` of its length), once per crossing; a racer that somehow passes the
// line without touching it has its lap counted `lapOvershoot` metres later. That one
// moment is the lap completion and, on the last lap, the racer's finish.
#include "engine/core/Core.h"
#include "engine/ui/UIEvent.h"

#include <vector>

namespace haulage {

class RacePath;
class RaceProgressTracker;

class RaceManager : public Component {
public:
    RaceManager() = default;
    RaceManager(const RaceManager&) = default;

    // The live race of the scene; null when none.
    static inline RaceManager* instance = nullptr;

    // --- Set in the scene -----------------------------------------------------------------
    Ref<GameObject> playerObject;                    // the player's racer, standing in the scene
    std::vector<Ref<GameObject>> opponentTemplates;  // made at the start, one per grid place
    // Grid place of the player (0 = pole); -1 puts the player behind the opponents.
    int playerGridPlace = -1;
    int laps = 1;
    int countdownFrom = 3;          // 3, 2, 1, then the start signal
    float countdownStep = 1.0f;     // seconds between calls
    float dropRespawnDelay = 2.0f;  // seconds from entering a drop zone to being put back
    float dropBackoff = 8.0f;       // metres before the place the racer dropped at
    float lapShare = 0.9f;
    float lapOvershoot = 25.0f;
    float respawnHeight = 1.0f;  // metres above the path when put back
    float spawnHeight = 0.0f;    // metres above a grid spot that a racer stands

    // --- Events (the game binds its operations to these) -----------------------------------
    UIEvent<GameObject*> onRacersPlaced;               // the player's object, once placed
    UIEvent<RaceProgressTracker*> onPlayerTracker;     // the player's tracker, once assigned
    UIEvent<int> onCountdown;                          // 3, 2, 1
    UIEvent<> onStartSignal;                           // the start: racers may go
    UIEvent<RaceProgressTracker*> onLapCompleted;      // every racer, every lap
    UIEvent<> onPlayerFinish;                          // the player's last lap, before its race ends
    UIEvent<RaceProgressTracker*> onRacerFinished;     // every racer, after its race ended
    UIEvent<int> onNitroPickUp;                        // the player: 1 white, 2 yellow
    UIEvent<RaceProgressTracker*> onRespawned;

    // --- Operations ------------------------------------------------------------------------
    void SetPathContainer(Transform* container);
    void SetSpawnContainer(Transform* container);
    Transform* pathContainer() const { return pathContainer_.get(); }
    Transform* spawnContainer() const { return spawnContainer_.get(); }
    RacePath* path() const { return path_.get(); }
    // Starts the count-down after `delay` seconds (game time).
    void StartCountdown(float delay);
    bool countdownRunning() const { return countdownRunning_; }
    bool raceStarted() const { return raceStarted_; }
    // 1 = first. Finished racers by the order they finished in, then the rest by progress.
    int PlaceOf(const GameObject& racer) const;
    int PlayerPlace() const;
    int racerCount() const { return static_cast<int>(trackers_.size()); }
    const std::vector<Ref<GameObject>>& spawnedOpponents() const { return spawnedOpponents_; }
    GameObject* PlayerObject() const { return playerObject.get(); }
    RaceProgressTracker* TrackerOf(const GameObject& racer) const;
    RaceProgressTracker* PlayerTracker() const;
    const std::vector<Ref<RaceProgressTracker>>& trackers() const { return trackers_; }

    // Puts a racer back on the path where it last drove well, facing along it, at rest.
    void Respawn(RaceProgressTracker& tracker);
    void RespawnPlayer();
    // Puts a racer back at a pose of the game's choosing (the path follows it from there).
    void RespawnAt(RaceProgressTracker& tracker, const Vec3& position, const Quat& rotation);

    // What a racer's tracker reports when the racer enters a trigger.
    void TriggerEntered(RaceProgressTracker& tracker, GameObject& trigger);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void PlaceRacers();
    void Place(GameObject& racer, int gridPlace);
    void CountdownTick();
    void CompleteLap(RaceProgressTracker& tracker);
    void DropRespawns();
    bool IsPlayer(const RaceProgressTracker& tracker) const;
    int GridPlaceOf(const GameObject& racer) const;
    Vec3 ClearSpot(float& distance, const RaceProgressTracker& self) const;

    Ref<Transform> pathContainer_;
    Ref<Transform> spawnContainer_;
    Ref<RacePath> path_;
    std::vector<Ref<GameObject>> spawnedOpponents_;
    std::vector<int> opponentGrid_;  // grid place of each spawned opponent
    std::vector<Ref<RaceProgressTracker>> trackers_;
    std::vector<Ref<RaceProgressTracker>> finishOrder_;
    struct PendingDrop {
        Ref<RaceProgressTracker> tracker;
        float at;        // race clock
        float distance;  // where it entered the drop zone
    };
    std::vector<PendingDrop> drops_;
    bool placed_ = false;
    bool countdownRunning_ = false;
    bool raceStarted_ = false;
    int countdownNext_ = 0;
    float raceClock_ = 0.0f;
};

}  // namespace haulage
