/*
 * Holds the level's first AI node and passes it to the player's car, then points the drift camera
 * at that car. Awake has to run before PlayerCarAssigning, which hands on whatever firstAINode
 * holds.
 */
#include "game/drift/AIControl.h"

#include "game/drift/AIVehicleDrift.h"
#include "game/drift/DriftManager.h"
#include "game/drift/VehicleCameraDrift.h"
#include "game/drift/VehicleControlDrift.h"
#include "game/frontend/MainMenuHandler.h"

namespace haulage {

void AIControl::Awake() {
    manage = this;
    // The level's first node, from the race's per-level list (when the race is there).
    if (DriftManager* dm = DriftManager::instance) {
        const int level = MainMenuHandler::selectedLevel;
        if (level >= 0 && level < static_cast<int>(dm->driftAIStartPoint.size()))
            firstAINode = dm->driftAIStartPoint[static_cast<std::size_t>(level)];
    }
}

void AIControl::OnDestroy() {
    // A newer instance may have taken over manage in its Awake, and an older one going away must
    // not clear it.
    if (manage == this) manage = nullptr;
}

void AIControl::PlayerCarAssigning(GameObject* playerCar) {
    if (!playerCar) return;
    if (auto* ai = playerCar->GetComponent<AIVehicleDrift>()) ai->nextNode = firstAINode;
    VehicleControlDrift* car = playerCar->GetComponent<VehicleControlDrift>();
    // A car without VehicleControlDrift sets CurrentVehicle to null and leaves the camera as it
    // was.
    CurrentVehicle = car;
    VehicleCameraDrift* cam = VehicleCameraDrift::manage;
    if (!cam || !car) return;
    cam->target = &playerCar->transform();
    cam->cameraSwitchView = car->cameraView.cameraSwitchView;
    cam->distance = car->cameraView.distance;
    cam->height = car->cameraView.height;
    cam->angle = car->cameraView.angle;
}

}  // namespace haulage
