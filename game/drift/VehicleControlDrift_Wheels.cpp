// The first wheel pass: slip state, brakes, friction, boost, visual wheel, ground
// surface, wheel dust and sound, off-track flag, drift counter, visual suspension.
#include "engine/physics/Collider.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/VehicleControlDrift.h"

#include <cmath>

namespace haulage {

namespace {

// The grip divisor never goes below this: the slip state starts at 0 and a front wheel
// under the handbrake leaves it untouched, so the first wheel of the first step could
// otherwise divide by zero.
constexpr float kMinGripDivisor = 0.01f;

float FadeRolloff(float x) {
    // Full volume close by, fading to nothing at the maximum distance.
    const float k = 1.0f - Mathf::Clamp01(x);
    return k * k;
}

}  // namespace

float VehicleControlDrift::GripDivisor() const { return std::max(slip + slip2, kMinGripDivisor); }

void VehicleControlDrift::ResetDrift() {
    if (vehicleMode != VehicleMode::Player) return;
    if (GameUIDrift* ui = GameUIDrift::manage) {
        ui->driftAmount = 0;
        ui->canDrift = false;
    }
}

void VehicleControlDrift::WheelUpdate(int i, float dt, float& rpmSum, int& rpmCount) {
    WheelComponent& w = wheels[static_cast<std::size_t>(i)];
    WheelCollider* p = w.collider.get();
    if (!p) return;
    const bool rear = i >= 2;
    const CarSetting& cs = carSetting;

    // What the driven wheels say the engine turns at.
    if (w.drive) {
        if (NeutralGear || (brake && currentGear <= 1))
            rpmSum += cs.idleRPM * accel;
        else
            rpmSum += p->rpm();
        ++rpmCount;
    }

    // Brakes and slip. The handbrake acts on the rear wheels only.
    if (accel < 0.0f || (brake && rear)) {
        if (accel > 0.0f)  // handbrake and throttle together
            slip = Mathf::Lerp(slip, 5.0f, accel * 0.01f);
        else
            slip = Mathf::Lerp(slip, 1.0f, speed > 1.0f ? 0.002f : 0.02f);
        wantedRPM = 0.0f;
        p->brakeTorque = cs.brakePower;
        w.rotation = w_rotate;  // the visual wheel stops turning
    } else if (brake) {
        // A front wheel under the handbrake keeps the brake torque it had.
    } else {
        p->brakeTorque = (accel == 0.0f || NeutralGear) ? 1000.0f : 0.0f;
        float target;
        if (speed > 100.0f)
            target = std::fabs(steer) + 1.0f;
        else if (speed > 0.0f)
            target = 1.5f;
        else
            target = 0.01f;
        slip = Mathf::Lerp(slip, target, 0.02f);
        w_rotate = w.rotation;
    }

    // Friction: the larger the slip state, the looser the wheel.
    const float stiff = cs.stiffness / GripDivisor();
    WheelFrictionCurve fwd = p->forwardFriction;
    fwd.asymptoteValue = 5000.0f;
    fwd.extremumSlip = 2.0f;
    fwd.asymptoteSlip = 20.0f;
    fwd.stiffness = stiff;
    p->forwardFriction = fwd;
    WheelFrictionCurve side = p->sidewaysFriction;
    side.stiffness = stiff;
    side.extremumSlip = std::fabs(steer) + 0.3f;
    p->sidewaysFriction = side;

    // Boost.
    BoostUpdate(dt);

    // Visual wheel: spin and steer.
    Transform* visual = w.wheel.get();
    w.rotation = Mathf::Repeat(w.rotation + dt * p->rpm() * 360.0f / 60.0f, 360.0f);
    w.rotation2 = Mathf::Lerp(w.rotation2, p->steerAngle, 0.1f);
    Vec3 local = visual ? visual->localPosition() : w.startPos;
    if (visual) visual->SetLocalRotation(Euler(w.rotation, w.rotation2, 0.0f));
    const float h0 = local.y;
    float newY;

    WheelHit hit;
    if (p->GetGroundHit(hit)) {
        const float s = hit.sidewaysSlip;
        const float as = std::fabs(s);
        GameObject* tmpl = carParticles.brakeParticleTemplate.get();
        if (tmpl) {
            // The wheel's dust and sound, made on its first ground contact.
            if (!Particle[static_cast<std::size_t>(i)]) {
                Vec3 at = visual ? visual->position() : p->transform().position();
                GameObject* fx = Instantiate(*tmpl, at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
                fx->name = "WheelParticle";
                fx->transform().SetParent(&transform());
                fx->SetActive(true);
                AudioSource* a = fx->AddComponent<AudioSource>();
                a->playOnAwake = false;
                a->maxDistance = 50.0f;
                a->spatialBlend = 1.0f;
                a->dopplerLevel = 5.0f;
                a->rolloffMode = AudioRolloffMode::Custom;
                a->customRolloff = FadeRolloff;
                a->outputAudioMixerGroup = carSounds.brakeAudioMixer;
                Particle[static_cast<std::size_t>(i)] = fx;
            }
            slipRate = 1.0f;
            GameObject* fx = Particle[static_cast<std::size_t>(i)].get();
            ParticleSystem* e = fx->GetComponentInChildren<ParticleSystem>(true);
            AudioSource* a = fx->GetComponent<AudioSource>();
            bool g = false;

            // Surface rows in order; the last matching one decides.
            const Collider* ground = hit.collider;
            for (const HitGround& row : cs.hitGround) {
                if (!ground || !ground->CompareTag(row.tag)) continue;
                g = row.grounded;
                if ((brake || as > 0.3f) && speed > 1.0f)
                    a->clip = row.brakeSound;
                else if (a->clip != row.groundSound && !a->isPlaying())
                    a->clip = row.groundSound;
                if (e) e->main.startColor = row.brakeColor;
            }

            enum class Next { Check, Skid, Calm, Place } next = Next::Check;
            // Off the track. The flag is the player's: an opponent off the track
            // neither costs the player time nor clears the player's penalty.
            GameUIDrift* flags = vehicleMode == VehicleMode::Player ? GameUIDrift::manage : nullptr;
            if (g) {
                if (flags) flags->carPenalty = true;
                if (speed > 70.0f) p->brakeTorque = 2000.0f;
                if (speed > 5.0f) {
                    if (brake) {
                        next = Next::Skid;
                    } else {
                        if (e) {
                            e->emission.enabled = true;
                            e->emission.rateOverTime = Mathf::Lerp(e->emission.rateOverTime, 100.0f, 0.1f);
                        }
                        ResetDrift();
                        a->volume = 0.5f;
                        if (!a->isPlaying()) a->Play();
                        next = Next::Place;
                    }
                }
            } else {
                if (flags) flags->carPenalty = false;
            }
            // Not off the track: a skid, or calm.
            if (next == Next::Check) next = (!brake && as <= 0.2f) ? Next::Calm : Next::Skid;
            // Skid.
            if (next == Next::Skid) {
                if (speed > 1.0f) {
                    if (accel < 0.0f || ((brake || as > 0.2f) && rear)) {
                        if (e) {
                            e->emission.rateOverTime = Mathf::Lerp(e->emission.rateOverTime, 100.0f, 0.5f);
                            e->emission.enabled = true;
                        }
                        if (!a->isPlaying()) a->Play();
                        a->volume = 10.0f;
                        GameUIDrift* ui = GameUIDrift::manage;
                        if (speed > 20.0f && as > 0.1f && ui && ui->canDrift) {
                            if (vehicleMode == VehicleMode::Player) ui->driftAmount += 1;
                        } else {
                            ResetDrift();
                        }
                    }
                    next = Next::Place;
                } else {
                    next = Next::Calm;
                }
            }
            // Calm.
            if (next == Next::Calm) {
                if (e) {
                    e->emission.rateOverTime = Mathf::Lerp(e->emission.rateOverTime, 0.0f, 0.05f);
                    if (e->emission.rateOverTime < 2.0f) {
                        ResetDrift();
                        e->emission.enabled = false;
                    }
                }
                a->volume = Mathf::Lerp(a->volume, 0.0f, dt * 10.0f);
            }
        }
        // Visual suspension: the wheel sits on the ground, never above its rest height.
        const Vec3 wheelPos = visual ? visual->position() : p->transform().position();
        const Vec3 up = transform().up() / transform().lossyScale().x;
        const float d = glm::dot(wheelPos - hit.point, up);
        newY = Mathf::Clamp(h0 - (d - p->radius), -10.0f, w.pos_y);
    } else {
        // Airborne: the dust dies down, the wheel hangs at full travel, the body is
        // pushed down.
        if (GameObject* fx = Particle[static_cast<std::size_t>(i)].get())
            if (ParticleSystem* e = fx->GetComponentInChildren<ParticleSystem>(true)) {
                e->emission.rateOverTime = Mathf::Lerp(e->emission.rateOverTime, 0.0f, 0.1f);
                if (e->emission.rateOverTime < 2.0f) {
                    ResetDrift();
                    e->emission.enabled = false;
                }
            }
        newY = w.startPos.y - carWheels.setting.Distance;
        if (Rigidbody* b = myBody.get()) b->AddForce(Vec3(0.0f, -10000.0f, 0.0f));
    }
    if (visual) visual->SetLocalPosition(Vec3(local.x, newY, local.z));
}

}  // namespace haulage
