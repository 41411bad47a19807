#pragma once
// Draws a mesh with its materials: submesh i uses materials[i] (the last material
// covers any further submeshes). Materials are shared: changing one changes every
// renderer that holds it.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace haulage {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(Mesh* m, Material* mat) : mesh(m) {
        if (mat) materials.emplace_back(mat);
    }
    MeshRenderer(const MeshRenderer&) = default;

    Ref<Mesh> mesh;
    std::vector<Ref<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    void SetMaterial(Material* m);
    Material* MaterialFor(int subMesh) const;
    // World-space box around the mesh (empty box at the object when there is no mesh).
    Bounds worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
    // Every renderer that is enabled on an active object.
    static const std::vector<MeshRenderer*>& All();
};

}  // namespace haulage
