// The drift tracks' textures and materials, the baked light of the lamps, and the small
// helpers the builder's parts share.
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/ui/FontLibrary.h"
#include "scenes/drift/DriftTrackBuilder.h"
#include "scenes/drift/DriftTrackBuilderParts.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace haulage::drift_track_detail {

using career_detail::CachedTexture;

namespace {

// Paints the drift tracks' textures pixel by pixel, builds the set of materials for one track from
// them, and works out how bright a point is under the night lamps. MakeKit hands the painters to a
// cache by name, so materials that share a texture differ in tint. LampLight works up front: its
// constructor sorts the lamps into a grid on the ground, and At then looks in a single cell. The
// result multiplies vertex colours, so 1 leaves them as they are. The last functions turn a track
// point and side into places and add balls and solid boxes.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
// Colours pass through Byte, so a painter may overshoot: a channel of 1.08 is stored as 255 and
// doesn't wrap round.
void Put(Texture2D& t, int x, int y, const Vec3& c, float a = 1.0f) {
    t.SetPixel(x, y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(a));
}
// Reads back what Put stored, without the alpha. Pixels lie row by row, four bytes each: in a
// texture 256 wide, pixel (3, 2) starts at byte (2 * 256 + 3) * 4 = 2060. The coordinates aren't
// checked.
Vec3 Get(const Texture2D& t, int x, int y) {
    const std::uint8_t* p = &t.rgba[(std::size_t(y) * t.width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}
float Noise(float x, float y, int period, std::uint32_t seed) { return ProceduralTexture::Fractal(x, y, period, 3, seed); }

// Race tarmac: dark asphalt with a white line a little inside each edge; u runs across
// (0 left edge, 1 right edge), v along.
std::unique_ptr<Texture2D> RoadTexture() {
    auto t = ProceduralTexture::Asphalt(256, 71);
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            // Taken at the pixel's middle, so the two lines mirror each other: at a width of 256
            // they cover columns 5 to 10 and 245 to 250.
            const float u = (x + 0.5f) / t->width;
            const bool line = (u > 0.018f && u < 0.042f) || (u > 0.958f && u < 0.982f);
            Vec3 c = Get(*t, x, y);
            // The racing line's rubber: darker in the middle third.
            const float rubber = 1.0f - 0.18f * std::exp(-std::pow((u - 0.5f) / 0.18f, 2.0f));
            // Comes before the line, so that the white paint itself isn't darkened. The factor is
            // 0.82 in the middle and about 0.93 at u = 0.68.
            c *= rubber;
            // Wear: where the noise is strongest, about a quarter of the tarmac shows through the
            // white.
            if (line) c = glm::mix(Vec3(0.92f), c, 0.25f * Noise(x / 16.0f, y / 16.0f, 16, 5));
            Put(*t, x, y, c);
        }
    // The pixels were changed after Asphalt had made the texture, and the version counts that
    // change.
    t->version++;
    return t;
}

// Kerb stones: red and white, one of each along the texture's height.
std::unique_ptr<Texture2D> KerbTexture() {
    // The height holds one red and one white stone of 32 rows each, so the colours keep
    // alternating when the texture repeats along the kerb.
    auto t = std::make_unique<Texture2D>(32, 64, "Kerb");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool red = y < 32;
            const float n = 0.9f + 0.1f * Noise(x / 8.0f, y / 8.0f, 8, 3);
            Vec3 c = red ? Vec3(0.80f, 0.10f, 0.08f) : Vec3(0.93f, 0.93f, 0.9f);
            if (y % 32 < 2) c *= 0.6f;  // the joint between stones
            Put(*t, x, y, c * n);
        }
    return t;
}

// A wall of tyres seen from the front: two rows a tile, the top row painted red and white.
std::unique_ptr<Texture2D> TyreTexture() {
    auto t = std::make_unique<Texture2D>(128, 64, "Tyres");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            // A tyre fills a square of 32 pixels, four across the tile. The even number lets red
            // and white go on alternating from one tile to the next.
            const int col = x / 32, row = y / 32;
            const float cx = col * 32 + 16.0f, cy = row * 32 + 16.0f;
            // Distance from the tyre's middle as a share of its radius: 1 is the outer rim, 16
            // pixels out, and the hole ends at 0.55, about 9 pixels out. Beyond 1 the dark gap
            // colour stays.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / 16.0f;
            Vec3 c(0.05f);
            if (d < 1.0f) {
                c = d > 0.55f ? Vec3(0.09f + 0.05f * (1.0f - d)) : Vec3(0.03f);
                if (row == 0 && d > 0.55f) c = (col % 2 == 0) ? Vec3(0.82f, 0.12f, 0.1f) : Vec3(0.9f);
            }
            Put(*t, x, y, c * (0.85f + 0.15f * Noise(x / 8.0f, y / 8.0f, 16, 9)));
        }
    return t;
}

