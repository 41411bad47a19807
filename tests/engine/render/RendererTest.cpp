/*
 * Tests the renderer by drawing small scenes offscreen and reading back pixels and draw
 * statistics. A test builds its scene inside BuildScene with the fixture's helpers, calls Frame to
 * draw and fetch a picture, then compares chosen pixels with Near. Unlit squares in pure colours
 * on black keep the expected values exact, and the statistics catch work that leaves no trace in
 * the picture. Render settings and submitted overlays are static and outlast a test, so the
 * fixture resets the first in SetUp and clears the second in TearDown. The headless test uses no
 * fixture and passes the renderer a null window.
 */
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/engine/render/PngReader.h"

#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UIScreen.h"

#include <filesystem>

using namespace haulage;
using namespace haulage::test;

namespace {

class RendererTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        // Several tests switch on fog or change its colours; without this the next test would
        // start with them.
        RenderSettings::Reset();
    }
    void TearDown() override { Renderer::ClearOverlays(); }

    // A camera at the origin looking along +Z onto a black background.
    Camera* MakeCamera(Vec3 at = Vec3(0.0f)) {
        GameObject* o = GameObject::Create("Camera");
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = {0, 0, 0, 1};
        c->fieldOfView = 60.0f;
        return c;
    }
    // A 4 x 4 m square facing the camera at the origin (or away from it).
    MeshRenderer* Square(Vec3 at, Material* m, bool facingCamera = true, float size = 4.0f) {
        // A plane faces up, so a pitch of -90 degrees tips its face towards -Z, where a camera
        // looking along +Z stands, and +90 turns its back to that camera. Every call makes a new
        // mesh and hands its ownership to Assets.
        GameObject* o = GameObject::Create("Square");
        o->transform().SetPositionAndRotation(at, Euler(facingCamera ? -90.0f : 90.0f, 0.0f, 0.0f));
        return o->AddComponent<MeshRenderer>(Assets::Adopt(ProceduralMesh::Plane(size, size)), m);
    }
    Material* Unlit(Vec4 c) { return Assets::Create<Material>(ShaderKind::Unlit, c); }
    // Each channel is compared on its own; 0.06 is about 15 of 255 steps, enough for rounding and
    // blending but far less than the gap between the test colours.
    static bool Near(Rgb c, float r, float g, float b, float tol = 0.06f) {
        return std::fabs(c.r - r) < tol && std::fabs(c.g - g) < tol && std::fabs(c.b - b) < tol;
    }
};

// r holds x, y, width and height in pixels from the top-left. Two triangles share the diagonal
// from vertex 0 to vertex 2, and one command draws all six indices. The list keeps just the raw
// texture pointer; with null the quad shows its plain colour.
OverlayDrawList QuadList(Vec4 r, Vec4 color, const Texture2D* tex = nullptr, bool clip = false, Vec4 clipRect = Vec4(0.0f)) {
    OverlayDrawList l;
    l.vertices = {{{r.x, r.y}, {0, 0}, color},
                  {{r.x + r.z, r.y}, {1, 0}, color},
                  {{r.x + r.z, r.y + r.w}, {1, 1}, color},
                  {{r.x, r.y + r.w}, {0, 1}, color}};
    l.indices = {0, 1, 2, 0, 2, 3};
    l.commands = {{tex, 0, 6, clip, clipRect}};
    return l;
}

}  // namespace

TEST_F(RendererTest, ViewIsLeftHandedAndBackFacesAreCulled) {
    engine.BuildScene([&] {
        MakeCamera();
        Square({3, 0, 10}, Unlit({1, 0, 0, 1}));          // right of the view, facing us
        Square({-3, 0, 10}, Unlit({0, 1, 0, 1}), false);  // left, facing away: culled
        Square({0, 0, -10}, Unlit({0, 0, 1, 1}));         // behind the camera
    });
    Picture p = Frame();
    EXPECT_TRUE(Near(p.At(width * 3 / 4, height / 2), 1, 0, 0)) << "+X is on the right";
    EXPECT_TRUE(Near(p.At(width / 4, height / 2), 0, 0, 0)) << "a back face is not drawn";
    EXPECT_TRUE(Near(p.At(width / 2, 5), 0, 0, 0));
    // The square turned away still counts as visible: renderers are culled by where they stand,
    // its triangles only later by their winding.
    EXPECT_EQ(renderer->stats().visibleRenderers, 2) << "the square behind the camera is culled";
}

