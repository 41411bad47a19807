// The HUD and menu widgets as a player sees them, drawn in software from the overlay
// list. The pictures land in the build folder (ui_hud.bmp, ui_menu.bmp, ui_atlas.bmp)
// for reviewing looks; the checks are coarse statistics.
#include "UITestScene.h"

#include "OverlayRaster.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIOverlay.h"

#include <string>

using namespace haulage;
using namespace haulage::test;

namespace {

// Both tests follow the same path: build a scene, step one frame, rasterise UIOverlay::Current()
// into a bitmap of the screen's size, save it, then sample a few patches. The saved picture is for
// the eye; the sampled means and widget states are what can fail the test.
class UIPictureTest : public UITestScene {
protected:
    // HAULAGE_BINARY_DIR has to be a string defined by the build. The slash is added here, so
    // callers pass a bare file name.
    std::string Out(const std::string& name) { return std::string(HAULAGE_BINARY_DIR) + "/" + name; }
};

}  // namespace

// The HUD is laid out in reference units that are 1.5 times the pixels of the 1280x720 screen, so
// a 300 unit gauge covers 200 pixels. Checks on the raster below use pixels, while every size
// inside the builder is in units.
TEST_F(UIPictureTest, DrivingHud) {
    Text* speed = nullptr;
    Image* gauge = nullptr;
    Button* gas = nullptr;
    engine.BuildScene([] {
        Canvas* canvas = UIFactory::CreateCanvas("HUD");
        Transform* root = &canvas->transform();
        Button* pause = UIFactory::CreateIconButton(root, "PauseBtnPress", "pause", Vec4(0.1f, 0.12f, 0.16f, 0.8f), 110);
        // Place takes an anchor as a fraction of the parent, an offset and a size. Layout y points
        // up, so {0, 1} is the top left corner and an offset of {30, -30} moves the button right
        // and down, into the screen.
        pause->GetComponent<RectTransform>()->Place({0, 1}, {30, -30}, {110, 110});

        Image* coinBg = UIFactory::CreatePanel(root, "coin_BG", Vec4(0, 0, 0, 0.55f), "rounded");
        coinBg->GetComponent<RectTransform>()->Place({1, 1}, {-30, -30}, {330, 100});
        Image* coin = UIFactory::CreateImage(&coinBg->transform(), "Coin", "coin");
        coin->GetComponent<RectTransform>()->Place({0, 0.5f}, {12, 0}, {80, 80});
        Text* coins = UIFactory::CreateText(&coinBg->transform(), "coinsText", "12,500", 52, TextAnchor::MiddleRight);
        coins->bold = true;
        // The left margin of 100 keeps the number clear of the coin, which starts at 12 and is 80
        // wide, so it ends at 92.
        coins->GetComponent<RectTransform>()->Stretch(100, 0, 24, 0);

        Text* timer = UIFactory::CreateText(root, "timer", "02:15", 60, TextAnchor::UpperCenter);
        timer->bold = true;
        timer->shadow = true;
        timer->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -24}, {400, 90});

        Image* obj = UIFactory::CreatePanel(root, "objectivePannel", Vec4(0.05f, 0.07f, 0.1f, 0.8f));
        obj->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -130}, {760, 150});
        Text* objText = UIFactory::CreateText(&obj->transform(), "objectiveText",
                                              "Back the truck up to the trailer and couple it. Drive carefully!", 36,
                                              TextAnchor::MiddleCenter);
        objText->GetComponent<RectTransform>()->Stretch(30, 16, 30, 16);

        Image* wheel = UIFactory::CreateImage(root, "steeringWheel", "steering_wheel");
        wheel->GetComponent<RectTransform>()->Place({0, 0}, {40, 40}, {340, 340});
        wheel->transform().SetLocalEulerAngles(Vec3(0, 0, 20));

        Button* brake = UIFactory::CreateButton(root, "BrakeBtn", "", Vec4(1.0f), {170, 140});
        // The sprite and the image type are replaced after creation, because CreateButton is given
        // only a colour and a size. The empty caption leaves the picture to stand alone.
        brake->GetComponent<Image>()->SetSprite("pedal_brake");
        brake->GetComponent<Image>()->type = ImageType::Simple;
        brake->GetComponent<RectTransform>()->Place({1, 0}, {-240, 40}, {170, 140});
        Button* gasBtn = UIFactory::CreateButton(root, "GasBtn", "", Vec4(1.0f), {120, 240});
        gasBtn->GetComponent<Image>()->SetSprite("pedal_gas");
        gasBtn->GetComponent<Image>()->type = ImageType::Simple;
        gasBtn->GetComponent<RectTransform>()->Place({1, 0}, {-40, 40}, {120, 240});

        Image* g = UIFactory::CreateImage(root, "speedGauge", "gauge");
        g->GetComponent<RectTransform>()->Place({1, 0}, {-440, 40}, {300, 300});
        Image* needle = UIFactory::CreateImage(&g->transform(), "tachometerNeedle", "needle");
        RectTransform* nrt = needle->GetComponent<RectTransform>();
        nrt->Place({0.5f, 0.5f}, {0, 0}, {24, 120});
        // Written after Place so that this pivot is the one that stands. It lies 0.125 * 120 = 15
        // units above the needle's lower end, and Place put it on the gauge's centre, so the
        // rotation below swings the long 105 unit part around the hub.
        nrt->pivot = Vec2(0.5f, 0.125f);
        // The needle must fill its narrow 24x120 rectangle whatever the proportions of its sprite.
        needle->preserveAspect = false;
        needle->transform().SetLocalEulerAngles(Vec3(0, 0, -40));
        // The size of 54 units is what the later check on the rendered size relies on: 54 * 2 / 3
        // = 36 pixels.
        Text* sp = UIFactory::CreateText(&g->transform(), "speedText", "87", 54, TextAnchor::MiddleCenter);
        sp->bold = true;
        sp->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 40}, {200, 70});
        Image* fuel = UIFactory::CreateFillImage(root, "fuelFill", "ring", FillMethod::Radial360, 0.65f,
                                                 Vec4(0.2f, 0.85f, 0.3f, 1));
        // The pause button covers x 30 to 140 in the same corner, so starting at 160 leaves a gap
        // of 20 units between the two.
        fuel->GetComponent<RectTransform>()->Place({0, 1}, {160, -30}, {110, 110});
        fuel->fillOrigin = Image::RadialTop;

        Button* start = UIFactory::CreateButton(root, "EngineStartBtnMain", "START ENGINE", UIFactory::accentColor,
                                                {420, 130});
        start->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -60}, {420, 130});
    });
    // The builder lambda captures nothing, so the widgets are fetched by name afterwards. Renaming
    // one above without changing it here gives a null object and a crash instead of a failed
    // check.
    speed = GameObject::Find("speedText")->GetComponent<Text>();
    gauge = GameObject::Find("speedGauge")->GetComponent<Image>();
    gas = GameObject::Find("GasBtn")->GetComponent<Button>();
    // The overlay list, the screen rectangles and the rendered text size are read after this step,
    // so it has to come between building and checking.
    Frame();

    // The clear colour stands in for the sky. Its channels matter to the checks: they sum to 1.90,
    // and red is 0.42, so bare sky can pass neither the dark gauge test nor the orange button
    // test.
    OverlayRaster raster(1280, 720, Vec3(0.42f, 0.62f, 0.86f));
    raster.Draw(UIOverlay::Current());
    EXPECT_TRUE(raster.SaveBmp(Out("ui_hud.bmp")));
    // The gauge face is dark where its rectangle is; the sky shows elsewhere.
    Rect gr = gauge->GetComponent<RectTransform>()->GetScreenRect();
    // The patch lies left of and above the gauge's centre, away from the hub and from the speed
    // text near the bottom edge. With a gauge 200 pixels wide it is about 30 pixels square, large
    // enough that single edge pixels hardly move the mean.
    Vec3 face = raster.Mean(int(gr.x + gr.width * 0.3f), int(gr.y + gr.height * 0.25f), int(gr.x + gr.width * 0.45f),
                            int(gr.y + gr.height * 0.4f));
    EXPECT_LT(face.r + face.g + face.b, 0.8f);
    // The button is centred 60 units below the middle, which is y 400 in pixels, and is about 87
    // pixels high, so it spans roughly 357 to 443. Rows 420 to 440 are inside its lower part,
    // under the caption's centre line.
    EXPECT_GT(raster.Mean(600, 420, 700, 440).r, 0.6f);  // the orange start button
    // Texts are drawn at their pixel size on this screen (two thirds of the reference).
    EXPECT_EQ(speed->renderedPixelSize(), 36);
    EXPECT_NE(speed->renderedTexture(), nullptr);
    // No pointer was injected, so a pressed state here would have come from building or stepping
    // alone.
    EXPECT_FALSE(gas->IsPressed());
}

