/*
 * Describes a ball, one unit across by default, whose watched fields feed each shape() call.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace haulage {

class SphereCollider final : public Collider {
public:
    Watched<Vec3, ColliderFields> center{Vec3(0.0f)};
    Watched<float, ColliderFields> radius = 0.5f;
    ColliderShape shape() const override;
};

}  // namespace haulage
