// A picture of the whole rig: the truck towing its trailer down a road, the follow camera
// behind it, the on-screen controls, dashboard and minimap, and oncoming traffic. Drawn in
// an offscreen window (skipped, with the reason, where no GL context can be made) and
// saved as build/screenshots/vehicle_rig.png.
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/packages/vehicle/VehicleFixture.h"

#include "engine/platform/Window.h"
#include "engine/render/Assets.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"
#include "packages/minimap/MinimapCompass.h"
#include "packages/minimap/MinimapMap.h"
#include "packages/minimap/MinimapTemplates.h"
#include "packages/traffic/TrafficManager.h"
#include "packages/traffic/TrafficTemplates.h"
#include "packages/vehicle/RigCamera.h"
#include "packages/vehicle/RigDashboard.h"

#include <filesystem>

using namespace haulage;
using namespace haulage::test;

namespace {

// Drives a truck and trailer for a few simulated seconds in an offscreen 1280x720 window, then
// judges the finished frame by the average colour and pixel counts of a few regions. SetUp makes
// the window, the engine and its subsystems in that order, and skips the test if the window or the
// renderer cannot be had. Scenery fills the world inside the test's scene build; the test then
// settles, couples, drives and reads the pixels. RenderSettings, UIScreen and the traffic player
// are static state, so they are reset around each run.
class VehicleScreenshotTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp at once and the test body does not run, but TearDown still
    // does. It may therefore find a null engine, which reset() accepts.
    void SetUp() override {
        std::string error;
        window = Window::CreateOffscreen(1280, 720, &error);
        if (!window) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
        UIScreen::Reset();
        UIScreen::SetSize(1280, 720);
        engine = std::make_unique<Engine>();
        engine->AddSubsystem(std::make_unique<PhysicsWorld>());
        UISystem::Install(*engine);  // before the renderer, which draws the overlay
        renderer = engine->AddSubsystem(std::make_unique<Renderer>(window.get()));
        if (!renderer->windowed()) GTEST_SKIP() << "the offscreen context cannot run the renderer (see the log)";
    }
    // The traffic player is a static pointer to the truck's transform, so it is cleared before the
    // engine goes. RenderSettings is reset last because its sun points at a Light in the scene.
    void TearDown() override {
        TrafficManager::SetPlayer(nullptr);
        engine.reset();
        RenderSettings::Reset();
    }
    static Material* Lit(const Vec4& c, Texture2D* tex = nullptr) {
        return Assets::Create<Material>(ShaderKind::Lit, c, tex);
    }
    void Scenery() {
        RenderSettings::Reset();
        RenderSettings::fog = true;
        RenderSettings::fogStartDistance = 80.0f;
        RenderSettings::fogEndDistance = 420.0f;
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetRotation(Euler(48.0f, -35.0f, 0.0f));
        RenderSettings::sun = sun->AddComponent<Light>();

        GameObject* ground = GameObject::Create("Ground");
        auto* box = ground->AddComponent<BoxCollider>();
        box->size = Vec3(1200.0f, 1.0f, 1200.0f);
        // A box 1 m thick centred at -0.5 has its top at y = 0, the height the vehicles are placed
        // for.
        box->center = Vec3(0.0f, -0.5f, 0.0f);
        Texture2D* grass = Assets::Adopt(ProceduralTexture::Grass());
        Mesh* plane = Assets::Adopt(ProceduralMesh::Plane(1200.0f, 1200.0f, 1, 1, 6.0f));
        ground->AddComponent<MeshRenderer>(plane, Lit(Vec4(0.8f, 0.95f, 0.7f, 1.0f), grass));

        // A straight two-lane road up +Z.
        Texture2D* lanes = Assets::Adopt(ProceduralTexture::LaneMarks());
        // The centre line lies at x = -1.8, halfway between the truck's lane at x = 0 and the
        // oncoming lane at x = -3.6. A strip 9 m wide then reaches from -6.3 to 2.7, and the posts
        // at -7.5 and 3.9 stand 1.2 m outside either edge.
        std::vector<Vec3> line;
        for (float z = -300.0f; z <= 600.0f; z += 20.0f) line.push_back(Vec3(-1.8f, 0.0f, z));
        Mesh* road = Assets::Adopt(ProceduralMesh::RoadStrip(line, 9.0f, 0.08f, false, 0.02f));
        GameObject* r = GameObject::Create("Road");
        r->AddComponent<MeshRenderer>(road, Lit(Vec4(1.0f), lanes))->castShadows = false;

        // Posts along the verge, for a sense of speed and distance.
        Mesh* post = Assets::Adopt(ProceduralMesh::Cylinder(0.12f, 1.2f, 8));
        Material* white = Lit(Vec4(0.92f, 0.92f, 0.9f, 1.0f));
        for (float z = -100.0f; z < 500.0f; z += 25.0f)
            for (float x : {-7.5f, 3.9f}) {
                GameObject* p = GameObject::Create("Post");
                p->transform().SetPosition(Vec3(x, 0.6f, z));
                p->AddComponent<MeshRenderer>(post, white);
            }
        Mesh* crown = Assets::Adopt(ProceduralMesh::Cone(2.2f, 5.0f, 9));
        Material* pine = Lit(Vec4(0.18f, 0.36f, 0.18f, 1.0f));
        for (int i = 0; i < 40; ++i) {
            float z = -80.0f + 17.0f * float(i);
            // Even trees go left and odd ones right, 16 to 38 m out. The remainder scatters them
            // without random numbers, so every run gets the same picture: tree 1 has 37 % 23 = 14
            // and stands at x = 30, tree 2 has 74 % 23 = 5 and stands at x = -21.
            float x = (i % 2 ? 1.0f : -1.0f) * (16.0f + float((i * 37) % 23));
            GameObject* tree = GameObject::Create("Tree");
            tree->transform().SetPosition(Vec3(x, 0.0f, z));
            tree->AddComponent<MeshRenderer>(crown, pine);
        }
    }

