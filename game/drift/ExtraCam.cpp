/*
 * Resolves one camera target of the player's truck, once at start, and hands it to the race camera
 * beside it.
 */
#include "game/drift/ExtraCam.h"

#include "game/drift/DriftManager.h"
#include "game/drift/PlayerDriftTruck.h"
#include "game/drift/VehicleCameraDrift.h"

namespace haulage {

void ExtraCam::Start() {
    const DriftManager* dm = DriftManager::instance;
    GameObject* truck = dm ? dm->currentPlayerTruck.get() : nullptr;
    // Falls back to the "Player" tag when the manager is absent or holds no truck.
    if (!truck)
        if (GameObject* p = GameObject::FindWithTag("Player")) truck = p;
    const PlayerDriftTruck* p = truck ? truck->GetComponent<PlayerDriftTruck>() : nullptr;
    // A bad index or a truck without the component leaves the race camera's target as it was.
    if (!p || targetIndex < 0 || targetIndex >= static_cast<int>(p->camTargets.size())) return;
    targetTransform = p->camTargets[static_cast<std::size_t>(targetIndex)];
    if (auto* cam = GetComponent<VehicleCameraDrift>()) cam->target = targetTransform;
}

}  // namespace haulage
