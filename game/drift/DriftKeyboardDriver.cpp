/*
 * Copies the player's axes and keys into the truck on each physics step. Before the start only the
 * throttle is read; afterwards handbrake, boost and gear keys work too.
 */
#include "game/drift/DriftKeyboardDriver.h"

#include "engine/input/Input.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/VehicleControlDrift.h"

namespace haulage {

DriftKeyboardDriver& DriftKeyboardDriver::Instance() {
    static DriftKeyboardDriver d;
    return d;
}

void DriftKeyboardDriver::StepInput(VehicleControlDrift& car) {
    const bool started = GameUIDrift::manage && GameUIDrift::manage->gameStarted;
    if (!started) {
        // Before the start the engine can be revved but the truck cannot steer.
        car.steer = 0.0f;
        car.shift = false;
        car.accel = Input::GetAxis("Vertical");
        return;
    }
    // Cleared first so that a truck with no driven axle gets no throttle, handbrake or boost from
    // an earlier step; its steer value is left alone.
    car.accel = 0.0f;
    car.brake = false;
    car.shift = false;
    const auto& w = car.carWheels.wheels;
    if (w.frontWheelDrive || w.backWheelDrive) {
        car.steer = Input::GetAxis("Horizontal");
        car.accel = Input::GetAxis("Vertical");
        car.brake = Input::GetButton("Jump");
        car.shift = Input::GetKey("left shift") || Input::GetKey("right shift");
    }
    // Gear keys count only with the automatic gearbox off, whichever axles are driven.
    if (!car.carSetting.automaticGear) {
        if (Input::GetKeyDown("page up")) car.ShiftUp();
        if (Input::GetKeyDown("page down")) car.ShiftDown();
    }
}

}  // namespace haulage
