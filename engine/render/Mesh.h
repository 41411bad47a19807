#pragma once
// Geometry on the CPU side: what procedural builders, skid marks and road strips fill
// in. The GPU copy is made lazily and again whenever `version()` changes; headless
// runs keep only this side. Triangles wind clockwise seen from the front, so the
// face normal of (a, b, c) is cross(b - a, c - a).
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace haulage {

struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  // half sizes
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    void Encapsulate(const Bounds& b);
    // Axis-aligned box around this box transformed by `m`.
    Bounds Transformed(const Mat4& m) const;
};

class Mesh : public Object {
public:
    Mesh() = default;
    explicit Mesh(std::string n) : name(std::move(n)) {}

    std::string name;
    // A mesh whose vertices change often (skid marks, lines): uploaded with a streaming hint.
    bool dynamic = false;

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec4>& tangents() const { return tangents_; }
    const std::vector<Vec4>& colors() const { return colors_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Setting the vertices recomputes the bounds. Other arrays must match the vertex
    // count to be used; a missing array reads as defaults (normal up, white, uv 0).
    void SetVertices(std::vector<Vec3> v);
    void SetNormals(std::vector<Vec3> n);
    void SetTangents(std::vector<Vec4> t);
    void SetColors(std::vector<Vec4> c);
    void SetUVs(std::vector<Vec2> uv);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    // Sets the whole mesh to one submesh.
    void SetTriangles(std::vector<std::uint32_t> indices);
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh);
    const std::vector<std::uint32_t>& GetTriangles(int subMesh) const;
    // Every submesh's indices, in order.
    std::vector<std::uint32_t> triangles() const;
    std::size_t indexCount() const;
    std::size_t triangleCount() const { return indexCount() / 3; }

    // Empties every array (skid marks rebuild this way).
    void Clear();
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    // False (with the reason) when an index points past the vertices or an array has the
    // wrong length: the renderer skips such a mesh instead of reading out of bounds.
    bool Validate(std::string* why = nullptr) const;

    std::uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec4> tangents_;
    std::vector<Vec4> colors_;
    std::vector<Vec2> uv_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace haulage