std::unique_ptr<Texture2D> RockTexture() {
    auto t = std::make_unique<Texture2D>(128, 128, "Rock");
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Layered stone: soft bands across, blotches and grain.
            const float n = ProceduralTexture::Fractal(x / 16.0f, y / 16.0f, 8, 4, 41);
            // Five whole waves fit the 128 rows, so the bands meet when the texture repeats
            // upwards. The noise depends on x alone and shifts each column's bands, which makes
            // them wavy.
            const float band = 0.5f + 0.5f * std::sin((y + 9.0f * ProceduralTexture::Noise(x / 24.0f, 0.0f, 6, 42)) / 128.0f *
                                                      2.0f * Mathf::PI * 5.0f);
            const float grain = Hash01(x, y, 43) * 0.08f;
            // The weights add up to 1, so with noise from 0 to 1 the blend stays between the two
            // stone colours until the grain lightens it.
            Vec3 c = glm::mix(Vec3(0.36f, 0.33f, 0.30f), Vec3(0.60f, 0.56f, 0.50f), 0.65f * n + 0.35f * band) + Vec3(grain);
            Put(*t, x, y, c);
        }
    return t;
}

std::unique_ptr<Texture2D> ConcreteTexture() {
    auto t = std::make_unique<Texture2D>(128, 128, "Concrete");
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float n = ProceduralTexture::Fractal(x / 16.0f, y / 16.0f, 8, 4, 51);
            Vec3 c = glm::mix(Vec3(0.55f, 0.55f, 0.53f), Vec3(0.78f, 0.77f, 0.74f), n);
            // Each joint is drawn on one side of its slab only, at 0 and 64. A tile's last row and
            // column have none, so repeats don't show a double line.
            if (x % 64 == 0 || y % 64 == 0) c *= 0.8f;  // slab joints
            Put(*t, x, y, c);
        }
    return t;
}

// Container sides: vertical ribs; the vertex colour gives the paint.
std::unique_ptr<Texture2D> RibTexture() {
    auto t = std::make_unique<Texture2D>(64, 32, "Ribs");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // One rib every 8 pixels, with brightness from 0.5 to 1. The result is grey so that
            // the vertex colour can tint it.
            const float rib = 0.75f + 0.25f * std::cos(x / 64.0f * 2.0f * Mathf::PI * 8.0f);
            const float edge = (y < 2 || y > 29) ? 0.6f : 1.0f;
            Put(*t, x, y, Vec3(rib * edge));
        }
    return t;
}

// House fronts: a storey of two windows a tile; the emission map lights some at night.
std::unique_ptr<Texture2D> FacadeTexture(bool emission) {
    auto t = std::make_unique<Texture2D>(128, 128, emission ? "FacadeLit" : "Facade");
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Both versions of the texture use this one window shape, columns 13 to 51 and rows 15
            // to 49 of each 64 pixel square, so the night light falls exactly on the glass.
            const int wx = x % 64, wy = y % 64;
            const bool window = wx > 12 && wx < 52 && wy > 14 && wy < 50;
            // Numbers the tile's four windows 0 to 3. Hashing this number and not the pixel makes
            // a whole window lit or dark.
            const int cell = (x / 64) + 2 * (y / 64);
            Vec3 c;
            if (emission) {
                const bool lit = window && Hash01(cell, 7) > 0.55f;
                c = lit ? Vec3(1.0f, 0.78f, 0.45f) * (0.7f + 0.3f * Hash01(cell, 9)) : Vec3(0.0f);
            } else {
                c = window ? Vec3(0.16f, 0.22f, 0.30f) + Vec3(0.25f * (wy < 26 ? 1.0f : 0.0f))
                           : Vec3(0.92f) * (0.88f + 0.12f * Noise(x / 8.0f, y / 8.0f, 16, 61));
                if (window && (wx == 32 || wy == 32)) c = Vec3(0.85f);  // the frames' bars
            }
            Put(*t, x, y, c);
        }
    return t;
}

