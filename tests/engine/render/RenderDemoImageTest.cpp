/*
 * Draws the demo scene through the whole engine and judges the picture by the mean colours of
 * chosen areas. The fixture opens an offscreen window, installs the user interface and then the
 * renderer; a test builds the scene, steps the engine and reads the pixels back. Two further tests
 * use no fixture: one compares a desktop context with an OpenGL ES one, the other takes a
 * screenshot without any renderer installed. Where no suitable context can be made, tests are
 * skipped instead of failing. UIScreen is shared state, so it is reset around the tests that set
 * its size.
 */
#include "tests/engine/render/OffscreenFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/demo/RenderDemo.h"
#include "engine/ui/UI.h"

#include <filesystem>

using namespace haulage;
using namespace haulage::test;

namespace {

// The user interface goes in before the renderer, so each frame's HUD is drawn with it.
class RenderDemoImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIScreen::Reset();
        std::string error;
        window = Window::CreateOffscreen(1280, 720, &error);
        if (!window) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
        UISystem::Install(engine);
        renderer = engine.AddSubsystem(std::make_unique<Renderer>(window.get()));
        if (!renderer->windowed()) GTEST_SKIP() << "the offscreen context cannot run the renderer (see the log)";
    }
    void TearDown() override { UIScreen::Reset(); }
    // Members are destroyed in reverse order, so the engine and the renderer it owns go before the
    // window that the renderer points to. Keep window declared above engine.
    std::unique_ptr<Window> window;
    Engine engine;
    Renderer* renderer = nullptr;
};

// inset is the fraction cut from every side: 0.1 on a 200 pixel wide rectangle averages from 20 to
// 180, and 0 takes all of it.
Rgb MeanOf(const Picture& p, const Rect& r, float inset) {
    return p.Mean(static_cast<int>(r.x + r.width * inset), static_cast<int>(r.y + r.height * inset),
                  static_cast<int>(r.x + r.width * (1 - inset)), static_cast<int>(r.y + r.height * (1 - inset)));
}

}  // namespace

TEST_F(RenderDemoImageTest, SkyAboveGroundBelowAndTheHudWhereItIs) {
    RenderDemo demo;
    engine.BuildScene([&] { demo = RenderDemo::Build(); });
    // Two steps, because the minimap is later expected to have been rendered at least twice.
    engine.Step();
    engine.Step();
    Picture p;
    ASSERT_TRUE(renderer->ReadPixels(p.rgba, p.width, p.height));
    // The areas below are fixed pixel positions that make sense at this size alone, so any other
    // size ends the test.
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    std::filesystem::create_directories(HAULAGE_BINARY_DIR "/screenshots");
    EXPECT_TRUE(CaptureScreenshot(HAULAGE_BINARY_DIR "/screenshots/render_demo.png"));

    // Sky: a band above the horizon between the HUD's top pieces; ground: grass and
    // shoulder on the left below the horizon, and the road at the bottom middle.
    Rgb sky = p.Mean(250, 130, 500, 230);
    Rgb grass = p.Mean(0, 380, 400, 480);
    Rgb road = p.Mean(420, 600, 700, 720);
    EXPECT_GT(sky.b, sky.r + 0.1f) << "the sky should be blue";
    for (Rgb ground : {grass, road}) {
        EXPECT_GT(sky.brightness(), ground.brightness() + 0.15f) << "sky brighter than ground";
        EXPECT_LT(ground.b - ground.r, 0.05f) << "ground, not sky, below the horizon";
    }
    EXPECT_GT(grass.g, grass.b + 0.1f);

    // The horn button shows its colour where its rectangle is (away from its label).
    Rect horn = GameObject::Find("HornBtnPress")->GetComponent<RectTransform>()->GetScreenRect();
    // Screen rectangles are used directly as picture coordinates; both count from the top-left.
    // The patch covers 8 to 20 percent of the width and the middle 40 percent of the height.
    Rgb button = p.Mean(static_cast<int>(horn.x + horn.width * 0.08f), static_cast<int>(horn.y + horn.height * 0.3f),
                        static_cast<int>(horn.x + horn.width * 0.2f), static_cast<int>(horn.y + horn.height * 0.7f));
    EXPECT_NEAR(button.r, RenderDemo::kHornColor.r, 0.12f);
    EXPECT_NEAR(button.g, RenderDemo::kHornColor.g, 0.12f);
    EXPECT_NEAR(button.b, RenderDemo::kHornColor.b, 0.12f);

    // The minimap shows the top camera's picture: grass around a darker road.
    Rect map = GameObject::Find("minimapImage")->GetComponent<RectTransform>()->GetScreenRect();
    Rgb corner = p.Mean(static_cast<int>(map.x + 4), static_cast<int>(map.y + 4), static_cast<int>(map.x + 24),
                        static_cast<int>(map.y + 24));
    EXPECT_GT(corner.g, corner.b + 0.1f);
    EXPECT_GT(corner.g, corner.r);
    Rgb whole = MeanOf(p, map, 0.0f);
    // The corner is plain grass, so the mean of the whole map must not be noticeably brighter than
    // it; 0.02 allows for rounding and noise.
    EXPECT_LT(whole.brightness(), corner.brightness() + 0.02f) << "road and truck darken the middle";
    EXPECT_GE(demo.minimap->renderCount, 2u);

    const RenderStats& s = renderer->stats();
    EXPECT_GT(s.shadowDrawCalls, 0);
    EXPECT_GT(s.instancedBatches, 0);
    EXPECT_GT(s.overlayDrawCalls, 0) << "the HUD came through the UI's overlay";
    // The screen's camera and the minimap's.
    EXPECT_EQ(s.cameras, 2);
}

