/*
 * Holds one player transform for all traffic; while none is set IsPlayer answers false, so traffic
 * cars stop only for each other.
 */
#include "packages/traffic/TrafficManager.h"

#include "engine/core/Transform.h"

namespace haulage {

void TrafficManager::SetPlayer(Transform* player) { player_ = player; }

Transform* TrafficManager::player() { return player_.get(); }

bool TrafficManager::IsPlayer(const Transform* t) {
    const Transform* p = player_.get();
    return p && t && (t == p || t->IsChildOf(*p));
}

}  // namespace haulage