// Sponsor boards: four rows of boards, each its own colour and name.
std::unique_ptr<Texture2D> BannerTexture() {
    // Each board takes a quarter of the height. Billboard and BuildFinishGantry pick a board by
    // its quarter, so a change in the order or number of rows changes what they show.
    auto t = std::make_unique<Texture2D>(256, 256, "Banners");
    const struct {
        Vec3 back, front;
        const char* text;
    } boards[] = {{Vec3(0.85f, 0.12f, 0.1f), Vec3(1.0f), "DRIFT CUP"},
                  {Vec3(0.1f, 0.25f, 0.7f), Vec3(1.0f, 0.85f, 0.1f), "TURBO OIL"},
                  {Vec3(0.98f, 0.8f, 0.1f), Vec3(0.1f), "HAULAGE"},
                  {Vec3(0.08f, 0.08f, 0.1f), Vec3(0.2f, 0.9f, 1.0f), "NITRO X"}};
    for (int b = 0; b < 4; ++b) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x) Put(*t, x, b * 64 + y, boards[b].back * (y < 4 || y > 59 ? 0.7f : 1.0f));
        // Without a rendered text the board simply stays plain.
        if (auto text = FontLibrary::Render(boards[b].text, 40, true, 0, TextHAlign::Left)) {
            // Centres the words: a text 200 wide starts at column 28. One wider than 256 gets a
            // negative start, and the bounds check below trims both its ends.
            const int x0 = (256 - text->width) / 2, y0 = b * 64 + (64 - text->height) / 2;
            for (int y = 0; y < text->height; ++y)
                for (int x = 0; x < text->width; ++x) {
                    const int px = x0 + x, py = y0 + y;
                    if (px < 0 || py < 0 || px >= 256 || py >= 256) continue;
                    const float a = text->rgba[(std::size_t(y) * text->width + x) * 4 + 3] / 255.0f;
                    // Blends over what is already there, which gives smooth letter edges and is
                    // why the background has to be painted first.
                    if (a > 0.0f) Put(*t, px, py, glm::mix(Get(*t, px, py), boards[b].front, a));
                }
        }
    }
    return t;
}

// The texture may be null, as for the paint, metal and painted materials, whose colour comes from
// the tint and the vertices.
Material* Lit(Texture2D* tex, const Vec4& tint, const char* name) {
    return Assets::Create<Material>(ShaderKind::Lit, tint, tex, name);
}

}  // namespace

