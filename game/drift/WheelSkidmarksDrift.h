#pragma once
// Lays tyre marks under one physics wheel while it slides sideways.
#include "engine/core/Core.h"
#include "engine/physics/WheelCollider.h"

namespace haulage {

class SkidmarksDrift;

class WheelSkidmarksDrift : public Component {
public:
    WheelSkidmarksDrift() = default;
    WheelSkidmarksDrift(const WheelSkidmarksDrift&) = default;

    Ref<GameObject> skidCaller;   // the truck
    float startSlipValue = 0.2f;  // sideways slip above which the wheel marks
    Ref<SkidmarksDrift> skidmarks;
    int lastSkidmark = -1;        // previous mark of this wheel's strip, -1 when not marking
    Ref<WheelCollider> wheel_col;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace haulage
