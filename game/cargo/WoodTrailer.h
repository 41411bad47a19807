#pragma once
// On the wood trailer: its wood packs, the slots that take single packs from the crane,
// and the Jungle set-ups of the wood levels. The crane and the forklift lift the packs
// off as one bundle (PickAllWoodPack) and drop them (DropWoodPack).
#include "engine/core/Core.h"

#include <vector>

namespace haulage {

class WoodTrailer : public Component {
public:
    std::vector<Ref<GameObject>> woodPack;
    std::vector<Ref<GameObject>> woodPos;  // slots for single packs
    std::vector<Vec3> level2WoodPos;       // local positions of the packs in Jungle level index 1
    std::vector<Vec3> level5WoodPos;       // ... and in Jungle level index 4
    Ref<GameObject> currentSelectedWood;   // the last pack placed into a slot
    int woodPosIndex = 0;                  // next free slot

    void Start() override;

    // Every pack goes to `parentTransform` (the crane's boom or the forklift's carriage),
    // keeping where it is in the world; then the route moves on one point.
    void PickAllWoodPack(Transform* parentTransform);
    // Every pack falls free under its own rigid body and collides as a solid.
    void DropWoodPack();
    // The pack the crane holds (its currentPickedWood) goes into the next free slot.
    void PlaceWoodOnTrailer();
    void PlaceWoodOnTrailer(GameObject* wood);
};

}  // namespace haulage
