/*
 * Chooses the material for each submesh, derives the world box from the mesh's local bounds and
 * maintains the list of enabled renderers.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace haulage {
namespace {
std::vector<MeshRenderer*>& List() {
    static std::vector<MeshRenderer*> l;
    return l;
}
}  // namespace

void MeshRenderer::SetMaterial(Material* m) {
    // Replaces only the first slot; materials for further submeshes stay.
    if (materials.empty())
        materials.emplace_back(m);
    else
        materials.front() = m;
}

Material* MeshRenderer::MaterialFor(int subMesh) const {
    if (materials.empty()) return nullptr;
    // With two materials, submeshes 0, 1 and 5 use slots 0, 1 and 1. The empty case has to return
    // first, or size() - 1 would wrap around.
    std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, subMesh)), materials.size() - 1);
    return materials[i].get();
}

Bounds MeshRenderer::worldBounds() const {
    Mesh* m = mesh.get();
    if (!m) return {transform().position(), Vec3(0.0f)};
    return m->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::OnEnable() { List().push_back(this); }

void MeshRenderer::OnDisable() { std::erase(List(), this); }

const std::vector<MeshRenderer*>& MeshRenderer::All() { return List(); }

}  // namespace haulage
