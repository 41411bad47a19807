// Pictures of the career HUD over a plain scene, drawn in an offscreen window (skipped, with
// the reason, where no GL context can be made): the driving HUD on a 16:9 and a 20:9 phone,
// the objective panel, and the victory panel with its statistics counted up. Saved under
// build/screenshots/ (and /work/notes/shots/ where that folder exists) for a look by eye;
// the checks are coarse.
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/game/career/CareerFixture.h"

#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/NameLookup.h"
#include "scenes/career/CareerHud.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

using namespace haulage;
using namespace haulage::test;

namespace {

class CareerHudScreenshotTest : public CareerTest {
protected:
    void Open(int width, int height) {
        // The window outlives the fixture's engine (a base member, gone after ours), so the
        // renderer never draws into a closed window; one window a size for the whole run.
        static std::map<std::pair<int, int>, std::unique_ptr<Window>> windows;
        std::unique_ptr<Window>& window = windows[{width, height}];
        std::string error;
        if (!window) window = Window::CreateOffscreen(width, height, &error);
        if (!window) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
        renderer = engine.AddSubsystem(std::make_unique<Renderer>(window.get()));
        if (!renderer->windowed()) GTEST_SKIP() << "the offscreen context cannot run the renderer (see the log)";
        UIScreen::SetSize(width, height);
    }
    ~CareerHudScreenshotTest() override {
        RenderSettings::Reset();
        Time::timeScale = 1.0f;
    }

    static Material* Lit(const Vec4& c, Texture2D* tex = nullptr) {
        return Assets::Create<Material>(ShaderKind::Lit, c, tex);
    }
    // Grass, a road, a few blocks and a camera behind the truck's start.
    static void PlainScene() {
        RenderSettings::Reset();
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetRotation(Euler(50.0f, -30.0f, 0.0f));
        RenderSettings::sun = sun->AddComponent<Light>();
        GameObject* ground = GameObject::Create("Grass");
        ground->AddComponent<MeshRenderer>(Assets::Adopt(ProceduralMesh::Plane(800.0f, 800.0f, 1, 1, 4.0f)),
                                           Lit(Vec4(0.8f, 0.95f, 0.7f, 1.0f), Assets::Adopt(ProceduralTexture::Grass())));
        GameObject* road = GameObject::Create("Road");
        road->transform().SetPosition(Vec3(0.0f, 0.02f, 100.0f));
        road->AddComponent<MeshRenderer>(Assets::Adopt(ProceduralMesh::Plane(12.0f, 400.0f, 1, 1, 0.1f)),
                                         Lit(Vec4(1.0f), Assets::Adopt(ProceduralTexture::Asphalt())));
        Mesh* box = Assets::Adopt(ProceduralMesh::Box(Vec3(10.0f, 8.0f, 10.0f)));
        Material* wall = Lit(Vec4(0.75f, 0.7f, 0.62f, 1.0f));
        for (int i = 0; i < 8; ++i) {
            GameObject* b = GameObject::Create("Block");
            b->transform().SetPosition(Vec3(i % 2 ? 22.0f : -22.0f, 4.0f, 20.0f + 30.0f * float(i / 2)));
            b->AddComponent<MeshRenderer>(box, wall);
        }
        GameObject* cam = GameObject::Create("Shot Camera");
        cam->transform().SetPositionAndRotation(Vec3(0.0f, 7.0f, -14.0f), Euler(16.0f, 0.0f, 0.0f));
        auto* c = cam->AddComponent<Camera>();
        c->depth = 50.0f;
        c->fieldOfView = 55.0f;
    }
    void StartWithHud(int mode, int level) {
        Start(mode, level, {}, [&] {
            // The fixture's bare HUD goes: its canvas holds the driving controls it made.
            if (Transform* bare = gm->simulatorUI ? gm->simulatorUI->transform().parent() : nullptr)
                DestroyImmediate(&bare->gameObject());
            PlainScene();
            parts = BuildCareerHud(*gm, *hud);
        });
    }
    void DrivingHud(int w, int h, const std::string& file) {
        Open(w, h);
        if (IsSkipped()) return;
        StartWithHud(1, 6);
        Tap(NameLookup::Find("EngineStartBtnMain"));
        Run(1.2f);
        Picture p = Shot(file);
        // Against the same view without the HUD: the controls, the minimap and the level bar
        // are drawn where they belong.
        gm->rig_Canvas->SetActive(false);
        Picture bare = Frame(w, h);
        gm->rig_Canvas->SetActive(true);
        struct Spot {
            const char* what;
            int x0, y0, x1, y1;
        };
        const Spot spots[] = {{"gas pedal", w - 100, h - 160, w - 60, h - 80},
                              {"steering arrows", 60, h - 110, 140, h - 90},
                              {"minimap", 40, 40, 150, 150},
                              {"level bar", w / 2 - 200, 20, w / 2 + 200, 70}};
        for (const Spot& s : spots) {
            Rgb a = p.Mean(s.x0, s.y0, s.x1, s.y1), b = bare.Mean(s.x0, s.y0, s.x1, s.y1);
            EXPECT_GT(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b), 0.08f) << s.what;
        }
        EXPECT_GT(Whitish(p, w / 2 - 200, 0, w / 2 + 200, 80), 40) << "level, clock and coins on top";
    }
    Picture Frame(int, int) {
        engine.Step(kFrame);
        Picture p;
        engine.Step(kFrame);
        EXPECT_TRUE(renderer->ReadPixels(p.rgba, p.width, p.height));
        return p;
    }
    // Draws a frame, reads it back and saves it.
    Picture Shot(const std::string& file) {
        engine.Step(kFrame);
        Picture p;
        engine.Step(kFrame);
        EXPECT_TRUE(renderer->ReadPixels(p.rgba, p.width, p.height));
        std::filesystem::create_directories(HAULAGE_BINARY_DIR "/screenshots");
        EXPECT_TRUE(CaptureScreenshot(HAULAGE_BINARY_DIR "/screenshots/" + file));
        if (std::filesystem::is_directory("/work/notes/shots")) CaptureScreenshot("/work/notes/shots/" + file);
        return p;
    }
    // Pixels of a rectangle (top-left origin) close to white: drawn text.
    static int Whitish(const Picture& p, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = p.At(x, y);
                n += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
            }
        return n;
    }

    Renderer* renderer = nullptr;
    CareerHudParts parts;
};

