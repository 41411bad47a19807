/*
 * Hands the entry of a collider tagged Player to GameManager, which does the repositioning.
 */
#include "game/career/SpawnTrigger.h"

#include "engine/physics/Collider.h"
#include "game/career/GameManager.h"

namespace haulage {

void SpawnTrigger::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    if (GameManager* gm = GameManager::instance) gm->SpawnAtCheckpoint();
}

}  // namespace haulage
