/*
 * Rebuilds the pose each frame from the rest position and tilt that Start saves, so the bob is an
 * offset from rest and does not accumulate.
 */
#include "scenes/drift/DriftTrackSpin.h"

#include <cmath>

namespace haulage {

void DriftTrackSpin::Start() {
    rest_ = transform().localPosition();
    tilt_ = transform().localEulerAngles();
}

void DriftTrackSpin::Update() {
    angle_ = std::fmod(angle_ + degreesPerSecond * Time::deltaTime, 360.0f);
    clock_ += Time::deltaTime;
    transform().SetLocalRotation(Euler(0.0f, angle_, 0.0f) * Euler(tilt_.x, 0.0f, tilt_.z));
    transform().SetLocalPosition(rest_ + Vec3(0.0f, bob * std::sin(clock_ * bobPerSecond * 2.0f * Mathf::PI), 0.0f));
}

}  // namespace haulage
