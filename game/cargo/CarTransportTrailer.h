#pragma once
// On the car transporter: the cars modelled on its slots, the prison-cage slots and a
// wall obstacle, set up for the level it serves.
#include "engine/core/Core.h"

#include <vector>

namespace haulage {

class CarTransportTrailer : public Component {
public:
    std::vector<Ref<GameObject>> carsPositions;      // the car slots
    std::vector<Ref<GameObject>> childCars;          // the cars on them; [1] has a box collider
    std::vector<Ref<GameObject>> prisonerPositions;  // cage slots of the prison-cage level
    int currentLevel = -1;                           // the level it is set up for
    Ref<GameObject> boxWallHurdle;

    void Start() override;
    void TrailerThingsToEnableDisable();
    // The crane has set the first car down: the second car is solid again.
    void HasFirstCarDropped();

private:
    void ShowCars();
    void SetSecondCarSolid(bool on);
};

}  // namespace haulage
