/*
 * Passes the entry of a collider tagged Player to GameManager; without a manager nothing happens.
 */
#include "game/career/LevelFailedTrigger.h"

#include "engine/physics/Collider.h"
#include "game/career/GameManager.h"

namespace haulage {

void LevelFailedTrigger::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    if (GameManager* gm = GameManager::instance) gm->LevelFailed();
}

}  // namespace haulage
