#pragma once
// On the animal trailer: the cage slots, the cages, the rear door (a ramp), the guide
// colliders for loading by forklift, and the Jungle set-ups of the animal levels. Its
// first child carries the loading floor's box collider.
#include "engine/core/Core.h"

#include <vector>

namespace haulage {

class BoxCollider;

class AnimalTrailer : public Component {
public:
    std::vector<Ref<Transform>> animalCagePos;      // the cage slots
    Ref<GameObject> currentLoadedCage;              // the cage the forklift brings
    Ref<GameObject> animalsLoadingColliders_Parent; // guide colliders for the forklift
    Ref<GameObject> backDoor;
    std::vector<Ref<GameObject>> animalAllCages;    // one per slot, in the same order
    int posIndex = 0;                               // next free slot

    static constexpr float kBackDoorOpenPitch = -126.0f;  // down onto the ground as a ramp

    void Start() override;
    // The cage the forklift brought goes into the next free slot; the forklift is free again.
    void SetAnimalCagePos();

    BoxCollider* LoadingFloor() const;

private:
    void PutCagesInSlots();
    void OpenBackDoor();
    void SetKinematic(bool on);
};

}  // namespace haulage
