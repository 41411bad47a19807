// Texts: crisp at the screen's own pixel size, alignment, wrapping, best fit.
#include "UITestScene.h"

#include "engine/ui/FontLibrary.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIOverlay.h"

using namespace haulage;
using namespace haulage::test;

namespace {
class TextTest : public UITestScene {
protected:
    // Builds a scene holding one centred text and hands back a pointer that the scene owns. A
    // frame has to run before the text's texture or quad is looked at.
    Text* Make(std::string s, Vec2 size, float fontSize) {
        Text* t = nullptr;
        engine.BuildScene([&] {
            t = UIFactory::CreateText(&UIFactory::CreateCanvas()->transform(), "levelText", s, fontSize);
            t->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, size);
        });
        return t;
    }
    // The text's quad on screen.
    Rect Quad(const Text* t) {
        for (auto& c : UIOverlay::Current().commands)
            if (c.texture == t->renderedTexture()) {
                // The box starts from a real vertex and not from zero, which would stretch it to
                // the screen's corner.
                Vec2 a = UIOverlay::Current().vertices[UIOverlay::Current().indices[c.firstIndex]].pos;
                Vec2 lo = a, hi = a;
                for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
                    Vec2 p = UIOverlay::Current().vertices[UIOverlay::Current().indices[i]].pos;
                    lo = glm::min(lo, p), hi = glm::max(hi, p);
                }
                return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
            }
        // Without a matching command the rectangle is empty, which the caller's width check
        // catches.
        return {};
    }
};
}  // namespace

TEST_F(TextTest, RendersAtScreenPixelSizeOnWholePixels) {
    ASSERT_TRUE(FontLibrary::Available());
    Text* t = Make("Level 3 \xE2\x80\x94 Jungle \xC3\xBC", {800, 100}, 48);
    struct Case {
        int w, h, px;
    };
    // Reference 1920x1080 with the default blend of width and height.
    for (Case c : {Case{1280, 720, 32}, Case{1920, 1080, 48}, Case{2400, 1080, 54}}) {
        // At 1280x720 both ratios are two thirds, so 48 becomes 32. At 2400x1080 the width ratio
        // is 1.25 and the height ratio 1, so the expected 54 lies between 60 and 48.
        UIScreen::SetSize(c.w, c.h);
        Frame();
        EXPECT_EQ(t->renderedPixelSize(), c.px) << c.w << "x" << c.h;
        Rect q = Quad(t);
        ASSERT_GT(q.width, 0.0f);
        // One texel per pixel, on the pixel grid: nothing is resampled.
        EXPECT_EQ(q.width, float(t->renderedTexture()->width));
        EXPECT_EQ(q.height, float(t->renderedTexture()->height));
        EXPECT_EQ(q.x, std::round(q.x));
        EXPECT_EQ(q.y, std::round(q.y));
        // Centred in its rectangle.
        Vec2 centre = t->GetComponent<RectTransform>()->ScreenCenter();
        // One pixel of slack, since a text with an odd size cannot be both centred on a whole
        // pixel and placed on the pixel grid.
        EXPECT_NEAR(q.center().x, centre.x, 1.0f);
        EXPECT_NEAR(q.center().y, centre.y, 1.0f);
    }
}

TEST_F(TextTest, WrapsAtItsWidthAndBestFitShrinksToFit) {
    UIScreen::SetSize(1920, 1080);  // one unit is one pixel
    Text* t = Make("Deliver the oil tanker to the harbour before the time runs out", {400, 300}, 40);
    Frame();
    const Texture2D* tex = t->renderedTexture();
    ASSERT_NE(tex, nullptr);
    EXPECT_LE(tex->width, 400);
    int line = FontLibrary::LineHeight(40, false);
    EXPECT_GE(tex->height, 3 * line);  // several lines

    // With wrapping off the sentence must fit on a single line, so only a smaller size can bring
    // it within 400.
    t->wrap = false;
    t->bestFit = true;
    t->bestFitMinSize = 8;
    Frame();
    EXPECT_LT(t->renderedPixelSize(), 40);
    EXPECT_LE(t->renderedTexture()->width, 400);
    Vec2 bigger = FontLibrary::Measure(t->text, t->renderedPixelSize() + 1, false);
    EXPECT_GT(bigger.x, 400.0f);  // the largest size that fits

    t->text = "OK";
    Frame();
    EXPECT_EQ(t->renderedPixelSize(), 40);  // never above its own size
}

TEST_F(TextTest, NewTextIsANewTextureSameTextIsReused) {
    Text* t = Make("1000", {400, 100}, 40);
    Frame();
    const Texture2D* first = t->renderedTexture();
    // The number is copied now, because the texture behind the pointer may be gone once the text
    // changes.
    std::uint64_t v = first->version;
    Frame();
    EXPECT_EQ(t->renderedTexture(), first);
    t->text = "2000";
    Frame();
    // Versions are compared instead of addresses, as a new texture could be given the address of a
    // freed one.
    EXPECT_NE(t->renderedTexture()->version, v);
}
