/*
 * Turns a Player or Trailer entry into one checkpoint pass: hiding the parent ring also makes this
 * object inactive, so a second collider returns before the chain and bonus calls.
 */
#include "game/career/CheckPointChecker.h"

#include "engine/physics/Collider.h"
#include "game/career/GameManager.h"

namespace haulage {

void CheckPointChecker::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player") && !other.CompareTag("Trailer")) return;
    // Truck and trailer entering together count as one pass.
    if (!gameObject().activeInHierarchy()) return;
    if (Transform* ring = transform().parent()) ring->gameObject().SetActive(false);
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    gm->CheckPointIncrementer();
    gm->BlueCircleTrigger();
}

}  // namespace haulage
