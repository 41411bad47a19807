// Gear changes and the boost.
#include "game/drift/VehicleControlDrift.h"

namespace haulage {

// Gear 0 is reverse, or neutral while NeutralGear is set, so a manual box needs two calls from
// reverse to first; an automatic one goes from 0 straight to 1.
void VehicleControlDrift::ShiftUp() {
    const float now = Time::timeSinceLevelLoad;
    if (now < shiftDelay) return;  // within the lockout: ignored, not queued
    // FixedUpdate indexes gears with currentGear, so it must stop at the last entry. Casting
    // before subtracting makes an empty list give -1 and return here.
    if (currentGear >= static_cast<int>(carSetting.gears.size()) - 1) return;
    if (AudioSource* a = carSounds.switchGear.get()) a->Play();
    for (ParticleSystem* p : {carParticles.shiftParticle1.get(), carParticles.shiftParticle2.get()})
        if (p) p->emission.rateOverTime = 1000.0f;
    if (carSetting.automaticGear || currentGear != 0) {
        ++currentGear;
    } else if (NeutralGear) {  // manual, neutral to first
        currentGear = 1;
        NeutralGear = false;
    } else {  // manual, reverse to neutral
        NeutralGear = true;
    }
    shiftDelay = now + 1.0f;
    // EngineSound takes 0.1 off per physics step and holds the high engine sound down until zero,
    // about 15 steps.
    shiftTime = 1.5f;
}

// Shares shiftDelay with ShiftUp, so a downshift also waits out the full second after an upshift,
// but itself blocks the next change for just 0.1 s.
void VehicleControlDrift::ShiftDown() {
    const float now = Time::timeSinceLevelLoad;
    if (now < shiftDelay) return;
    if (currentGear == 0 && !NeutralGear) return;  // reverse is the lowest
    if (AudioSource* a = carSounds.switchGear.get()) a->Play();
    if (carSetting.automaticGear) {
        --currentGear;
    } else if (currentGear == 0) {  // neutral to reverse
        NeutralGear = false;
    } else if (currentGear >= 2) {
        --currentGear;
    } else if (!NeutralGear) {  // first to neutral
        currentGear = 0;
        NeutralGear = true;
    }
    shiftTime = 2.0f;
    shiftDelay = now + 0.1f;
}

// Runs once per wheel, so four times a physics step: the reserve drains at 4 x 10 and
// refills at 4 x 5 units a second.
void VehicleControlDrift::BoostUpdate(float dt) {
    ParticleSystem* flames[2] = {carParticles.shiftParticle1.get(), carParticles.shiftParticle2.get()};
    AudioSource* nitro = carSounds.nitro.get();
    if (shift && currentGear >= 2 && speed > 50.0f && shifmotor) {
        // Tested before the drain, so the call after the one that empties the reserve disarms.
        // With four wheels a full 100 lasts 2.5 s and refilling past 20 takes about a second,
        // which stops the boost flickering at empty.
        if (powerShift == 0.0f) shifmotor = false;  // empty: disarm until refilled past 20
        powerShift = Mathf::MoveTowards(powerShift, 0.0f, dt * 10.0f);
        if (nitro) {
            nitro->volume = Mathf::Lerp(nitro->volume, 1.0f, dt * 10.0f);
            if (!nitro->isPlaying()) nitro->Play();
        }
        curTorque = (powerShift > 0.0f ? carSetting.shiftPower : carSetting.carPower) / slipRate;
        for (ParticleSystem* p : flames)
            if (p)
                p->emission.rateOverTime =
                    Mathf::Lerp(p->emission.rateOverTime, powerShift > 0.0f ? 50.0f : 0.0f, dt * 10.0f);
    } else {
        if (powerShift > 20.0f) shifmotor = true;
        if (nitro) {
            // MoveTowards lands exactly on zero, which the equality test below needs.
            nitro->volume = Mathf::MoveTowards(nitro->volume, 0.0f, 2.0f * dt);
            if (nitro->volume == 0.0f && nitro->isPlaying()) nitro->Stop();
        }
        powerShift = Mathf::MoveTowards(powerShift, 100.0f, dt * 5.0f);
        curTorque = carSetting.carPower / slipRate;
        for (ParticleSystem* p : flames)
            if (p) p->emission.rateOverTime = Mathf::Lerp(p->emission.rateOverTime, 0.0f, dt * 10.0f);
    }
}

// A repeated call keeps the first saved values: with own power 100, calls with 200 and then 300
// still end at 100 in EndBoost.
void VehicleControlDrift::StartBoost(float power, float stiffness) {
    if (!own_.boosting) own_ = OwnSettings{true, carSetting.carPower, carSetting.stiffness};
    carSetting.carPower = power;
    carSetting.stiffness = stiffness;
}

void VehicleControlDrift::EndBoost() {
    if (!own_.boosting) return;
    carSetting.carPower = own_.carPower;
    carSetting.stiffness = own_.stiffness;
    own_.boosting = false;
}

}  // namespace haulage
