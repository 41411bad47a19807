#include "tests/engine/render/OffscreenFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/demo/RenderDemo.h"

#include <filesystem>

using namespace haulage;
using namespace haulage::test;

namespace {

class RenderDemoImageTest : public OffscreenTest {
protected:
    RenderDemoImageTest() {
        width = 1280;
        height = 720;
    }
};

}  // namespace

TEST_F(RenderDemoImageTest, SkyAboveGroundBelowAndTheHudWhereItIs) {
    engine.BuildScene([] { RenderDemo::Build(); });
    Frame();
    Picture p = Frame();
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    std::filesystem::create_directories(HAULAGE_BINARY_DIR "/screenshots");
    EXPECT_TRUE(CaptureScreenshot(HAULAGE_BINARY_DIR "/screenshots/render_demo.png"));

    // Sky: a band across the top (left of the minimap); ground: the bottom band between the HUD pieces.
    Rgb sky = p.Mean(0, 0, 900, 60);
    Rgb ground = p.Mean(420, 650, 1000, 720);
    EXPECT_GT(sky.b, sky.r + 0.1f) << "the sky should be blue";
    EXPECT_GT(sky.brightness(), ground.brightness() + 0.15f) << "sky brighter than ground";
    EXPECT_GT(ground.g, ground.b) << "grass or road, not sky, at the bottom";

    Vec4 b = RenderDemo::ButtonRect(p.width, p.height);
    Rgb button = p.Mean(static_cast<int>(b.x + 10), static_cast<int>(b.y + 10), static_cast<int>(b.x + b.z - 10),
                        static_cast<int>(b.y + b.w - 10));
    EXPECT_NEAR(button.r, RenderDemo::kButtonColor.r, 0.03f);
    EXPECT_NEAR(button.g, RenderDemo::kButtonColor.g, 0.03f);
    EXPECT_NEAR(button.b, RenderDemo::kButtonColor.b, 0.03f);

    // The minimap shows the top camera's picture: road, truck and grass, not one flat colour.
    Vec4 m = RenderDemo::MinimapRect(p.width, p.height);
    int x0 = static_cast<int>(m.x), y0 = static_cast<int>(m.y);
    Rgb mid = p.Mean(x0 + 90, y0 + 60, x0 + 110, y0 + 80);   // the road runs through the middle
    Rgb side = p.Mean(x0 + 5, y0 + 5, x0 + 30, y0 + 30);      // grass towards a corner
    EXPECT_GT(side.g, side.b);
    EXPECT_GT(std::fabs(mid.brightness() - side.brightness()) + std::fabs(mid.g - side.g), 0.05f);

    const RenderStats& s = renderer->stats();
    EXPECT_GT(s.drawCalls, 10);
    EXPECT_GT(s.shadowDrawCalls, 0);
    EXPECT_GT(s.instancedBatches, 0);
    EXPECT_EQ(s.cameras, 2);
}

// A phone gives OpenGL ES 3.0: the same shaders must build there and draw the same scene.
TEST(RenderOnGLESTest, TheDemoDrawsTheSameOnOpenGLES) {
    std::vector<Rgb> means;
    for (bool es : {false, true}) {
        std::string error;
        auto window = Window::CreateOffscreen(320, 180, &error, 0, es);
        if (!window) GTEST_SKIP() << "no offscreen context: " << error;
        if (es && !window->isGLES()) GTEST_SKIP() << "no OpenGL ES context here (" << window->glVersion() << ")";
        Picture p;
        {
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
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(means[i].r, means[i + 2].r, 0.03f);
        EXPECT_NEAR(means[i].g, means[i + 2].g, 0.03f);
        EXPECT_NEAR(means[i].b, means[i + 2].b, 0.03f);
    }
}
