#pragma once
// Builds one drift track in the race scene from its data, under one level root object:
// the road (a triangle-mesh collider tagged "street"), kerbs, the run-offs (tagged
// "grass" or "sand": off-track surfaces), barriers with colliders, the drops with "Drop"
// triggers below them and the quay walls or cliffs they fall down, the ground round the
// track (water at a harbour, a mountain's slopes), the finish line with its gantry and
// its triggers ("FinishLine" for the race, "Finish" for the opponents), the nitro pick-ups
// ("NItros"; a yellow one's first child is tagged "NitroYellow"), the lamps of a night
// track, the place's scenery and the sky, sun and fog of the track's light (a
// DriftTrackLook on the root applies them whenever the root is shown).
//
// For the race it makes plain transforms, returned in DriftTrackObjects, to which the
// race's own components are attached: the race path (the centre line, point 0 on the
// finish line), the grid, the opponents' path nodes in chain order (each facing the next)
// and the cut-scene camera's keys. Still geometry is merged per material, so that a track
// costs a few dozen draw calls.
#include "scenes/drift/DriftTrack.h"

#include <vector>

namespace haulage {

class GameObject;
class Transform;

struct DriftTrackObjects {
    GameObject* root = nullptr;            // the level's content root, named after the track
    Transform* pathContainer = nullptr;    // the race path: points of the centre line, in driving order
    Transform* spawnContainer = nullptr;   // the grid, as the track lists it (the player's slot first)
    Transform* nodeContainer = nullptr;    // the opponents' path
    std::vector<Transform*> nodes;         // its children in chain order, each facing the next
    std::vector<bool> braking;             // per node
    std::vector<float> nodeSpeed;          // per node: the profile speed, m/s
    Transform* firstNode = nullptr;        // node 0, on the finish line
    Transform* startPoint = nullptr;       // the node a lap is counted at
    Transform* cutsceneContainer = nullptr;  // the start cut-scene camera's keys in order,
    std::vector<float> cutsceneTimes;        // each placed and looking at its target; seconds
    GameObject* finishLine = nullptr;      // trigger tagged "FinishLine" across the road
    GameObject* finish = nullptr;          // its child: the same trigger tagged "Finish"
    std::vector<GameObject*> nitros;       // pick-ups tagged "NItros", in the track's order
    std::vector<GameObject*> drops;        // triggers tagged "Drop"
    GameObject* sun = nullptr;             // the level's light
};

class DriftTrackBuilder {
public:
    // Layers of what the builder makes: the road and the run-offs, and the barriers (the
    // race camera's line of sight is blocked by these).
    static constexpr int kGroundLayer = 0;
    static constexpr int kBarrierLayer = 9;

    // Builds `track` in the scene being built, under `parent` (none: at the top).
    static DriftTrackObjects Build(const DriftTrack& track, Transform* parent = nullptr);
};

}  // namespace haulage
