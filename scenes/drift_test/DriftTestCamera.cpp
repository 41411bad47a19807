/*
 * Trails the target from behind and above, easing the position but aiming straight at a point
 * ahead of it.
 */
#include "scenes/drift_test/DriftTestCamera.h"

#include <cmath>

namespace haulage {

Vec3 DriftTestCamera::Wanted(Vec3& lookAt) const {
    const Transform* t = target.get();
    Vec3 fwd = t->forward();
    fwd.y = 0.0f;
    // A target pointing straight up or down has no level heading, and normalizing a zero vector
    // would give NaN.
    if (glm::length(fwd) < 1e-3f) fwd = kForward;
    fwd = glm::normalize(fwd);
    lookAt = t->position() + fwd * 2.0f + Vec3(0.0f, 0.8f, 0.0f);
    return t->position() - fwd * distance + Vec3(0.0f, height, 0.0f);
}

void DriftTestCamera::Snap() {
    if (!target) return;
    Vec3 look;
    transform().SetPosition(Wanted(look));
    transform().LookAt(look);
}

void DriftTestCamera::LateUpdate() {
    if (!target) return;
    Vec3 look;
    const Vec3 want = Wanted(look);
    // Exponential easing keeps the pace independent of frame rate: smoothing 5 at 0.02 s closes
    // about 9.5% of the gap.
    const float k = 1.0f - std::exp(-smoothing * Time::deltaTime);
    transform().SetPosition(Lerp(transform().position(), want, k));
    transform().LookAt(look);
}

}  // namespace haulage
