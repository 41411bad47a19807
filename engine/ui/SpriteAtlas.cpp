/*
 * Paints the interface's built-in pictures in code and serves them by name as regions of one
 * shared texture. The catalogue pairs sizes with drawing functions, and on first use a layout pass
 * gives the pictures places and sprites without painting a pixel. Asking for a sprite paints it on
 * its own canvas, bleeds colour into its transparent surroundings and copies the block into the
 * sheet; asking for the texture paints whatever still waits. The sprite table, the waiting list
 * and the sheet's pixels are shared state, which the public calls reach under one mutex once the
 * layout is done.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/core/Log.h"
#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace haulage {
namespace {

using P = SpritePainter;

// The present catalogue fills the height exactly: its seven rows are 256, 160, 160, 128, 128, 128
// and 8 high, 968 together, and two pads of 4 for each row bring that to 1024. A picture that
// opens another row needs a larger sheet.
constexpr int kAtlasSize = 1024;
// Margin on each side of a picture, and also the number of bleeding passes: a pass carries colour
// one pixel outwards, so this many take it from a picture's edge to the margin's outer edge.
constexpr int kPad = 4;

const Vec4 kWhite{1.0f};
const Vec4 kGold{1.0f, 0.80f, 0.22f, 1.0f};
const Vec4 kGoldDark{0.78f, 0.52f, 0.07f, 1.0f};
const Vec4 kGoldLight{1.0f, 0.94f, 0.58f, 1.0f};

Vec4 Grey(float v, float a = 1.0f) { return {v, v, v, a}; }
Vec4 Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

// `w` and `h` size both the canvas handed to `draw` and the place in the sheet, so a drawing
// function works in pixels from (0,0) at the top-left to (w,h), y down.
struct Entry {
    std::string name;
    int w, h;
    Vec4 border;  // left, bottom, right, top
    std::function<void(P&)> draw;
};

// --- Icons -------------------------------------------------------------------------

auto ArrowRight() {
    // The arrow is symmetric about y = 64, so turning it about (64,64) gives the other three. The
    // shaft ends at x = 68, inside the head, so the union shows no seam.
    auto head = P::Grow(P::Polygon({{66, 28}, {102, 64}, {66, 100}}), 7);
    auto shaft = P::Box({42, 64}, {26, 13}, 5);
    return P::Union(head, shaft);
}

void DrawButton(P& p) {
    // A dark lip under a lit face: reads as raised once tinted.
    p.Fill(P::Box({32, 33.5f}, {31.5f, 30.0f}, 18), Grey(0.60f));
    // The face ends at y = 59 and the lip below it at 63.5, which leaves 4.5 pixels of lip showing
    // at the bottom.
    p.Fill(P::Box({32, 30.5f}, {30.5f, 28.5f}, 17), P::VerticalGradient(Grey(1.0f), Grey(0.84f), 2, 59));
    p.Fill(P::Box({32, 13.0f}, {25.0f, 8.0f}, 8), Grey(1.0f, 0.35f));
}

// The intersection keeps the shackle down to y = 72 and the body starts at 57, so painting the
// body second hides the cut ends. The keyhole is erased last, which makes it a real hole that
// shows what lies behind the icon.
void DrawLock(P& p) {
    auto shackle = P::Intersect(P::Subtract(P::Box({64, 46}, {29, 34}, 29), P::Box({64, 50}, {16, 28}, 16)),
                                P::Box({64, 36}, {40, 36}));
    p.Fill(shackle, Grey(0.86f));
    p.Fill(P::Box({64, 88}, {42, 31}, 10), P::VerticalGradient(Grey(1.0f), Grey(0.88f), 57, 119));
    p.Erase(P::Union(P::Circle({64, 82}, 9), P::Box({64, 96}, {4.5f, 10}, 2)));
}

void DrawHand(P& p) {
    // A hand pointing up: index finger raised, three fingers folded, thumb out to the left.
    auto finger = P::Box({50, 40}, {11, 33}, 11);
    auto palm = P::Box({72, 94}, {33, 26}, 16);
    auto middle = P::Box({73, 72}, {11, 14}, 10), ring = P::Box({93, 75}, {10, 13}, 9), pinky = P::Box({110, 82}, {8, 11}, 8);
    auto thumb = P::Segment({48, 100}, {24, 76}, 11);
    auto hand = P::Union(P::Union(P::Union(finger, palm), P::Union(middle, ring)), P::Union(pinky, thumb));
    // The same silhouette grown by 4 goes down first and stays visible as a dark outline around
    // the hand. The thin lines come last, as they mark the gaps between fingers that the union has
    // merged.
    p.Fill(P::Grow(hand, 4), Grey(0.12f));
    p.Fill(hand, P::VerticalGradient(Grey(1.0f), Grey(0.88f), 6, 120));
    p.Fill(P::Segment({84, 64}, {84, 80}, 1.4f), Grey(0.55f));
    p.Fill(P::Segment({103, 68}, {103, 84}, 1.4f), Grey(0.55f));
    p.Fill(P::Segment({63, 60}, {63, 82}, 1.4f), Grey(0.55f));
}

void DrawCoin(P& p) {
    Vec2 c{64, 64};
    p.Fill(P::Circle(c, 60), kGoldDark);
    p.Fill(P::Circle(c, 54), P::VerticalGradient(kGoldLight, kGold, 12, 118));
    p.Fill(P::Ring(c, 44, 2.5f), Rgb(0.80f, 0.56f, 0.10f, 0.85f));
    p.Fill(P::Star(c + Vec2(0, 2), 26, 11, 5), Rgb(0.86f, 0.60f, 0.10f));
    p.Fill(P::Arc(c, 50, 3.0f, 195, 250), Grey(1.0f, 0.65f));
}

void DrawStar(P& p, bool filled) {
    auto star = P::Star({64, 68}, 60, 25, 5);
    if (filled) {
        p.Fill(star, kGoldDark);
        // A negative growth shrinks the star, so 5 pixels of the shape painted before it remain as
        // a rim.
        p.Fill(P::Grow(star, -5), P::VerticalGradient(kGoldLight, kGold, 10, 110));
    } else {
        p.Fill(star, Grey(0.55f, 0.9f));
        p.Fill(P::Grow(star, -5), Grey(0.25f, 0.55f));
    }
}

void DrawGauge(P& p) {
    Vec2 c{128, 128};
    p.Fill(P::Circle(c, 125), P::VerticalGradient(Rgb(0.20f, 0.21f, 0.25f), Rgb(0.06f, 0.06f, 0.08f), 4, 252));
    p.Fill(P::Ring(c, 121, 3.5f), Rgb(0.78f, 0.80f, 0.84f));
    // Angles are degrees from the right, clockwise on screen because y points down. The dial
    // sweeps 270 degrees from 135 (lower left) over the top to 405 (lower right); the red zone
    // starts at 78% of that, 345.6 degrees. The end is written past 360 so that it stays above the
    // start.
    p.Fill(P::Arc(c, 106, 6.0f, 135 + 270 * 0.78f, 405), Rgb(0.92f, 0.16f, 0.10f));
    for (int i = 0; i <= 20; ++i) {
        // Twenty steps of 13.5 degrees cover the 270 of the sweep. Even steps get the long, thick
        // marks: step 10 is a major one at 270 degrees, straight up, and step 16, at 351, is the
        // first inside the red zone.
        float a = (135.0f + 13.5f * float(i)) * Mathf::Deg2Rad;
        Vec2 d(std::cos(a), std::sin(a));
        bool major = i % 2 == 0;
        p.Fill(P::Segment(c + d * (major ? 96.0f : 103.0f), c + d * 113.0f, major ? 2.6f : 1.3f),
               major ? kWhite : Grey(0.7f));
    }
    p.Fill(P::Circle(c, 13), Grey(0.62f));
    p.Fill(P::Circle(c, 7), Grey(0.22f));
}

// The needle points up with its hub at (16,140), while the picture's centre is (16,80). It has to
// be turned about the hub to sweep a dial properly.
void DrawNeedle(P& p) {
    p.Fill(P::Grow(P::Polygon({{16, 6}, {21, 140}, {11, 140}}), 1.5f), Rgb(0.96f, 0.22f, 0.12f));
    p.Fill(P::Circle({16, 140}, 12), Grey(0.85f));
    p.Fill(P::Circle({16, 140}, 5), Grey(0.3f));
}

void DrawWheel(P& p) {
    Vec2 c{128, 128};
    auto spokes = P::Union(P::Union(P::Segment(c, c + Vec2(-94, 12), 13), P::Segment(c, c + Vec2(94, 12), 13)),
                            P::Segment(c, c + Vec2(0, 94), 13));
    p.Fill(P::Grow(spokes, 2), Grey(0.1f));
    p.Fill(spokes, Grey(0.30f));
    p.Fill(P::Ring(c, 104, 19), Grey(0.10f));
    p.Fill(P::Ring(c, 104, 16), P::VerticalGradient(Grey(0.30f), Grey(0.15f), 8, 248));
    p.Fill(P::Arc(c, 104, 16, 150, 210), Grey(0.22f));
    p.Fill(P::Arc(c, 104, 16, -30, 30), Grey(0.22f));
    p.Fill(P::Arc(c, 112, 2.5f, 200, 340), Grey(0.5f, 0.7f));
    // The orange mark is centred on 270 degrees, the top of the rim when the wheel is straight, so
    // a turn of the otherwise mirror-symmetric wheel can be read. It must follow the rim fills,
    // which would cover it.
    p.Fill(P::Arc(c, 104, 16, 264, 276), Rgb(0.96f, 0.55f, 0.10f));
    p.Fill(P::Circle(c, 36), Grey(0.12f));
    p.Fill(P::Circle(c, 32), P::VerticalGradient(Grey(0.36f), Grey(0.2f), 96, 160));
    p.Fill(P::Circle(c, 9), Grey(0.65f));
}

void DrawPedal(P& p, bool gas) {
    float w = float(p.width()), h = float(p.height());
    // The centre doubles as the half size in the boxes below: subtracting 2 or 5 from it leaves a
    // margin of that many pixels on every side.
    Vec2 c{w / 2, h / 2};
    p.Fill(P::Box(c, c - Vec2(2), 14), Grey(0.08f));
    p.Fill(P::Box(c, c - Vec2(5), 12), P::VerticalGradient(Grey(0.40f), Grey(0.20f), 4, h - 4));
    int ridges = gas ? 8 : 5;
    // Ridges run from y = 20 to h - 20. The counts suit the two heights so that the spacing nearly
    // matches: (192 - 40) / 7 is about 21.7 for gas, (128 - 40) / 4 is 22 for brake. The division
    // needs at least two ridges.
    float step = (h - 40) / float(ridges - 1);
    for (int i = 0; i < ridges; ++i)
        p.Fill(P::Box({c.x, 20 + step * float(i)}, {c.x - 16, 3.5f}, 3.5f), Grey(0.55f));
}

void DrawRestart(P& p) {
    Vec2 c{64, 64};
    p.Fill(P::Arc(c, 40, 10, 30, 300), kWhite);
    // The arrowhead sits where the arc ends, so this angle must equal the arc's last argument.
    // `tangent` points towards growing angles, clockwise on screen: the tip lies 20 ahead of the
    // end point and the base 4 behind it, 19 to either side.
    float a = 300 * Mathf::Deg2Rad;
    Vec2 radial(std::cos(a), std::sin(a)), tangent(-std::sin(a), std::cos(a));
    Vec2 e = c + radial * 40.0f;
    p.Fill(P::Grow(P::Polygon({e + tangent * 20.0f, e - tangent * 4.0f + radial * 19.0f, e - tangent * 4.0f - radial * 19.0f}), 2),
           kWhite);
}

void DrawGear(P& p) {
    Vec2 c{64, 64};
    std::vector<P::RotateShape<P::BoxShape>> teeth;
    // One tooth at the top, spanning y = 4 to 32, is turned about the centre in steps of 45
    // degrees. The disc of radius 40 reaches up to y = 24, so each tooth overlaps it by 8 pixels
    // and no gap opens at the root.
    for (int k = 0; k < 8; ++k) teeth.push_back(P::Rotate(P::Box({64, 18}, {10, 14}, 3), c, float(k) * 45.0f));
    p.Fill(P::Union(P::Circle(c, 40), P::UnionAll(std::move(teeth))), kWhite);
    p.Erase(P::Circle(c, 16));
}

// --- Mode pictures (256x160) ---------------------------------------------------------

// Only the corners: along the straight edges the rounded box covers every pixel.
void RoundCorners(P& p) {
    // The radius is 18 and the squares are 20 wide, so each square holds a whole corner curve with
    // 2 pixels to spare. A larger radius needs larger squares.
    auto outside = P::Complement(P::Box({128, 80}, {128, 80}, 18));
    for (Vec2 corner : {Vec2(0, 0), Vec2(236, 0), Vec2(0, 140), Vec2(236, 140)})
        p.Erase(outside, Rect(corner.x, corner.y, 20, 20));
}

// The box reaches 2 pixels beyond the 256x160 picture on each side, so its own edges fall outside
// and the border pixels are fully covered.
void Sky(P& p, Vec4 top, Vec4 bottom, float y1) { p.Fill(P::Box({128, 80}, {130, 82}), P::VerticalGradient(top, bottom, 0, y1)); }

void DrawCity(P& p) {
    Sky(p, Rgb(0.28f, 0.52f, 0.92f), Rgb(0.74f, 0.87f, 1.0f), 120);
    struct B {
        float x, w, h;
        Vec4 c;
    };
    // Left edge, width, height and colour. Neighbours overlap by a few pixels and later ones are
    // painted over earlier ones, so the order decides which front shows; the first and last run
    // off the picture.
    const B bs[] = {{-4, 34, 70, Rgb(0.30f, 0.36f, 0.50f)}, {26, 26, 100, Rgb(0.20f, 0.25f, 0.36f)},
                    {50, 38, 58, Rgb(0.36f, 0.42f, 0.56f)}, {86, 30, 112, Rgb(0.24f, 0.29f, 0.42f)},
                    {114, 36, 80, Rgb(0.32f, 0.38f, 0.52f)}, {148, 24, 96, Rgb(0.20f, 0.24f, 0.34f)},
                    {170, 40, 66, Rgb(0.34f, 0.40f, 0.54f)}, {208, 30, 104, Rgb(0.22f, 0.27f, 0.40f)},
                    {236, 28, 74, Rgb(0.30f, 0.35f, 0.48f)}};
    for (const B& b : bs) {
        // Buildings stand on y = 122, just under the top of the kerb at 121, which is painted
        // afterwards and hides their feet. The rectangle passed to Fill limits the work to the
        // building's own area.
        float top = 122 - b.h;
        p.Fill(P::Box({b.x + b.w / 2, top + b.h / 2}, {b.w / 2, b.h / 2}), b.c, Rect(b.x, top, b.w, b.h));
        int i = 0;
        for (float y = top + 6; y < 114; y += 10)
            for (float x = b.x + 5; x + 5 < b.x + b.w - 3; x += 8, ++i) {
                // A fixed pattern instead of random numbers, so the picture comes out the same in
                // every run. In the second building the first row is at y = 28: window 0 gives 28
                // % 5 = 3 and is lit, window 1 gives 35 % 5 = 0 and is dark.
                bool lit = (i * 7 + int(y)) % 5 != 0;
                p.Fill(P::Box({x + 2, y + 2.5f}, {2, 2.5f}), lit ? Rgb(1.0f, 0.86f, 0.42f) : Rgb(0.42f, 0.48f, 0.60f),
                       Rect(x, y, 4, 5));
            }
    }
    p.Fill(P::Box({128, 124}, {130, 3}), Grey(0.6f));
    p.Fill(P::Box({128, 144}, {130, 17}), Grey(0.22f));
    for (float x = 4; x < 256; x += 36) p.Fill(P::Box({x + 8, 143}, {8, 1.8f}), kWhite, Rect(x, 140, 16, 6));
}

void DrawJungle(P& p) {
    Sky(p, Rgb(0.50f, 0.78f, 0.95f), Rgb(0.86f, 0.96f, 0.90f), 110);
    // The hills are big circles centred below the picture's bottom edge at 160, so just their tops
    // show: this one peaks at y = 190 - 120 = 70. They are painted from back to front.
    p.Fill(P::Circle({60, 190}, 120), Rgb(0.36f, 0.62f, 0.36f));
    p.Fill(P::Circle({210, 200}, 120), Rgb(0.30f, 0.56f, 0.32f));
    p.Fill(P::Circle({130, 250}, 140), Rgb(0.18f, 0.46f, 0.20f));
    p.Fill(P::Polygon({{112, 160}, {144, 160}, {134, 112}, {124, 112}}), Rgb(0.58f, 0.42f, 0.25f));
    const float trees[][2] = {{24, 100}, {62, 92}, {196, 96}, {232, 104}};
    for (auto& t : trees) {
        p.Fill(P::Segment({t[0], t[1]}, {t[0] + 2, t[1] + 50}, 4), Rgb(0.40f, 0.25f, 0.12f));
        p.Fill(P::Circle({t[0] - 10, t[1] + 4}, 14), Rgb(0.10f, 0.40f, 0.14f));
        p.Fill(P::Circle({t[0] + 10, t[1] + 2}, 15), Rgb(0.12f, 0.46f, 0.16f));
        p.Fill(P::Circle({t[0], t[1] - 10}, 15), Rgb(0.16f, 0.54f, 0.20f));
    }
}

void DrawSnow(P& p) {
    Sky(p, Rgb(0.60f, 0.74f, 0.90f), Rgb(0.90f, 0.95f, 1.0f), 110);
    p.Fill(P::Polygon({{-10, 120}, {70, 30}, {150, 120}}), Rgb(0.55f, 0.60f, 0.72f));
    p.Fill(P::Polygon({{90, 120}, {180, 20}, {270, 120}}), Rgb(0.48f, 0.54f, 0.66f));
    // The snow caps share the mountains' peaks and their outer corners lie on or near the slopes,
    // so a mountain that moves has to take its cap along.
    p.Fill(P::Polygon({{70, 30}, {86, 48}, {76, 46}, {66, 54}, {56, 46}}), kWhite);
    p.Fill(P::Polygon({{180, 20}, {199, 42}, {187, 39}, {178, 48}, {166, 38}}), kWhite);
    p.Fill(P::Circle({128, 330}, 220), P::VerticalGradient(Rgb(0.97f, 0.98f, 1.0f), Rgb(0.82f, 0.88f, 0.97f), 110, 160));
    const float pines[][2] = {{30, 104}, {216, 100}, {240, 110}};
    for (auto& t : pines) {
        p.Fill(P::Polygon({{t[0], t[1] - 26}, {t[0] + 14, t[1] + 14}, {t[0] - 14, t[1] + 14}}), Rgb(0.10f, 0.34f, 0.22f));
        p.Fill(P::Polygon({{t[0], t[1] - 26}, {t[0] + 5, t[1] - 12}, {t[0] - 5, t[1] - 12}}), kWhite);
    }
    for (int i = 0; i < 40; ++i) {
        // Scatters the flakes without a random generator. 53 is odd, so x does not repeat within
        // 256 steps; y stays below 150. Flake 1 lands at (53,30), flake 2 at (106,62).
        float x = float((i * 53) % 256), y = float((i * 29 + (i * i) % 17) % 150);
        p.Fill(P::Circle({x, y}, 1.6f), Grey(1.0f, 0.9f), Rect(x - 3, y - 3, 6, 6));
    }
}

void DrawDessert(P& p) {
    Sky(p, Rgb(1.0f, 0.68f, 0.32f), Rgb(1.0f, 0.90f, 0.62f), 110);
    p.Fill(P::Circle({194, 48}, 22), Rgb(1.0f, 0.96f, 0.74f));
    p.Fill(P::Circle({40, 230}, 130), Rgb(0.93f, 0.70f, 0.38f));
    p.Fill(P::Circle({230, 240}, 140), Rgb(0.86f, 0.60f, 0.30f));
    p.Fill(P::Circle({130, 300}, 170), Rgb(0.97f, 0.80f, 0.50f));
    Vec4 cactus = Rgb(0.30f, 0.55f, 0.26f);
    p.Fill(P::Segment({70, 82}, {70, 128}, 6), cactus);
    p.Fill(P::Segment({58, 96}, {58, 108}, 4), cactus);
    p.Fill(P::Segment({58, 108}, {70, 108}, 4), cactus);
    p.Fill(P::Segment({82, 90}, {82, 102}, 4), cactus);
    p.Fill(P::Segment({82, 102}, {70, 102}, 4), cactus);
}

void DrawOffroad(P& p) {
    Sky(p, Rgb(0.58f, 0.74f, 0.86f), Rgb(0.86f, 0.90f, 0.90f), 100);
    p.Fill(P::Circle({50, 200}, 130), Rgb(0.52f, 0.40f, 0.26f));
    p.Fill(P::Circle({220, 210}, 140), Rgb(0.44f, 0.32f, 0.20f));
    // A muddy track winding off to the hills, with wheel ruts.
    p.Fill(P::Grow(P::Polygon({{70, 164}, {190, 164}, {150, 118}, {136, 96}, {126, 96}, {118, 118}}), 2), Rgb(0.34f, 0.24f, 0.15f));
    p.Fill(P::Segment({104, 164}, {128, 110}, 2.0f), Rgb(0.24f, 0.16f, 0.10f));
    p.Fill(P::Segment({158, 164}, {140, 110}, 2.0f), Rgb(0.24f, 0.16f, 0.10f));
    p.Fill(P::Box({136, 146}, {16, 4}, 4), Rgb(0.45f, 0.58f, 0.72f, 0.85f));
    p.Fill(P::Circle({206, 126}, 10), Grey(0.56f));
    p.Fill(P::Circle({220, 131}, 6), Grey(0.48f));
    p.Fill(P::Circle({52, 136}, 8), Grey(0.5f));
}

void DrawDrift(P& p) {
    p.Fill(P::Box({128, 80}, {130, 82}), Rgb(0.24f, 0.50f, 0.24f));
    // The bend's centre lies 40 pixels below the picture, so the upper half of the circle is
    // enough for the kerbs: 24 pieces of 7.5 degrees make the 180 from left over the top to right,
    // red on even steps and white on odd ones.
    Vec2 c{128, 200};
    p.Fill(P::Ring(c, 150, 40), Grey(0.26f));
    for (int i = 0; i < 24; ++i) {
        float a0 = 180.0f + float(i) * 7.5f;
        p.Fill(P::Arc(c, 192, 4, a0, a0 + 7.5f), i % 2 ? kWhite : Rgb(0.85f, 0.12f, 0.10f));
        p.Fill(P::Arc(c, 108, 4, a0, a0 + 7.5f), i % 2 ? kWhite : Rgb(0.85f, 0.12f, 0.10f));
    }
    p.Fill(P::Arc(c, 140, 2.2f, 200, 300), Grey(0.08f, 0.8f));
    p.Fill(P::Arc(c, 156, 2.2f, 210, 310), Grey(0.08f, 0.8f));
    p.Fill(P::Arc(c, 150, 1.5f, 190, 350), Grey(0.9f, 0.6f));
}

void DrawParking(P& p) {
    p.Fill(P::Box({128, 80}, {130, 82}), P::VerticalGradient(Grey(0.36f), Grey(0.26f), 0, 160));
    p.Fill(P::Box({150, 72}, {100, 2.5f}), kWhite);
    for (float x : {50.0f, 110.0f, 170.0f, 230.0f}) p.Fill(P::Box({x, 112}, {2.5f, 40}), kWhite);
    p.Fill(P::Box({140, 112}, {20, 30}, 8), Rgb(0.86f, 0.20f, 0.18f));
    p.Fill(P::Box({140, 100}, {15, 7}, 4), Rgb(0.25f, 0.30f, 0.40f));
    p.Fill(P::Box({140, 126}, {15, 5}, 3), Rgb(0.25f, 0.30f, 0.40f));
    p.Fill(P::Box({40, 40}, {26, 26}, 7), Rgb(0.14f, 0.40f, 0.86f));
    p.Fill(P::Box({40, 40}, {23, 23}, 5), Rgb(0.18f, 0.46f, 0.92f));
    // The letter's bowl is an arc from 270 degrees (top) through the right to 450 (bottom) of
    // radius 8 about y = 33; the two segments join its ends, at y = 25 and 41, to the stem.
    auto letter = P::Union(P::Union(P::Box({33, 40}, {4.5f, 16}, 1.5f), P::Arc({39, 33}, 8, 4.2f, 270, 450)),
                           P::Union(P::Segment({33, 25}, {39, 25}, 4.2f), P::Segment({33, 41}, {39, 41}, 4.2f)));
    p.Fill(letter, kWhite);
}

// A name must be unique, as the layout keys its tables by it. The order here counts too: among
// pictures of equal height it decides which is placed first.
std::vector<Entry> Catalogue() {
    std::vector<Entry> e;
    auto icon = [&](std::string n, std::function<void(P&)> f) { e.push_back({std::move(n), 128, 128, Vec4(0.0f), std::move(f)}); };
    // The box is larger than the 8x8 picture, so its border pixels are solid white as well.
    e.push_back({"white", 8, 8, Vec4(0.0f), [](P& p) { p.Fill(P::Box({4, 4}, {6, 6}), kWhite); }});
    e.push_back({"circle", 64, 64, Vec4(0.0f), [](P& p) { p.Fill(P::Circle({32, 32}, 31), kWhite); }});
    e.push_back({"ring", 64, 64, Vec4(0.0f), [](P& p) { p.Fill(P::Ring({32, 32}, 27, 4), kWhite); }});
    // The border of a stretchable picture has to contain the whole corner curve, or stretching
    // would distort it. Here the curve ends 0.5 + 18 = 18.5 pixels in, within the border of 22;
    // two borders take 44 of the 64 pixels and leave a middle to stretch.
    e.push_back({"rounded", 64, 64, Vec4(22.0f), [](P& p) { p.Fill(P::Box({32, 32}, {31.5f, 31.5f}, 18), kWhite); }});
    e.push_back({"panel", 64, 64, Vec4(18.0f), [](P& p) { p.Fill(P::Box({32, 32}, {31.5f, 31.5f}, 14), kWhite); }});
    e.push_back({"outline", 64, 64, Vec4(18.0f), [](P& p) {
                     p.Fill(P::Subtract(P::Box({32, 32}, {31.5f, 31.5f}, 14), P::Box({32, 32}, {27.5f, 27.5f}, 10)), kWhite);
                 }});
    e.push_back({"button", 64, 64, Vec4(24.0f), DrawButton});
    icon("lock", DrawLock);
    icon("tick", [](P& p) { p.Fill(P::Union(P::Segment({24, 66}, {52, 94}, 11), P::Segment({52, 94}, {104, 34}, 11)), kWhite); });
    icon("cross", [](P& p) { p.Fill(P::Union(P::Segment({32, 32}, {96, 96}, 11), P::Segment({96, 32}, {32, 96}, 11)), kWhite); });
    icon("arrow_right", [](P& p) { p.Fill(ArrowRight(), kWhite); });
    // Positive angles turn clockwise on screen: 90 takes the right arrow to down, -90 to up.
    icon("arrow_left", [](P& p) { p.Fill(P::Rotate(ArrowRight(), {64, 64}, 180), kWhite); });
    icon("arrow_up", [](P& p) { p.Fill(P::Rotate(ArrowRight(), {64, 64}, -90), kWhite); });
    icon("arrow_down", [](P& p) { p.Fill(P::Rotate(ArrowRight(), {64, 64}, 90), kWhite); });
    // A car's blinker and hazard symbols: solid heads without a shaft, and a warning
    // triangle. Simple shapes, so a small size does (the atlas is nearly full).
    auto small = [&](std::string n, std::function<void(P&)> f) { e.push_back({std::move(n), 64, 64, Vec4(0.0f), std::move(f)}); };
    small("indicator_left", [](P& p) { p.Fill(P::Grow(P::Polygon({{13, 32}, {43, 13}, {43, 51}}), 3), kWhite); });
    small("indicator_right", [](P& p) { p.Fill(P::Grow(P::Polygon({{51, 32}, {21, 13}, {21, 51}}), 3), kWhite); });
    // A phone held sideways and tipped: the tilt steering.
    small("tilt_phone", [](P& p) {
        p.Fill(P::Rotate(P::Subtract(P::Box({32, 32}, {26, 14}, 5), P::Box({32, 32}, {21, 9}, 2)), {32, 32}, -20), kWhite);
    });
    small("hazard", [](P& p) {
        p.Fill(P::Subtract(P::Grow(P::Polygon({{32, 10}, {55, 50}, {9, 50}}), 3), P::Polygon({{32, 26}, {44, 46}, {20, 46}})),
               kWhite);
    });
    icon("hand", DrawHand);
    icon("coin", DrawCoin);
    icon("star", [](P& p) { DrawStar(p, true); });
    icon("star_empty", [](P& p) { DrawStar(p, false); });
    icon("pause", [](P& p) { p.Fill(P::Union(P::Box({46, 64}, {13, 40}, 6), P::Box({82, 64}, {13, 40}, 6)), kWhite); });
    icon("play", [](P& p) { p.Fill(P::Grow(P::Polygon({{44, 30}, {98, 64}, {44, 98}}), 7), kWhite); });
    icon("home", [](P& p) {
        p.Fill(P::Union(P::Grow(P::Polygon({{64, 20}, {110, 62}, {18, 62}}), 4), P::Box({64, 88}, {32, 28}, 4)), kWhite);
        p.Erase(P::Box({64, 100}, {10, 17}, 3));
    });
    icon("restart", DrawRestart);
    icon("gear", DrawGear);
    e.push_back({"gauge", 256, 256, Vec4(0.0f), DrawGauge});
    e.push_back({"needle", 32, 160, Vec4(0.0f), DrawNeedle});
    e.push_back({"steering_wheel", 256, 256, Vec4(0.0f), DrawWheel});
    e.push_back({"pedal_gas", 96, 192, Vec4(0.0f), [](P& p) { DrawPedal(p, true); }});
    e.push_back({"pedal_brake", 160, 128, Vec4(0.0f), [](P& p) { DrawPedal(p, false); }});
    // Rounding must come after the picture is painted, as anything filled later would cover the
    // corners again.
    auto mode = [&](std::string n, void (*f)(P&)) {
        e.push_back({std::move(n), 256, 160, Vec4(0.0f), [f](P& p) {
                         f(p);
                         RoundCorners(p);
                     }});
    };
    mode("mode_city", DrawCity);
    mode("mode_jungle", DrawJungle);
    mode("mode_snow", DrawSnow);
    mode("mode_dessert", DrawDessert);
    mode("mode_offroad", DrawOffroad);
    mode("mode_drift", DrawDrift);
    mode("mode_parking", DrawParking);
    return e;
}

// Transparent pixels take the colour of their neighbours, so filtering at a sprite's
// edge never pulls in a dark fringe. Each pass sets every transparent pixel to the mean of
// the coloured ones (not transparent black) in its 3x3 neighbourhood, itself included.
// Only pixels whose neighbourhood changed in the pass before can change, so after a full
// first look a pass visits just the neighbours of what the last one changed.
void BleedColours(Texture2D& t, int passes) {
    // Words with a border of transparent black, so neighbours need no bounds checks; a
    // word is zero exactly when its pixel is transparent black and lends nothing.
    const int w = t.width, h = t.height, stride = w + 2;
    // Each word holds one pixel's four bytes in memory order, copied with memcpy, so the zero test
    // and the byte view below work whatever the machine's byte order.
    std::vector<std::uint32_t> words(std::size_t(stride) * std::size_t(h + 2), 0u);
    std::vector<std::uint8_t> clear(words.size(), 0);  // transparent, inside the border
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = &words[std::size_t(y + 1) * std::size_t(stride) + 1];
        std::memcpy(row, &t.rgba[std::size_t(y) * std::size_t(w) * 4], std::size_t(w) * 4);
        const std::uint8_t* src = &t.rgba[std::size_t(y) * std::size_t(w) * 4];
        std::uint8_t* c = &clear[std::size_t(y + 1) * std::size_t(stride) + 1];
        for (int x = 0; x < w; ++x) c[x] = src[x * 4 + 3] == 0;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(words.data());
    const std::ptrdiff_t s = stride;
    // Index steps to a pixel's 3x3 neighbourhood, itself included. The one-pixel border keeps them
    // inside `words` for any pixel of the picture.
    const std::ptrdiff_t around[9] = {-s - 1, -s, -s + 1, -1, 0, 1, s - 1, s, s + 1};

    // First look: transparent pixels with anything coloured around them.
    std::vector<std::uint32_t> todo, changed, result;
    for (int y = 1; y <= h; ++y) {
        const std::uint32_t *up = &words[std::size_t(y - 1) * std::size_t(s)], *mid = up + s, *low = mid + s;
        const std::uint8_t* c = &clear[std::size_t(y) * std::size_t(s)];
        for (int x = 1; x <= w; ++x)
            if (c[x] && (up[x - 1] | up[x] | up[x + 1] | mid[x - 1] | mid[x] | mid[x + 1] | low[x - 1] | low[x] | low[x + 1]) != 0)
                todo.push_back(std::uint32_t(y * s + x));
    }
    // Zero means not queued yet, which is why passes count from 1. The mark is one byte, so it can
    // tell apart pass numbers up to 255.
    std::vector<std::uint8_t> queued(words.size(), 0);  // the pass a pixel was last queued for
    for (int pass = 1; pass <= passes; ++pass) {
        result.resize(todo.size());
        for (std::size_t i = 0; i < todo.size(); ++i) {
            std::ptrdiff_t k = todo[i];
            int r = 0, g = 0, b = 0, m = 0;
            for (std::ptrdiff_t d : around) {
                std::ptrdiff_t j = k + d;
                // An opaque black pixel still counts, because its alpha makes the word non-zero.
                if (words[std::size_t(j)] == 0) continue;
                r += bytes[j * 4], g += bytes[j * 4 + 1], b += bytes[j * 4 + 2], ++m;
            }
            std::uint32_t v = words[std::size_t(k)];
            // With nothing coloured around it the pixel keeps its value, which also avoids a
            // division by zero. Otherwise it gets the mean, rounded down, with alpha 0: red values
            // 200 and 101 give 150, and the pixel stays invisible.
            if (m > 0) {
                std::uint8_t px[4] = {std::uint8_t(r / m), std::uint8_t(g / m), std::uint8_t(b / m), 0};
                std::memcpy(&v, px, 4);
            }
            result[i] = v;
        }
        changed.clear();
        for (std::size_t i = 0; i < todo.size(); ++i)
            if (words[todo[i]] != result[i]) words[todo[i]] = result[i], changed.push_back(todo[i]);
        todo.clear();
        // A changed pixel can affect itself and its eight neighbours in the next pass. Border
        // words are not marked in `clear`, so they stay zero, and `queued` keeps a pixel reached
        // from several sides from entering twice.
        for (std::uint32_t k : changed)
            for (std::ptrdiff_t d : around) {
                std::size_t j = std::size_t(std::ptrdiff_t(k) + d);
                if (clear[j] && queued[j] != pass) queued[j] = std::uint8_t(pass), todo.push_back(std::uint32_t(j));
            }
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(&t.rgba[std::size_t(y) * std::size_t(w) * 4], &words[std::size_t(y + 1) * std::size_t(stride) + 1],
                    std::size_t(w) * 4);
}

// Where each picture goes is settled up front from the sizes alone; a picture is drawn
// the first time it is asked for, so a process pays only for the ones it shows.
struct Slot {
    // Points into `Atlas::entries`, which must not grow or be reassigned after the layout. `x` and
    // `y` are the top-left of the picture itself, inside its padding.
    const Entry* entry;
    int x, y;
    std::shared_ptr<const Sprite> sprite;
};

// `sprites` answers lookups and can be altered by Add; `undrawn` keeps the built-in pictures that
// have a place but no pixels yet. `white` is held apart, so replacing that name in `sprites` does
// not change what White returns.
struct Atlas {
    std::mutex mutex;
    std::vector<Entry> entries;
    std::shared_ptr<Texture2D> texture;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
    std::map<std::string, Slot, std::less<>> undrawn;
    std::shared_ptr<const Sprite> white;
};

// Paints a picture with its padding on its own, so the colour bleeding looks at it
// alone: the padding of neighbours only meets where neither has reached yet, so this
// gives what bleeding the whole sheet at once would.
void Draw(Atlas& a, std::map<std::string, Slot, std::less<>>::iterator it) {
    // Both references lead through the waiting entry, so it is erased as the very last step. The
    // caller must hold the mutex.
    const Slot& s = it->second;
    const Entry& e = *s.entry;
    P painter(e.w, e.h);
    e.draw(painter);
    Texture2D padded;
    padded.width = e.w + 2 * kPad, padded.height = e.h + 2 * kPad;
    padded.rgba.assign(std::size_t(padded.width) * std::size_t(padded.height) * 4, std::uint8_t(0));
    painter.CopyTo(padded, kPad, kPad);
    BleedColours(padded, kPad);
    Texture2D& t = *a.texture;
    std::size_t rowBytes = std::size_t(padded.width) * 4;
    // The block starts one pad above and to the left of the picture, so a 64x64 picture copies
    // 72x72 pixels. Places are laid out with two pads between pictures, so blocks touch but do not
    // overlap.
    for (int y = 0; y < padded.height; ++y)
        std::memcpy(&t.rgba[(std::size_t(s.y - kPad + y) * std::size_t(t.width) + std::size_t(s.x - kPad)) * 4],
                    &padded.rgba[std::size_t(y) * rowBytes], rowBytes);
    // The texture may already be in use elsewhere; the higher version marks that its pixels have
    // changed.
    ++t.version;
    a.undrawn.erase(it);
}

// Draws `name` if it is a picture of the sheet still waiting (and not replaced by Add).
void EnsureDrawn(Atlas& a, std::string_view name, const std::shared_ptr<const Sprite>& sprite) {
    // Comparing the sprites matters when Add has put another one under the same name: the lookup
    // then yields that one, and the waiting picture need not be painted for it.
    if (auto it = a.undrawn.find(name); it != a.undrawn.end() && it->second.sprite == sprite) Draw(a, it);
}

Atlas& A() {
    static Atlas atlas;
    static std::once_flag laidOut;
    // The layout runs once, and threads that arrive meanwhile wait for it to finish, so it can
    // fill the tables without taking the mutex.
    std::call_once(laidOut, [] {
        Atlas& a = atlas;
        a.texture = std::make_shared<Texture2D>();
        a.texture->name = "ui_atlas";
        a.texture->width = a.texture->height = kAtlasSize;
        a.texture->rgba.assign(std::size_t(kAtlasSize) * kAtlasSize * 4, std::uint8_t(0));
        a.texture->repeat = false;
        a.texture->mipmaps = true;
        a.entries = Catalogue();
        std::vector<const Entry*> order;
        for (const Entry& e : a.entries) order.push_back(&e);
        // Tallest first, so that pictures of similar height share a row and little is wasted below
        // them. The stable sort keeps catalogue order among equals, which makes the layout
        // repeatable.
        std::stable_sort(order.begin(), order.end(), [](const Entry* x, const Entry* y) { return x->h > y->h; });
        int x = kPad, y = kPad, rowH = 0;
        for (const Entry* e : order) {
            // Starts a new row when the picture and its right pad no longer fit. After `gauge`,
            // `steering_wheel`, `pedal_gas`, `needle` and `mode_city`, x is 940, so `mode_jungle`
            // moves to x = 4, y = 4 + 256 + 8 = 268.
            if (x + e->w + kPad > kAtlasSize) x = kPad, y += rowH + 2 * kPad, rowH = 0;
            // Stops at the first picture that does not fit: it and those after it in height order,
            // even smaller ones, get no sprite. `white` is the shortest and comes last, at
            // (4,1012), where 1012 + 8 + 4 just reaches 1024.
            if (y + e->h + kPad > kAtlasSize) {
                Log::Error("ui: sprite atlas full at '{}'", e->name);
                break;
            }
            auto s = std::make_shared<Sprite>();
            s->name = e->name;
            s->texture = a.texture;
            float inv = 1.0f / float(kAtlasSize);
            // Covers the picture without its padding: `gauge`, placed first at (4,4), runs from
            // 4/1024 to 260/1024 both ways.
            s->uv = Vec4(float(x) * inv, float(y) * inv, float(x + e->w) * inv, float(y + e->h) * inv);
            s->size = Vec2(float(e->w), float(e->h));
            s->border = e->border;
            a.sprites[e->name] = s;
            a.undrawn[e->name] = Slot{e, x, y, s};
            x += e->w + 2 * kPad;
            rowH = std::max(rowH, e->h);
        }
        a.white = a.sprites["white"];
    });
    return atlas;
}

}  // namespace

std::shared_ptr<const Sprite> SpriteAtlas::Get(std::string_view name) {
    Atlas& a = A();
    // Held through lookup, painting and return, as painting changes the waiting list and the
    // sheet. It guards the static `warned` set below too.
    std::lock_guard lock(a.mutex);
    if (auto it = a.sprites.find(name); it != a.sprites.end()) {
        EnsureDrawn(a, name, it->second);
        return it->second;
    }
    static std::set<std::string, std::less<>> warned;
    // The insert succeeds once per name, so a name asked for every frame logs a single warning.
    // The caller gets null each time.
    if (warned.insert(std::string(name)).second) Log::Warn("ui: no sprite named '{}' in the atlas", name);
    return nullptr;
}

bool SpriteAtlas::Has(std::string_view name) {
    Atlas& a = A();
    std::lock_guard lock(a.mutex);
    // Answers from the table alone and does not paint the picture.
    return a.sprites.count(name) > 0;
}

std::vector<std::string> SpriteAtlas::Names() {
    Atlas& a = A();
    std::lock_guard lock(a.mutex);
    std::vector<std::string> out;
    for (auto& [n, s] : a.sprites) out.push_back(n);
    return out;
}

std::shared_ptr<const Sprite> SpriteAtlas::White() {
    Atlas& a = A();
    std::lock_guard lock(a.mutex);
    // Passes the sprite kept from the layout, which still matches the waiting slot even if Add has
    // replaced "white" in the table.
    EnsureDrawn(a, "white", a.white);
    return a.white;
}

// The whole sheet: whatever is still waiting is drawn now.
std::shared_ptr<Texture2D> SpriteAtlas::texture() {
    Atlas& a = A();
    std::lock_guard lock(a.mutex);
    while (!a.undrawn.empty()) Draw(a, a.undrawn.begin());
    // The waiting list is empty by now, and nothing refills it, so later calls to Get leave the
    // sheet's pixels alone.
    return a.texture;
}

void SpriteAtlas::Add(std::shared_ptr<const Sprite> sprite) {
    // A null or unnamed sprite is ignored. A name already in the table is replaced, built-in ones
    // included, while sprites handed out earlier live on with their holders.
    if (!sprite || sprite->name.empty()) return;
    Atlas& a = A();
    std::lock_guard lock(a.mutex);
    // std::move is just a cast here, so the name is still read from a valid sprite before the
    // assignment takes the pointer over.
    a.sprites[sprite->name] = std::move(sprite);
}

}  // namespace haulage
