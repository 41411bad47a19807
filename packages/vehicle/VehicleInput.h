#pragma once

namespace haulage {

// What a driver asks of a vehicle for one step. Every driver writes this one record:
// the on-screen controls, keyboard and game controller (through RigControls), traffic or
// race opponents, and test bots, so they all exercise the same path.
struct VehicleInput {
    float throttle = 0.0f;  // 0..1, the gas pedal
    float brake = 0.0f;     // 0..1, the brake pedal (also reverse with the automatic gearbox)
    float steer = 0.0f;     // -1 full left .. +1 full right
    bool handbrake = false;
};

}  // namespace haulage
