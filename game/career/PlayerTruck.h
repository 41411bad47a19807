#pragma once
// On every career truck template: lights, the extra cameras, the coupling point, the
// guide line's start, the reverse camera rig, the finish effect and the fall watch.
// The template also needs the children "Interior Cam", "Mirror Transform" (with the
// left-mirror, right-mirror and rear view angles as its three children) and, optionally,
// "All Audio Sources" (the running-engine sounds).
#include "engine/core/Core.h"

#include <vector>

namespace haulage {

class Rigidbody;

class PlayerTruck : public Component {
public:
    // A body falling faster than this (units per second) shows the respawn panel.
    static constexpr float fallSpeed = 10.0f;

    Ref<GameObject> brakeLight1, brakeLight2;
    std::vector<Ref<GameObject>> indicatorLights;
    Ref<GameObject> truckLR;  // where the coupling guide line starts
    Ref<GameObject> mirrors_Parent;
    Ref<GameObject> leftCam, upCam, frontCam;
    Ref<GameObject> reverse_Cam_Parent;
    Ref<GameObject> truckAttachPoint;
    Ref<GameObject> truckParticleEndPoint;  // shown when the level is finished
    Ref<Rigidbody> rb;
    bool isFalling = false;  // a fall was reported; a respawn clears it
    Ref<GameObject> headLigt_Mesh;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void EnableHeadlights();
    void DisableHeadlights();
};

}  // namespace haulage
