/*
 * Bakes many mesh renderers into a few by copying their triangles into shared builders. Combine
 * groups submeshes by material, shadow flags and layer, AppendSubMesh moves each one into the
 * root's local space, and each group then becomes one new child object. The source renderers are
 * switched off after the whole gathering pass, once it is known that at least two take part.
 */
#include "engine/render/StaticBatcher.h"

#include "engine/core/Core.h"
#include "engine/render/Assets.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

namespace haulage {
namespace {

// Appends one submesh, copying only the vertices it uses.
void AppendSubMesh(MeshBuilder& b, const Mesh& mesh, int subMesh, const Mat4& m) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them.
    Mat3 nm = glm::transpose(glm::inverse(Mat3(m)));
    // A negative determinant means the transform mirrors the mesh, which reverses the winding;
    // swapping two corners of each triangle restores it.
    bool flip = glm::determinant(Mat3(m)) < 0.0f;
    // Maps an index in the source mesh to its copy, so shared vertices stay shared: indices 7, 9,
    // 7 add two vertices, not three.
    std::unordered_map<std::uint32_t, std::uint32_t> remap;
    auto vertex = [&](std::uint32_t i) {
        auto it = remap.find(i);
        if (it != remap.end()) return it->second;
        MeshBuilder::Vertex out;
        out.position = Vec3(m * Vec4(v[i], 1.0f));
        Vec3 nn = nm * (i < n.size() ? n[i] : kUp);
        out.normal = glm::length(nn) > 1e-12f ? glm::normalize(nn) : kUp;
        out.uv = i < uv.size() ? uv[i] : Vec2(0.0f);
        out.color = i < col.size() ? col[i] : Vec4(1.0f);
        std::uint32_t k = b.AddVertex(out);
        remap.emplace(i, k);
        return k;
    };
    const auto& idx = mesh.GetTriangles(subMesh);
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        std::uint32_t a = vertex(idx[i]), c = vertex(idx[i + 1]), d = vertex(idx[i + 2]);
        if (flip) std::swap(c, d);
        b.AddTriangle(a, c, d);
    }
}

}  // namespace

std::vector<MeshRenderer*> StaticBatcher::Combine(GameObject& root) {
    using Key = std::tuple<Material*, bool, bool, int>;  // material, casts, receives, layer
    std::map<Key, MeshBuilder> groups;
    std::vector<MeshRenderer*> merged;
    // Vertices are stored relative to the root, so the merged meshes need no transform of their
    // own below it.
    Mat4 toRoot = root.transform().worldToLocalMatrix();
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        Mesh* mesh = r->mesh.get();
        if (!r->enabled() || !mesh || r->materials.empty() || !mesh->Validate()) continue;
        Mat4 m = toRoot * r->transform().localToWorldMatrix();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            Material* mat = r->MaterialFor(s);
            if (!mat) continue;
            AppendSubMesh(groups[Key{mat, r->castShadows, r->receiveShadows, r->gameObject().layer}], *mesh, s, m);
        }
        merged.push_back(r);
    }
    // Nothing has been changed yet at this point, so a lone renderer stays enabled as it was.
    if (merged.size() < 2) return {};
    for (MeshRenderer* r : merged) r->SetEnabled(false);
    std::vector<MeshRenderer*> out;
    int k = 0;
    for (auto& [key, builder] : groups) {
        auto [mat, casts, receives, layer] = key;
        Mesh* mesh = Assets::Create<Mesh>("Combined Mesh");
        builder.WriteTo(*mesh);
        GameObject* o = GameObject::Create("Combined Mesh " + std::to_string(k++), &root.transform());
        o->layer = layer;
        o->transform().SetLocalPosition(Vec3(0.0f));
        o->transform().SetLocalRotation(Quat(1, 0, 0, 0));
        o->transform().SetLocalScale(Vec3(1.0f));
        auto* r = o->AddComponent<MeshRenderer>(mesh, mat);
        r->castShadows = casts;
        r->receiveShadows = receives;
        out.push_back(r);
    }
    return out;
}

}  // namespace haulage
