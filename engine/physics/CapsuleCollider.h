#pragma once
#include "engine/physics/Collider.h"

namespace haulage {

class CapsuleCollider final : public Collider {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // axis: 0 X, 1 Y, 2 Z
    ColliderShape shape() const override;
};

}  // namespace haulage