// A phone gives OpenGL ES 3.0: the same shaders must build there and draw the same scene.
TEST(RenderOnGLESTest, TheDemoDrawsTheSameOnOpenGLES) {
    std::vector<Rgb> means;
    for (bool es : {false, true}) {
        std::string error;
        auto window = Window::CreateOffscreen(320, 180, &error, 0, es);
        if (!window) GTEST_SKIP() << "no offscreen context: " << error;
        // A request for ES may be answered with another kind of context, and comparing that with
        // the first pass would prove nothing.
        if (es && !window->isGLES()) GTEST_SKIP() << "no OpenGL ES context here (" << window->glVersion() << ")";
        Picture p;
        {
            // The inner block ends the engine, and with it the renderer, while the window still
            // exists. The picture is declared outside so that it outlives them.
            Engine engine;
            Renderer* r = engine.AddSubsystem(std::make_unique<Renderer>(window.get()));
            ASSERT_TRUE(r->windowed()) << (es ? "ES" : "desktop") << " context: the renderer did not start (see the log)";
            engine.BuildScene([] { RenderDemo::Build(); });
            engine.Step();
            ASSERT_TRUE(r->ReadPixels(p.rgba, p.width, p.height));
        }
        means.push_back(p.Mean(0, 0, 320, 60));
        means.push_back(p.Mean(0, 120, 320, 180));
    }
    // Each pass adds the top 60 rows and then the bottom 60, so entries 0 and 1 are desktop, 2 and
    // 3 are ES, and i + 2 is the same area in the other picture.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(means[i].r, means[i + 2].r, 0.03f);
        EXPECT_NEAR(means[i].g, means[i + 2].g, 0.03f);
        EXPECT_NEAR(means[i].b, means[i + 2].b, 0.03f);
    }
}

// Headless runs draw nothing each frame, yet a screenshot shows the scene and its HUD.
TEST(HeadlessScreenshotTest, ShowsTheSceneAndTheHud) {
    std::string error;
    WindowSettings probe;
    probe.drivesScreen = false;
    probe.width = probe.height = 8;
    // The probe window is a temporary that is gone once the condition is evaluated; it merely
    // tells whether a context can be made at all.
    if (!Window::CreateOffscreen(probe, &error)) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    UIScreen::Reset();
    // With no window to give a size, the screenshot is expected to take this one.
    UIScreen::SetSize(640, 360);
    Engine engine;
    UISystem::Install(engine);
    engine.BuildScene([] { RenderDemo::Build(); });
    engine.Step();
    Picture p;
    ASSERT_TRUE(CapturePixels(p.rgba, p.width, p.height));
    EXPECT_TRUE(CaptureScreenshot(HAULAGE_BINARY_DIR "/screenshots/headless_demo.png"));
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 360);
    // The sky area of the 1280 x 720 test with every coordinate halved.
    Rgb sky = p.Mean(125, 65, 250, 115);
    EXPECT_GT(sky.b, sky.r + 0.1f);
    Rect horn = GameObject::Find("HornBtnPress")->GetComponent<RectTransform>()->GetScreenRect();
    Rgb button = p.Mean(static_cast<int>(horn.x + horn.width * 0.08f), static_cast<int>(horn.y + horn.height * 0.3f),
                        static_cast<int>(horn.x + horn.width * 0.2f), static_cast<int>(horn.y + horn.height * 0.7f));
    EXPECT_NEAR(button.g, RenderDemo::kHornColor.g, 0.12f);
    EXPECT_LT(button.r, 0.3f);
    UIScreen::Reset();
}
