// The physics step: the whole vehicle model, in order, once every 50 Hz step.
#include "engine/core/Log.h"
#include "game/drift/DriftDriver.h"
#include "game/drift/VehicleControlDrift.h"

#include <cmath>

namespace haulage {

namespace {
// Speeds of the drift race are the body's m/s times 2.7.
constexpr float kSpeedUnit = 2.7f;
}  // namespace

void VehicleControlDrift::FixedUpdate() {
    Rigidbody* body = myBody.get();
    if (!body || wheels.size() != 4) return;
    const float dt = Time::deltaTime;

    // Speed; a hard deceleration (a crash) loosens the grip.
    speed = glm::length(body->velocity()) * kSpeedUnit;
    if (speed < lastSpeed - 10.0f && slip < 10.0f) slip = lastSpeed / 15.0f;
    lastSpeed = speed;

    // The collision part of the grip loss wears off.
    if (slip2 != 0.0f) slip2 = Mathf::MoveTowards(slip2, 0.0f, 0.1f);

    // Centre of mass as the previous step left it.
    body->SetCenterOfMass(carSetting.shiftCentre);

    // The driver of the moment.
    if (DriftDriver* d = CurrentDriver()) d->StepInput(*this);

    // Nothing to drive with.
    const ConnectWheel& cw = carWheels.wheels;
    if (!cw.frontWheelDrive && !cw.backWheelDrive) accel = 0.0f;

    // Steering-wheel model.
    if (Transform* s = carSetting.carSteer.get())
        s->SetLocalEulerAngles(Vec3(steerCurAngle.x, steerCurAngle.y, steerCurAngle.z - 120.0f * steer));

    // Automatic gearbox.
    if (carSetting.automaticGear) {
        if (currentGear == 0 && accel > 0.0f) {
            if (speed < 5.0f) ShiftUp();
        } else if (currentGear == 1 && accel < 0.0f) {
            if (speed < 5.0f) ShiftDown();
        } else if (motorRPM > carSetting.shiftUpRPM && accel > 0.0f && speed > 10.0f && !brake) {
            ShiftUp();
        } else if (motorRPM < carSetting.shiftDownRPM && currentGear >= 2) {
            ShiftDown();
        }
    }

    // Reverse, and the weight moving fore and aft with the throttle.
    if (speed < 1.0f) Backward = true;
    if (currentGear != 0) {
        Backward = false;
        carSetting.shiftCentre.z = accel / static_cast<float>(currentGear) / 5.0f;
    } else if (Backward) {
        carSetting.shiftCentre.z = accel / 5.0f;
        // In reverse a backward input drives (on the negative ratio) and a forward one brakes.
        if (speed < carSetting.gears[0] * -10.0f) accel = -accel;
    }

    // The weight moving sideways in a turn.
    carSetting.shiftCentre.x = -Mathf::Clamp(steer * speed / 100.0f, -0.03f, 0.03f);

    // Lights.
    UpdateLights();

    // The wheel speed the engine aims at.
    wantedRPM = accel * 5500.0f * 0.1f + wantedRPM * 0.9f;

    // Yaw torque that helps the truck round (against it in reverse).
    float k = currentGear < 1 ? -10000.0f : (applyRelativeTorque ? -20000.0f : 10000.0f);
    body->AddRelativeTorque(Vec3(0.0f, steer * k, 0.0f));

    // First wheel pass: slip, brakes, friction, boost, surfaces, effects, visuals.
    float rpmSum = 0.0f;
    int rpmCount = 0;
    for (int i = 0; i < 4; ++i) WheelUpdate(i, dt, rpmSum, rpmCount);

    // Engine speed from the driven wheels.
    const float avg = rpmCount > 1 ? rpmSum / static_cast<float>(rpmCount) : rpmSum;
    const std::vector<float>& gears = carSetting.gears;
    const float ratio = gears[static_cast<std::size_t>(currentGear)];
    motorRPM = motorRPM * 0.95f + std::fabs(avg * ratio) * 0.05f;
    if (motorRPM > 5500.0f) motorRPM = 5200.0f;

    // Torque from the efficiency band.
    int index = static_cast<int>(motorRPM / efficiencyTableStep);
    index = Mathf::Clamp(index, 0, static_cast<int>(efficiencyTable.size()) - 1);
    const float torque = curTorque * ratio * efficiencyTable[static_cast<std::size_t>(index)];

    // Second wheel pass: drive torque and steer angles.
    for (WheelComponent& w : wheels) {
        WheelCollider* p = w.collider.get();
        if (!p) continue;
        if (w.drive) {
            if (std::fabs(p->rpm()) > std::fabs(wantedRPM)) {
                p->motorTorque = 0.0f;
            } else {
                const float m = p->motorTorque;
                if (brake || accel == 0.0f || NeutralGear) {
                    p->motorTorque = 0.0f;
                } else if ((speed < carSetting.LimitForwardSpeed && currentGear > 0) ||
                           (speed < carSetting.LimitBackwardSpeed && currentGear == 0)) {
                    if (forceOnWheelsMotor) {
                        Log::Info("ForceMotor True");
                        p->motorTorque = 50.0f;
                    } else {
                        p->motorTorque = torque + m * 0.9f;
                    }
                } else {
                    // Over the speed limit: neither drive nor brake.
                    p->motorTorque = 0.0f;
                    p->brakeTorque = 0.0f;
                }
            }
        }
        const float full = steer * w.maxSteer;
        if (brake || slip2 > 2.0f)
            p->steerAngle = Mathf::Lerp(p->steerAngle, full, 0.05f);
        else  // full lock up to speed 25, narrowing above it
            p->steerAngle = full / Mathf::Clamp(speed / carSetting.maxSteerAngle, 1.0f, carSetting.maxSteerAngle);
    }

    // Engine sounds.
    EngineSound();
}

void VehicleControlDrift::UpdateLights() {
    const bool braking = brake || accel < 0.0f || speed < 1.0f;
    for (Ref<Light>& l : carLights.brakeLights)
        if (Light* light = l.get()) {
            light->intensity = Mathf::MoveTowards(light->intensity, braking ? 8.0f : 0.0f, 0.5f);
            light->SetEnabled(light->intensity != 0.0f);
        }
    const bool reversing = speed > 2.0f && currentGear == 0;
    for (Ref<Light>& l : carLights.reverseLights)
        if (Light* light = l.get()) {
            light->intensity = Mathf::MoveTowards(light->intensity, reversing ? 8.0f : 0.0f, 0.5f);
            light->SetEnabled(light->intensity != 0.0f);
        }
}

void VehicleControlDrift::EngineSound() {
    const CarSetting& s = carSetting;
    Pitch = Mathf::Clamp((motorRPM - s.idleRPM) / (s.shiftUpRPM - s.idleRPM) + 1.2f, 1.0f, 10.0f);
    shiftTime = Mathf::MoveTowards(shiftTime, 0.0f, 0.1f);
    AudioSource* idle = carSounds.IdleEngine.get();
    AudioSource* low = carSounds.LowEngine.get();
    AudioSource* high = carSounds.HighEngine.get();
    auto fade = [](AudioSource* a, float to, float t) {
        if (a) a->volume = Mathf::Lerp(a->volume, to, t);
    };
    if (Pitch == 1.0f) {
        fade(idle, 1.0f, 0.1f);
        fade(low, 0.5f, 0.1f);
        fade(high, 0.0f, 0.1f);
        return;
    }
    fade(idle, 1.8f - Pitch, 0.1f);
    if ((Pitch > PitchDelay || accel > 0.0f) && shiftTime == 0.0f) {
        fade(low, 0.0f, 0.2f);
        fade(high, 1.0f, 0.1f);
    } else {
        fade(low, 0.5f, 0.1f);
        fade(high, 0.0f, 0.2f);
    }
    if (high) high->pitch = Pitch;
    if (low) low->pitch = Pitch;
    PitchDelay = Pitch;
}

}  // namespace haulage
