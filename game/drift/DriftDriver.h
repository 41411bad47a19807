#pragma once
// Whoever drives a drift truck. Every driver — the keyboard and controller, the touch
// layout, the race logic of an opponent — is one of these over the same truck, and the
// vehicle model reads its throttle, steering, handbrake and boost only from what the
// driver of the moment wrote. Test bots and scripts drive through the real drivers
// (keys, controller, the on-screen buttons), never by writing the truck's fields.
namespace haulage {

class VehicleControlDrift;

class DriftDriver {
public:
    virtual ~DriftDriver() = default;
    // Every frame (smoothing that follows the frame rate).
    virtual void FrameInput(VehicleControlDrift& car, float dt) {}
    // Every physics step, before the truck uses accel, steer, brake and shift.
    virtual void StepInput(VehicleControlDrift& car) = 0;
};

}  // namespace haulage
