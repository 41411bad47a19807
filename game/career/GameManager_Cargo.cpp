// Loads set up by the mission script itself: the cars put on the car transporter.
#include "game/career/GameManager.h"

namespace haulage {

void GameManager::CarsLoadingOnTransportTruckAuto() {
    for (std::size_t i = 0; i < loadingCars.size(); ++i) {
        if (i >= transportTruckPos.size() || !transportTruckPos[i] || !loadingCars[i]) {
            Log::Error("GameManager: loading car {} has no transporter slot", i);
            continue;
        }
        Transform* slot = transportTruckPos[i];
        if (slot->childCount() > 0) slot->GetChild(0)->gameObject().SetActive(false);  // the placeholder
        Transform& car = loadingCars[i]->transform();
        car.SetParent(slot);
        car.SetLocalPosition(Vec3(0.0f));
        car.SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

}  // namespace haulage
