// The menu as it shows on phones of different shapes: every button on screen and big enough
// to hit with a thumb, and the picture showing what it should where it should.
#include "support/ServicesFixture.h"
#include "tests/engine/render/OffscreenFixture.h"

#include "engine/platform/Window.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/NameLookup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptDriver.h"
#include "engine/ui/UIScreen.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/Scenes.h"

#include <string>

using namespace haulage;

namespace {

// Checks how the menu looks at several screen shapes: the first test measures the rectangles of
// the buttons, the second reads colours from a rendered picture. The constructor registers the
// scenes and writes the profile before either test loads scene 1, so the menu comes up for a
// returning player. Both tests set the screen size before each load and start again from the
// title.
class MenuSceneLookTest : public test::ServicesTest {
protected:
    MenuSceneLookTest() {
        MainMenuHandler::ResetPlaySelection();
        UIScreen::Reset();
        RegisterScenes();
        AddGameSubsystems(engine, /*windowed=*/false);
        // A returning player: no welcome panel over the title.
        ProfileStore::SetInt("IsGameStartedFirstTime", 1);
        ProfileStore::SetInt("UnlockTruck0", 1);
        for (const char* lock : {"TextureLock0", "RimLock0", "FrontLock0", "PropLock0", "TopLock0"})
            ProfileStore::SetInt(lock, 1);
        ProfileStore::SetInt("Coins", 1000);
        ProfileStore::SetString("PlayerName", "Sam");
    }
    // The scene registry, the screen size and the play selection are static and would otherwise
    // carry over into the next test.
    ~MenuSceneLookTest() override {
        SceneManager::ClearRegistry();
        UIScreen::Reset();
        MainMenuHandler::ResetPlaySelection();
    }
    // Every button a player can see right now.
    static std::vector<Button*> ShownButtons() {
        std::vector<Button*> out;
        // A button is kept only if looking up its name gives that very object. Hidden buttons drop
        // out, and of several that share a name at most one stays.
        for (Button* b : Scene::FindObjectsOfType<Button>())
            if (NameLookup::Find(b->gameObject().name) == &b->gameObject()) out.push_back(b);
        return out;
    }
};

}  // namespace

TEST_F(MenuSceneLookTest, EveryShownButtonIsOnScreenAndThumbSizedOnEveryPanelAndShape) {
    // The steps build on each other: the empty one stays on the title, then each tap leads on to
    // the garage, the modes and the levels. That makes four panels on each of three shapes.
    const char* walk[] = {"", "click MainMenuNextBtn\n", "click nextBtn\n", "click CityModeBtnPress\n"};
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{1440, 1080}}) {
        UIScreen::SetSize(w, h);
        engine.LoadSceneNow(1);
        engine.Step();
        for (const char* step : walk) {
            ASSERT_EQ(ScriptDriver::RunText(engine, std::string(step) + "wait 0.1\n"), 0) << step;
            std::vector<Button*> shown = ShownButtons();
            // Without a minimum, an empty list would let the loop below pass with nothing checked.
            ASSERT_GE(shown.size(), 4u) << step;
            for (Button* b : shown) {
                Rect r = b->GetComponent<RectTransform>()->GetScreenRect();
                const std::string where = b->gameObject().name + " at " + std::to_string(w) + "x" + std::to_string(h);
                EXPECT_GE(r.x, 0.0f) << where;
                EXPECT_GE(r.y, 0.0f) << where;
                // Half a pixel of slack allows for rounding in the layout.
                EXPECT_LE(r.x + r.width, float(w) + 0.5f) << where;
                EXPECT_LE(r.y + r.height, float(h) + 0.5f) << where;
                // About 7 mm on a phone: a tenth of a landscape screen's height at least.
                EXPECT_GE(std::min(r.width, r.height), 0.074f * float(h)) << where;
            }
        }
    }
}

TEST_F(MenuSceneLookTest, TheTitleShowsItsPlayButtonCoinsAndATruckOnTheStage) {
    std::string error;
    WindowSettings probe;
    probe.drivesScreen = false;
    probe.width = probe.height = 8;
    // The tiny window is only a test for OpenGL and is not kept; the pictures come from
    // CapturePixels.
    if (!Window::CreateOffscreen(probe, &error)) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    // The same shapes as 1920x1080 and 2400x1080 at a third of the size, which leaves fewer pixels
    // to draw and count.
    for (auto [w, h] : {std::pair{640, 360}, std::pair{800, 360}}) {
        UIScreen::SetSize(w, h);
        engine.LoadSceneNow(1);
        for (int i = 0; i < 3; ++i) engine.Step();
        test::Picture p;
        ASSERT_TRUE(CapturePixels(p.rgba, p.width, p.height));
        // The rectangles below are in screen units and are used directly as pixel positions, so
        // picture and screen must be equally wide.
        ASSERT_EQ(p.width, w);
        // Averages an element's colour after trimming the given share from each side. With an
        // inset of 0.1, a button from x = 50 to 150 is read from 60 to 140; the coin's 0.3 leaves
        // the middle 40 percent, clear of its corners.
        auto mean = [&](const char* name, float inset) {
            Rect r = NameLookup::Find(name)->GetComponent<RectTransform>()->GetScreenRect();
            return p.Mean(int(r.x + r.width * inset), int(r.y + r.height * inset), int(r.x + r.width * (1 - inset)),
                          int(r.y + r.height * (1 - inset)));
        };
        test::Rgb play = mean("MainMenuNextBtn", 0.1f);
        EXPECT_GT(play.g, play.r + 0.2f) << w << "x" << h << ": the play button is green";
        test::Rgb coin = mean("CoinIcon", 0.3f);
        EXPECT_GT(coin.r, 0.55f) << "the coin is gold";
        EXPECT_LT(coin.b, coin.g - 0.2f);
        // The first show truck is red: plenty of red pixels in the stage half of the screen.
        int red = 0;
        for (int y = h / 4; y < h * 3 / 4; ++y)
            for (int x = w / 2; x < w; ++x) {
                test::Rgb c = p.At(x, y);
                if (c.r > 0.45f && c.r > c.g * 2.0f && c.r > c.b * 2.0f) ++red;
            }
        // The region searched is a quarter of the screen, so one hundredth of the screen means 4
        // percent of it: 2304 of 57600 pixels at 640x360.
        EXPECT_GT(red, w * h / 100) << w << "x" << h << ": the red truck stands on the stage";
    }
}
