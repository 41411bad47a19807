#pragma once
// An opponent (or the player's truck once the race is over): the outputs of the truck's
// own race logic, AIVehicleDrift, once the race lets it move.
#include "game/drift/DriftDriver.h"

namespace haulage {

class DriftAIDriver final : public DriftDriver {
public:
    void StepInput(VehicleControlDrift& car) override;
    static DriftAIDriver& Instance();
};

}  // namespace haulage
