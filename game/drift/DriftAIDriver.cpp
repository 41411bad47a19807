/*
 * Feeds a truck from its AIVehicleDrift outputs on each physics step, in three cases: before the
 * start, held still, and racing. It keeps no state, so one instance can serve several trucks.
 */
#include "game/drift/DriftAIDriver.h"

#include "game/drift/AIVehicleDrift.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/VehicleControlDrift.h"

namespace haulage {

DriftAIDriver& DriftAIDriver::Instance() {
    static DriftAIDriver d;
    return d;
}

void DriftAIDriver::StepInput(VehicleControlDrift& car) {
    car.shift = false;
    const bool started = GameUIDrift::manage && GameUIDrift::manage->gameStarted;
    if (!started) {
        // Released before the display's own start: straight ahead at full throttle.
        car.steer = 0.0f;
        car.accel = car.canAITruckMove ? 1.0f : 0.0f;
        return;
    }
    if (!car.canAITruckMove) {
        car.accel = 0.0f;
        car.steer = 0.0f;
        return;
    }
    // A truck without race logic gets zero throttle and steering and no handbrake, so it is not
    // driven.
    const AIVehicleDrift* ai = car.AIVehicle.get();
    car.steer = ai ? ai->AISteer : 0.0f;
    car.accel = ai ? ai->AIAccel : 0.0f;
    car.brake = ai ? ai->AIBrake : false;
}

}  // namespace haulage
