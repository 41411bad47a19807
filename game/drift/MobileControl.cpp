/*
 * Passes each touch control's value to the player's truck, looked up again on every call, so a
 * change of CurrentVehicle takes effect with the next press.
 */
#include "game/drift/MobileControl.h"

#include "game/drift/AIControl.h"
#include "game/drift/VehicleControlDrift.h"

namespace haulage {

// Without a player's truck (between scenes) a press has nothing to drive.
void MobileControl::CarAccelForward(float amount) {
    if (auto* car = AIControl::CurrentVehicle.get()) car->accelFwd = amount;
}

// Once the race has started, the touch driver uses this value only while accelFwd is zero.
void MobileControl::CarAccelBack(float amount) {
    if (auto* car = AIControl::CurrentVehicle.get()) car->accelBack = amount;
}

void MobileControl::CarSteer(float amount) {
    if (auto* car = AIControl::CurrentVehicle.get()) car->steerAmount = amount;
}

// The touch driver never resets brake, so releasing the button has to send false.
void MobileControl::CarHandBrake(bool HBrakeing) {
    if (auto* car = AIControl::CurrentVehicle.get()) car->brake = HBrakeing;
}

void MobileControl::CarShift(bool Shifting) {
    if (auto* car = AIControl::CurrentVehicle.get()) car->shift = Shifting;
}

}  // namespace haulage
