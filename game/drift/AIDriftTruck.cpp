/*
 * Gives the truck's path logic the level's first node when it wakes, and later flags its finish,
 * which halves its cruising throttle.
 */
#include "game/drift/AIDriftTruck.h"

#include "game/drift/AIControl.h"
#include "game/drift/AIVehicleDrift.h"

namespace haulage {

void AIDriftTruck::Awake() {
    if (auto* ai = GetComponent<AIVehicleDrift>())
        if (AIControl* c = AIControl::manage) ai->nextNode = c->firstAINode;
}

void AIDriftTruck::CrossedFinishLine() {
    if (auto* ai = GetComponent<AIVehicleDrift>()) ai->isAICrossFinishLine = true;
}

}  // namespace haulage