TEST_F(RendererTest, RenderTexturesHoldTheirPictureTopRowFirst) {
    auto picture = std::make_unique<RenderTexture>(64, 32, "Top Camera Picture");
    // The pixel checks below read picture->rgba in main memory, which needs the read-back.
    picture->readBack = true;
    engine.BuildScene([&] {
        // The render-texture camera sees red above blue; the screen camera sees nothing.
        Camera* top = MakeCamera({100, 0, 0});
        // This camera stands 100 m aside and draws into the texture. The screen's camera is turned
        // to face -Z, away from both squares, so any colour on the screen can come from the
        // overlay alone.
        top->targetTexture = picture.get();
        Square({100, 1.5f, 5}, Unlit({1, 0, 0, 1}), true, 3.0f);
        Square({100, -1.5f, 5}, Unlit({0, 0, 1, 1}), true, 3.0f);
        MakeCamera({0, 0, 0})->transform().SetRotation(Euler(0, 180, 0));
    });
    // The UI shows the picture over the whole screen, uv (0, 0) at the top-left.
    Renderer::SubmitOverlay(QuadList({0, 0, static_cast<float>(width), static_cast<float>(height)}, Vec4(1.0f), picture.get()));
    Picture p = Frame();
    EXPECT_GE(picture->renderCount, 1u);
    auto px = [&](int x, int y) {
        const std::uint8_t* q = &picture->rgba[(std::size_t(y) * 64 + x) * 4];
        return Rgb{q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f};
    };
    // A picture stored bottom row first would swap red and blue in both pairs of checks. The
    // screen is checked as well because a flip on upload could hide one on read-back.
    EXPECT_TRUE(Near(px(32, 4), 1, 0, 0)) << "row 0 is the top of the picture";
    EXPECT_TRUE(Near(px(32, 27), 0, 0, 1));
    EXPECT_TRUE(Near(p.At(width / 2, height / 8), 1, 0, 0)) << "shown the right way up";
    EXPECT_TRUE(Near(p.At(width / 2, height * 7 / 8), 0, 0, 1));
}

TEST_F(RendererTest, OverlayLayersDrawInOrderAndClip) {
    engine.BuildScene([&] { MakeCamera(); });
    // Submitted as 5, 1, 9 on purpose: the layer number decides the order, not the time of
    // submission. The clip rectangle is x, y, width, height, so red shows from (100, 60) to (150,
    // 100), and the sample at (120, 105) lies just below it.
    Renderer::SubmitOverlay(QuadList({0, 0, 1000, 1000}, {1, 0, 0, 1}, nullptr, true, {100, 60, 50, 40}), 5);
    Renderer::SubmitOverlay(QuadList({0, 0, 1000, 1000}, {0, 0, 1, 1}), 1);
    Renderer::SubmitOverlay(QuadList({0, 0, 20, 20}, {0, 1, 0, 0.5f}), 9);  // half-transparent
    Picture p = Frame();
    EXPECT_TRUE(Near(p.At(120, 80), 1, 0, 0)) << "inside the clip rectangle, top-left origin";
    EXPECT_TRUE(Near(p.At(90, 80), 0, 0, 1)) << "outside it";
    EXPECT_TRUE(Near(p.At(120, 105), 0, 0, 1));
    // Half of green over blue gives (0, 0.5, 0.5); the red layer is clipped away here.
    EXPECT_TRUE(Near(p.At(5, 5), 0, 0.5f, 0.5f)) << "blended over the layer below";
    EXPECT_EQ(renderer->stats().overlayDrawCalls, 3);
    // Lists stay submitted from frame to frame until cleared or replaced, so removing layer 1
    // uncovers the black background while the other two remain.
    Renderer::ClearOverlay(1);
    Picture q = Frame();
    EXPECT_TRUE(Near(q.At(90, 80), 0, 0, 0));
    EXPECT_EQ(Renderer::Overlays().size(), 2u);
}

