/*
 * A collider described by a local centre and a radius, reported through shape().
 */
#pragma once
#include "engine/physics/Collider.h"

namespace haulage {

class SphereCollider final : public Collider {
public:
    Vec3 center{0.0f};
    float radius = 0.5f;
    ColliderShape shape() const override;
};

}  // namespace haulage
