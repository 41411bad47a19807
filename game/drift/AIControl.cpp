/*
 * Publishes the race set-up through manage; destroying an older instance leaves a newer one
 * registered.
 */
#include "game/drift/AIControl.h"

#include "game/drift/VehicleControlDrift.h"

namespace haulage {

void AIControl::Awake() { manage = this; }

void AIControl::OnDestroy() {
    if (manage == this) manage = nullptr;
}

}  // namespace haulage
