#pragma once
// A wheel of a trailer. Enabled, its WheelCollider carries the trailer; disabled (an
// uncoupled trailer), the collider is off too. It keeps the wheel's mesh on the pose.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace haulage {

class Transform;
class WheelCollider;

class RigTrailerWheel : public Component {
public:
    Ref<WheelCollider> wheelCollider;  // the one on the same object when left empty
    Ref<Transform> wheelModel;

    WheelCollider* collider() const { return wheelCollider.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

}  // namespace haulage
