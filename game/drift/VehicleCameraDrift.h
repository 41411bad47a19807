#pragma once
// The drift race's chase camera: a smoothed follow view behind the truck, fixed views from
// places mounted on the truck, and a far "broadcast" view from a point ahead on the track
// that it leaves once the truck has passed. The camera button steps through them
// (CameraSwitch); after the finish it holds the far view.
#include "engine/core/Core.h"

#include <vector>

namespace haulage {

class VehicleCameraDrift : public Component {
public:
    VehicleCameraDrift() = default;
    VehicleCameraDrift(const VehicleCameraDrift&) = default;

    static inline VehicleCameraDrift* manage = nullptr;

    float smooth = 0.3f;    // smoothing time of the follow view's angles, s
    float distance = 5.0f;  // eased towards 9.5 (15 while boosting)
    float height = 1.0f;
    float angle = 20.0f;    // added pitch of the follow view, degrees
    int lineOfSightMask = 0;
    Ref<Transform> target;
    std::vector<Ref<Transform>> cameraSwitchView;
    bool farCameraView = false;
    Vec3 farCameraPosition{0.0f};
    Vec3 velocity{0.0f};  // smoothing state: x pitch, y yaw
    float Xsmooth = 0.0f;
    float farDistance = 0.0f;
    float zAngleAmount = 0.0f;
    float currentDistance = 0.0f;
    int Switch = -1;  // -1 follow; 0..n-1 a fixed place; n or more the far view
    bool isBoosterPress = false;
    float camLerpSpeed = 1.0f;

    void CameraSwitch();
    float AccelerationAngle();
    float AdjustLineOfSight(const Vec3& from, const Vec3& direction);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Vec3 SixNodesAfter(const Transform* node) const;
    int FixedPlaces() const;
};

}  // namespace haulage