TEST_F(RendererTest, MaterialAndMeshChangesShowOnTheNextFrame) {
    Material* shared = nullptr;
    MeshRenderer* right = nullptr;
    engine.BuildScene([&] {
        MakeCamera();
        shared = Assets::Create<Material>(ShaderKind::VertexColor, Vec4(1.0f));
        Square({-3, 0, 10}, shared);
        right = Square({3, 0, 10}, shared);
        right->mesh = Assets::Adopt(ProceduralMesh::Plane(4, 4));  // its own mesh
    });
    // This frame has to come before the changes: it makes the renderer handle the old colour and
    // mesh once, so data kept from it would show up in the second picture.
    Picture a = Frame();
    EXPECT_TRUE(Near(a.At(width / 4, height / 2), 1, 1, 1));
    shared->SetColor({1, 1, 0, 1});
    Mesh* m = right->mesh.get();
    m->SetColors(std::vector<Vec4>(static_cast<std::size_t>(m->vertexCount()), Vec4(0, 1, 1, 1)));
    Picture b = Frame();
    EXPECT_TRUE(Near(b.At(width / 4, height / 2), 1, 1, 0)) << "shared colour";
    // Material and vertex colour multiply: (1, 1, 0) * (0, 1, 1) = (0, 1, 0). The left square has
    // no vertex colours and shows the material's alone.
    EXPECT_TRUE(Near(b.At(width * 3 / 4, height / 2), 0, 1, 0)) << "yellow times the new cyan vertex colours";
}

TEST_F(RendererTest, ManyCopiesOfAMeshCostOneDrawCall) {
    std::vector<GameObject*> boxes;
    engine.BuildScene([&] {
        MakeCamera({0, 0, -30});
        Mesh* box = Assets::Adopt(ProceduralMesh::Box(Vec3(0.5f)));
        Material* m = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.8f, 0.5f, 0.2f, 1.0f));
        for (int i = 0; i < 300; ++i) {
            GameObject* o = GameObject::Create("Crate");
            // A grid of 20 columns and 15 rows, x from -10 to 9 and y from -7 to 7, all in view
            // from 30 m away. Sharing one mesh and one material is what lets the boxes go into a
            // single draw.
            o->transform().SetPosition({static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 7.0f, 0.0f});
            o->AddComponent<MeshRenderer>(box, m);
            boxes.push_back(o);
        }
    });
    Frame();
    const RenderStats& s = renderer->stats();
    EXPECT_EQ(s.visibleRenderers, 300);
    EXPECT_EQ(s.drawCalls, 1) << "no sun, no sky, no overlay: one instanced draw";
    EXPECT_EQ(s.triangles, 300 * 12);
    // The camera stands at z = -30 and looks along +Z, so z = -100 is behind it.
    for (int i = 0; i < 150; ++i) boxes[static_cast<std::size_t>(i)]->transform().SetPosition({0, 0, -100});
    Frame();
    EXPECT_EQ(renderer->stats().visibleRenderers, 150) << "objects behind the camera are culled";
}

TEST_F(RendererTest, FogFadesFarSurfacesIntoTheFogColour) {
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.0f, 0.5f, 1.0f, 1.0f};
    RenderSettings::fogStartDistance = 20.0f;
    RenderSettings::fogEndDistance = 100.0f;
    engine.BuildScene([&] {
        MakeCamera();
        // At 10 m this square is nearer than the fog's start at 20 m; the other, at 120 m, is
        // beyond its end at 100 m. The far one is 80 m wide to cover the sampled pixel.
        Square({-2.5f, 0, 10}, Unlit(Vec4(1.0f)), true, 4.0f);
        Square({40, 0, 120}, Unlit(Vec4(1.0f)), true, 80.0f);
    });
    Picture p = Frame();
    EXPECT_TRUE(Near(p.At(width / 4, height / 2), 1, 1, 1)) << "near: untouched";
    EXPECT_TRUE(Near(p.At(width * 3 / 4, height / 2), 0, 0.5f, 1)) << "past the fog's end: all fog";
}

