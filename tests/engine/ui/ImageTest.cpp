// Geometry the images hand the renderer: fills, slices, aspect, plain colours.
#include "UITestScene.h"

#include "OverlayRaster.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIOverlay.h"

#include <cmath>

using namespace haulage;
using namespace haulage::test;

namespace {

class ImageTest : public UITestScene {
protected:
    // One 400x400 image in the middle of a 1280x720 canvas at one pixel per unit.
    Image* Gauge(std::string_view sprite = {}) {
        Image* img = nullptr;
        engine.BuildScene([&] {
            Canvas* c = UIFactory::CreateCanvas();
            c->referenceResolution = Vec2(1280, 720);
            img = UIFactory::CreateImage(&c->transform(), "Gauge", sprite);
            img->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
        });
        return img;
    }
    const OverlayDrawList& Draw() {
        UIOverlay::Build();
        return UIOverlay::Current();
    }
};

const Vec2 kCenter(640, 360);

}  // namespace

TEST_F(ImageTest, HorizontalAndVerticalFillCoverTheirShare) {
    Image* img = Gauge("gauge");
    img->type = ImageType::Filled;
    img->fillAmount = 0.3f;
    img->fillMethod = FillMethod::Horizontal;
    img->fillOrigin = Image::Left;
    const OverlayDrawList& l = Draw();
    ASSERT_EQ(l.vertices.size(), 4u);
    EXPECT_NEAR(TriangleArea(l), 0.3f * 400 * 400, 1.0f);
    EXPECT_TRUE(Covers(l, kCenter + Vec2(-190, 0)));
    EXPECT_FALSE(Covers(l, kCenter + Vec2(-70, 0)));
    // The texture is cut, not squeezed: the right edge samples 30% across the sprite.
    auto sprite = SpriteAtlas::Get("gauge");
    float maxU = 0;
    for (auto& v : l.vertices) maxU = std::max(maxU, v.uv.x);
    EXPECT_NEAR(maxU, sprite->uv.x + 0.3f * (sprite->uv.z - sprite->uv.x), 1e-5f);

    img->fillMethod = FillMethod::Vertical;
    img->fillOrigin = Image::Top;
    const OverlayDrawList& v = Draw();
    EXPECT_NEAR(TriangleArea(v), 0.3f * 400 * 400, 1.0f);
    EXPECT_TRUE(Covers(v, kCenter + Vec2(0, -190)));   // top of the screen rect
    EXPECT_FALSE(Covers(v, kCenter + Vec2(0, 190)));
}

TEST_F(ImageTest, RadialFillSweepsFromItsOrigin) {
    Image* img = Gauge();
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        float area;                 // share of the square
        std::vector<Vec2> in, out;  // screen offsets from the centre (y down)
    };
    const std::vector<Case> cases = {
        // From the top, clockwise, a quarter: the top-right quarter of the square.
        {Image::RadialTop, true, 0.25f, 0.25f, {{100, -100}}, {{-100, -100}, {100, 100}}},
        {Image::RadialTop, false, 0.25f, 0.25f, {{-100, -100}}, {{100, -100}}},
        // From the bottom, clockwise: it first sweeps to the left.
        {Image::RadialBottom, true, 0.25f, 0.25f, {{-100, 100}}, {{100, 100}, {-100, -100}}},
        {Image::RadialRight, true, 0.5f, 0.5f, {{0, 150}}, {{0, -150}}},
        // An eighth reaches exactly a corner: an eighth of the square.
        {Image::RadialLeft, true, 0.125f, 0.125f, {{-180, -60}}, {{-60, -180}, {-180, 60}}},
        {Image::RadialBottom, true, 0.75f, 0.75f, {{-100, 0}, {0, -150}, {150, -10}}, {{100, 100}}},
        {Image::RadialBottom, true, 1.0f, 1.0f, {{100, 100}, {-190, -190}}, {}},
        {Image::RadialBottom, true, 0.0f, 0.0f, {}, {{0, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << (c.clockwise ? " cw " : " ccw ") << c.amount);
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        const OverlayDrawList& l = Draw();
        EXPECT_NEAR(TriangleArea(l), c.area * 400 * 400, 2.0f);
        for (Vec2 p : c.in) EXPECT_TRUE(Covers(l, kCenter + p)) << p.x << "," << p.y;
        for (Vec2 p : c.out) EXPECT_FALSE(Covers(l, kCenter + p)) << p.x << "," << p.y;
    }
}

TEST_F(ImageTest, SlicedImageKeepsCornersAndPreserveAspectFits) {
    Image* img = Gauge("button");
    img->type = ImageType::Sliced;
    img->GetComponent<RectTransform>()->sizeDelta = Vec2(500, 120);
    const OverlayDrawList& l = Draw();
    ASSERT_EQ(l.vertices.size(), 9u * 4u);
    // The first slice is the bottom-left corner at the sprite's border size (24 px).
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) xs[i] = l.vertices[std::size_t(i)].pos.x, ys[i] = l.vertices[std::size_t(i)].pos.y;
    EXPECT_NEAR(*std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4), 24.0f, 1e-3f);
    EXPECT_NEAR(*std::max_element(ys, ys + 4) - *std::min_element(ys, ys + 4), 24.0f, 1e-3f);
    EXPECT_NEAR(TriangleArea(l), 500 * 120, 1.0f);

    img->type = ImageType::Simple;
    img->SetSprite("mode_city");  // 256x160
    img->preserveAspect = true;
    img->GetComponent<RectTransform>()->sizeDelta = Vec2(400, 400);
    const OverlayDrawList& a = Draw();
    EXPECT_NEAR(TriangleArea(a), 400.0f * 250.0f, 1.0f);
}

TEST_F(ImageTest, PictureShowsButtonColourWhereItsRectangleIs) {
    Button* b = nullptr;
    engine.BuildScene([&] {
        Canvas* c = UIFactory::CreateCanvas();
        b = UIFactory::CreateButton(&c->transform(), "Ok", "OK", Vec4(0.9f, 0.2f, 0.1f, 1));
        b->GetComponent<RectTransform>()->Place({1, 0}, {-40, 40}, {300, 120});
    });
    Frame();
    OverlayRaster raster(1280, 720, Vec3(0.1f, 0.3f, 0.6f));
    raster.Draw(UIOverlay::Current());
    Rect r = b->GetComponent<RectTransform>()->GetScreenRect();
    // Sample the face left of the label.
    Vec3 face = raster.Mean(int(r.x + 20), int(r.center().y - 5), int(r.x + 40), int(r.center().y + 5));
    EXPECT_GT(face.r, 0.6f);
    EXPECT_LT(face.g, 0.3f);
    Vec3 outside = raster.Mean(int(r.x - 40), int(r.y), int(r.x - 10), int(r.yMax()));
    EXPECT_NEAR(outside.b, 0.6f, 0.02f);
    // The label is white and sits in the middle.
    Vec3 brightest(0.0f);
    for (int x = int(r.center().x - 40); x < int(r.center().x + 40); ++x)
        for (int y = int(r.center().y - 15); y < int(r.center().y + 15); ++y)
            if (raster.At(x, y).g > brightest.g) brightest = raster.At(x, y);
    EXPECT_GT(brightest.g, 0.9f);
}
