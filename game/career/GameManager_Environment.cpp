// The mode's look: City shows its own environment; Jungle, Snow and Dessert share the
// off-road one, re-dressed with the mode's materials. Applied once, at creation.
#include "game/career/GameManager.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace haulage {

namespace {

void SetMaterialAt(MeshRenderer* r, std::size_t slot, Material* m) {
    if (!r) return;
    if (r->materials.size() <= slot) r->materials.resize(slot + 1);
    r->materials[slot] = m;
}

}  // namespace

void GameManager::ModeEnvironmentAtStart() {
    const bool city = modes == Modes::City;
    if (cityEnvironment) cityEnvironment->SetActive(city);
    if (offroadEnvironment) offroadEnvironment->SetActive(!city);
    if (city) return;

    struct Look {
        Material *ground, *road, *mountain, *platform;
        Texture2D* tree;
        int mapImage;
    };
    Look look{};
    switch (modes) {
        case Modes::Jungle: look = {jungleMat, jungleRoad, jungleMountain, junglePlatform, greenTree, 0}; break;
        case Modes::Snow: look = {snowMat, snowRoad, snowMountain, snowPlatform, snowTree, 1}; break;
        case Modes::Dessert: look = {dessertMat, dessertRoad, dessertMountain, dessertPlatform, greenTree, 2}; break;
        case Modes::City: break;
    }
    SetMaterialAt(startingBase, 1, look.ground);
    if (treeAllMat) {
        // One material for every tree: one change re-skins them all.
        treeAllMat->SetTexture("_MainTex", look.tree);
        treeAllMat->SetTexture("_EmissionMap", look.tree);
    }
    for (auto& r : baseMeshesAll) SetMaterialAt(r, 0, look.ground);
    for (auto& r : roadMeshesAll) SetMaterialAt(r, 0, look.road);
    for (auto& r : mountainMeshesAll) SetMaterialAt(r, 0, look.mountain);
    for (auto& r : platformMeshesAll) SetMaterialAt(r, 1, look.platform);
    if (modes == Modes::Dessert) SetMaterialAt(dessertRoad3Mesh, 0, dessertRoad2);
    if (look.mapImage < static_cast<int>(offroadMapImages.size()) && offroadMapImages[look.mapImage])
        offroadMapImages[look.mapImage]->SetActive(true);
}

}  // namespace haulage
