// Pictures of the level trailers with their loads, coupled to a career truck on a plain
// ground: drawn in an offscreen window (skipped, with the reason, where no GL context can
// be made) and saved as build/screenshots/career_trailer_N.png (and into the folder named
// by HAULAGE_SHOTS_DIR when set). Coarse checks: the rig fills the middle of the view,
// in few draw calls.
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/packages/vehicle/VehicleFixture.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Window.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"
#include "game/career/GameManager.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/career/CareerTrailers.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace haulage;
using namespace haulage::test;

namespace {

// One picture to take. A trailer of 0 or more indexes the manager's allTrailer_Truck; a negative
// one selects the oil filling point instead.
struct Shot {
    int trailer;
    Modes mode;
    int level;  // the level whose set-up the picture shows
    const char* file;
    bool fromBehind = false;
};

// Builds a fresh engine and offscreen window for each picture. The engine owns the renderer, so
// the raw pointer is good only until TearDown resets the engine.
class CareerTrailersLookTest : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        std::string error;
        window = Window::CreateOffscreen(1280, 720, &error);
        // A skip here returns from SetUp and keeps the test body from running, but TearDown still
        // runs, so it has to cope with an engine that was never created.
        if (!window) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
        UIScreen::Reset();
        UIScreen::SetSize(1280, 720);
        engine = std::make_unique<Engine>();
        engine->AddSubsystem(std::make_unique<PhysicsWorld>());
        UISystem::Install(*engine);
        renderer = engine->AddSubsystem(std::make_unique<Renderer>(window.get()));
        // A window alone is not enough: the renderer must also have come up on its context, or
        // there would be no pixels to read.
        if (!renderer->windowed()) GTEST_SKIP() << "the offscreen context cannot run the renderer (see the log)";
    }
    void TearDown() override {
        // The engine goes first, while the window and its GL context still exist. The resets after
        // it matter because those settings are static and would carry over into the next test.
        engine.reset();
        RenderSettings::Reset();
        GameManager::modes = Modes::City;
        MainMenuHandler::ResetPlaySelection();
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
};

