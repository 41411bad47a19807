/*
 * Checks the property defaults of materials, who sees a change to a shared one, and when asset
 * resources are freed. Materials refer to textures without owning them, and renderers point at
 * materials they may share. Assets created during a scene's load belong to that scene and go with
 * it, unless they were created as persistent.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTexture.h"

using namespace haulage;

TEST(MaterialTest, UnsetPropertiesLeaveASurfaceUnchanged) {
    Material m(ShaderKind::Unlit);
    // White leaves a multiplied colour as it is and black emission adds no light, so these
    // defaults are neutral.
    EXPECT_EQ(m.GetColor("_TintColor"), Vec4(1.0f));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Vec4(0, 0, 0, 1));
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(1.0f));
    EXPECT_EQ(m.GetTextureOffset("_EmissionMap"), Vec2(0.0f));
    // Reading a default does not store it: the property still counts as unset after the GetColor
    // calls above.
    EXPECT_FALSE(m.HasProperty("_TintColor"));
    m.SetColor("_TintColor", {1, 1, 0, 1});
    EXPECT_TRUE(m.HasProperty("_TintColor"));
    EXPECT_EQ(m.GetColor("_TintColor"), Vec4(1, 1, 0, 1));
}

TEST(MaterialTest, TextureOffsetsArePerProperty) {
    auto a = ProceduralTexture::Checker();
    auto b = ProceduralTexture::Asphalt(32);
    Material m(ShaderKind::Lit, Vec4(1.0f), a.get());
    m.SetTexture("_EmissionMap", b.get());
    // The main texture helpers act on the _MainTex slot, so the _EmissionMap offset checked below
    // stays at zero.
    m.SetMainTextureOffset({0.25f, 0.0f});
    m.SetTextureScale("_EmissionMap", {2, 3});
    EXPECT_EQ(m.mainTexture(), a.get());
    EXPECT_EQ(m.GetTexture("_EmissionMap"), b.get());
    EXPECT_EQ(m.mainTextureOffset(), Vec2(0.25f, 0.0f));
    EXPECT_EQ(m.GetTextureOffset("_EmissionMap"), Vec2(0.0f));
    EXPECT_EQ(m.GetTextureScale("_EmissionMap"), Vec2(2, 3));
    // A swapped texture keeps the slot's offset (a scrolling belt keeps scrolling).
    m.SetMainTexture(b.get());
    EXPECT_EQ(m.mainTextureOffset(), Vec2(0.25f, 0.0f));
    // A freed texture reads as none, not as a dangling pointer.
    a.reset();
    m.SetMainTexture(nullptr);
    m.SetTexture("_Other", b.get());
    // The material holds no ownership, so this reset really destroys the texture while the _Other
    // slot still refers to it.
    b.reset();
    EXPECT_EQ(m.GetTexture("_Other"), nullptr);
}

TEST(MaterialTest, RenderersShareAMaterialWhileACopyIsItsOwn) {
    Engine engine;
    Material* shared = nullptr;
    MeshRenderer *r1 = nullptr, *r2 = nullptr;
    engine.BuildScene([&] {
        shared = Assets::Create<Material>(ShaderKind::Lit, Vec4(1, 0, 0, 1));
        r1 = GameObject::Create("A")->AddComponent<MeshRenderer>(nullptr, shared);
        r2 = GameObject::Create("B")->AddComponent<MeshRenderer>(nullptr, shared);
    });
    // Changed after both renderers were given the material, so the blue read through r2 proves
    // they share it and hold no copy.
    shared->SetColor({0, 0, 1, 1});
    EXPECT_EQ(r2->material()->color(), Vec4(0, 0, 1, 1));
    // Copy-constructed from the shared material, it starts out blue; turning it green then affects
    // r1 alone.
    Material* own = Assets::Create<Material>(*shared);
    r1->SetMaterial(own);
    own->SetColor({0, 1, 0, 1});
    EXPECT_EQ(r1->material()->color(), Vec4(0, 1, 0, 1));
    EXPECT_EQ(r2->material()->color(), Vec4(0, 0, 1, 1));
    // Copies of the renderer (Instantiate) keep sharing the original's material.
    GameObject* copy = Instantiate(r2->gameObject());
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->material(), shared);
    EXPECT_TRUE(Material(ShaderKind::VertexAlpha).isBlended());
    EXPECT_EQ(Material(ShaderKind::Additive).effectiveRenderQueue(), 3000);
    EXPECT_EQ(Material(ShaderKind::Lit).effectiveRenderQueue(), 2000);
}

TEST(AssetsTest, ResourcesLiveAsLongAsTheirScene) {
    Engine engine;
    // The registry is static and outlives an engine, so it is emptied before and after. The scene
    // callback also captures locals by reference and must not stay registered once they are gone.
    SceneManager::ClearRegistry();
    Ref<Material> sceneMat, keptMat;
    Ref<Mesh> builtInSlice;
    SceneManager::Register(0, "One", [&](SceneLoader& loader) {
        sceneMat = Assets::Create<Material>();
        keptMat = Assets::CreatePersistent<Material>();
        // Slice work still counts as part of the scene's load, so a mesh made inside it has the
        // scene's lifetime.
        loader.Slice([&] { builtInSlice = Assets::Create<Mesh>("slice"); });
    });
    SceneManager::Register(1, "Two", [](SceneLoader&) { GameObject::Create("Two"); });
    auto op = SceneManager::LoadSceneAsync("One");
    // An asynchronous load advances as the engine steps, so the test runs it until done, for at
    // most 5 s.
    engine.RunUntil([&] { return op->isDone; }, 5.0f);
    ASSERT_TRUE(sceneMat);
    ASSERT_TRUE(builtInSlice);
    // The scene's material and the slice's mesh; the persistent material is not counted.
    EXPECT_EQ(Assets::CountInCurrentScene(), 2u);
    SceneManager::LoadScene(1);
    // The step lets the scene change complete before the references are checked.
    engine.Step();
    EXPECT_FALSE(sceneMat) << "freed with its scene";
    EXPECT_FALSE(builtInSlice);
    EXPECT_TRUE(keptMat) << "persistent resources survive scene loads";
    SceneManager::ClearRegistry();
}
