#include "game/career/PointChecker.h"

#include "engine/physics/Collider.h"
#include "game/career/GameManager.h"

namespace haulage {

void PointChecker::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Several colliders of one vehicle may enter in the same step: only the first counts.
    if (!gameObject().activeInHierarchy()) return;
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    if (willPannelCome) gm->PannelNotification(notifyText);
    gm->LevelPointIncrementer();
}

}  // namespace haulage