// A texture name that comes up more than once, such as drift.grass, goes with the same recipe each
// time. Keep it so, or the order of the calls could decide which picture is used.
Kit MakeKit(const DriftTrack& track) {
    Kit k;
    const bool night = track.lighting == DriftLighting::Night;
    // At night the tarmac is a little lighter, so that the lamps' pools show on it.
    k.road = Lit(CachedTexture("drift.road", RoadTexture), night ? Vec4(1.35f, 1.35f, 1.4f, 1.0f) : Vec4(1.0f), "drift road");
    k.paint = Lit(nullptr, Vec4(0.9f, 0.9f, 0.88f, 1.0f), "drift paint");
    k.chequer = Lit(CachedTexture("drift.chequer", [] { return ProceduralTexture::Checker(64, 4); }), Vec4(1.0f),
                    "drift chequer");
    k.kerb = Lit(CachedTexture("drift.kerb", KerbTexture), Vec4(1.0f), "drift kerb");
    k.grass = Lit(CachedTexture("drift.grass", [] { return ProceduralTexture::Grass(256, 72); }),
                  Vec4(0.78f, 0.80f, 0.66f, 1.0f), "drift grass");
    k.sand = Lit(CachedTexture("drift.sand", [] { return ProceduralTexture::Sand(256, 73); }), Vec4(0.95f, 0.85f, 0.7f, 1.0f),
                 "drift sand");
    Texture2D* concrete = CachedTexture("drift.concrete", ConcreteTexture);
    k.concrete = Lit(concrete, Vec4(1.0f), "drift concrete");
    // Nothing after this switch sets the ground, so a new place needs its own case.
    switch (track.place) {
        case DriftPlace::Airfield:
            k.ground = Lit(CachedTexture("drift.grass", [] { return ProceduralTexture::Grass(256, 72); }),
                           Vec4(0.72f, 0.78f, 0.6f, 1.0f), "drift ground");
            break;
        case DriftPlace::Harbour:
            k.ground = Lit(CachedTexture("drift.pavement", [] { return ProceduralTexture::Asphalt(128, 74); }),
                           Vec4(1.55f, 1.52f, 1.48f, 1.0f), "drift ground");
            break;
        case DriftPlace::City:
            // The same pavement as the harbour's; tints above 1 lift the dark asphalt, and the
            // city's lifts it further.
            k.ground = Lit(CachedTexture("drift.pavement", [] { return ProceduralTexture::Asphalt(128, 74); }),
                           Vec4(1.9f, 1.85f, 1.8f, 1.0f), "drift ground");
            break;
        case DriftPlace::Mountain:
            k.ground = Lit(CachedTexture("drift.grass", [] { return ProceduralTexture::Grass(256, 72); }),
                           Vec4(0.66f, 0.72f, 0.55f, 1.0f), "drift ground");
            break;
    }
    k.rock = Lit(CachedTexture("drift.rock", RockTexture), Vec4(1.0f), "drift rock");
    k.tyres = Lit(CachedTexture("drift.tyres", TyreTexture), Vec4(1.0f), "drift tyres");
    k.metal = Lit(nullptr, Vec4(1.0f), "drift metal");
    k.metal->SetFloat("_Glossiness", 0.6f);
    k.containers = Lit(CachedTexture("drift.ribs", RibTexture), Vec4(1.0f), "drift containers");
    k.facade = Lit(CachedTexture("drift.facade", [] { return FacadeTexture(false); }), Vec4(1.0f), "drift facade");
    if (night || track.lighting == DriftLighting::Dusk) {
        // Only dusk and night get lit windows, and dusk's are much weaker: 0.3 against 0.8.
        k.facade->SetTexture("_EmissionMap", CachedTexture("drift.facadeLit", [] { return FacadeTexture(true); }));
        k.facade->SetColor("_EmissionColor", night ? Vec4(0.8f, 0.8f, 0.8f, 1.0f) : Vec4(0.3f, 0.3f, 0.3f, 1.0f));
    }
    k.painted = Lit(nullptr, Vec4(1.0f), "drift painted");
    k.leaves = Lit(career_detail::TreeTexture(false), Vec4(1.0f), "drift trees");
    k.water = Assets::Create<Material>(ShaderKind::Transparent,
                                       night ? Vec4(0.10f, 0.16f, 0.24f, 0.9f) : Vec4(0.18f, 0.40f, 0.52f, 0.86f),
                                       CachedTexture("drift.water", [] { return ProceduralTexture::Snow(128, 75); }),
                                       "drift water");
    k.water->SetFloat("_Glossiness", 0.9f);
    k.glow = Assets::Create<Material>(ShaderKind::Additive, Vec4(1.0f), nullptr, "drift glow");
    k.glow->doubleSided = true;
    k.banner = Lit(CachedTexture("drift.banners", BannerTexture), Vec4(1.0f), "drift banners");
    // Barriers, boards, fronts and faces are seen from either side of the road.
    for (Material* m : {k.concrete, k.tyres, k.metal, k.facade, k.rock, k.banner, k.painted, k.containers}) m->doubleSided = true;
    if (night) {
        // The boards serve as their own emission map, so at night they glow in their own colours.
        k.banner->SetTexture("_EmissionMap", k.banner->mainTexture());
        k.banner->SetColor("_EmissionColor", Vec4(0.45f, 0.45f, 0.45f, 1.0f));
    }
    return k;
}

