#pragma once
#include "engine/physics/Collider.h"

namespace haulage {

class CapsuleCollider final : public Collider {
public:
    Watched<Vec3, ColliderFields> center{Vec3(0.0f)};
    Watched<float, ColliderFields> radius = 0.5f;
    Watched<float, ColliderFields> height = 2.0f;  // end to end, caps included
    Watched<int, ColliderFields> direction = 1;    // axis: 0 X, 1 Y, 2 Z
    ColliderShape shape() const override;
};

}  // namespace haulage
