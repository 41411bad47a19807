#pragma once
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/Collider.h"

#include <memory>
#include <vector>

namespace haulage {

// A triangle mesh, or its convex hull when `convex` is set. A moving (dynamic) body
// always uses the hull: Bullet cannot collide two triangle soups.
class MeshCollider final : public Collider {
public:
    Watched<bool, ColliderFields> convex = false;
    Watched<std::shared_ptr<const CollisionMesh>, ColliderFields> sharedMesh;

    void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    ColliderShape shape() const override;
};

}  // namespace haulage