// What lies past the far plane, or in full fog in front of a fog-coloured background, is
// not drawn at all; what is nearer, or stands out against a sky that is not fog, still is.
TEST_F(RendererTest, WhatTheFarPlaneOrTheFogHidesIsNotDrawn) {
    const Vec4 fog{0.0f, 0.5f, 1.0f, 1.0f};
    struct Case {
        const char* what;
        bool fogOn;
        FogMode mode;
        float farClip;
        CameraClearFlags clear;
        Vec4 background;
        Vec3 far;  // the far square's centre (20 m across); a near one stands at 10 m
        bool farDrawn;
    };
    // At 95 m linear fog has reached (95 - 20) / 80 = 94 percent, so a little of the square's
    // colour is left and it must be drawn. At 150 m nothing is left, and leaving the square out is
    // right only if the background behind it has the fog's colour.
    const Case cases[] = {
        {"past the far plane", false, FogMode::Linear, 120.0f, CameraClearFlags::SolidColor, {0, 0, 0, 1}, {0, 0, 150}, false},
        {"short of the far plane", false, FogMode::Linear, 200.0f, CameraClearFlags::SolidColor, {0, 0, 0, 1}, {0, 0, 150}, true},
        {"past the fog's end, fog behind", true, FogMode::Linear, 1000.0f, CameraClearFlags::SolidColor, fog, {0, 0, 150}, false},
        {"inside the fog, fog behind", true, FogMode::Linear, 1000.0f, CameraClearFlags::SolidColor, fog, {0, 0, 95}, true},
        {"past the fog's end, black behind", true, FogMode::Linear, 1000.0f, CameraClearFlags::SolidColor, {0, 0, 0, 1}, {0, 0, 150}, true},
        {"dense exponential fog, fog behind", true, FogMode::Exponential, 1000.0f, CameraClearFlags::SolidColor, fog, {0, 0, 150}, false},
        {"past the fog's end, below the sky's fog band", true, FogMode::Linear, 1000.0f, CameraClearFlags::Skybox, {0, 0, 0, 1}, {0, -45, 150}, false},
        {"past the fog's end, up against the sky", true, FogMode::Linear, 1000.0f, CameraClearFlags::Skybox, {0, 0, 0, 1}, {0, 45, 150}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderSettings::Reset();
        RenderSettings::fog = c.fogOn;
        RenderSettings::fogMode = c.mode;
        RenderSettings::fogColor = fog;
        // The sky's horizon takes the fog's colour, so a square low in the view has fog behind it,
        // while one high up stands against a different blue and would be missed.
        RenderSettings::skyHorizonColor = fog;
        RenderSettings::fogStartDistance = 20.0f;
        RenderSettings::fogEndDistance = 100.0f;
        RenderSettings::fogDensity = 0.06f;  // under half a step of colour left past 104 m
        Camera* cam = nullptr;
        // The counts below hold just if each build replaces the scene of the case before.
        engine.BuildScene([&] {
            cam = MakeCamera();
            cam->farClipPlane = c.farClip;
            cam->clearFlags = c.clear;
            cam->backgroundColor = c.background;
            Square({-4, 0, 10}, Unlit({1, 1, 1, 1}));
            Square(c.far, Unlit({1, 0, 0, 1}), true, 20.0f);
        });
        Picture p = Frame();
        const RenderStats& s = renderer->stats();
        EXPECT_EQ(s.visibleRenderers, c.farDrawn ? 2 : 1);
        // The sky costs one draw call and one triangle, each square one call and two triangles.
        // With the sky and both squares that makes 3 calls and 5 triangles.
        int sky = c.clear == CameraClearFlags::Skybox ? 1 : 0;
        EXPECT_EQ(s.drawCalls, (c.farDrawn ? 2 : 1) + sky);
        EXPECT_EQ(s.triangles, (c.farDrawn ? 4 : 2) + sky);
        // Viewport points run from 0 to 1 with y upwards, whereas picture rows count downwards,
        // hence 1 - y below.
        Vec3 at = cam->WorldToViewportPoint(c.far, static_cast<float>(width) / height);
        Rgb there = p.At(static_cast<int>(at.x * width), static_cast<int>((1.0f - at.y) * height));
        Vec3 nearAt = cam->WorldToViewportPoint({-4, 0, 10}, static_cast<float>(width) / height);
        Rgb near = p.At(static_cast<int>(nearAt.x * width), static_cast<int>((1.0f - nearAt.y) * height));
        EXPECT_GT(near.r, 0.4f) << "the near square is drawn (red is in neither background)";
        if (!c.farDrawn && c.fogOn) {
            EXPECT_TRUE(Near(there, fog.r, fog.g, fog.b)) << "fog where the far square would be, as if drawn";
        }
        // With fog on, a far square that is drawn has the fog's colour or close to it, so its
        // pixel says little and the counts above have to do.
        if (c.farDrawn && !c.fogOn) {
            EXPECT_TRUE(Near(there, 1, 0, 0)) << "the far square is drawn";
        }
    }
}

TEST_F(RendererTest, ShadowsDarkenWhatLiesUnderACaster) {
    engine.BuildScene([&] {
        Camera* c = MakeCamera({0, 12, -12});
        c->transform().LookAt({0, 0, 0});
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetRotation(Euler(90, 0, 0));  // straight down
        sun->AddComponent<Light>()->shadowStrength = 1.0f;
        Material* ground = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.5f, 0.5f, 0.5f, 1.0f));
        GameObject::Create("Ground")->AddComponent<MeshRenderer>(Assets::Adopt(ProceduralMesh::Plane(40, 40)), ground);
        GameObject* roof = GameObject::Create("Roof");
        roof->transform().SetPosition({0, 3, 0});
        // With the sun straight down, the 4 m roof shades the ground from -2 to 2 in x and z.
        roof->AddComponent<MeshRenderer>(Assets::Adopt(ProceduralMesh::Box({4, 0.2f, 4})), ground);
    });
    Picture p = Frame();
    Camera* cam = Camera::main();
    auto pixel = [&](Vec3 world) {
        // Screen points have their origin at the bottom-left and picture rows start at the top, so
        // y is flipped.
        Vec3 s = cam->WorldToScreenPoint(world, width, height);
        return p.At(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
    };
    // The line of sight from (0, 12, -12) to this point passes the roof's height of 3 m at z =
    // -3.75, in front of the roof's edge at z = -2, so the ground is not hidden. The open point at
    // x = 6 is well outside the shadow.
    Rgb under = pixel({0, 0, -1.0f});  // ground under the roof, seen below its near edge
    Rgb open = pixel({6, 0, -1.0f});
    EXPECT_GT(open.brightness(), under.brightness() + 0.3f) << "open ground " << open.brightness() << ", shadowed "
                                                              << under.brightness();
    EXPECT_GT(renderer->stats().shadowDrawCalls, 0);
}