TEST_F(CareerHudScreenshotTest, DrivingHudOnA16x9Phone) { DrivingHud(1280, 720, "career_hud_driving_16x9.png"); }
TEST_F(CareerHudScreenshotTest, DrivingHudOnA20x9Phone) { DrivingHud(1600, 720, "career_hud_driving_20x9.png"); }


TEST_F(CareerHudScreenshotTest, ObjectivePanelAndVictoryWithCountedStatistics) {
    Open(1280, 720);
    if (IsSkipped()) return;
    StartWithHud(1, 6);
    Tap(NameLookup::Find("EngineStartBtnMain"));
    PassRing(0);
    PassRing(1);
    gm->ObjectivePannelNotify("Deliver Oil Tanker To Petrol Station");
    Run(1.8f);
    Picture objective = Shot("career_hud_objective.png");
    EXPECT_GT(Whitish(objective, 300, 250, 980, 360), 200) << "the typed objective in the middle";

    Tap(NameLookup::Find("ObjectiveOKBtnPress"));
    gm->BeforeLevelComplete();
    engine.RunFor(1.0f, 0.1f);
    Shot("career_hud_victory_banner.png");
    engine.RunFor(2.2f, 0.1f);
    Shot("career_hud_bonus_offer.png");
    Tap(NameLookup::Find("CloseAmazingRewardUIPannel"));
    engine.RunFor(8.0f, 0.1f);  // long frames: the counters run on real frame time
    ASSERT_TRUE(gm->ResultsShown());
    EXPECT_EQ(gm->levelScoreTxt->text, "166");  // 2 of 3 rings: r = 333
    EXPECT_EQ(gm->coinsCollectedTxt->text, "333");
    EXPECT_EQ(gm->totalRewardTxt->text, "666");
    Picture victory = Shot("career_hud_victory.png");
    EXPECT_GT(Whitish(victory, 720, 150, 960, 450), 150) << "the statistics' numbers on the right of the card";
}

