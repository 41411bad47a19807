#pragma once
// The controller on every drivable vehicle (truck, crane, forklift): engine with a torque
// curve, gearbox, fuel tank, drive type, steering, brakes. It turns the driver's
// VehicleInput into torques and steer angles on the RigWheels below it, every physics step.
//
// Gearbox: gears are numbered -1 reverse, 0 first, 1 second, ...; `neutral` disconnects the
// engine. Automatic (the default): forward gears shift by engine speed, and holding the
// brake at a standstill selects reverse, where the brake pedal drives backwards and the gas
// pedal brakes; gas at a standstill in reverse selects first again. Semi-automatic: forward
// gears still shift by themselves, but reverse and neutral are only chosen on purpose
// (ChangeGear, ShiftUp, ShiftDown) and the pedals act as they are: gas drives in the
// selected gear, brake brakes. A gear change takes `gearShiftTime`, the clutch open.
//
// Drive torque at the wheels (N·m, shared by the driven wheels) = maxEngineTorque × the
// torque curve at the engine speed × the gear's ratio. The engine speed is the driven
// wheels' speed × the gear's ratio × finalDriveRatio: the final drive sets the tachometer
// and the shift points, not the pull.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "packages/vehicle/VehicleInput.h"

#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class RigWheel;
class Rigidbody;
class Transform;

enum class DriveType { FrontWheelDrive = 0, RearWheelDrive = 1, AllWheelDrive = 2 };

class VehicleRig : public Component {
public:
    // --- Engine ------------------------------------------------------------------------
    float maxEngineTorque = 4000.0f;  // N·m through a 1:1 gear at the curve's peak
    float minEngineRPM = 700.0f;      // idle
    float maxEngineRPM = 2600.0f;     // the limiter cuts the drive above
    // Fraction of `maxEngineTorque` over the engine speed: (rpm / maxEngineRPM, fraction).
    std::vector<Vec2> torqueCurve{{0.0f, 0.6f}, {0.27f, 0.8f}, {0.5f, 1.0f}, {0.75f, 0.95f}, {1.0f, 0.7f}};
    bool engineRunningAtStart = false;

    // --- Gearbox -----------------------------------------------------------------------
    std::vector<float> gearRatios{2.0f, 1.5f, 1.15f, 0.875f, 0.675f, 0.5f};
    float reverseGearRatio = 2.0f;
    float finalDriveRatio = 9.0f;
    float gearShiftTime = 0.25f;     // s, clutch open
    float upshiftRPM = 0.85f;        // fraction of maxEngineRPM
    float downshiftRPM = 0.45f;
    int currentGear = 0;             // -1 reverse, 0 first, 1 second, ...
    bool neutral = false;
    bool semiAutomatic = false;
    // Full throttle whatever the driver does (the assisted reverse onto a trailer).
    bool permanentGas = false;

    // --- Fuel (litres) -------------------------------------------------------------------
    float fuelTankCapacity = 100.0f;
    float fuelTank = 100.0f;
    float fuelConsumptionRate = 0.05f;  // litres per second while the engine runs

    // --- Drive, steering, brakes -----------------------------------------------------------
    DriveType driveType = DriveType::RearWheelDrive;
    float maxSpeed = 90.0f;          // km/h forward; the governor cuts the drive above
    float maxReverseSpeed = 12.0f;   // km/h
    float steerAngle = 35.0f;        // degrees of lock at low speed
    float highSpeedSteerAngle = 8.0f;
    float highSpeedSteerAngleAtSpeed = 80.0f;  // km/h where the lock has narrowed to the above
    float steeringSpeed = 3.0f;      // steer input units per second
    float brakeTorque = 5000.0f;     // N·m per wheel at full pedal
    float handbrakeTorque = 12000.0f;  // N·m on each handbrake wheel
    float holdBrakeTorque = 3000.0f;   // keeps a standing vehicle without input from creeping
    float engineBrakeTorque = 120.0f;  // N·m per driven wheel while coasting in gear (×10 rolling against it)
    float airDrag = 3.5f;            // N per (m/s)², against the motion
    // Anti-lock brakes and traction control: a wheel whose tyre slips past this many times
    // its curve's extremum slip gets less brake (or drive) until it grips again.
    bool antiLockBrakes = true;
    bool tractionControl = true;
    float slipLimit = 1.5f;
    // Lowers the centre of mass from where the colliders put it (metres, local space).
    bool useCenterOfMass = false;
    Vec3 centerOfMass{0.0f};

    // --- Driver --------------------------------------------------------------------------
    VehicleInput input;  // written by whoever drives, every frame
    // Off: driver input is ignored (permanent gas still acts).
    bool canControl = true;
    // Where a towed trailer's kingpin sits (the fifth wheel); may be empty.
    Ref<Transform> couplingPoint;
    // Becomes the registry's player vehicle at start when there is none yet.
    bool autoRegisterAsPlayer = true;

    // --- Operations ------------------------------------------------------------------------
    void StartEngine();
    void KillEngine();
    bool engineRunning() const { return engineRunning_; }
    // From reverse the first forward gear, else the next (the top gear stays).
    void ShiftUp();
    // From first gear reverse, else the one below.
    void ShiftDown();
    // Selects a gear after `gearShiftTime` (-1 reverse).
    Routine ChangeGear(int gear);
    using Component::StartCoroutine;
    // Starts a routine by name: "ChangeGear" with the gear. Unknown names are logged.
    RoutineId StartCoroutine(std::string_view routineName, int value);
    // Stands the vehicle upright with its heading kept, 3 m higher, at rest. Not while frozen.
    void CustomReset();

    // --- Read-outs -------------------------------------------------------------------------
    float speed() const;          // km/h, along the heading, unsigned
    float forwardSpeed() const;   // m/s along the heading, negative backwards
    float engineRPM() const { return engineRPM_; }
    bool changingGear() const { return changingGear_; }
    // "R", "N" or the forward gear's number from 1.
    std::string gearName() const;
    int gearCount() const { return static_cast<int>(gearRatios.size()); }
    float fuelFraction() const { return fuelTankCapacity > 0.0f ? fuelTank / fuelTankCapacity : 0.0f; }
    // What the last physics step applied after gearbox, gating and governor (0..1).
    float appliedThrottle() const { return appliedThrottle_; }
    float appliedBrake() const { return appliedBrake_; }
    float appliedSteer() const { return steer_; }
    // Whether driver input reaches the vehicle now (canControl, and for the player
    // vehicle the dashboard not being off).
    bool AcceptsDriverInput() const;
    Rigidbody* body() const { return body_.get(); }
    const std::vector<Ref<RigWheel>>& wheels() const { return wheels_; }
    // Torque from the curve at an engine speed, maxEngineTorque included.
    float EngineTorqueAt(float rpm) const;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    bool IsDriven(const RigWheel& w) const;
    float Ratio(int gear) const;
    void Shift(int gear);
    void AutomaticGearbox(float throttle, float brake, float fwd);

    Ref<Rigidbody> body_;
    std::vector<Ref<RigWheel>> wheels_;
    std::vector<float> absShare_, tcsShare_;  // per wheel, 0..1 of the brake or drive let through
    bool engineRunning_ = false;
    float engineRPM_ = 0.0f;
    float gearboxRPM_ = 0.0f;
    bool changingGear_ = false;
    int pendingGear_ = 0;
    int shiftSerial_ = 0;
    float lastShiftTime_ = -100.0f;
    float steer_ = 0.0f;
    float appliedThrottle_ = 0.0f;
    float appliedBrake_ = 0.0f;
};

}  // namespace haulage
