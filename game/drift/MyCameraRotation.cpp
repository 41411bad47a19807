/*
 * Follows the assigned truck in two passes. Update samples its speed, local velocity and boost
 * distance, and LateUpdate turns them into position, aim and tilt. Drags only change the orbit
 * angles, which the next LateUpdate clamps and applies. Until playerCar is set, LateUpdate does
 * nothing.
 */
#include "game/drift/MyCameraRotation.h"

#include "engine/input/Input.h"
#include "game/drift/VehicleControlDrift.h"

namespace haulage {

// The first camera to wake keeps the slot, and OnDestroy clears it only for that one.
void MyCameraRotation::Awake() {
    if (!instance) instance = this;
}

void MyCameraRotation::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MyCameraRotation::AssignPlayerComponent(GameObject* p) {
    if (!p) return;
    playerCar = &p->transform();
    playerRigid = p->GetComponent<Rigidbody>();
    currentPlayerDriftScript = p->GetComponent<VehicleControlDrift>();
}

// A drag of 100 in x turns the orbit by 100 * 7.5 * 0.01 = 7.5 degrees. Each drag also restarts
// the wait before the view swings back.
void MyCameraRotation::OnDrag(const PointerEventData& d) {
    Log::Debug("Dragging");
    orbitX += d.delta.x * orbitXSpeed * 0.01f;
    // Screen y grows downwards here: dragging up looks from higher.
    orbitY += d.delta.y * orbitYSpeed * 0.01f;
    orbitResetTimer = 0.0f;
}

void MyCameraRotation::OnDragTesting(const PointerEventData& d) {
    OnDrag(d);
    Log::Info("Orbit X {}", orbitX);
    Log::Info("Orbit Y {}", orbitY);
}

void MyCameraRotation::Update() {
    const float dt = Time::deltaTime;
    const VehicleControlDrift* car = currentPlayerDriftScript.get();
    playerSpeed = Mathf::Lerp(playerSpeed, car ? car->speed : 0.0f, dt * 5.0f);
    if (const Rigidbody* b = playerRigid.get(); b && playerCar)
        playerVelocity = playerCar->InverseTransformDirection(b->velocity());
    TPSDistance = Mathf::Lerp(TPSDistance, isBoosterPress ? 15.0f : 8.0f, dt * camLerpSpeed);
}

void MyCameraRotation::LateUpdate() {
    const float dt = Time::deltaTime;
    Transform* car = playerCar.get();
    if (!car) return;
    orbitY = Mathf::Clamp(orbitY, minOrbitY, maxOrbitY);
    // Time counts only above speed 10 with the view turned more than a degree sideways; slowing
    // down pauses the count without clearing it.
    if (playerSpeed > 10.0f && std::fabs(orbitX) > 1.0f) orbitResetTimer += dt;
    if (playerSpeed > 10.0f && orbitResetTimer >= 3.0f) {
        orbitX = orbitY = 0.0f;
        orbitResetTimer = 0.0f;
    }

    const float yaw = (direction == 1 ? 0.0f : 180.0f) + (useOrbitInTPSCameraMode ? orbitX : 0.0f);
    const float pitch = useOrbitInTPSCameraMode ? orbitY : 0.0f;
    wantedRotation = car->rotation() * AngleAxis(yaw, kUp) * AngleAxis(pitch, kRight);
    if (Input::GetKey("b")) wantedRotation = wantedRotation * AngleAxis(180.0f, kUp);
    currentRotation = Time::realtimeSinceStartup <= 1.0f ? wantedRotation
                                                         : Slerp(currentRotation, wantedRotation, TPSRotationDamping * dt);

    // Sideways speed 10 gives Lerp(0, -15, 0.2) * 2 = -6 degrees; the roll below subtracts it, and
    // the camera slides by a tenth of it.
    TPSTiltAngle = Mathf::Lerp(0.0f, TPSTiltMaximum * Mathf::Clamp(-playerVelocity.x, -1.0f, 1.0f),
                               std::fabs(playerVelocity.x) / 50.0f) *
                   TPSTiltMultiplier;
    const float bodySpeed = playerRigid ? glm::length(playerRigid->velocity()) : 0.0f;
    // Speed draws the camera in: at 250 km/h k is 0.875, so a distance of 8 becomes 7.
    const float k = Mathf::Lerp(1.0f, 0.75f, bodySpeed * 3.6f / 500.0f);
    targetPosition = car->position() - (currentRotation * kForward) * TPSDistance * k + kUp * TPSHeight * k;
    transform().SetPosition(targetPosition);

    if (Camera* cam = thisCam.get()) {
        Transform& ct = cam->transform();
        ct.SetLocalPosition(Lerp(ct.localPosition(), Vec3(TPSTiltAngle / 10.0f, 0.0f, 0.0f), Mathf::Clamp(dt * 3.0f, 0.0f, 1.0f)));
    }
    // LookAt supplies only the yaw and needs the new position set above; pitch and roll are then
    // replaced.
    transform().LookAt(car->position());
    const float lookYaw = transform().eulerAngles().y;
    const float pitchNow = EulerAngles(currentRotation).x + TPSPitchAngle * Mathf::Lerp(1.0f, 0.75f, bodySpeed * 3.6f / 100.0f);
    transform().SetEulerAngles(Vec3(pitchNow, lookYaw, TPSYawAngle - Mathf::Clamp(TPSTiltAngle, -TPSTiltMaximum, TPSTiltMaximum)));

    // Both offsets fade to rest, and the pivot eases after them, which smooths a sudden jolt.
    collisionPos = Lerp(collisionPos, Vec3(0.0f), Mathf::Clamp(Time::unscaledDeltaTime * 5.0f, 0.0f, 1.0f));
    if (Time::timeScale > 0.0f) collisionRot = Slerp(collisionRot, Quat(1.0f, 0.0f, 0.0f, 0.0f), dt * 5.0f);
    if (GameObject* p = pivot.get()) {
        Transform& pt = p->transform();
        pt.SetLocalPosition(Lerp(pt.localPosition(), collisionPos, Mathf::Clamp(dt * 10.0f, 0.0f, 1.0f)));
        pt.SetLocalRotation(Slerp(pt.localRotation(), collisionRot, dt * 10.0f));
    }
}

}  // namespace haulage