// The other faces of the HUD, each drawn where it belongs: the engine start, a notice, the
// cab view, the uncouple prompt, the tanker filling, the filling station, pause and failure.
TEST_F(CareerHudScreenshotTest, MissionPanelsAndCabView) {
    Open(1280, 720);
    if (IsSkipped()) return;
    StartWithHud(1, 6);
    auto bare = [&] {
        for (Canvas* c : {parts.rigCanvas, parts.panelCanvas}) c->gameObject().SetActive(false);
        Picture p = Frame(1280, 720);
        for (Canvas* c : {parts.rigCanvas, parts.panelCanvas}) c->gameObject().SetActive(true);
        return p;
    };
    // The mean colour inside an object's rectangle moved by the HUD's drawing.
    auto drawn = [&](const Picture& shot, const Picture& without, const Rect& r) {
        int x0 = std::max(0, int(r.xMin())), y0 = std::max(0, int(r.yMin()));
        int x1 = std::min(shot.width, int(r.xMax())), y1 = std::min(shot.height, int(r.yMax()));
        Rgb a = shot.Mean(x0, y0, x1, y1), b = without.Mean(x0, y0, x1, y1);
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    };
    struct Face {
        const char* file;
        std::function<void()> set;
        std::function<GameObject*()> shown;
        std::function<void()> undo;
    };
    const Face faces[] = {
        {"career_hud_engine_start.png", [] {}, [&] { return gm->start_OffbtnMain.get(); },
         [&] { Tap(NameLookup::Find("EngineStartBtnMain")); }},
        {"career_hud_tutorial_hands.png",
         [&] {
             for (GameObject* h : {parts.gasHand, parts.steeringHand, parts.gearHand}) h->SetActive(true);
             engine.RunFor(0.3f, 0.05f);
         },
         [&] { return parts.gasHand; },
         [&] {
             for (GameObject* h : {parts.gasHand, parts.steeringHand, parts.gearHand}) h->SetActive(false);
         }},
        {"career_hud_notice.png",
         [&] {
             gm->PannelNotification("Tanker Capacity has Fulled");
             engine.RunFor(0.6f, 0.05f);
         },
         [&] { return gm->popUpPannel.get(); }, [&] { engine.RunFor(2.0f, 0.05f); }},
        {"career_hud_cab_view.png", [&] { Tap(NameLookup::Find("ChangeCameraCustom")); },
         [&] { return NameLookup::Find("LeftInsideDown"); },
         [&] {
             for (int i = 0; i < 4; ++i) gm->ChangeCameraCustom();
         }},
        {"career_hud_uncouple.png", [&] { gm->UncouplePrompt(); }, [&] { return gm->detachTrailerUIBtn.get(); },
         [&] { Tap(NameLookup::Find("DeattachTrailerBtn")); }},
        {"career_hud_tanker.png",
         [&] {
             gm->ControlsOff();
             gm->EnableTankerFuelUIPannel();
             engine.RunFor(12.0f, 0.1f);
         },
         [&] { return gm->oilTrailerFuelTankUI.get(); },
         [&] {
             gm->isTankerFuelFull = true;
             gm->oilTrailerFuelTankUI->SetActive(false);
             gm->ControlsOn();
         }},
        {"career_hud_filling_station.png",
         [&] {
             gm->ControlsOff();
             gm->truckFuelNotifyPannel->SetActive(true);
         },
         [&] { return gm->truckFuelNotifyPannel.get(); }, [&] { Tap(NameLookup::Find("OilTankHasFUll")); }},
        {"career_hud_pause.png", [&] { Tap(NameLookup::Find("PauseBtnPress")); },
         [&] { return NameLookup::Find("ResumeBtnPress"); }, [&] { Tap(NameLookup::Find("ResumeBtnPress")); }},
        {"career_hud_failed.png",
         [&] {
             gm->LevelFailed();
             engine.RunFor(2.2f, 0.1f);
         },
         [&] { return NameLookup::Find("UpgradeBtn"); }, [] {}},
    };
    for (const Face& f : faces) {
        SCOPED_TRACE(f.file);
        f.set();
        Picture shot = Shot(f.file);
        GameObject* o = f.shown();
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->activeInHierarchy());
        const Rect r = o->GetComponent<RectTransform>()->GetScreenRect();
        EXPECT_GT(drawn(shot, bare(), r), 0.08f);
        f.undo();
    }
}

}  // namespace
