#include "game/career/ReverseTruckTrigger.h"

#include "engine/physics/Collider.h"
#include "game/career/GameManager.h"

namespace haulage {

void ReverseTruckTrigger::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    Transform* marker = transform().parent();
    // Several of the truck's colliders may enter in one step: only the first one counts.
    if (marker && !marker->gameObject().activeSelf()) return;
    if (marker) marker->gameObject().SetActive(false);
    if (GameManager* gm = GameManager::instance) gm->TimeToReverseTruck();
}

}  // namespace haulage
