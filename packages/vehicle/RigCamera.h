#pragma once
// The third-person follow camera. Its own object goes to the followed vehicle with the
// vehicle's heading (smoothed); its `pivot` child sits `TPSDistance` behind and
// `TPSHeight` above and looks at the vehicle; the Camera hangs below the pivot. A touch
// drag orbits the view around the vehicle; a while after the last drag it swings back
// behind. Disabling the component stops the camera where it is.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace haulage {

class Camera;
class Transform;
struct PointerEventData;

class RigCamera : public Component {
public:
    Ref<Transform> target;
    Ref<Transform> pivot;
    Ref<Camera> camera;
    float TPSDistance = 12.0f;
    float TPSHeight = 4.0f;
    float TPSLookHeight = 1.5f;        // the point looked at, above the vehicle's origin
    float TPSRotationDamping = 3.0f;   // 1/s
    float TPSHeightDamping = 4.0f;     // 1/s
    float TPSDistanceDamping = 2.0f;   // 1/s
    float orbitSensitivity = 0.3f;     // degrees per pixel dragged
    float orbitReturnDelay = 2.0f;     // s after the last drag
    float orbitReturnSpeed = 90.0f;    // degrees per second
    float minOrbitPitch = -10.0f;
    float maxOrbitPitch = 50.0f;
    // The camera button toggles a closer view: this fraction of the distance and height.
    float closeViewFactor = 0.6f;

    void SetTarget(Transform* t);
    void SetDistanceAndHeight(float distance, float height);
    // A touch drag across the screen orbits the camera.
    void OnDrag(const PointerEventData& data);
    void CycleView();
    bool closeView() const { return closeView_; }
    float orbitYaw() const { return orbitYaw_; }
    float orbitPitch() const { return orbitPitch_; }
    // Puts the camera at its place behind the target at once (after a teleport).
    void Snap();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Place(float dt, bool snap);
    float yaw_ = 0.0f;
    float rigY_ = 0.0f;
    float distance_ = 0.0f;
    float height_ = 0.0f;
    float orbitYaw_ = 0.0f;
    float orbitPitch_ = 0.0f;
    float lastDrag_ = -100.0f;
    bool placed_ = false;
    bool closeView_ = false;
};

}  // namespace haulage
