// The painter behind the atlas: a fill covers exactly the pixels its shape says (within
// the shape's bounds and across the runs it skips), arcs sweep the angles asked for, and
// fills blend over what is there.
#include "engine/ui/SpritePainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace haulage;

namespace {

using P = SpritePainter;
constexpr int kSize = 96;

// The alpha bytes a white fill of `shape` leaves on an empty image.
template <class S>
std::vector<int> Painted(const S& shape) {
    P p(kSize, kSize);
    p.Fill(shape, Vec4(1.0f));
    Texture2D t(kSize, kSize);
    p.CopyTo(t, 0, 0);
    std::vector<int> a;
    for (std::size_t i = 3; i < t.rgba.size(); i += 4) a.push_back(t.rgba[i]);
    return a;
}

// What asking the shape at every pixel centre gives.
template <class S>
std::vector<int> Expected(const S& shape) {
    std::vector<int> a;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float cover = Mathf::Clamp01(0.5f - shape(Vec2(float(x) + 0.5f, float(y) + 0.5f)));
            a.push_back(int(std::lround(cover * 255.0f)));
        }
    return a;
}

struct ShapeCase {
    std::string name;
    std::function<std::vector<int>()> painted, expected;
};

template <class S>
ShapeCase Case(std::string name, S shape) {
    return {std::move(name), [shape] { return Painted(shape); }, [shape] { return Expected(shape); }};
}

TEST(SpritePainterTest, FillCoversExactlyWhatTheShapeSays) {
    const Vec2 c(48, 48);
    const std::vector<ShapeCase> cases = {
        Case("circle", P::Circle(c, 30)),
        Case("circle over the edge", P::Circle({90, 10}, 25)),
        Case("ring", P::Ring(c, 30, 4)),
        Case("rounded box", P::Box(c, {36, 20}, 9)),
        Case("diagonal segment", P::Segment({10, 80}, {85, 12}, 5)),
        Case("triangle", P::Polygon({{10, 10}, {86, 40}, {20, 88}})),
        Case("star", P::Star(c, 44, 18, 5, 10)),
        Case("narrow arc", P::Arc(c, 34, 5, 20, 70)),
        Case("arc of half a turn", P::Arc(c, 34, 5, 270, 450)),
        Case("wide arc", P::Arc(c, 34, 5, 30, 300)),
        Case("arc across zero", P::Arc(c, 34, 5, -30, 30)),
        Case("arc past a turn", P::Arc(c, 34, 5, 345, 405)),
        Case("union", P::Union(P::Circle({30, 30}, 16), P::Box({66, 66}, {18, 12}))),
        Case("subtract", P::Subtract(P::Box(c, {40, 40}, 10), P::Circle(c, 20))),
        Case("intersect", P::Intersect(P::Circle(c, 40), P::Box({48, 20}, {48, 20}))),
        Case("grow", P::Grow(P::Polygon({{30, 30}, {66, 48}, {30, 66}}), 8)),
        Case("shrink", P::Grow(P::Star(c, 44, 18, 5), -5)),
        Case("rotate", P::Rotate(P::Box({48, 14}, {30, 8}, 3), c, 30)),
        Case("teeth", P::UnionAll(std::vector{P::Rotate(P::Box({48, 12}, {8, 10}), c, 0),
                                              P::Rotate(P::Box({48, 12}, {8, 10}), c, 100),
                                              P::Rotate(P::Box({48, 12}, {8, 10}), c, 225)})),
    };
    for (const ShapeCase& s : cases) {
        std::vector<int> got = s.painted(), want = s.expected();
        int wrong = 0, covered = 0;
        for (std::size_t i = 0; i < got.size(); ++i) wrong += got[i] != want[i], covered += want[i] > 0;
        EXPECT_EQ(wrong, 0) << s.name;
        EXPECT_GT(covered, 50) << s.name;  // the case draws something
    }
}

