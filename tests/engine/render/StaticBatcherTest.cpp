/*
 * Builds twenty scaled boxes in two materials, runs the static batcher over them and compares the
 * result with the originals by bounds, triangle count and enabled state. The expected bounds are
 * gathered while the scene is built, so the combine call cannot influence them. Moving the root at
 * the end shows that the merged meshes still hang from it.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/StaticBatcher.h"

using namespace haulage;

TEST(StaticBatcherTest, MergesOneMeshPerMaterialInPlace) {
    Engine engine;
    GameObject* root = nullptr;
    Material *red = nullptr, *blue = nullptr;
    Bounds expected;
    std::vector<MeshRenderer*> merged;
    engine.BuildScene([&] {
        red = Assets::Create<Material>(ShaderKind::Lit, Vec4(1, 0, 0, 1));
        blue = Assets::Create<Material>(ShaderKind::Lit, Vec4(0, 0, 1, 1));
        root = GameObject::Create("Fence");
        root->transform().SetPosition({100, 0, 0});
        for (int i = 0; i < 20; ++i) {
            GameObject* post = GameObject::Create("Post", &root->transform());
            post->transform().SetLocalPosition({0, 0, static_cast<float>(i) * 2.0f});
            post->transform().SetLocalScale({1, 1.0f + static_cast<float>(i) * 0.1f, 1});
            auto* mesh = Assets::Adopt(ProceduralMesh::Box({0.2f, 1.0f, 0.2f}));
            // Odd posts are red and even ones blue, ten of each, which is why two merged renderers
            // are expected below.
            auto* r = post->AddComponent<MeshRenderer>(mesh, i % 2 ? red : blue);
            // The first box seeds the bounds, so nothing of the default-constructed value enters
            // the union.
            if (i == 0)
                expected = r->worldBounds();
            else
                expected.Encapsulate(r->worldBounds());
        }
    });
    merged = StaticBatcher::Combine(*root);
    ASSERT_EQ(merged.size(), 2u);
    int enabledOriginals = 0;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>())
        if (r->enabled() && r->mesh->name != "Combined Mesh") ++enabledOriginals;
    EXPECT_EQ(enabledOriginals, 0);
    Bounds got = merged[0]->worldBounds();
    got.Encapsulate(merged[1]->worldBounds());
    EXPECT_NEAR(glm::length(got.min() - expected.min()), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(got.max() - expected.max()), 0.0f, 1e-3f);
    std::size_t tris = merged[0]->mesh->triangleCount() + merged[1]->mesh->triangleCount();
    // A box has six faces of two triangles, so 20 boxes give 240.
    EXPECT_EQ(tris, 20u * 12u);
    // The merged scenery moves with its root.
    root->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(merged[0]->worldBounds().center.x, 0.0f, 1e-3f);
    EXPECT_TRUE(StaticBatcher::Combine(*GameObject::Create("Empty")).empty());
}
