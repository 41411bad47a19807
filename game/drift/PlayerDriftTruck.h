#pragma once
// On the player's drift truck: its start cut-scene (with its own camera), the look-at
// targets of the extra cameras, and the light trails whose colour shows the nitro picked up.
#include "engine/core/Core.h"
#include "engine/render/Material.h"

#include <vector>

namespace haulage {

class PlayerDriftTruck : public Component {
public:
    PlayerDriftTruck() = default;
    PlayerDriftTruck(const PlayerDriftTruck&) = default;

    Ref<GameObject> startingCutScene;
    std::vector<Ref<Transform>> camTargets;
    Ref<Material> trailMat;

    // 1 white, anything else yellow.
    void ChangeTrailColor(int index);

    void Awake() override;
    void Start() override;
};

}  // namespace haulage
