/*
 * Describes an axis-aligned local box; its watched fields let the step notice edits.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace haulage {

class BoxCollider final : public Collider {
public:
    Watched<Vec3, ColliderFields> center{Vec3(0.0f)};
    Watched<Vec3, ColliderFields> size{Vec3(1.0f)};
    ColliderShape shape() const override;
};

}  // namespace haulage