// The sweep of an arc, put as angles: between the two ends the distance is to the ring,
// elsewhere to the nearer round end.
float ArcByAngles(Vec2 c, float r, float hw, float fromDeg, float toDeg, Vec2 p) {
    float a0 = fromDeg * Mathf::Deg2Rad, span = (toDeg - fromDeg) * Mathf::Deg2Rad;
    Vec2 d = p - c;
    float off = std::atan2(d.y, d.x) - a0;
    off -= std::floor(off / (2.0f * Mathf::PI)) * 2.0f * Mathf::PI;
    if (off <= span) return std::fabs(glm::length(d) - r) - hw;
    Vec2 e0 = c + Vec2(std::cos(a0), std::sin(a0)) * r, e1 = c + Vec2(std::cos(a0 + span), std::sin(a0 + span)) * r;
    return std::min(glm::length(p - e0), glm::length(p - e1)) - hw;
}

TEST(SpritePainterTest, ArcSweepsClockwiseFromItsStartToItsEnd) {
    const Vec2 c(0, 0);
    const float spans[][2] = {{195, 250}, {345.6f, 405}, {150, 210}, {-30, 30}, {200, 340}, {264, 276},
                              {30, 300},  {270, 450},    {0, 180},   {90, 359}, {0, 360}};
    for (auto& s : spans) {
        auto arc = P::Arc(c, 40, 4, s[0], s[1]);
        for (int deg = 0; deg < 360; deg += 3)
            for (float radius : {0.5f, 20.0f, 40.0f, 60.0f}) {
                Vec2 p = c + Vec2(std::cos(float(deg) * Mathf::Deg2Rad), std::sin(float(deg) * Mathf::Deg2Rad)) * radius;
                EXPECT_NEAR(arc(p), ArcByAngles(c, 40, 4, s[0], s[1], p), 1e-3f)
                    << "arc " << s[0] << ".." << s[1] << " at " << deg << " deg, radius " << radius;
            }
    }
    // Clockwise on the image (y down): from +x, a quarter turn reaches +y, below the centre.
    auto quarter = P::Arc(c, 40, 4, 0, 90);
    EXPECT_LT(quarter(Vec2(0, 40)), 0.0f);
    EXPECT_GT(quarter(Vec2(0, -40)), 10.0f);
}

TEST(SpritePainterTest, FillsBlendOverAndEraseKeepsTheColour) {
    P p(8, 8);
    Rect all(0, 0, 8, 8);
    p.Fill(P::Box({4, 4}, {10, 10}), Vec4(1, 0, 0, 1), all);
    p.Fill(P::Box({4, 4}, {10, 10}), Vec4(0, 0, 1, 0.25f), all);  // a quarter of blue over red
    p.Fill(P::Box({4, 4}, {10, 10}), P::VerticalGradient(Vec4(0, 1, 0, 0.5f), Vec4(0, 1, 0, 0.5f), 0, 8), Rect(0, 0, 8, 2));
    p.Erase(P::Box({6, 6}, {2, 2}));
    Texture2D t(8, 8);
    p.CopyTo(t, 0, 0);
    auto px = [&](int x, int y) {
        std::size_t i = (std::size_t(y) * 8 + std::size_t(x)) * 4;
        return std::vector<int>{t.rgba[i], t.rgba[i + 1], t.rgba[i + 2], t.rgba[i + 3]};
    };
    EXPECT_EQ(px(2, 4), (std::vector<int>{191, 0, 64, 255}));
    // The area given (plus the margin of an antialiased edge) limits a fill: half green over
    // that in rows 0 to 3, nothing in row 4.
    EXPECT_EQ(px(2, 0), (std::vector<int>{96, 128, 32, 255}));
    EXPECT_EQ(px(2, 3), (std::vector<int>{96, 128, 32, 255}));
    // A hole is transparent but keeps the colour under it.
    EXPECT_EQ(px(6, 6), (std::vector<int>{191, 0, 64, 0}));
}

}  // namespace
