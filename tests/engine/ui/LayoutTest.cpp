// Canvas scaling, anchors and the safe area on the screens the game ships to.
#include "UITestScene.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"

#include <cmath>

using namespace haulage;
using namespace haulage::test;

namespace {
// Adds nothing to the scene fixture; it only gives these tests a suite name of their own.
class LayoutTest : public UITestScene {};

bool Inside(const Rect& inner, const Rect& outer) {
    // Scaling by fractions leaves small rounding errors, so an edge may stick out by a hundredth
    // of a pixel.
    const float e = 0.01f;
    return inner.xMin() >= outer.xMin() - e && inner.yMin() >= outer.yMin() - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMax() <= outer.yMax() + e;
}
}  // namespace

TEST_F(LayoutTest, CornerWidgetsStayInsideSafeAreaOnEveryAspect) {
    struct Case {
        const char* name;
        int w, h;
        float left, top, right, bottom;  // insets, pixels
    };
    const Case cases[] = {
        {"tablet 4:3, rounded corners", 2048, 1536, 40, 40, 40, 40},
        {"phone 16:9, no insets", 1920, 1080, 0, 0, 0, 0},
        {"phone 20:9, notch left and home bar", 2400, 1080, 120, 0, 40, 50},
        {"phone 20:9 turned, notch right", 2400, 1080, 40, 0, 120, 50},
    };
    struct Corner {
        const char* name;
        Vec2 anchor;
        // Canvas offsets have y up while screen pixels have y down, so Pause at the top left uses
        // {30, -30} to move right and down.
        Vec2 inward;  // the offset that keeps a margin, y up
    };
    const Corner corners[] = {
        {"Pause", {0, 1}, {30, -30}}, {"Coins", {1, 1}, {-30, -30}}, {"Brake", {0, 0}, {30, 30}}, {"Gas", {1, 0}, {-30, 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIScreen::SetSize(c.w, c.h);
        // Set for each case, zeros included, because the insets of the previous screen would
        // otherwise stay in force.
        UIScreen::SetSafeAreaInsets(c.left, c.top, c.right, c.bottom);
        std::vector<RectTransform*> widgets;
        Canvas* canvas = nullptr;
        RectTransform* backdrop = nullptr;
        engine.BuildScene([&] {
            canvas = UIFactory::CreateCanvas("HUD");
            backdrop = UIFactory::CreatePanel(&canvas->transform(), "Backdrop")->GetComponent<RectTransform>();
            // The backdrop must fill the areas beside the notch too, so it opts out of the inset
            // that the corner widgets obey.
            backdrop->ignoreSafeArea = true;
            for (const Corner& k : corners) {
                Image* img = UIFactory::CreateImage(&canvas->transform(), k.name);
                img->GetComponent<RectTransform>()->Place(k.anchor, k.inward, {220, 160});
                widgets.push_back(img->GetComponent<RectTransform>());
            }
        });
        Rect safe = UIScreen::safeArea();
        float s = canvas->scaleFactor();
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            SCOPED_TRACE(corners[i].name);
            Rect r = widgets[i]->GetScreenRect();
            EXPECT_TRUE(Inside(r, safe)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
            // A widget must not pass the safe area check by being squeezed; its width stays 220
            // units times the canvas scale.
            EXPECT_NEAR(r.width, 220 * s, 0.01f);
            // The widget keeps its margin from its own corner of the safe area.
            Vec2 corner(corners[i].anchor.x ? safe.xMax() : safe.xMin(), corners[i].anchor.y ? safe.yMin() : safe.yMax());
            // Anchor y = 1 means the top, which is the smaller y on screen, hence yMin. For Pause
            // on the phone with the left notch the safe corner is (120, 0), and it is compared
            // with the widget's own top-left corner.
            Vec2 near(corners[i].anchor.x ? r.xMax() : r.xMin(), corners[i].anchor.y ? r.yMin() : r.yMax());
            // The margin is in canvas units, so it grows with the scale: 30 pixels at 1920x1080,
            // where the scale is 1.
            EXPECT_NEAR(std::fabs(near.x - corner.x), 30 * s, 0.01f);
            EXPECT_NEAR(std::fabs(near.y - corner.y), 30 * s, 0.01f);
        }
        Rect full = backdrop->GetScreenRect();
        EXPECT_EQ(full, Rect(0, 0, float(c.w), float(c.h)));
    }
}

TEST_F(LayoutTest, CanvasScaleFollowsWidthHeightOrBlend) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // The scale compares the screen with 1920x1080. For 2400x1080 the width gives 1.25 and the
    // height 1, chosen by match 0 and 1. Halfway, the expected value is the geometric mean,
    // sqrt(1.25) or about 1.118; a plain average would give 1.125 and fail the 1e-4 tolerance.
    const Case cases[] = {
        {1920, 1080, 0.5f, 1.0f},  {3840, 2160, 0.0f, 2.0f}, {2400, 1080, 0.0f, 1.25f},
        {2400, 1080, 1.0f, 1.0f},  {1440, 1080, 1.0f, 1.0f}, {1440, 1080, 0.0f, 0.75f},
        {2400, 1080, 0.5f, std::sqrt(1.25f)},
    };
    Canvas* canvas = nullptr;
    // One canvas serves all the cases, so scaleFactor() must follow later changes of screen size
    // and match without a new scene.
    engine.BuildScene([&] { canvas = UIFactory::CreateCanvas(); });
    for (const Case& c : cases) {
        UIScreen::SetSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST_F(LayoutTest, AnchorsPivotRotationAndScale) {
    RectTransform *bar = nullptr, *fill = nullptr, *needle = nullptr;
    engine.BuildScene([&] {
        Canvas* canvas = UIFactory::CreateCanvas();
        canvas->referenceResolution = Vec2(1280, 720);  // one unit is one pixel
        bar = UIFactory::CreateImage(&canvas->transform(), "Bar")->GetComponent<RectTransform>();
        bar->Place({0, 1}, {100, -50}, {400, 40});  // top-left, 100 in, 50 down
        fill = UIFactory::CreateImage(&bar->transform(), "Fill")->GetComponent<RectTransform>();
        fill->SetAnchors({0, 0}, {0.25f, 1});
        // With stretched anchors sizeDelta is added to the anchored span, so zero makes the fill
        // exactly a quarter of the bar: 0.25 * 400 = 100 wide and the full 40 high.
        fill->sizeDelta = Vec2(0.0f);
        needle = UIFactory::CreateImage(&canvas->transform(), "Needle")->GetComponent<RectTransform>();
        needle->Place({0.5f, 0.5f}, {0, 0}, {200, 10});
        // Moves the pivot to the middle of the left end, which puts that end on the screen centre
        // and makes it the point the needle turns about.
        needle->pivot = Vec2(0.0f, 0.5f);
    });
    EXPECT_EQ(bar->GetScreenRect(), Rect(100, 50, 400, 40));
    EXPECT_EQ(fill->GetScreenRect(), Rect(100, 50, 100, 40));
    // A quarter turn counter-clockwise about the pivot points the needle straight up.
    needle->transform().SetLocalEulerAngles(Vec3(0, 0, 90));
    // The pivot sits at (640, 360). Turned upright, the 200 long needle reaches from y = 360 up to
    // 160, and its thickness of 10 spans x from 635 to 645.
    Rect r = needle->GetScreenRect();
    EXPECT_NEAR(r.x, 635, 0.01f);
    EXPECT_NEAR(r.y, 160, 0.01f);
    EXPECT_NEAR(r.height, 200, 0.01f);
    needle->transform().SetLocalEulerAngles(Vec3(0));
    bar->transform().SetLocalScale(Vec3(0.5f, 0.5f, 1));  // about its top-left pivot
    // The bar shrinks to 200x20 with its top-left corner fixed at (100, 50). The child takes on
    // the parent's scale, so its 100x40 becomes 50x20 at the same corner.
    EXPECT_EQ(fill->GetScreenRect(), Rect(100, 50, 50, 20));
}
