/*
 * Holds a mesh's vertex arrays and one index list per submesh, and keeps the bounds and version in
 * step with them. The array setters take over their argument and raise the version, which tells
 * the owner of a derived copy to refresh it. Bounds follow from setting vertices, but normals are
 * computed only on request, once vertices and triangles are both in place. Lengths and indices are
 * not checked on the way in, so arrays can be set in any order and Validate judges the finished
 * result.
 */
#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include <limits>

namespace haulage {

// A default Bounds is a point at the origin and would be included in the union, so start from the
// first real box when merging several.
void Bounds::Encapsulate(const Bounds& b) {
    Vec3 lo = glm::min(min(), b.min());
    Vec3 hi = glm::max(max(), b.max());
    *this = FromMinMax(lo, hi);
}

Bounds Bounds::Transformed(const Mat4& m) const {
    // Extents of a transformed box: |M3| * e (Arvo's method, no corner loop).
    Vec3 c = Vec3(m * Vec4(center, 1.0f));
    // Drops the translation, which moves the centre but must not affect the extents.
    Mat3 a(m);
    Vec3 e{0.0f};
    // Absolute values make every axis add to the half size. A quarter turn about Z takes extents
    // (2, 1, 0) to (1, 2, 0).
    for (int col = 0; col < 3; ++col) e += glm::abs(a[col]) * extents[col];
    return {c, e};
}

void Mesh::SetVertices(std::vector<Vec3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    MarkChanged();
}

void Mesh::SetNormals(std::vector<Vec3> n) {
    normals_ = std::move(n);
    MarkChanged();
}

void Mesh::SetTangents(std::vector<Vec4> t) {
    tangents_ = std::move(t);
    MarkChanged();
}

void Mesh::SetColors(std::vector<Vec4> c) {
    colors_ = std::move(c);
    MarkChanged();
}

void Mesh::SetUVs(std::vector<Vec2> uv) {
    uv_ = std::move(uv);
    MarkChanged();
}

void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<std::size_t>(std::max(0, count)));
    MarkChanged();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices) {
    // Drops all other submeshes, unlike the overload with an index, which leaves them alone.
    subMeshes_.assign(1, std::move(indices));
    MarkChanged();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0) return;
    // Submeshes skipped over come into being empty: setting number 2 on a new mesh gives three,
    // with 0 and 1 holding no indices.
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    MarkChanged();
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // Static, so that the returned reference stays valid for an index out of range.
    static const std::vector<std::uint32_t> kNone;
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNone;
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

std::vector<std::uint32_t> Mesh::triangles() const {
    std::vector<std::uint32_t> all;
    all.reserve(indexCount());
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

std::size_t Mesh::indexCount() const {
    std::size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size();
    return n;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    // Empties the lists but keeps the submesh count.
    for (auto& s : subMeshes_) s.clear();
    bounds_ = {};
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> n(vertices_.size(), Vec3(0.0f));
    for (const auto& s : subMeshes_)
        for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
            std::uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            // Skips a triangle with a bad index, since the lines below would read and write past
            // the arrays.
            if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
            // Area-weighted: the unnormalised cross product.
            Vec3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // Vertices shared by several triangles collect a blend of their normals and shade
            // smoothly; corners with separate vertices keep a hard edge.
            n[a] += f;
            n[b] += f;
            n[c] += f;
        }
    for (auto& v : n) {
        float len = glm::length(v);
        // Vertices in no triangle, or whose face normals cancel out, get up instead of a division
        // by zero.
        v = len > 1e-12f ? v / len : Vec3(0, 1, 0);
    }
    normals_ = std::move(n);
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starts inverted so the first vertex sets both corners. The lower limit is -max() because
    // min() for a float is the smallest positive normal value.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

bool Mesh::Validate(std::string* why) const {
    auto fail = [&](std::string m) {
        if (why) *why = std::move(m);
        return false;
    };
    std::size_t n = vertices_.size();
    // An empty array passes, as it stands for default values; the message is empty when the length
    // is fine.
    auto check = [&](std::size_t size, const char* what) { return size == 0 || size == n ? std::string() : fmt::format("{} has {} entries for {} vertices", what, size, n); };
    for (auto msg : {check(normals_.size(), "normals"), check(tangents_.size(), "tangents"),
                     check(colors_.size(), "colours"), check(uv_.size(), "uv")})
        if (!msg.empty()) return fail(msg);
    for (std::size_t s = 0; s < subMeshes_.size(); ++s) {
        if (subMeshes_[s].size() % 3 != 0)
            return fail(fmt::format("submesh {} has {} indices, not a multiple of 3", s, subMeshes_[s].size()));
        for (std::uint32_t i : subMeshes_[s])
            if (i >= n) return fail(fmt::format("submesh {} index {} is past the {} vertices", s, i, n));
    }
    return true;
}

}  // namespace haulage
