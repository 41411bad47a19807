/*
 * Publishes the race display through manage until that instance is destroyed.
 */
#include "game/drift/GameUIDrift.h"

namespace haulage {

void GameUIDrift::Awake() { manage = this; }

void GameUIDrift::OnDestroy() {
    if (manage == this) manage = nullptr;
}

}  // namespace haulage
