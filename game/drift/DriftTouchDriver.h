#pragma once
// The player on the touch layout: the on-screen pedals and buttons write the truck's
// touch inputs (accelFwd, accelBack, steerAmount, brake, shift) through MobileControl;
// with the tilt layout the phone's sideways tilt steers.
#include "game/drift/DriftDriver.h"

namespace haulage {

class DriftTouchDriver final : public DriftDriver {
public:
    void FrameInput(VehicleControlDrift& car, float dt) override;
    void StepInput(VehicleControlDrift& car) override;
    static DriftTouchDriver& Instance();
};

}  // namespace haulage
