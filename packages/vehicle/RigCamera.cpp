/*
 * Keeps a camera behind a moving target. LateUpdate lets the drag angles return to zero, then
 * Place moves the rig to the target and sets the pivot behind and above it, aimed at it. The rig
 * follows the target's x and z exactly; only heading, height and distance are smoothed. Dragging
 * and the view button merely change values that Place reads, and while placed_ is false the next
 * Place jumps instead of gliding.
 */
#include "packages/vehicle/RigCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "packages/vehicle/RigRegistry.h"

#include <cmath>

namespace haulage {

namespace {
float YawOf(const Transform& t) {
    // Taken from the forward vector so that pitch and roll do not disturb the heading: facing +x
    // gives 90 degrees. Pointing straight up or down leaves no heading there, hence the fallback.
    Vec3 f = t.forward();
    if (std::fabs(f.x) + std::fabs(f.z) < 1e-4f) return t.eulerAngles().y;
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
}  // namespace

void RigCamera::Awake() {
    if (!camera) camera = GetComponentInChildren<Camera>(true);
    if (!pivot) pivot = camera ? camera->transform().parent() : nullptr;
    // A camera directly under the rig has the rig as parent. Using that as pivot would make Place
    // overwrite the pose it has just set.
    if (pivot.get() == &transform()) pivot = nullptr;
}

void RigCamera::Start() {
    if (!RigRegistry::activePlayerCamera()) RigRegistry::RegisterPlayerCamera(this);
}

void RigCamera::SetTarget(Transform* t) {
    if (t == target.get()) return;
    bool first = !target;
    target = t;
    if (first) placed_ = false;  // the first target is taken at once, later ones smoothly
}

void RigCamera::SetDistanceAndHeight(float distance, float height) {
    TPSDistance = distance;
    TPSHeight = height;
}

void RigCamera::OnDrag(const PointerEventData& data) {
    // Keeps the angle between -180 and 180: 170 plus a drag of 20 becomes -170.
    orbitYaw_ = Mathf::Repeat(orbitYaw_ + data.delta.x * orbitSensitivity + 180.0f, 360.0f) - 180.0f;
    // Screen y grows downwards: dragging up lifts the camera.
    orbitPitch_ = Mathf::Clamp(orbitPitch_ - data.delta.y * orbitSensitivity, minOrbitPitch, maxOrbitPitch);
    lastDrag_ = Time::unscaledTime;
}

void RigCamera::CycleView() { closeView_ = !closeView_; }

void RigCamera::Snap() { Place(0.0f, true); }

void RigCamera::LateUpdate() {
    if (!target) return;
    float dt = Time::deltaTime;
    // The starting value of lastDrag_ lies far in the past, so no delay applies before the first
    // drag.
    if (Time::unscaledTime - lastDrag_ > orbitReturnDelay) {
        orbitYaw_ = Mathf::MoveTowardsAngle(orbitYaw_, 0.0f, orbitReturnSpeed * dt);
        orbitPitch_ = Mathf::MoveTowards(orbitPitch_, 0.0f, orbitReturnSpeed * dt);
    }
    Place(dt, !placed_);
}

void RigCamera::Place(float dt, bool snap) {
    Transform* t = target.get();
    if (!t) return;
    float factor = closeView_ ? closeViewFactor : 1.0f;
    float wantYaw = YawOf(*t) + orbitYaw_;
    Vec3 at = t->position();
    // Snap passes a dt of 0, with which the smoothing below would not move at all, so the values
    // are set outright.
    if (snap) {
        yaw_ = wantYaw;
        rigY_ = at.y;
        distance_ = TPSDistance * factor;
        height_ = TPSHeight * factor;
        placed_ = true;
    } else {
        // Each frame closes a share of what remains: 3 per second at 0.02 s is 6%. The angle
        // version takes the short way past 360.
        yaw_ = Mathf::LerpAngle(yaw_, wantYaw, TPSRotationDamping * dt);
        rigY_ = Mathf::Lerp(rigY_, at.y, TPSHeightDamping * dt);
        distance_ = Mathf::Lerp(distance_, TPSDistance * factor, TPSDistanceDamping * dt);
        height_ = Mathf::Lerp(height_, TPSHeight * factor, TPSHeightDamping * dt);
    }
    transform().SetPositionAndRotation(Vec3(at.x, rigY_, at.z), Euler(0.0f, yaw_, 0.0f));
    Transform* p = pivot.get();
    if (!p) return;
    // Pitch swings the arm up around the rig before the height is added: 12 m at 30 degrees is 6 m
    // up and 10.4 m back, so 10 m up with a height of 4.
    Vec3 local = Euler(orbitPitch_, 0.0f, 0.0f) * Vec3(0.0f, 0.0f, -distance_) + Vec3(0.0f, height_, 0.0f);
    p->SetLocalPosition(local);
    Vec3 look = Vec3(at.x, rigY_, at.z) + Vec3(0.0f, TPSLookHeight, 0.0f);
    Vec3 dir = look - p->position();
    // With the pivot on the point looked at there is no direction to normalise, so the old
    // rotation stays.
    if (glm::length(dir) > 1e-3f) p->SetRotation(LookRotation(glm::normalize(dir), kUp));
}

}  // namespace haulage
