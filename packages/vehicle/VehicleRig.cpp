/*
 * Simulates a wheeled vehicle: each physics step turns the driver's input into motor torque, brake
 * torque and steering angle for every wheel collider. FixedUpdate reads the pedals, lets the
 * automatic gearbox choose a gear, derives engine speed from the driven wheels, works out the
 * torque and shares it out, with anti-lock and traction control easing single wheels. Gear changes
 * run as a timed routine, and drive is cut while changingGear_ is set. appliedThrottle_ and
 * appliedBrake_ keep what was really used.
 */
#include "packages/vehicle/VehicleRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelHit.h"
#include "packages/vehicle/RigRegistry.h"
#include "packages/vehicle/RigWheel.h"

#include <algorithm>
#include <cmath>

namespace haulage {

namespace {
constexpr float kMsToKmh = 3.6f;
// Below this the vehicle counts as standing (m/s).
constexpr float kStandstill = 0.5f;
// How fast the engine speed follows its target (rpm per second).
constexpr float kRpmRate = 5000.0f;
// Engine speed up to which the clutch slips when pulling away (fraction of the range).
constexpr float kClutchRpm = 0.45f;
// Forward gears do not shift again sooner than this (s).
constexpr float kMinShiftInterval = 1.0f;
}  // namespace

void VehicleRig::Awake() {
    body_ = GetComponent<Rigidbody>();
    if (!body_) Log::Warn("vehicle: '{}' has no Rigidbody", name());
    wheels_.clear();
    for (RigWheel* w : GetComponentsInChildren<RigWheel>(true)) wheels_.emplace_back(w);
    // Both share lists run parallel to wheels_ and are indexed by the same i in FixedUpdate, so
    // they must be resized whenever the wheel list is rebuilt.
    absShare_.assign(wheels_.size(), 1.0f);
    tcsShare_.assign(wheels_.size(), 1.0f);
    if (wheels_.empty()) Log::Warn("vehicle: '{}' has no wheels", name());
    // Ratio() indexes this list, so it must hold at least one gear.
    if (gearRatios.empty()) gearRatios.push_back(1.0f);
    currentGear = std::clamp(currentGear, -1, gearCount() - 1);
    fuelTank = std::clamp(fuelTank, 0.0f, fuelTankCapacity);
    engineRunning_ = engineRunningAtStart;
    engineRPM_ = engineRunning_ ? minEngineRPM : 0.0f;
    if (body_ && useCenterOfMass) body_->SetCenterOfMass(centerOfMass);
}

void VehicleRig::Start() {
    if (autoRegisterAsPlayer && !RigRegistry::activePlayerVehicle()) RigRegistry::RegisterPlayerVehicle(this);
}

void VehicleRig::OnDisable() {
    // A hidden vehicle's routines stop: finish a gear change rather than leave it half done.
    if (changingGear_) {
        currentGear = pendingGear_;
        changingGear_ = false;
    }
}

void VehicleRig::StartEngine() {
    if (engineRunning_) return;
    engineRunning_ = true;
    // An engine restarted while still spinning down keeps its higher speed.
    engineRPM_ = std::max(engineRPM_, minEngineRPM);
}

void VehicleRig::KillEngine() { engineRunning_ = false; }

// Gear -1 is reverse and has its own ratio; forward gears count from 0 and are clamped to the
// list.
float VehicleRig::Ratio(int gear) const {
    if (gear < 0) return reverseGearRatio;
    return gearRatios[static_cast<std::size_t>(std::clamp(gear, 0, gearCount() - 1))];
}

void VehicleRig::ShiftUp() { Shift(currentGear < 0 ? 0 : std::min(currentGear + 1, gearCount() - 1)); }

void VehicleRig::ShiftDown() { Shift(std::max(currentGear - 1, -1)); }

// An inactive object cannot run the routine, so its gear changes at once with no shift time.
void VehicleRig::Shift(int gear) {
    if (!gameObject().activeInHierarchy()) {
        currentGear = std::clamp(gear, -1, gearCount() - 1);
        return;
    }
    StartCoroutine(ChangeGear(gear));
}

Routine VehicleRig::ChangeGear(int gear) {
    // Each call takes a new number, so only the newest one finishes. If call 1 is still waiting
    // when call 2 starts, call 1 wakes, finds 2 and leaves without touching the gear that call 2
    // has pending.
    int serial = ++shiftSerial_;
    pendingGear_ = std::clamp(gear, -1, gearCount() - 1);
    changingGear_ = true;
    co_await WaitForSeconds(gearShiftTime);
    if (serial != shiftSerial_) co_return;  // a later change took over
    currentGear = pendingGear_;
    changingGear_ = false;
    // Stamped at the end of the change, so the minimum shift interval does not include the shift
    // time itself.
    lastShiftTime_ = Time::time;
}

RoutineId VehicleRig::StartCoroutine(std::string_view routineName, int value) {
    if (routineName == "ChangeGear") return Component::StartCoroutine(ChangeGear(value));
    Log::Warn("vehicle: '{}' has no routine '{}'", name(), routineName);
    return 0;
}

// Sets an overturned vehicle upright 3 units higher, keeping only its heading. The velocities are
// cleared so that the old motion does not carry on after the move.
void VehicleRig::CustomReset() {
    Rigidbody* rb = body_.get();
    if (!rb || rb->isKinematic()) return;
    float yaw = transform().eulerAngles().y;
    transform().SetPositionAndRotation(transform().position() + Vec3(0.0f, 3.0f, 0.0f), Euler(0.0f, yaw, 0.0f));
    rb->SetVelocity(Vec3(0.0f));
    rb->SetAngularVelocity(Vec3(0.0f));
}

// Signed: negative while rolling backwards, which the gearbox, the governor and the slip checks
// rely on.
float VehicleRig::forwardSpeed() const {
    Rigidbody* rb = body_.get();
    if (!rb) return 0.0f;
    return glm::dot(rb->velocity(), transform().forward());
}

float VehicleRig::speed() const { return std::fabs(forwardSpeed()) * kMsToKmh; }

std::string VehicleRig::gearName() const {
    if (neutral) return "N";
    if (currentGear < 0) return "R";
    return std::to_string(currentGear + 1);
}

// canControl applies to every vehicle, but the dashboard can only block the player's; a vehicle
// driven by other code keeps its input.
bool VehicleRig::AcceptsDriverInput() const {
    if (!canControl) return false;
    if (RigRegistry::activePlayerVehicle() == this) return RigRegistry::PlayerInputAllowed();
    return true;
}

// Reads the curve by fraction of maximum rpm, holding the end values outside its range. Points
// must be in rising x order. Between (0.2, 0.6) and (0.6, 1.0), x = 0.4 gives a factor of 0.8. An
// empty curve means full torque at any speed.
float VehicleRig::EngineTorqueAt(float rpm) const {
    float x = maxEngineRPM > 0.0f ? rpm / maxEngineRPM : 0.0f;
    float f = 1.0f;
    if (!torqueCurve.empty()) {
        if (x <= torqueCurve.front().x) {
            f = torqueCurve.front().y;
        } else if (x >= torqueCurve.back().x) {
            f = torqueCurve.back().y;
        } else {
            for (std::size_t i = 1; i < torqueCurve.size(); ++i) {
                const Vec2& a = torqueCurve[i - 1];
                const Vec2& b = torqueCurve[i];
                if (x <= b.x) {
                    // Two points with the same x form a step; the second value is used to avoid
                    // dividing by zero.
                    f = b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
                    break;
                }
            }
        }
    }
    return maxEngineTorque * f;
}

bool VehicleRig::IsDriven(const RigWheel& w) const {
    switch (driveType) {
    case DriveType::FrontWheelDrive: return w.front;
    case DriveType::RearWheelDrive: return !w.front;
    case DriveType::AllWheelDrive: return true;
    }
    return true;
}

void VehicleRig::AutomaticGearbox(float throttle, float brake, float fwd) {
    if (changingGear_) return;
    // Semi-automatic leaves the choice between forward and reverse to the driver, while the
    // forward gears still shift by themselves below.
    if (!semiAutomatic) {
        // One pedal pair for both directions: hold the brake at a standstill to reverse.
        if (currentGear >= 0 && brake > 0.1f && throttle < 0.1f && fwd < kStandstill) {
            Shift(-1);
            return;
        }
        if (currentGear < 0 && throttle > 0.1f && brake < 0.1f && fwd > -kStandstill) {
            Shift(0);
            return;
        }
    }
    if (currentGear < 0 || neutral || Time::time - lastShiftTime_ < kMinShiftInterval) return;
    // Uses the wheel-driven speed of the previous step, not engineRPM_, so revving against a
    // slipping clutch does not cause an upshift. The two shift thresholds are fractions of
    // maxEngineRPM.
    float r = maxEngineRPM > 0.0f ? gearboxRPM_ / maxEngineRPM : 0.0f;
    if (r > upshiftRPM && throttle > 0.05f && currentGear + 1 < gearCount()) Shift(currentGear + 1);
    else if (r < downshiftRPM && currentGear > 0) Shift(currentGear - 1);
}

void VehicleRig::FixedUpdate() {
    const float dt = Time::fixedDeltaTime;
    Rigidbody* rb = body_.get();

    // Fuel burns while the engine runs, whatever it does.
    if (engineRunning_ && fuelConsumptionRate > 0.0f)
        fuelTank = std::max(0.0f, fuelTank - fuelConsumptionRate * dt);

    // Refused input becomes a released set of controls; the input field itself is left as it was.
    VehicleInput in = AcceptsDriverInput() ? input : VehicleInput{};
    float throttle = Mathf::Clamp01(in.throttle);
    float brake = Mathf::Clamp01(in.brake);
    // Applied after the input check, so permanent gas works even when driver input is refused.
    if (permanentGas) throttle = 1.0f;
    const float fwd = forwardSpeed();
    const float kmh = fwd * kMsToKmh;

    // The gearbox needs the pedals as pressed, so this comes before they are swapped for reverse.
    AutomaticGearbox(throttle, brake, fwd);

    // With the automatic gearbox in reverse the pedals swap roles.
    float drive = throttle, stop = brake;
    if (!semiAutomatic && currentGear < 0 && !permanentGas) std::swap(drive, stop);

    // Engine speed: from the wheels through the gearbox, the clutch slipping when slow.
    int driven = 0;
    float wheelRpm = 0.0f;
    for (const auto& ref : wheels_) {
        RigWheel* w = ref.get();
        if (!w || !w->collider() || !w->collider()->isActiveAndEnabled() || !IsDriven(*w)) continue;
        wheelRpm += w->collider()->rpm();
        ++driven;
    }
    // Averaged over the driven wheels whose colliders are active. An average of 300 rpm with a
    // ratio of 3 and a final drive of 4 gives a gearbox speed of 3600.
    if (driven > 0) wheelRpm /= float(driven);
    const float ratio = Ratio(currentGear);
    gearboxRPM_ = std::fabs(wheelRpm * ratio * finalDriveRatio);
    const bool hasFuel = fuelTank > 0.0f;
    const bool engaged = engineRunning_ && hasFuel && !neutral && !changingGear_ && driven > 0;
    float targetRpm = 0.0f;
    if (engineRunning_) {
        float range = maxEngineRPM - minEngineRPM;
        if (!engaged) {
            targetRpm = minEngineRPM + range * 0.8f * drive;  // revving free
        } else {
            float clutch = minEngineRPM + range * kClutchRpm * drive;
            // The clutch term keeps the engine pulling before the wheels catch up. With a range of
            // 800 to 6000 rpm, full pedal holds 800 + 5200 * 0.45 = 3140 until the gearbox speed
            // passes it.
            targetRpm = std::max({minEngineRPM, gearboxRPM_, clutch});
        }
        targetRpm = std::min(targetRpm, maxEngineRPM);
    }
    // A 0.02 s step moves the engine speed by at most 100 rpm.
    engineRPM_ = Mathf::MoveTowards(engineRPM_, targetRpm, kRpmRate * dt);

    // Drive torque, cut by the limiter and the speed governor.
    float governor = 1.0f;
    // Torque fades over the last 3 km/h instead of stopping abruptly: with a limit of 90, a speed
    // of 88.5 leaves half and 90 leaves none. In reverse kmh is negative, hence the sum below.
    if (currentGear >= 0) governor = Mathf::Clamp01((maxSpeed - kmh) / 3.0f);
    else governor = Mathf::Clamp01((maxReverseSpeed + kmh) / 3.0f);
    if (gearboxRPM_ >= maxEngineRPM) governor = 0.0f;
    float total = 0.0f;
    if (engaged && drive > 0.0f)
        total = EngineTorqueAt(engineRPM_) * ratio * drive * governor;
    // The direction is set here, so reverseGearRatio is meant to be positive.
    if (currentGear < 0) total = -total;
    appliedThrottle_ = engaged ? drive * governor : 0.0f;
    appliedBrake_ = stop;

    // Steering narrows with speed.
    steer_ = Mathf::MoveTowards(steer_, std::clamp(in.steer, -1.0f, 1.0f), steeringSpeed * dt);
    // The steering angle shrinks towards the high-speed one: from 40 to 10 degrees, half of the
    // reference speed gives 25.
    float lock = highSpeedSteerAngleAtSpeed > 0.0f
                     ? Mathf::Lerp(steerAngle, highSpeedSteerAngle, std::fabs(kmh) / highSpeedSteerAngleAtSpeed)
                     : steerAngle;

    const bool frozen = !rb || rb->isKinematic();
    // Both pedals are up and the vehicle is slower than 1 m/s, so the hold brake below keeps it
    // from creeping.
    const bool idle = drive < 0.05f && stop < 0.05f && std::fabs(fwd) < 1.0f;
    const float perWheel = driven > 0 ? total / float(driven) : 0.0f;
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        RigWheel* w = wheels_[i].get();
        WheelCollider* wc = w ? w->collider() : nullptr;
        if (!wc) continue;
        const bool isDriven = IsDriven(*w);
        WheelHit hit;
        const bool onGround = wc->GetGroundHit(hit);
        // The floor of 0.05 keeps a very small friction setting from making the slightest slip
        // count as locking or spinning.
        const float limit = slipLimit * std::max(wc->forwardFriction.extremumSlip, 0.05f);

        // Foot brake, eased on a wheel that starts to lock.
        float foot = brakeTorque * stop;
        bool locking = antiLockBrakes && foot > 0.0f && onGround && hit.forwardSlip * Mathf::Sign(fwd) > limit;
        // Eases off quickly and recovers more slowly: a locking wheel goes from 1 to 0.5 to 0.25,
        // then needs three clean steps to return to full braking.
        absShare_[i] = locking ? std::max(0.25f, absShare_[i] - 0.5f) : std::min(1.0f, absShare_[i] + 0.25f);
        float b = foot * absShare_[i];
        // Added after the anti-lock share, so the handbrake can still lock its wheels.
        if (in.handbrake && w->handbrake) b += handbrakeTorque;
        // Takes the larger torque instead of adding, so holding does not stack on the other
        // brakes.
        if (idle && !permanentGas) b = std::max(b, holdBrakeTorque);
        if (isDriven && engaged && drive < 0.05f) {
            // Rolling against the selected gear the engine holds back much harder.
            bool against = currentGear < 0 ? fwd > kStandstill : fwd < -kStandstill;
            b += against ? engineBrakeTorque * 10.0f : engineBrakeTorque;
        }

        // Drive, cut back on a wheel that spins.
        float motor = (!frozen && isDriven) ? perWheel : 0.0f;
        bool spinning = tractionControl && motor != 0.0f && onGround && -hit.forwardSlip * Mathf::Sign(motor) > limit;
        // Same scheme for drive: a spinning wheel drops from 1 to 0.6 to 0.2 and wins back 0.1 per
        // step. The share also recovers while no torque is applied.
        tcsShare_[i] = spinning ? std::max(0.2f, tcsShare_[i] - 0.4f) : std::min(1.0f, tcsShare_[i] + 0.1f);
        wc->motorTorque = motor * tcsShare_[i];
        wc->brakeTorque = b;
        wc->steerAngle = w->steering ? steer_ * lock * w->steerFactor : 0.0f;
    }

    if (!frozen && airDrag > 0.0f) {
        Vec3 v = rb->velocity();
        float s = glm::length(v);
        // Drag grows with the square of speed: 10 m/s gives 100 times airDrag and 20 m/s gives 400
        // times, against the direction of travel.
        if (s > 0.1f) rb->AddForce(-v * s * airDrag);
    }
}

}  // namespace haulage
