#pragma once
// A compass needle that points from the followed object (the map's target unless set)
// towards a target, on the minimap's turned frame when the map turns with its target.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace haulage {

class MinimapMap;
class RectTransform;
class Transform;

class MinimapCompass : public Component {
public:
    Ref<Transform> target;
    Ref<Transform> from;
    Ref<MinimapMap> map;        // for the follower and the map's turn; the scene's when empty
    Ref<RectTransform> needle;  // its own when empty; points up at rest

    void SetTarget(Transform* t) { target = t; }
    // Needle angle (degrees, counter-clockwise on screen) of the last update.
    float needleAngle() const { return angle_; }

    void Awake() override;
    void LateUpdate() override;

private:
    float angle_ = 0.0f;
};

}  // namespace haulage
