/*
 * Packs geometry into a shared immutable mesh and describes it as hull or triangles.
 */
#include "engine/physics/MeshCollider.h"

namespace haulage {

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = std::move(vertices);
    mesh->triangles = std::move(triangles);
    // A fresh pointer never equals the old one, so identical geometry still counts as changed.
    sharedMesh = std::move(mesh);
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = convex ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::TriangleMesh;
    s.mesh = sharedMesh.value().get();
    return s;
}

}  // namespace haulage