// A wide screen with a notch on the left: the widgets must keep out of the inset while the
// background fills it.
TEST_F(UIPictureTest, MenuWidgets) {
    // Size and insets are set before the scene is built, replacing the 1280x720 of the base class.
    // That constructor resets UIScreen, so the next test on the same base starts without this
    // notch.
    UIScreen::SetSize(2400, 1080);
    UIScreen::SetSafeAreaInsets(110, 0, 0, 0);
    engine.BuildScene([] {
        Canvas* canvas = UIFactory::CreateCanvas("Menu");
        Image* bg = UIFactory::CreatePanel(&canvas->transform(), "Background", Vec4(0.10f, 0.13f, 0.20f, 1), {});
        // Without this the background would begin at the inset, the strip at the left would keep
        // the raster's black, and the blue mean checked below would drop from 0.20 to 0.
        bg->GetComponent<RectTransform>()->ignoreSafeArea = true;
        Image* panel = UIFactory::CreatePanel(&canvas->transform(), "settingPannel");
        panel->GetComponent<RectTransform>()->Stretch(60, 60, 1100, 60);
        Transform* p = &panel->transform();
        Text* title = UIFactory::CreateText(p, "Title", "Settings", 64, TextAnchor::UpperCenter);
        title->bold = true;
        title->GetComponent<RectTransform>()->Stretch(0, 0, 0, 30);
        Toggle* music = UIFactory::CreateToggle(p, "musicToggle", "Music", true);
        music->GetComponent<RectTransform>()->Place({0, 1}, {60, -150}, {400, 72});
        Toggle* sound = UIFactory::CreateToggle(p, "audioToggle", "Sound", false);
        sound->GetComponent<RectTransform>()->Place({0, 1}, {60, -250}, {400, 72});
        Slider* sens = UIFactory::CreateSlider(p, "sensitivity", 0, 1, 0.6f);
        sens->GetComponent<RectTransform>()->Place({0, 1}, {60, -370}, {560, 40});
        InputField* name = UIFactory::CreateInputField(p, "driverNameField", "Driver name", 12);
        name->GetComponent<RectTransform>()->Place({0, 1}, {60, -450}, {560, 96});
        // The text has 12 characters, as many as the number given to the field, but 13 bytes in
        // UTF-8, since the accented letter takes two. Counting bytes would give a different result
        // from counting characters.
        name->SetTextWithoutNotify("Zoë Kowalski");
        Button* back = UIFactory::CreateButton(p, "SettingBtnBack", "BACK", Vec4(0.85f, 0.22f, 0.2f, 1));
        back->GetComponent<RectTransform>()->Place({0, 0}, {60, 50}, {300, 110});
        Button* save = UIFactory::CreateButton(p, "SaveBtn", "SAVE");
        save->GetComponent<RectTransform>()->Place({1, 0}, {-60, 50}, {300, 110});

        ScrollRect* modes = UIFactory::CreateScrollView(&canvas->transform(), "modePannel", false, true);
        modes->GetComponent<RectTransform>()->Stretch(800, 420, 60, 60);
        // Seven buttons 300 wide, with 30 units before, between and after them: 7 * 330 + 30 =
        // 2340.
        modes->content->sizeDelta = Vec2(7 * 330.0f + 30.0f, 0);
        // The height in sizeDelta is 0, so the content's height comes from the span of its
        // anchors; the lower one is therefore put at the viewport's bottom.
        modes->content->anchorMin = Vec2(0, 0);
        // These strings are sprite keys, so their spelling has to stay in step with the atlas.
        const char* names[] = {"mode_city", "mode_jungle", "mode_snow", "mode_dessert", "mode_offroad", "mode_drift", "mode_parking"};
        for (int i = 0; i < 7; ++i) {
            Button* b = UIFactory::CreateButton(&modes->content->transform(), std::string("ModeBtn") + std::to_string(i), "",
                                                Vec4(1), {300, 188});
            b->GetComponent<Image>()->SetSprite(names[i]);
            b->GetComponent<Image>()->type = ImageType::Simple;
            // Button 6 starts at 30 + 330 * 6 = 2010 and ends at 2310, which leaves the closing
            // gap of 30.
            b->GetComponent<RectTransform>()->Place({0, 0.5f}, {30.0f + 330.0f * float(i), 30}, {300, 188});
            // The first two modes are drawn open and the other five carry a lock, so both looks
            // are in the picture.
            if (i >= 2) {
                Image* lock = UIFactory::CreateImage(&b->transform(), "Lock", "lock", Vec4(1, 0.85f, 0.3f, 1));
                lock->GetComponent<RectTransform>()->Place({1, 1}, {-10, -10}, {56, 56});
            }
        }
        // Fully transparent: the panel is there to position the stars, the hint and the hand as
        // one group.
        Image* stars = UIFactory::CreatePanel(&canvas->transform(), "starsRow", Vec4(0, 0, 0, 0), {});
        stars->GetComponent<RectTransform>()->Place({1, 0}, {-60, 60}, {560, 300});
        for (int i = 0; i < 3; ++i) {
            Image* s = UIFactory::CreateImage(&stars->transform(), "Star" + std::to_string(i), i < 2 ? "star" : "star_empty");
            s->GetComponent<RectTransform>()->Place({0, 1}, {20.0f + 170.0f * float(i), -10}, {150, 150});
        }
        Text* small = UIFactory::CreateText(&stars->transform(), "Hint", "Tap a mode to play. Small text stays readable.", 26,
                                            TextAnchor::LowerLeft, Vec4(0.85f, 0.88f, 0.95f, 1));
        // The top margin of 170 keeps the hint under the stars, whose lower edge is 10 + 150 = 160
        // below the panel's top.
        small->GetComponent<RectTransform>()->Stretch(20, 10, 10, 170);
        Image* hand = UIFactory::CreateImage(&stars->transform(), "gearHand", "hand");
        hand->GetComponent<RectTransform>()->Place({1, 0}, {-10, 60}, {90, 90});
    });
    Frame();
    // Cleared to black, so any blue found in the notch strip must have been drawn by the
    // background panel.
    OverlayRaster raster(2400, 1080, Vec3(0.0f));
    raster.Draw(UIOverlay::Current());
    EXPECT_TRUE(raster.SaveBmp(Out("ui_menu.bmp")));
    // Nothing of the panel lies in the notch; the background does.
    EXPECT_NEAR(raster.Mean(0, 300, 100, 800).b, 0.20f, 0.01f);
    // The panel's own left margin counts from the safe area, so its edge must lie at or beyond the
    // 110 pixel inset.
    Rect panel = GameObject::Find("settingPannel")->GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_GE(panel.x, 110.0f);

    // The atlas itself, for reviewing the icons.
    auto atlas = SpriteAtlas::texture();
    // The sheet has the atlas's own size, giving one pixel per texel, and the grey clear colour
    // makes transparent areas visible around light and dark icons alike.
    OverlayRaster sheet(atlas->width, atlas->height, Vec3(0.3f, 0.3f, 0.35f));
    OverlayDrawList l;
    // One quad made by hand: position in pixels, texture coordinate, colour. The 1024 is written
    // out, so the quad covers the sheet exactly only while the atlas is 1024 square.
    l.vertices = {{{0, 0}, {0, 0}, Vec4(1)}, {{1024, 0}, {1, 0}, Vec4(1)}, {{1024, 1024}, {1, 1}, Vec4(1)}, {{0, 1024}, {0, 1}, Vec4(1)}};
    l.indices = {0, 1, 2, 0, 2, 3};
    // One command draws all six indices, two triangles sharing the diagonal from corner 0 to
    // corner 2, with clipping off. It holds a raw texture pointer, so the local atlas handle must
    // outlive the drawing.
    l.commands = {{atlas.get(), 0, 6, false, Vec4(0)}};
    sheet.Draw(l);
    EXPECT_TRUE(sheet.SaveBmp(Out("ui_atlas.bmp")));
}
