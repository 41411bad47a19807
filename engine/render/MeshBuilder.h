#pragma once
// Accumulates vertices and triangles (per submesh) and writes them into a Mesh in one
// go: procedural shapes, skid-mark strips, road strips and merged static geometry.
#include "engine/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace haulage {

class MeshBuilder {
public:
    struct Vertex {
        Vec3 position{0.0f};
        Vec3 normal{0, 1, 0};
        Vec2 uv{0.0f};
        Vec4 color{1.0f};
    };

    std::uint32_t AddVertex(const Vertex& v);
    std::uint32_t AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv, const Vec4& color = Vec4(1.0f));
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, int subMesh = 0);
    // Four corners in clockwise order seen from the front; flat normal unless given.
    void AddQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec4& color = Vec4(1.0f),
                 int subMesh = 0, Vec2 uvMin = Vec2(0.0f), Vec2 uvMax = Vec2(1.0f));
    // Appends a whole mesh transformed by `m` (normals by its inverse transpose), each of its
    // submeshes into `subMesh + i`, colours multiplied by `tint`.
    void Append(const Mesh& mesh, const Mat4& m, int subMesh = 0, const Vec4& tint = Vec4(1.0f));

    std::size_t vertexCount() const { return vertices_.size(); }
    std::size_t indexCount() const;
    bool empty() const { return vertices_.empty(); }
    void Clear();

    // Replaces the mesh's contents (one submesh per used submesh index).
    void WriteTo(Mesh& mesh) const;

private:
    std::vector<Vertex> vertices_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
};

}  // namespace haulage