TEST_F(RendererTest, ABrokenMeshIsSkippedWithALogLine) {
    LogCapture log;
    engine.BuildScene([&] {
        MakeCamera();
        MeshRenderer* r = Square({0, 0, 10}, Unlit(Vec4(1.0f)));
        // Index 99 is past the last vertex, so the mesh fails validation. It must be dropped
        // before any draw call, with a log line that carries its name.
        r->mesh->SetTriangles({0, 1, 99});
        r->mesh->name = "Bent";
    });
    Picture p = Frame();
    EXPECT_TRUE(log.Contains("mesh 'Bent' is not drawn"));
    EXPECT_TRUE(Near(p.At(width / 2, height / 2), 0, 0, 0));
    EXPECT_EQ(renderer->stats().drawCalls, 0);
}

TEST_F(RendererTest, ResizingTheWindowResizesThePicture) {
    engine.BuildScene([&] { MakeCamera(); });
    // The size changes after the scene is built, so the next frame has to pick it up; the
    // interface's screen size must follow along with the picture.
    window->SetSize(200, 100);
    Picture p = Frame();
    EXPECT_EQ(p.width, window->width());
    EXPECT_EQ(p.height, window->height());
    EXPECT_EQ(UIScreen::width(), window->width());
    EXPECT_EQ(UIScreen::height(), window->height());
    EXPECT_EQ(window->width(), 200);
    EXPECT_EQ(window->height(), 100);
}