    // Declared before the engine so that it is destroyed after it: the renderer inside the engine
    // keeps a raw pointer to this window.
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    // Owned by the engine, so it dangles once TearDown has reset the engine.
    Renderer* renderer = nullptr;
};

}  // namespace

TEST_F(VehicleScreenshotTest, TruckWithTrailerOnTheRoadWithCameraControlsAndDashboard) {
    VehicleTemplates::TruckParts truck;
    VehicleTemplates::TrailerParts trailer;
    VehicleTemplates::HudParts hud;
    VehicleTemplates::CameraParts cam;
    MinimapTemplates::Parts minimap;
    Transform* delivery = nullptr;
    engine->BuildScene([&] {
        Scenery();
        truck = VehicleTemplates::CareerTruck();
        trailer = VehicleTemplates::FlatbedTrailer();
        PlaceTrailerBehind(truck, trailer);
        cam = VehicleTemplates::FollowCamera();
        hud = VehicleTemplates::OnScreenControls();
        // The corners at -600 and 600 match the edges of the 1200 m ground.
        minimap = MinimapTemplates::Create(&hud.canvas->transform(), nullptr, Vec2(-600.0f), Vec2(600.0f), 260.0f);
        delivery = &GameObject::Create("Delivery Point")->transform();
        delivery->SetPosition(Vec3(0.0f, 0.0f, 140.0f));
        // Oncoming traffic on the other lane.
        TrafficTemplates::PathGroup("Traffic", {{{-3.6f, 0, 300}, {-3.6f, 0, -100}, {-25, 0, -100}, {-25, 0, 300}}}, 6,
                                    12.0f);
    });
    // Truck and trailer settle on their wheels for a second before they are joined. Placing the
    // trailer lined up its kingpin in x and z only, so its height is left to the physics.
    engine->RunFor(1.0f, kVehicleStep);
    CoupleTrailer(truck, trailer);
    cam.rigCamera->SetDistanceAndHeight(22.0f, 7.5f);  // pulled back for the whole rig
    TrafficManager::SetPlayer(&truck.root->transform());
    minimap.map->SetTarget(&truck.root->transform());
    minimap.compass->SetTarget(delivery);
    minimap.map->AddMarker(delivery, minimap.markerGraphic, SpriteAtlas::Get("home"), Vec4(1.0f, 0.92f, 0.02f, 1.0f));
    truck.rig->StartEngine();
    truck.rig->fuelTank = 72.0f;
    // Nothing lets go of the throttle afterwards, so the rig is still pulling while the camera
    // swings and the picture is taken.
    truck.rig->input.throttle = 1.0f;
    engine->RunFor(6.0f, kVehicleStep);
    // A drag swings the view round to the rig's flank.
    PointerEventData drag;
    drag.delta = Vec2(-110.0f, 0.0f);
    cam.rigCamera->OnDrag(drag);
    engine->RunFor(1.2f, kVehicleStep);
    // These two checks stop the test, since a picture of a standing truck or a lost trailer would
    // say nothing about a rig on the move.
    ASSERT_GT(truck.rig->speed(), 30.0f);
    ASSERT_TRUE(trailer.joint->isConnected());

    engine->Step(kVehicleStep);
    Picture p;
    engine->Step(kVehicleStep);
    // Reads the frame drawn by the step just above. No step comes between this and the saved
    // screenshot, so the checks and the file show the same moment.
    ASSERT_TRUE(renderer->ReadPixels(p.rgba, p.width, p.height));
    std::filesystem::create_directories(HAULAGE_BINARY_DIR "/screenshots");
    EXPECT_TRUE(CaptureScreenshot(HAULAGE_BINARY_DIR "/screenshots/vehicle_rig.png"));

    // Coarse checks: sky at the top, the red cab in the middle, the pedals bottom right.
    Rgb sky = p.Mean(500, 10, 780, 60);
    EXPECT_GT(sky.b, sky.r) << "sky above";
    int red = 0;
    for (int y = 250; y < 520; ++y)
        for (int x = 440; x < 840; ++x) {
            Rgb c = p.At(x, y);
            // The whole condition is worked out first and adds 1 or 0. A pixel of (0.6, 0.3, 0.2)
            // counts, as 0.6 exceeds 0.3 * 1.8 = 0.54; white and grey never do, because their
            // channels are equal.
            red += c.r > 0.45f && c.r > c.g * 1.8f && c.r > c.b * 1.8f;
        }
    EXPECT_GT(red, 800) << "the truck's red cab is in the middle of the view";
    Rgb pedal = p.Mean(1180, 560, 1230, 660);
    // The pedal's patch is compared with one of the same size 260 pixels higher. Adding the
    // difference in blue to that in brightness still catches a pedal that is about as bright as
    // the road but differently tinted.
    EXPECT_GT(std::fabs(pedal.brightness() - p.Mean(1180, 300, 1230, 400).brightness()) +
                  std::fabs(pedal.b - p.Mean(1180, 300, 1230, 400).b),
              0.03f)
        << "the gas pedal is drawn over the road";
}
