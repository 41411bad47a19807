/*
 * Collects whole vertices in one list and triangle indices in a list per submesh, then splits them
 * into the separate arrays of a Mesh. AddVertex returns the index that AddTriangle takes, and
 * AddQuad and Append extend the same lists, so hand-made strips, quads and whole meshes can be
 * mixed. WriteTo leaves the builder as it was; call Clear before collecting unrelated geometry.
 */
#include "engine/render/MeshBuilder.h"

namespace haulage {

std::uint32_t MeshBuilder::AddVertex(const Vertex& v) {
    vertices_.push_back(v);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

std::uint32_t MeshBuilder::AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv, const Vec4& color) {
    return AddVertex(Vertex{p, n, uv, color});
}

// Indices are stored unchecked; Mesh::Validate reports a bad one after WriteTo. A negative submesh
// counts as 0, and a new high number creates the ones below it empty.
void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, int subMesh) {
    if (subMesh < 0) subMesh = 0;
    if (static_cast<std::size_t>(subMesh) >= subMeshes_.size()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
    auto& s = subMeshes_[static_cast<std::size_t>(subMesh)];
    s.push_back(a);
    s.push_back(b);
    s.push_back(c);
}

void MeshBuilder::AddQuad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec4& color,
                          int subMesh, Vec2 uvMin, Vec2 uvMax) {
    // Only three corners set the normal, so the fourth should lie in their plane. Corners (0,0,0),
    // (0,1,0), (1,1,0) give (0,0,-1): the quad faces -Z.
    Vec3 n = glm::cross(p1 - p0, p2 - p0);
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    // Each quad gets four vertices of its own, so adjoining quads keep their flat normals and a
    // hard edge between them.
    std::uint32_t a = AddVertex(p0, n, {uvMin.x, uvMin.y}, color);
    std::uint32_t b = AddVertex(p1, n, {uvMin.x, uvMax.y}, color);
    std::uint32_t c = AddVertex(p2, n, {uvMax.x, uvMax.y}, color);
    std::uint32_t d = AddVertex(p3, n, {uvMax.x, uvMin.y}, color);
    AddTriangle(a, b, c, subMesh);
    AddTriangle(a, c, d, subMesh);
}

void MeshBuilder::Append(const Mesh& mesh, const Mat4& m, int subMesh, const Vec4& tint) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    // Keeps normals perpendicular under uneven scale: stretching X by 2 turns (1,1,0) into
    // (0.5,1,0) before normalising. It needs an invertible matrix, so no axis may be scaled to
    // zero.
    Mat3 nm = glm::transpose(glm::inverse(Mat3(m)));
    // Must be read before the loop adds vertices. With 8 already present, the mesh's index 2
    // becomes 10.
    std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        Vertex out;
        out.position = Vec3(m * Vec4(v[i], 1.0f));
        Vec3 nn = i < n.size() ? nm * n[i] : nm * Vec3(0, 1, 0);
        float len = glm::length(nn);
        out.normal = len > 1e-12f ? nn / len : Vec3(0, 1, 0);
        out.uv = i < uv.size() ? uv[i] : Vec2(0.0f);
        out.color = (i < col.size() ? col[i] : Vec4(1.0f)) * tint;
        vertices_.push_back(out);
    }
    // A mirroring transform flips the winding; keep faces facing outwards.
    bool flip = glm::determinant(Mat3(m)) < 0.0f;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& idx = mesh.GetTriangles(s);
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            // Tested against the source mesh, because a bad index plus base could later land on
            // vertices appended after this mesh.
            if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
            std::uint32_t a = base + idx[i], b = base + idx[i + 1], c = base + idx[i + 2];
            if (flip) std::swap(b, c);
            AddTriangle(a, b, c, subMesh + s);
        }
    }
}

std::size_t MeshBuilder::indexCount() const {
    std::size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size();
    return n;
}

void MeshBuilder::Clear() {
    vertices_.clear();
    subMeshes_.clear();
}

void MeshBuilder::WriteTo(Mesh& mesh) const {
    std::vector<Vec3> p, n;
    std::vector<Vec2> uv;
    std::vector<Vec4> c;
    p.reserve(vertices_.size());
    n.reserve(vertices_.size());
    uv.reserve(vertices_.size());
    c.reserve(vertices_.size());
    for (const auto& v : vertices_) {
        p.push_back(v.position);
        n.push_back(v.normal);
        uv.push_back(v.uv);
        c.push_back(v.color);
    }
    // Also removes old tangents, which the builder does not supply and whose count might no longer
    // match the vertices.
    mesh.Clear();
    mesh.SetVertices(std::move(p));
    mesh.SetNormals(std::move(n));
    mesh.SetUVs(std::move(uv));
    mesh.SetColors(std::move(c));
    // Clear keeps the mesh's old submesh count, so it is set here to drop leftovers; an empty
    // builder still yields one submesh.
    mesh.SetSubMeshCount(static_cast<int>(std::max<std::size_t>(1, subMeshes_.size())));
    for (std::size_t s = 0; s < subMeshes_.size(); ++s) mesh.SetTriangles(subMeshes_[s], static_cast<int>(s));
}

}  // namespace haulage
