#pragma once
// What the touch layout's buttons and sliders are bound to: each operation writes one
// touch input of the player's truck (AIControl::CurrentVehicle); the truck's touch
// driver turns them into throttle and steering.
#include "engine/core/Core.h"

namespace haulage {

class MobileControl : public Component {
public:
    MobileControl() = default;
    MobileControl(const MobileControl&) = default;

    void CarAccelForward(float amount);
    void CarAccelBack(float amount);
    void CarSteer(float amount);
    void CarHandBrake(bool HBrakeing);
    void CarShift(bool Shifting);
};

}  // namespace haulage
