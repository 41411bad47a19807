#pragma once
// The drift race's third-person camera: behind the truck, turned by finger drags (and back
// straight behind after 3 s of driving), tilting with the truck's sideways speed and pulling
// back while the boost runs.
#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"

namespace haulage {

class VehicleControlDrift;

class MyCameraRotation : public Component {
public:
    MyCameraRotation() = default;
    MyCameraRotation(const MyCameraRotation&) = default;

    static inline MyCameraRotation* instance = nullptr;

    Ref<Transform> playerCar;
    Ref<Rigidbody> playerRigid;
    Ref<Camera> thisCam;
    Ref<GameObject> pivot;
    float orbitX = 0.0f, orbitY = 0.0f;
    float orbitXSpeed = 7.5f, orbitYSpeed = 5.0f;
    float orbitResetTimer = 0.0f;
    float minOrbitY = -20.0f, maxOrbitY = 80.0f;
    float playerSpeed = 0.0f;
    int direction = 1;
    Quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Quat wantedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool useOrbitInTPSCameraMode = true;
    float TPSDistance = 6.0f;
    float TPSHeight = 2.0f;
    float TPSRotationDamping = 5.0f;
    Vec3 targetPosition{0.0f};
    float TPSTiltMaximum = 15.0f, TPSTiltMultiplier = 2.0f;
    float TPSTiltAngle = 0.0f;
    float TPSYawAngle = 0.0f;
    float TPSPitchAngle = 7.0f;
    Vec3 playerVelocity{0.0f};
    Vec3 collisionPos{0.0f};
    Quat collisionRot{1.0f, 0.0f, 0.0f, 0.0f};
    Ref<VehicleControlDrift> currentPlayerDriftScript;
    bool isBoosterPress = false;
    float camLerpSpeed = 1.0f;

    void AssignPlayerComponent(GameObject* p);
    void OnDrag(const PointerEventData& pointerData);
    void OnDragTesting(const PointerEventData& pD);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace haulage