// Outside night the list of lamps stays empty, and At then answers plain white everywhere.
LampLight::LampLight(const DriftTrack& t) {
    if (t.lighting != DriftLighting::Night) return;
    // Starts inside out, so the first lamp sets both corners.
    Vec2 lo(1e30f), hi(-1e30f);
    for (const DriftLamp& l : t.lamps) {
        const Vec2 f = DriftDirectionOf(l.yaw);
        // The pool's middle lies farther out than the lamp head, which BuildLamps hangs 2.2 from
        // the post.
        Pool p{l.position + Vec3(f.x, 0.0f, f.y) * 3.5f, l.range, l.colour};  // the light spreads out over the road
        lamps_.push_back(p);
        lo = glm::min(lo, Vec2(p.centre.x, p.centre.z) - Vec2(p.range));
        hi = glm::max(hi, Vec2(p.centre.x, p.centre.z) + Vec2(p.range));
    }
    if (lamps_.empty()) return;
    origin_ = lo;
    // The limit of 200 each way keeps the grid to at most 40,000 cells, however far apart the
    // lamps stand.
    cols_ = std::min(200, static_cast<int>((hi.x - lo.x) / kCell) + 1);
    rows_ = std::min(200, static_cast<int>((hi.y - lo.y) / kCell) + 1);
    cells_.assign(static_cast<std::size_t>(cols_ * rows_), {});
    for (int k = 0; k < static_cast<int>(lamps_.size()); ++k) {
        const Pool& p = lamps_[static_cast<std::size_t>(k)];
        // A lamp is listed in each cell that the square round its pool touches: a square from 3.2
        // to 5.7 cells goes into cells 3, 4 and 5. This is what lets At read one cell without
        // asking the neighbours.
        const int x0 = std::clamp(static_cast<int>((p.centre.x - p.range - origin_.x) / kCell), 0, cols_ - 1);
        const int x1 = std::clamp(static_cast<int>((p.centre.x + p.range - origin_.x) / kCell), 0, cols_ - 1);
        const int y0 = std::clamp(static_cast<int>((p.centre.z - p.range - origin_.y) / kCell), 0, rows_ - 1);
        const int y1 = std::clamp(static_cast<int>((p.centre.z + p.range - origin_.y) / kCell), 0, rows_ - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) cells_[static_cast<std::size_t>(y * cols_ + x)].push_back(k);
    }
}

// Gives a factor for vertex colours: 1 where no lamp reaches, more inside the pools. Height plays
// no part, so a roof gets the light of the ground below it.
Vec4 LampLight::At(const Vec3& p) const {
    if (lamps_.empty()) return Vec4(1.0f);
    // The cast cuts towards zero, so a point just below the origin still lands in cell 0. It lies
    // outside the range of the lamps, and the distance test drops it.
    const int x = static_cast<int>((p.x - origin_.x) / kCell), y = static_cast<int>((p.z - origin_.y) / kCell);
    if (x < 0 || y < 0 || x >= cols_ || y >= rows_) return Vec4(1.0f);
    Vec3 sum(1.0f);
    for (int k : cells_[static_cast<std::size_t>(y * cols_ + x)]) {
        const Pool& l = lamps_[static_cast<std::size_t>(k)];
        const float d = glm::length(Vec2(p.x - l.centre.x, p.z - l.centre.z)) / l.range;
        if (d >= 1.0f) continue;
        // Falls off as (1 - d * d) to the power 1.5, which reaches zero softly at the rim. Under a
        // white lamp the middle adds 5.5 and half way out adds about 3.6. The test above keeps the
        // square root from a negative number.
        const float f = 1.0f - d * d;
        sum += l.colour * (5.5f * f * std::sqrt(f));
    }
    // Overlapping pools add up, so the sum is held at 6. The middle of a single white pool, 1 +
    // 5.5, already meets that limit.
    return Vec4(glm::min(sum, Vec3(6.0f)), 1.0f);
}

Vec3 Outward(const DriftTrack& t, int i, DriftSide side) { return side == DriftSide::Left ? -t.Right(i) : t.Right(i); }

// Measures from the road's edge, not its centre: with a left width of 5 and an out of 2, the point
// lies 7 from the centre line. The index must be a valid centre point.
Vec3 Beyond(const DriftTrack& t, int i, DriftSide side, float out) {
    const DriftCentrePoint& c = t.centre[i];
    return c.position + Outward(t, i, side) * ((side == DriftSide::Left ? c.left : c.right) + out);
}

// A wall stands right at the road's edge, so its runoff value is ignored.
float Reach(const DriftEdge& e) { return e.kind == DriftEdgeKind::Wall ? 0.0f : e.runoff; }

// One unit sphere is made on the first call and reused. The radii are half sizes and act along the
// ball's own axes, before it is turned.
void Ball(Batch& batch, const Vec3& centre, const Vec3& radii, float yaw, const Vec4& color) {
    static std::unique_ptr<Mesh> ball = ProceduralMesh::Sphere(1.0f, 7, 4);
    Mat4 m = glm::translate(Mat4(1.0f), centre) * glm::mat4_cast(Euler(0.0f, yaw, 0.0f));
    batch.Append(*ball, glm::scale(m, radii), color);
}

GameObject* SolidBox(const std::string& name, Transform* parent, const Vec3& centre, const Vec3& size, float yaw) {
    // The namespace is needed here, as the plain name would call this function again.
    GameObject* o = career_detail::SolidBox(name, parent, centre, size, yaw);
    o->layer = DriftTrackBuilder::kBarrierLayer;
    return o;
}

}  // namespace haulage::drift_track_detail
