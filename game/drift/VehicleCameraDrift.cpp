/*
 * Moves the race camera once per frame in LateUpdate, where Switch picks the follow, mounted or
 * far branch. The distance to the far point is measured before the branches, so its flag stays
 * current in every view, but a new point is chosen only in the far branch. Mounted places come
 * from the current vehicle, while the follow and far views aim at target; without a target nothing
 * moves.
 */
#include "game/drift/VehicleCameraDrift.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/drift/AIControl.h"
#include "game/drift/AINode.h"
#include "game/drift/AIVehicleDrift.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/VehicleControlDrift.h"

namespace haulage {

void VehicleCameraDrift::Awake() {
    manage = this;
    farCameraPosition = transform().position();
}

void VehicleCameraDrift::OnDestroy() {
    if (manage == this) manage = nullptr;
}

// Walks up to six nextNode links and stops early where the chain ends. A null start gives the
// camera's own position.
Vec3 VehicleCameraDrift::SixNodesAfter(const Transform* node) const {
    for (int i = 0; i < 6 && node; ++i) {
        const AINode* n = node->gameObject().GetComponent<AINode>();
        if (!n || !n->nextNode) break;
        node = n->nextNode.get();
    }
    return node ? node->position() : transform().position();
}

void VehicleCameraDrift::Start() {
    farCameraView = true;
    const AIControl* ai = AIControl::manage;
    farCameraPosition = SixNodesAfter(ai ? ai->firstAINode.get() : nullptr) +
                        Vec3(Random::Range(-5.0f, 5.0f), Random::Range(5.0f, 10.0f), Random::Range(-5.0f, 5.0f));
}

int VehicleCameraDrift::FixedPlaces() const {
    const VehicleControlDrift* car = AIControl::CurrentVehicle.get();
    return car ? static_cast<int>(car->cameraView.cameraSwitchView.size()) : 0;
}

// With two mounted places the steps run -1, 0, 1, 2 (far) and back to -1.
void VehicleCameraDrift::CameraSwitch() {
    ++Switch;
    if (FixedPlaces() < Switch) Switch = -1;
}

// Rolls the view with the device: a sideways reading of 0.5 eases towards -35 degrees.
float VehicleCameraDrift::AccelerationAngle() {
    zAngleAmount = Mathf::Clamp(zAngleAmount, -45.0f, 45.0f);
    zAngleAmount = Mathf::Lerp(zAngleAmount, Input::acceleration().x * -70.0f, 2.0f * Time::deltaTime);
    return zAngleAmount;
}

// Shortens the follow distance to the first obstacle hit. LateUpdate must set currentDistance
// first, and a zero mask turns the test off.
float VehicleCameraDrift::AdjustLineOfSight(const Vec3& from, const Vec3& direction) {
    RaycastHit hit;
    if (lineOfSightMask != 0 && Physics::Raycast(from, direction, hit, currentDistance, lineOfSightMask))
        return hit.distance;
    return currentDistance;
}

void VehicleCameraDrift::LateUpdate() {
    const float dt = Time::deltaTime;
    distance = Mathf::Lerp(distance, isBoosterPress ? 15.0f : 9.5f, dt * camLerpSpeed);
    // Set again every frame, so the button cannot leave it; 4 means the far view for a truck with
    // up to four mounted places.
    if (GameUIDrift::manage && GameUIDrift::manage->gameFinished) Switch = 4;
    Transform* t = target.get();
    if (!t) return;
    farDistance = glm::length(farCameraPosition - t->position());
    // Coming within 100 marks the point as reached; the far branch replaces it only beyond 120, so
    // the gap keeps the view from hopping between points.
    if (farDistance < 100.0f && farCameraView) farCameraView = false;

    Camera* cam = GetComponentInChildren<Camera>();
    const VehicleControlDrift* car = AIControl::CurrentVehicle.get();
    const int places = FixedPlaces();
    if (Switch == -1) {
        if (cam) cam->fieldOfView = Mathf::Clamp((car ? car->speed : 0.0f) / 10.0f + 60.0f, 60.0f, 90.0f);
        currentDistance = distance;
        const Vec3 own = transform().eulerAngles();
        const Vec3 aim = t->eulerAngles();
        const float yaw = Mathf::SmoothDampAngle(own.y, aim.y, velocity.y, smooth, dt);
        const float pitch = Mathf::SmoothDampAngle(own.x, aim.x + angle, velocity.x, smooth, dt);
        const float roll = AccelerationAngle();
        const Quat rot = Euler(pitch, yaw, roll);
        transform().SetRotation(rot);
        // A steady yaw rate of 90 degrees per second shifts the camera 0.3 sideways for each unit
        // back, swinging it out in bends.
        Xsmooth = Mathf::Lerp(Xsmooth, velocity.y, dt * 10.0f);
        const Vec3 d = rot * Vec3(Xsmooth / 300.0f, 0.0f, -1.0f);
        const Vec3 o = t->position() + Vec3(0.0f, height, 0.0f);
        transform().SetPosition(o + d * AdjustLineOfSight(o, d));
        return;
    }
    if (Switch >= 0 && Switch < places) {
        const Transform* place = car->cameraView.cameraSwitchView[static_cast<std::size_t>(Switch)].get();
        if (!place) return;
        if (cam) cam->fieldOfView = 60.0f;
        transform().SetPosition(place->position());
        transform().SetRotation(Slerp(transform().rotation(), place->rotation(), dt * 5.0f));
        return;
    }
    // The far view: a point ahead on the track that the truck drives past.
    if (farDistance > 120.0f && !farCameraView) {
        const AIVehicleDrift* ai = car ? car->AIVehicle.get() : nullptr;
        farCameraPosition = SixNodesAfter(ai ? ai->nextNode.get() : nullptr) +
                            Vec3(Random::Range(-5.0f, 5.0f), Random::Range(10.0f, 15.0f), Random::Range(-5.0f, 5.0f));
        farCameraView = true;
    }
    // Zooms in with distance: 40 away gives 30 degrees, and from 80 on it stays at 10.
    if (cam) cam->fieldOfView = Mathf::Clamp(50.0f - 0.5f * farDistance, 10.0f, 120.0f);
    const Vec3 from = transform().position();
    transform().SetPosition(farCameraPosition);
    const Vec3 look = t->position() - from;
    // A near-zero look vector has no direction, so the old rotation is kept.
    if (glm::length(look) > 1e-3f) transform().SetRotation(Slerp(transform().rotation(), LookRotation(look), dt * 15.0f));
}

}  // namespace haulage
