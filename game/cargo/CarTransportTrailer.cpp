/*
 * Arranges cars, slots, cages and the wall once at Start by switching objects on or off according
 * to currentLevel. In the level with the wall, the second car's collider stays off until
 * HasFirstCarDropped turns it back on.
 */
#include "game/cargo/CarTransportTrailer.h"

#include "engine/physics/BoxCollider.h"
#include "game/career/GameManager.h"
#include "game/frontend/MainMenuHandler.h"

namespace haulage {

void CarTransportTrailer::Start() {
    // Outside City the value already in currentLevel stands; its default of -1 matches no case, so
    // nothing is switched.
    if (GameManager::modes == Modes::City) currentLevel = MainMenuHandler::selectedLevel;
    TrailerThingsToEnableDisable();
}

void CarTransportTrailer::ShowCars() {
    for (const Ref<GameObject>& car : childCars)
        if (car) car->SetActive(true);
}

// Does nothing when there is no second car or it has no box collider, so both callers can use it
// unchecked.
void CarTransportTrailer::SetSecondCarSolid(bool on) {
    if (childCars.size() < 2 || !childCars[1]) return;
    if (auto* box = childCars[1]->GetComponent<BoxCollider>()) box->SetEnabled(on);
}

void CarTransportTrailer::TrailerThingsToEnableDisable() {
    switch (currentLevel) {
        case 3:  // the forklift fills slots 1 and 2; the script shows them one at a time
            ShowCars();
            for (std::size_t k : {std::size_t{1}, std::size_t{2}})
                if (k < carsPositions.size() && carsPositions[k]) carsPositions[k]->SetActive(false);
            // Slot 0 is not touched, so only slots 1 and 2 wait to be shown.
            break;
        case 4:
            ShowCars();
            break;
        case 5:  // the crane lifts the first car over the wall
            ShowCars();
            if (boxWallHurdle) boxWallHurdle->SetActive(true);
            SetSecondCarSolid(false);
            break;
        case 8:  // prison cages instead of cars
            // Cars are hidden by their slot's index, so a car beyond the last slot keeps its
            // state.
            for (std::size_t k = 0; k < carsPositions.size(); ++k) {
                if (carsPositions[k]) carsPositions[k]->SetActive(false);
                if (k < childCars.size() && childCars[k]) childCars[k]->SetActive(false);
            }
            for (const Ref<GameObject>& p : prisonerPositions)
                if (p) p->SetActive(true);
            break;
        default:
            break;
    }
}

void CarTransportTrailer::HasFirstCarDropped() { SetSecondCarSolid(true); }

}  // namespace haulage
