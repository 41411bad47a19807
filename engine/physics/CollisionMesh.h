#pragma once
#include "engine/core/Math.h"

#include <vector>

namespace haulage {

// Geometry for a MeshCollider: vertices in the collider's local space and three
// vertex indices per triangle. Shared (by pointer) between copies of a collider.
struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
};

}  // namespace haulage
