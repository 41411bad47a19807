// Placing the level trailer where the mission script wants it: hidden, moved, shown
// again, so that its physics starts afresh at the new pose.
#include "game/career/GameManager.h"

namespace haulage {

namespace {

void PlaceAt(GameObject* trailer, const Transform* target) {
    if (!trailer || !target) return;
    trailer->SetActive(false);
    trailer->transform().SetPositionAndRotation(target->position(), target->rotation());
    trailer->SetActive(true);
}

}  // namespace

void GameManager::TruckWithTrailor() {
    if (levelPoints.empty() || !levelPoints[0] || levelPoints[0]->childCount() == 0) {
        Log::Error("GameManager: level point 0 has no first child for the trailer's parking pose");
        return;
    }
    PlaceAt(LevelTrailer(), levelPoints[0]->GetChild(0));
}

void GameManager::TrailerPositionAndRotationAtStart(Transform* selectedTrailerTransform) {
    PlaceAt(LevelTrailer(), selectedTrailerTransform);
}

}  // namespace haulage
