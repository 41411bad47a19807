#include "game/drift/DriftTouchDriver.h"

#include "engine/input/Input.h"
#include "engine/store/ProfileStore.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/VehicleControlDrift.h"

namespace haulage {

DriftTouchDriver& DriftTouchDriver::Instance() {
    static DriftTouchDriver d;
    return d;
}

void DriftTouchDriver::FrameInput(VehicleControlDrift& car, float dt) {
    if (!GameUIDrift::manage || !GameUIDrift::manage->gameStarted) return;
    // "Sensitivity" is never written by the game, so this smoothing only moves once a
    // profile holds a value; the physics step's own smoothing steers regardless.
    const float sensitivity = ProfileStore::GetFloat("Sensitivity");
    if (VehicleControlDrift::ButtonsShown())
        car.steer = Mathf::MoveTowards(car.steer, car.steerAmount, dt * (sensitivity * 10.0f));
    else if (VehicleControlDrift::TiltShown())
        car.steer = Mathf::MoveTowards(car.steer, Input::acceleration().x * 3.0f, dt * 25.0f * sensitivity);
}

void DriftTouchDriver::StepInput(VehicleControlDrift& car) {
    const bool started = GameUIDrift::manage && GameUIDrift::manage->gameStarted;
    if (!started) {
        car.steer = 0.0f;
        car.shift = false;
        car.accel = car.accelFwd;
        return;
    }
    car.accel = car.accelFwd != 0.0f ? car.accelFwd : car.accelBack;
    if (VehicleControlDrift::ButtonsShown())
        car.steer = Mathf::MoveTowards(car.steer, car.steerAmount, 0.1f);
    else if (VehicleControlDrift::TiltShown())
        car.steer = Mathf::MoveTowards(car.steer, 2.0f * Input::acceleration().x, 0.4f);
    // brake and shift stay as the buttons left them.
}

}  // namespace haulage