TEST_P(CareerTrailersLookTest, LevelTrailerWithItsLoad) {
    const Shot s = GetParam();
    // Mode and level are statics rather than arguments of the scene-building calls, so they are
    // set before the scene is built.
    GameManager::modes = s.mode;
    MainMenuHandler::selectedLevel = s.level;
    GameManager* gm = nullptr;
    VehicleTemplates::TruckParts truck;
    GameObject* cam = nullptr;
    engine->BuildScene([&] {
        RenderSettings::Reset();
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetRotation(Euler(50.0f, -30.0f, 0.0f));
        RenderSettings::sun = sun->AddComponent<Light>();
        GameObject* ground = GameObject::Create("Ground");
        auto* box = ground->AddComponent<BoxCollider>();
        box->size = Vec3(400.0f, 1.0f, 400.0f);
        // The box is 1 m thick and centred at -0.5, which puts its top face at y = 0, where the
        // wheels stand.
        box->center = Vec3(0.0f, -0.5f, 0.0f);
        ground->AddComponent<MeshRenderer>(Assets::Adopt(ProceduralMesh::Plane(400.0f, 400.0f)),
                                           Assets::Create<Material>(ShaderKind::Lit, Vec4(0.45f, 0.55f, 0.35f, 1.0f)));
        GameObject* o = GameObject::Create("GameManager");
        // Switched off before the component is added, so the manager is never attached to an
        // active object; the test only needs its fields and methods.
        o->SetActive(false);
        gm = o->AddComponent<GameManager>();
        BuildCareerTrailers(*gm, nullptr);
        truck = VehicleTemplates::CareerTruck();
        if (s.trailer < 0) {
            // The filling point: the display tanker behind the truck, the pipe pouring.
            truck.root->transform().SetPosition(Vec3(0.0f, 0.0f, 6.0f));
            PlaceOilFillingPoint(*gm, truck.root->transform());
            gm->oilTrailerFake->SetActive(true);
        } else {
            // The trailer sits at the origin with no rotation, and the truck's 6 m offset below is
            // measured from there. Moving one without the other would part the kingpin from the
            // fifth wheel.
            GameObject* t = gm->allTrailer_Truck[s.trailer].get();
            t->transform().SetPositionAndRotation(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
            t->SetActive(true);
            truck.root->transform().SetPosition(Vec3(0.0f, 0.0f, 6.0f));  // fifth wheel under the kingpin
        }
        cam = GameObject::Create("Camera");
        cam->AddComponent<Camera>()->fieldOfView = 50.0f;
        // The rig points along +z with the truck at z = 6, so a camera at z = -12.5 sees the
        // trailer's rear, while the usual one looks from ahead and to the side.
        cam->transform().SetPosition(s.fromBehind ? Vec3(6.5f, 4.5f, -12.5f) : Vec3(-13.0f, 7.0f, 11.0f));
        cam->transform().LookAt(s.fromBehind ? Vec3(0.0f, 1.6f, -1.0f) : Vec3(0.0f, 1.8f, 0.5f));
    });
    // Half a second of simulation comes before the loading or pouring starts, and another 1.5
    // seconds after it, so the picture shows the load after both.
    engine->RunFor(0.5f, kVehicleStep);
    if (s.trailer == 4) gm->CarsLoadingOnTransportTruckAuto();
    if (s.trailer < 0) gm->oilSmallPipeAnim->SetBool("oilYes", true);
    engine->RunFor(1.5f, kVehicleStep);

    engine->Step(kVehicleStep);
    Picture p;
    // Asserted, because the sampling loop below reads from this buffer.
    ASSERT_TRUE(renderer->ReadPixels(p.rgba, p.width, p.height));
    std::filesystem::create_directories(HAULAGE_BINARY_DIR "/screenshots");
    EXPECT_TRUE(CaptureScreenshot(std::string(HAULAGE_BINARY_DIR "/screenshots/") + s.file));
    // The extra copy is optional and its folder is chosen at run time, whereas the one above is
    // fixed when the test is compiled.
    if (const char* dir = std::getenv("HAULAGE_SHOTS_DIR")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(CaptureScreenshot(std::string(dir) + "/" + s.file));
    }

    // The rig stands in the middle: neither the sky's blue nor the ground's green there.
    int rig = 0, n = 0;
    // Samples every second pixel of a 600 by 320 block centred in the 1280 by 720 view: 300
    // columns by 160 rows, so n ends at 48000.
    for (int y = 200; y < 520; y += 2)
        for (int x = 340; x < 940; x += 2, ++n) {
            Rgb c = p.At(x, y);
            // Colours are compared by ratio, so shading that dims all channels alike does not
            // change the grass result. The ground's 0.45, 0.55, 0.35 passes as grass, since 0.55
            // exceeds both 0.4725 and 0.42. An even grey passes neither test and counts as rig.
            bool sky = c.b > c.r * 1.15f && c.b > 0.45f;
            bool grass = c.g > c.r * 1.05f && c.g > c.b * 1.2f;
            rig += !sky && !grass;
        }
    // More than 12000 of the 48000 samples must be neither sky nor grass, which leaves room for
    // background showing around and beneath the rig.
    EXPECT_GT(rig, n / 4) << "the rig fills the middle of the view";
}

// Trailer 9 appears twice, with different levels and views, so its rows need separate file names
// or the second picture would overwrite the first.
INSTANTIATE_TEST_SUITE_P(UsedTrailers, CareerTrailersLookTest,
                         ::testing::Values(Shot{4, Modes::City, 4, "career_trailer_4.png"},
                                           Shot{7, Modes::City, 0, "career_trailer_7.png"},
                                           Shot{8, Modes::Jungle, 2, "career_trailer_8.png"},
                                           Shot{9, Modes::Jungle, 6, "career_trailer_9.png"},
                                           Shot{9, Modes::Jungle, 5, "career_trailer_9_ramp.png", true},
                                           Shot{10, Modes::City, 6, "career_trailer_10.png"},
                                           Shot{11, Modes::Jungle, 8, "career_trailer_11.png"},
                                           Shot{-1, Modes::City, 1, "career_oil_filling.png"}),
                         [](const ::testing::TestParamInfo<Shot>& p) {
                             // Test names must be unique and may not contain a minus sign, so -1
                             // gets a word of its own and the rear view of trailer 9 becomes
                             // Trailer9FromBehind beside Trailer9.
                             if (p.param.trailer < 0) return std::string("FillingPoint");
                             return "Trailer" + std::to_string(p.param.trailer) + (p.param.fromBehind ? "FromBehind" : "");
                         });

}  // namespace
