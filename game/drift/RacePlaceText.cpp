/*
 * Polls the race every frame and rewrites the label, blanking it while the player's place is zero
 * or below.
 */
#include "game/drift/RacePlaceText.h"

#include "packages/racingkit/RaceManager.h"

namespace haulage {

void RacePlaceText::Update() {
    const RaceManager* race = RaceManager::instance;
    Text* t = text.get();
    if (!race || !t) return;
    const int place = race->PlayerPlace();
    t->text = place > 0 ? "POS " + std::to_string(place) + "/" + std::to_string(race->racerCount()) : "";
}

}  // namespace haulage
