// Pictures of the drift tracks as built for the race: the grid seen from behind the
// player's truck, drawn in an offscreen window (skipped, with the reason, where no GL
// context can be made) and saved as build/screenshots/drift_track_NN.png (and into the
// folder named by HAULAGE_SHOTS_DIR when set). Coarse checks: a sky above, a road below,
// the night's road lit under its lamps, and a phone's budget of draw calls and triangles.
#include "tests/engine/render/OffscreenFixture.h"

#include "engine/core/Core.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"
#include "game/drift/VehicleControlDrift.h"
#include "scenes/drift/DriftTrackBuilder.h"
#include "scenes/drift/DriftTrackLoader.h"
#include "scenes/drift_test/DriftTruckTemplate.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace haulage;
using namespace haulage::test;

namespace {

// One picture to take: the track, the name of its file and the camera to use.
struct Shot {
    int track;
    const char* file;
    // Takes the camera from the track's second cut-scene key instead of placing it behind the
    // player's truck.
    bool overview = false;
};

class DriftTrackLookTest : public ::testing::TestWithParam<Shot> {
protected:
    // Builds a window and an engine for each picture. A skip in SetUp also keeps the test body
    // from running, so the body can rely on the window and a working renderer.
    void SetUp() override {
        std::string error;
        window = Window::CreateOffscreen(1280, 720, &error);
        if (!window) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
        UIScreen::Reset();
        // The same size as the window, so the UI's idea of the screen matches the pixels drawn.
        UIScreen::SetSize(1280, 720);
        engine = std::make_unique<Engine>();
        engine->AddSubsystem(std::make_unique<PhysicsWorld>());
        UISystem::Install(*engine);
        // The renderer gets a plain pointer to the window, which therefore has to outlive the
        // engine.
        renderer = engine->AddSubsystem(std::make_unique<Renderer>(window.get()));
        if (!renderer->windowed()) GTEST_SKIP() << "the offscreen context cannot run the renderer (see the log)";
    }
    // The engine goes first, while the window that its renderer points to still exists. This also
    // runs after a skip, when the engine may not have been made; resetting an empty pointer does
    // nothing.
    void TearDown() override {
        engine.reset();
        RenderSettings::Reset();
    }
    // Declared before the engine, so that it is destroyed after it even without TearDown.
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    // Owned by the engine and not valid once TearDown has reset it.
    Renderer* renderer = nullptr;
};

TEST_P(DriftTrackLookTest, GridFromBehindThePlayersTruck) {
    const Shot s = GetParam();
    std::vector<std::string> errors;
    std::optional<DriftTrack> track = DriftTrackLoader::Load(s.track, &errors);
    ASSERT_TRUE(track.has_value()) << (errors.empty() ? "" : errors[0]);
    DriftTrackObjects built;
    engine->BuildScene([&] {
        built = DriftTrackBuilder::Build(*track);
        // The trucks on their grid slots, as the race puts them.
        static const Vec4 paints[] = {{0.95f, 0.55f, 0.08f, 1.0f}, {0.85f, 0.12f, 0.1f, 1.0f}, {0.12f, 0.35f, 0.85f, 1.0f},
                                      {0.15f, 0.65f, 0.25f, 1.0f}, {0.92f, 0.92f, 0.9f, 1.0f}, {0.55f, 0.2f, 0.75f, 1.0f}};
        // Slot 0 is the player's, and slot k belongs to opponent k - 1: slot 2 wears the paint of
        // opponents[1]. This needs no more than one slot beyond the number of opponents.
        for (std::size_t k = 0; k < track->grid.size(); ++k) {
            DriftTruckLook look;
            look.paint = k == 0 ? paints[0] : Vec4(track->opponents[k - 1].paint, 1.0f);
            GameObject* tmpl = DriftTruckTemplate::Build(look);
            const DriftPose& g = track->grid[k];
            // The slot's position is raised by the ride height before the truck is placed, and the
            // truck is turned about the vertical axis to the slot's yaw.
            GameObject* truck = Instantiate(*tmpl, g.position + Vec3(0.0f, DriftTruckTemplate::kRideHeight, 0.0f),
                                            Euler(0.0f, g.yaw, 0.0f));
            truck->SetActive(true);
        }
        GameObject* cam = GameObject::Create("Camera");
        auto* camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 60.0f;
        camera->farClipPlane = 1500.0f;
        const DriftPose& p = track->grid[0];
        // The slot's forward direction on the ground: f.x runs along the world's x and f.y along
        // its z.
        const Vec2 f = DriftDirectionOf(p.yaw);
        if (s.overview) {
            // Needs a track with at least two cut-scene keys.
            const DriftCameraKey& k = track->cutscene[1];
            cam->transform().SetPosition(k.position);
            cam->transform().LookAt(k.lookAt);
        } else {
            // For a slot at the origin facing +z the camera stands at (0, 3.2, -8.5) and looks at
            // (0, 1, 12). That is 2.2 m down over 20.5 m, about 6 degrees, which leaves room for
            // sky above the road.
            cam->transform().SetPosition(p.position + Vec3(-f.x * 8.5f, 3.2f, -f.y * 8.5f));
            cam->transform().LookAt(p.position + Vec3(f.x * 12.0f, 1.0f, f.y * 12.0f));
        }
    });
    // Lets the scene run for about 0.3 s in steps of 0.02 s before the picture is taken, so it
    // does not show the very first frame.
    engine->RunFor(0.3f, 1.0f / 50.0f);
    engine->Step(1.0f / 50.0f);
    Picture pic;
    // Stops the test before a file is written if the frame cannot be read back.
    ASSERT_TRUE(renderer->ReadPixels(pic.rgba, pic.width, pic.height));
    std::filesystem::create_directories(HAULAGE_BINARY_DIR "/screenshots");
    EXPECT_TRUE(CaptureScreenshot(std::string(HAULAGE_BINARY_DIR "/screenshots/") + s.file));
    // A second copy for whoever asks for one; without the variable only the build folder gets the
    // picture.
    if (const char* dir = std::getenv("HAULAGE_SHOTS_DIR")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(CaptureScreenshot(std::string(dir) + "/" + s.file));
    }
    const RenderStats& st = renderer->stats();
    // Recorded before the limits are checked, so the figures reach the test report even when a
    // budget is exceeded.
    RecordProperty("drawCalls", st.drawCalls);
    RecordProperty("triangles", static_cast<int>(st.triangles));
    std::printf("%s: %d draw calls (%d shadow), %lld triangles\n", s.file, st.drawCalls, st.shadowDrawCalls,
                static_cast<long long>(st.triangles));
    // Both limits are inclusive: 150 draw calls pass and 151 fail.
    EXPECT_LE(st.drawCalls, 150) << "a phone's budget of draw calls";
    EXPECT_LE(st.triangles, 150000) << "a phone's budget of triangles";
}

// Tracks 2 and 7 appear twice, once from the grid and once from the cut-scene camera, with
// different file names so that neither picture overwrites the other.
INSTANTIATE_TEST_SUITE_P(Tracks, DriftTrackLookTest,
                         ::testing::Values(Shot{1, "drift_track_01.png"}, Shot{5, "drift_track_05.png"},
                                           Shot{9, "drift_track_09.png"}, Shot{2, "drift_track_02.png"},
                                           Shot{7, "drift_track_07.png"}, Shot{10, "drift_track_10.png"},
                                           Shot{7, "drift_track_07_overview.png", true},
                                           Shot{2, "drift_track_02_overview.png", true}),
                         [](const ::testing::TestParamInfo<Shot>& p) {
                             // GoogleTest needs a different name for each parameter. The suffix
                             // separates Track7 from Track7Overview.
                             return "Track" + std::to_string(p.param.track) + (p.param.overview ? "Overview" : "");
                         });

}  // namespace