TEST_F(RendererTest, ScreenshotFileHoldsTheFrame) {
    engine.BuildScene([&] {
        MakeCamera();
        Square({3, 0, 10}, Unlit({1, 0.5f, 0, 1}));
    });
    Picture p = Frame();
    std::string path = std::string(HAULAGE_BINARY_DIR) + "/screenshots/renderer_test.png";
    // The capture needs its folder to exist, as the last check of this test shows.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(CaptureScreenshot(path));
    DecodedPng png;
    std::string why;
    ASSERT_TRUE(ReadPng(path, png, &why)) << why;
    ASSERT_EQ(png.width, p.width);
    ASSERT_EQ(png.height, p.height);
    for (auto [x, y] : {std::pair{width * 3 / 4, height / 2}, std::pair{2, 2}}) {
        // Screenshots have no alpha, so a pixel takes three bytes here.
        const std::uint8_t* q = &png.pixels[(std::size_t(y) * png.width + x) * 3];
        Rgb c = p.At(x, y);
        // One step of a colour channel is 1/255, about 0.004, so a tolerance of 0.001 demands the
        // very same byte.
        EXPECT_NEAR(q[0] / 255.0f, c.r, 1e-3f);
        EXPECT_NEAR(q[1] / 255.0f, c.g, 1e-3f);
        EXPECT_NEAR(q[2] / 255.0f, c.b, 1e-3f);
    }
    EXPECT_FALSE(CaptureScreenshot("/nonexistent-dir/shot.png"));
}

// Headless: nothing is drawn each frame, components keep their state, and a screenshot
// still comes out through a short-lived offscreen context.
TEST(HeadlessRendererTest, DrawsNothingYetComponentsRunAndShotsStillWork) {
    Engine engine;
    Renderer* r = engine.AddSubsystem(std::make_unique<Renderer>(nullptr));
    ParticleSystem* ps = nullptr;
    engine.BuildScene([&] {
        GameObject* cam = GameObject::Create("Camera");
        cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        cam->GetComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
        ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
    });
    // Half a second of simulated time: particles must appear although no frame is ever drawn.
    engine.RunFor(0.5f);
    EXPECT_FALSE(r->windowed());
    EXPECT_FALSE(r->RenderNow());
    // Without a window there is no frame to read, so this returns false; CapturePixels below makes
    // its own context instead.
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(r->ReadPixels(px, w, h));
    EXPECT_EQ(r->framesRendered(), 0);
    EXPECT_GT(ps->particleCount(), 0);

    std::string error;
    WindowSettings probe;
    probe.width = probe.height = 8;
    probe.drivesScreen = false;
    if (!Window::CreateOffscreen(probe, &error)) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    UIScreen::SetSize(96, 64);
    bool ok = CapturePixels(px, w, h);
    // Put back before the assertion, which would otherwise leave the shared size changed for later
    // tests when it fails.
    UIScreen::Reset();
    ASSERT_TRUE(ok);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 64);
    // Four bytes per pixel and + 1 for green: pixel (10, 10) has its green at byte 3881.
    EXPECT_EQ(px[(std::size_t(10) * 96 + 10) * 4 + 1], 255) << "the camera's green background";
}

TEST_F(RendererTest, AnOverlayTextureFreedBeforeTheNextListDrawsAsPlainColour) {
    engine.BuildScene([&] { MakeCamera(); });
    auto tex = std::make_unique<Texture2D>(2, 2, "Label");
    for (int i = 0; i < 4; ++i) tex->SetPixel(i % 2, i / 2, 255, 0, 0);
    // No layer is given, so the list goes to layer 0, which the last check reads. White vertices
    // let the texture's red through unchanged.
    Renderer::SubmitOverlay(QuadList({0, 0, 50, 50}, Vec4(1.0f), tex.get()));
    EXPECT_TRUE(Near(Frame().At(10, 10), 1, 0, 0));
    tex.reset();  // the UI rebuilt its text and has not submitted yet
    EXPECT_TRUE(Near(Frame().At(10, 10), 1, 1, 1));
    // The list is still submitted but must no longer hold the freed address; its white vertex
    // colour is what remains to be drawn.
    EXPECT_EQ(Renderer::Overlay(0)->commands[0].texture, nullptr);
}
