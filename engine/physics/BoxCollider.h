/*
 * Describes a box by centre and full edge lengths, in local space.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace haulage {

class BoxCollider final : public Collider {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    ColliderShape shape() const override;
};

}  // namespace haulage
