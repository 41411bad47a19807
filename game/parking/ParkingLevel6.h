#pragma once
// The bridge of the seventh course: not solid until the truck has passed the course's
// "BridgeOffTrigger", then solid (the deck's mesh collider and the further blocking
// colliders under `bridgeCollider`).
#include "engine/core/Core.h"

namespace haulage {

class ParkingLevel6 : public Component {
public:
    Ref<GameObject> bridge;          // carries the deck's MeshCollider
    Ref<GameObject> bridgeCollider;  // rails and kerbs

    void OnEnable() override;
    void AllEnable();

private:
    void SetSolid(bool solid);
};

}  // namespace haulage
