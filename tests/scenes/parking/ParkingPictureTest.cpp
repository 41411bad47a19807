// Pictures of the parking scene drawn offscreen: a course with the top camera's view up,
// and the win screen. Saved under build/screenshots for people to look at; the checks
// are on coarse colours only. Skipped where no offscreen OpenGL context can be made.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/UI.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/parking/ParkingManager.h"
#include "scenes/Scenes.h"
#include "scenes/parking/ParkingBot.h"
#include "scenes/parking/ParkingCourseLoader.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/support/ServicesFixture.h"

#include <filesystem>

using namespace haulage;
using namespace haulage::test;

namespace {

// Holds the window: as the first base it outlives the engine (and the renderer in it).
struct WindowHolder {
    std::unique_ptr<Window> window;
};

class ParkingPictureTest : private WindowHolder, public ServicesTest {
protected:
    void SetUp() override {
        UIScreen::SetSize(1280, 720);
        std::string error;
        window = Window::CreateOffscreen(1280, 720, &error);
        if (!window) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
        MainMenuHandler::ResetPlaySelection();
        ProfileStore::SetInt("Coins", 1000);
        RegisterScenes();
        AddGameSubsystems(engine, false);
        renderer = engine.AddSubsystem(std::make_unique<Renderer>(window.get()));
        if (!renderer->windowed()) GTEST_SKIP() << "the offscreen context cannot run the renderer";
        std::filesystem::create_directories(HAULAGE_BINARY_DIR "/screenshots");
    }
    void TearDown() override {
        MainMenuHandler::ResetPlaySelection();
        UIScreen::Reset();
    }
    Picture Shot(const std::string& file) {
        Picture p;
        EXPECT_TRUE(renderer->ReadPixels(p.rgba, p.width, p.height));
        EXPECT_TRUE(CaptureScreenshot(std::string(HAULAGE_BINARY_DIR "/screenshots/") + file));
        return p;
    }
    // Pixel rectangle of a UI object (top-left origin), as drawn.
    static Vec4 RectOf(GameObject* o) {
        Rect r = o->GetComponent<RectTransform>()->GetScreenRect();
        return Vec4(r.x, r.y, r.width, r.height);
    }
    static float Spread(const Picture& p, const Vec4& r) {
        // How much the picture varies inside r: a flat colour has none.
        Rgb a = p.Mean(int(r.x + 8), int(r.y + 8), int(r.x + r.z * 0.5f), int(r.y + r.w * 0.5f));
        Rgb b = p.Mean(int(r.x + r.z * 0.5f), int(r.y + r.w * 0.5f), int(r.x + r.z - 8), int(r.y + r.w - 8));
        Rgb c = p.Mean(int(r.x + r.z * 0.35f), int(r.y + r.w * 0.35f), int(r.x + r.z * 0.65f), int(r.y + r.w * 0.65f));
        return std::fabs(a.brightness() - c.brightness()) + std::fabs(b.brightness() - c.brightness()) +
               std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    }
    Renderer* renderer = nullptr;
};

}  // namespace

TEST_F(ParkingPictureTest, ACourseWithTheTopCameraPicture) {
    // The slalom: the bot drives until it is beside a barrier and the top camera comes up.
    std::optional<ParkingCourse> course = ParkingCourseLoader::Load(3);
    ASSERT_TRUE(course.has_value());
    ParkingBot* bot = engine.AddSubsystem(std::make_unique<ParkingBot>(*course));
    MainMenuHandler::selectedLevel = 2;
    engine.LoadSceneNow(4);
    engine.Step();
    ParkingManager* m = ParkingManager::instance.get();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(engine.RunUntil([m] { return m->renderCamImage->activeInHierarchy() && m->SelectedTruck()->transform().position().z > 12.0f; }, 60.0f));
    engine.RunFor(0.3f);
    ASSERT_TRUE(m->renderCamImage->activeInHierarchy());
    EXPECT_EQ(bot->outcome(), ParkingBot::Outcome::Running);
    auto* top = static_cast<RenderTexture*>(
        m->renderCamImage->transform().GetChild(0)->GetComponent<Image>()->texture.get());
    ASSERT_NE(top, nullptr);
    EXPECT_GT(top->renderCount, 0u) << "the top camera draws into its picture";
    Picture p = Shot("parking_course_top_camera.png");
    Vec4 frame = RectOf(&m->renderCamImage.get()->transform().GetChild(0)->gameObject());
    EXPECT_GT(Spread(p, frame), 0.05f) << "the picture shows the truck on the ground, not one flat colour";
    Rgb sky = p.Mean(220, 8, 480, 40);
    EXPECT_GT(sky.b, sky.r) << "sky above the course";
}

TEST_F(ParkingPictureTest, TheWinScreen) {
    MainMenuHandler::selectedLevel = 6;
    engine.LoadSceneNow(4);
    engine.RunFor(0.5f);
    ParkingManager* m = ParkingManager::instance.get();
    ASSERT_NE(m, nullptr);
    m->LevelCompleteParking();  // as the bay's trigger does
    engine.RunFor(4.0f + 1.7f);  // the screen, the won step's bar filled and its tick shown
    ASSERT_TRUE(m->levelCompletePannel->activeInHierarchy());
    Picture p = Shot("parking_win_screen.png");
    GameObject* filler = NameLookup::Find("filler7");
    ASSERT_NE(filler, nullptr);
    Vec4 r = RectOf(filler);
    Rgb bar = p.Mean(int(r.x + 10), int(r.y + 10), int(r.x + r.z - 10), int(r.y + r.w - 10));
    EXPECT_GT(bar.g, bar.r + 0.2f) << "the won step's bar is green";
    Vec4 next = RectOf(NameLookup::Find("filler8"));
    Rgb empty = p.Mean(int(next.x + 10), int(next.y + 10), int(next.x + next.z - 10), int(next.y + next.w - 10));
    EXPECT_LT(empty.g, bar.g - 0.2f) << "the next step is still empty";
}
