/*
 * Puts the truck's lights, mirrors and coupling point in their starting state, registers it with
 * the traffic, and watches its vertical speed. Update reports a fall to the HUD once, then
 * isFalling holds back further reports until it is cleared.
 */
#include "game/career/PlayerTruck.h"

#include "engine/physics/Rigidbody.h"
#include "game/career/GameplayUIHandler.h"
#include "game/frontend/MainMenuHandler.h"
#include "packages/traffic/TrafficManager.h"

namespace haulage {

void PlayerTruck::OnEnable() {
    // City level 2 starts without a coupling point; the engine start shows it.
    if (MainMenuHandler::selectedMode == 1 && MainMenuHandler::selectedLevel == 1 && truckAttachPoint)
        truckAttachPoint->SetActive(false);
}

void PlayerTruck::Start() {
    isFalling = false;
    if (headLigt_Mesh) headLigt_Mesh->SetActive(false);
    if (mirrors_Parent) mirrors_Parent->SetActive(false);
    TrafficManager::SetPlayer(&transform());  // traffic slows and stops for the truck
    rb = GetComponent<Rigidbody>();
}

void PlayerTruck::Update() {
    // Downward speed is negative: at -12 the fall is reported, at -8 it is not.
    if (!rb || isFalling || rb->velocity().y >= -fallSpeed) return;
    if (GameplayUIHandler* hud = GameplayUIHandler::instance) hud->RespawnUIEnable();
    isFalling = true;
}

void PlayerTruck::EnableHeadlights() {
    if (headLigt_Mesh) headLigt_Mesh->SetActive(true);
}

void PlayerTruck::DisableHeadlights() {
    if (headLigt_Mesh) headLigt_Mesh->SetActive(false);
}

}  // namespace haulage
