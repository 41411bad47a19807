#pragma once
// The race logic on every drift truck. For now it carries the outputs that the truck
// drives by when it is an opponent; the path following, laps and respawns come with
// the race itself.
#include "engine/core/Core.h"

namespace haulage {

class AIVehicleDrift : public Component {
public:
    AIVehicleDrift() = default;
    AIVehicleDrift(const AIVehicleDrift&) = default;

    float AIAccel = 0.0f;  // throttle, -1..1
    float AISteer = 0.0f;  // steering, about -1..1
    bool AIBrake = false;  // handbrake
};

}  // namespace haulage
