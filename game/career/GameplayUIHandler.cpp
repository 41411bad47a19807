#include "game/career/GameplayUIHandler.h"

namespace haulage {

void GameplayUIHandler::Awake() {
    if (!instance) instance = this;
}

void GameplayUIHandler::RespawnUIEnable() {
    if (respawnPannel) respawnPannel->SetActive(true);
}

void GameplayUIHandler::RespawnUIDisable() {
    if (respawnPannel) respawnPannel->SetActive(false);
}

}  // namespace haulage
