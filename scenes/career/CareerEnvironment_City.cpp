// The City: a grid of asphalt streets with lane marks and zebra crossings, pavements with
// street lights and trees, blocks of buildings set back from the streets (solid), the
// lots of the places paved and kept free, the filling station, the walled police station
// with its gate and inspection point, a ground that reaches the horizon.
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralTexture.h"
#include "game/career/CareerLevelData.h"
#include "game/career/GameManager.h"
#include "scenes/career/CareerEnvironment.h"
#include "scenes/career/CareerSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace haulage::career_detail {

namespace {

constexpr float kPavement = 4.0f;     // metres of pavement along a street
constexpr float kKerb = 0.12f;        // pavement height (looks only: the wheels ride the ground)
constexpr float kSetBack = 3.0f;      // between the pavement and a building
// The flat layers are stacked by small lifts so they do not flicker: ground at 0, park grass 0.01,
// lots 0.015, streets 0.02, paint 0.035. A new layer needs a height of its own.
constexpr float kRoadLift = 0.02f;
constexpr float kPaintLift = 0.035f;

// Borrowed pointers: some materials are created for the City, others come from the shared kit and
// the game manager. The tree material may be null.
struct CityKit {
    Material* road;
    Material* asphalt;
    Material* paint;
    Material* concrete;
    Material* facade;
    Material* props;
    Material* glow;
    Material* tree;
    Material* ground;
    Material* paving;
};

// The picture is one window in a piece of wall. The buildings use 0.25 repeats per metre, so it
// covers 4 m and the 36 pixel wide pane comes out 2.25 m wide.
Texture2D* FacadeTexture() {
    return CachedTexture("facade", [] {
    const int s = 64;
    auto t = std::make_unique<Texture2D>(s, s, "facade");
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            // The pane is 36 by 32 pixels. The frame is a 3 pixel border round it, tested after
            // the pane so the two do not overlap.
            bool window = x >= 14 && x < 50 && y >= 14 && y < 46;
            bool frame = !window && x >= 11 && x < 53 && y >= 11 && y < 49;
            float n = ProceduralTexture::Noise(x / 6.0f, y / 6.0f, 10, 91u);
            if (window) {
                // Sky reflected in the upper part of the glass.
                float k = 0.35f + 0.35f * (1.0f - (y - 14) / 32.0f);
                t->SetPixel(x, y, static_cast<std::uint8_t>(60 * k + 40), static_cast<std::uint8_t>(85 * k + 50),
                            static_cast<std::uint8_t>(120 * k + 70));
            } else if (frame) {
                t->SetPixel(x, y, 190, 190, 185);
            } else {
                // For noise from 0 to 1 this runs from 225 to 250, within a byte. The building's
                // own tint colours this near-white wall.
                auto v = static_cast<std::uint8_t>(225 + 25 * n);
                t->SetPixel(x, y, v, v, static_cast<std::uint8_t>(v - 8));
            }
        }
    return t;
    });
}

// Where two straight streets cross.
std::optional<Vec2> Cross(const CareerRoad& a, const CareerRoad& b) {
    // Takes the first and last points as the whole street, so it suits streets of exactly two
    // points, which Streets checks beforehand.
    Vec2 p = a.points.front(), r = a.points.back() - p;
    Vec2 q = b.points.front(), s = b.points.back() - q;
    float d = r.x * s.y - r.y * s.x;
    // The cross product is near zero for parallel streets, and also for a street of no length;
    // dividing by it would give no usable point.
    if (std::abs(d) < 1e-6f) return std::nullopt;
    Vec2 qp = q - p;
    // t and u are the fractions along a and b where they meet. With a from (0,0) to (100,0) and b
    // from (40,-50) to (40,50), d is 10000, t 0.4 and u 0.5, and the point is (40,0).
    float t = (qp.x * s.y - qp.y * s.x) / d;
    float u = (qp.x * r.y - qp.y * r.x) / d;
    // The small tolerance lets a street that just ends on another one count as crossing it despite
    // rounding.
    if (t < -1e-4f || t > 1.0001f || u < -1e-4f || u > 1.0001f) return std::nullopt;
    return p + r * t;
}

// The rectangle between the edges of four streets, so the pavements lie inside it.
struct Block {
    Vec2 min, max;
    bool lot = false;  // a place fills it
};

// Cuts each straight street at its crossings, lays a strip on every remaining piece, paints zebra
// stripes at the ends that meet a crossing, and covers each crossing with a plain square, so lane
// marks do not run through it.
void Streets(const CareerRoadNetwork& net, Batch& roads, Batch& crossings, Batch& paint, std::vector<Vec2>& crossPts) {
    for (std::size_t i = 0; i < net.roads.size(); ++i) {
        const CareerRoad& road = net.roads[i];
        if (road.points.size() != 2) continue;
        const Vec2 a = road.points.front(), b = road.points.back();
        const float len = glm::length(b - a);
        // The two points must differ, since the direction is divided by the length.
        const Vec2 dir = (b - a) / len;
        std::vector<float> cuts;  // distances along the road of its crossings
        for (std::size_t j = 0; j < net.roads.size(); ++j) {
            if (j == i || net.roads[j].points.size() != 2) continue;
            if (auto c = Cross(road, net.roads[j])) {
                // Projecting the crossing onto the street's direction gives its distance in metres
                // from a, the unit the pieces are cut in.
                cuts.push_back(glm::dot(*c - a, dir));
                // Both streets of a pair need the cut, but the crossing itself is recorded once,
                // from the street with the lower index.
                if (j > i) crossPts.push_back(*c);
            }
        }
        // The sweep below moves forward only, while the crossings come in the network's order.
        std::sort(cuts.begin(), cuts.end());
        const float half = road.width * 0.5f;
        float from = 0.0f;
        std::vector<std::pair<float, float>> pieces;
        // Example: a 100 m street 16 m wide with crossings at 0, 40 and 100 gives the pieces 8 to
        // 32 and 48 to 92. Remainders of half a metre or less are dropped, which also covers
        // crossings at the street's very ends.
        for (float c : cuts) {
            if (c - half > from + 0.5f) pieces.push_back({from, c - half});
            from = c + half;
        }
        if (len > from + 0.5f) pieces.push_back({from, len});
        for (auto [s0, s1] : pieces) {
            Vec2 p0 = a + dir * s0, p1 = a + dir * s1;
            auto strip = ProceduralMesh::RoadStrip({Vec3(p0.x, 0.0f, p0.y), Vec3(p1.x, 0.0f, p1.y)}, road.width,
                                                   1.0f / 12.0f, false, kRoadLift);
            roads.Append(*strip, Mat4(1.0f));
            // Zebra crossings at the ends that meet a crossing.
            const float yaw = glm::degrees(std::atan2(dir.x, dir.y));
            for (int end = 0; end < 2; ++end) {
                // A piece's start matches a crossing plus half the width, its end a crossing minus
                // half. A street's loose end matches neither and gets no stripes.
                bool atCrossing = std::any_of(cuts.begin(), cuts.end(), [&](float c) {
                    return std::abs((end == 0 ? s0 : s1) - (c + (end == 0 ? half : -half))) < 0.01f;
                });
                if (!atCrossing) continue;
                // The stripes are 3 m long and centred 2.5 m in, so they cover 1 to 4 m from the
                // edge of the crossing.
                float along = end == 0 ? s0 + 2.5f : s1 - 2.5f;
                Vec2 c = a + dir * along;
                Vec2 side(dir.y, -dir.x);
                // Stripes 0.6 m wide every 1.3 m leave gaps of 0.7 m. A 16 m street gets 11, from
                // -6.8 to 6.2.
                for (float off = -half + 1.2f; off <= half - 1.0f; off += 1.3f) {
                    Vec2 q = c + side * off;
                    paint.GroundQuad(q, Vec2(0.6f, 3.0f), yaw, kPaintLift, Vec4(0.95f, 0.95f, 0.92f, 1.0f));
                }
            }
        }
    }
    // The square is fixed at 16 m, which fits the gap left between streets 16 m wide.
    for (const Vec2& c : crossPts) crossings.GroundQuad(c, Vec2(16.0f), 0.0f, kRoadLift, Vec4(1.0f), 1.0f / 8.0f);
}

// toRoad must have length 1, as it is scaled by metres below. The light has no collider, so a
// truck passes through it.
void StreetLight(Batch& props, Batch& glow, Vec2 p, Vec2 toRoad) {
    Vec3 base(p.x, kKerb, p.y);
    props.Cylinder(base, 0.12f, 7.5f, Rgb(70, 74, 80));
    Vec2 arm = p + toRoad * 1.2f;
    float yaw = glm::degrees(std::atan2(toRoad.x, toRoad.y));
    // The arm is centred 0.6 m out and 2.4 m long, so it runs from behind the post to 1.8 m
    // towards the street. The lamp starts at 1.75 m and so overlaps its tip.
    props.Box(Vec3((p.x + arm.x) * 0.5f, kKerb + 7.4f, (p.y + arm.y) * 0.5f), Vec3(0.12f, 0.12f, 2.4f), yaw,
              Rgb(70, 74, 80));
    glow.Box(Vec3(arm.x + toRoad.x * 1.0f, kKerb + 7.25f, arm.y + toRoad.y * 1.0f), Vec3(0.5f, 0.12f, 0.9f), yaw,
             Vec4(1.0f, 0.93f, 0.7f, 1.0f));
}

// The collider matches the walls; the roof slab's overhang and the plant room stay outside it. The
// seed picks the tint and whether there is a plant room, and must not be negative because it
// indexes the table.
void Building(Batch& facade, Batch& props, Transform* colliders, Vec2 c, Vec2 size, float height, int seed) {
    static const Vec4 tints[] = {Rgb(214, 200, 178), Rgb(180, 186, 196), Rgb(200, 160, 140), Rgb(236, 232, 220),
                                 Rgb(160, 170, 160), Rgb(222, 196, 150), Rgb(150, 150, 160)};
    Vec4 tint = tints[seed % 7];
    facade.TexturedBox(Vec3(c.x, height * 0.5f, c.y), Vec3(size.x, height, size.y), 0.0f, tint, 0.25f);
    // Roof slab and a plant room on top.
    props.Box(Vec3(c.x, height + 0.15f, c.y), Vec3(size.x + 0.4f, 0.3f, size.y + 0.4f), 0.0f, Rgb(95, 95, 100));
    // One seed in three. The box stands from 0.3 to 2.3 m above the walls, right on top of the
    // slab.
    if (seed % 3 == 0)
        props.Box(Vec3(c.x + size.x * 0.15f, height + 1.3f, c.y - size.y * 0.1f), Vec3(size.x * 0.3f, 2.0f, size.y * 0.3f),
                  0.0f, Rgb(150, 150, 155));
    SolidBox("Building", colliders, Vec3(c.x, height * 0.5f, c.y), Vec3(size.x, height, size.y));
}

// Whether a rectangle (axis-aligned) is clear of streets, lots and start spots.
bool Free(const ScatterRules& rules, Vec2 c, Vec2 size) {
    // Nine points stand for the rectangle. The side midpoints halve the distance between probes,
    // so a 28 m side is sampled every 14 m. Radius 0 leaves the distances to the margins in the
    // rules.
    const Vec2 h = size * 0.5f;
    const Vec2 probes[] = {c, c + Vec2(-h.x, -h.y), c + Vec2(h.x, -h.y), c + Vec2(-h.x, h.y), c + Vec2(h.x, h.y),
                           c + Vec2(0, -h.y), c + Vec2(0, h.y), c + Vec2(-h.x, 0), c + Vec2(h.x, 0)};
    for (const Vec2& p : probes)
        if (!rules.Allowed(p, 0.0f)) return false;
    return true;
}

// The same for furniture inside a lot.
bool FreeInLot(const ScatterRules& rules, Vec2 c, Vec2 size) {
    // Centre and corners are enough for the smaller things that stand in a lot.
    const Vec2 h = size * 0.5f;
    const Vec2 probes[] = {c, c + Vec2(-h.x, -h.y), c + Vec2(h.x, -h.y), c + Vec2(-h.x, h.y), c + Vec2(h.x, h.y)};
    for (const Vec2& p : probes)
        if (!rules.AllowedInLot(p, 0.0f)) return false;
    return true;
}

// Buildings round the inside of a block, then a few towers in its middle.
void BlockBuildings(const Block& b, const ScatterRules& rules, Batch& facade, Batch& props, Transform* colliders,
                    int& seed, bool towers) {
    // 4 m of pavement and 3 m of set-back put the fronts 7 m from the street. Free is asked with 1
    // m extra on each side, so it probes at 6 m, beyond the 5 m road margin set for the City.
    const float inset = kPavement + kSetBack;
    const Vec2 lo = b.min + Vec2(inset), hi = b.max - Vec2(inset);
    auto row = [&](Vec2 start, Vec2 dir, Vec2 inward, float length) {
        float s = 0.0f;
        // Walks along one side from building to building. The seed and the position advance even
        // when a building is refused, so one refusal leaves a gap and does not shift its
        // neighbours.
        while (s < length - 10.0f) {
            ++seed;
            float w = 14.0f + 12.0f * Hash01(seed, 1);
            float d = 14.0f + 10.0f * Hash01(seed, 2);
            // 9 to 39 m. Multiplying two random numbers makes low buildings more common than high
            // ones.
            float h = 9.0f + 30.0f * Hash01(seed, 3) * Hash01(seed, 4);
            w = std::min(w, length - s);
            // The centre lies half the depth inward, so the front stands on the building line
            // whatever the depth.
            Vec2 along = start + dir * (s + w * 0.5f) + inward * (d * 0.5f);
            // Width runs along the street and depth away from it, so the two swap places for rows
            // along z.
            Vec2 size = std::abs(dir.x) > 0.5f ? Vec2(w, d) : Vec2(d, w);
            if (w > 8.0f && Free(rules, along, size + Vec2(2.0f))) Building(facade, props, colliders, along, size, h, seed);
            // Leaves 2 to 6 m between neighbours.
            s += w + 2.0f + 4.0f * Hash01(seed, 5);
        }
    };
    const Vec2 sz = hi - lo;
    row(lo, {1, 0}, {0, 1}, sz.x);
    row(Vec2(lo.x, hi.y), {1, 0}, {0, -1}, sz.x);
    // The side rows start 26 m in because the rows on the two ends can be up to 24 m deep; 52 m
    // less length keeps the same distance at the far end.
    row(Vec2(lo.x, lo.y + 26.0f), {0, 1}, {1, 0}, sz.y - 52.0f);
    row(Vec2(hi.x, lo.y + 26.0f), {0, 1}, {-1, 0}, sz.y - 52.0f);
    if (!towers) return;
    // The block's middle: a grid of taller buildings behind the street fronts.
    const Vec2 inLo = lo + Vec2(30.0f), inHi = hi - Vec2(30.0f);
    for (float x = inLo.x + 12.0f; x < inHi.x - 8.0f; x += 30.0f)
        for (float z = inLo.y + 12.0f; z < inHi.y - 8.0f; z += 30.0f) {
            // Counted for skipped places too. One place in five stays empty. A footprint is under
            // 24 m and the jitter at most 2 m either way, so neighbours on the 30 m grid keep
            // about 2 m between them even at worst.
            ++seed;
            if (Hash01(seed, 10) < 0.2f) continue;
            Vec2 c(x + 4.0f * (Hash01(seed, 6) - 0.5f), z + 4.0f * (Hash01(seed, 11) - 0.5f));
            Vec2 size(18.0f + 6.0f * Hash01(seed, 7), 18.0f + 6.0f * Hash01(seed, 8));
            if (Free(rules, c, size)) Building(facade, props, colliders, c, size, 24.0f + 40.0f * Hash01(seed, 9), seed);
        }
}

void Pavements(const Block& b, const CareerRoadNetwork& net, Batch& concrete, Batch& props, Batch& glow,
               Batch& trees, const ScatterRules& rules, int& seed) {
    // Each side in 10 m pieces; a piece beside a lot (open to the street) is left out.
    auto side = [&](Vec2 from, Vec2 dir, Vec2 inward, float length) {
        // The length is shared out evenly: 95 m gives 9 pieces of about 10.56 m. A side under 10 m
        // gives zero pieces, and the loop does not run.
        const int n = static_cast<int>(length / 10.0f);
        const float step = length / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            Vec2 c = from + dir * (step * (i + 0.5f)) + inward * (kPavement * 0.5f);
            if (net.InPlace(c, 1.0f)) continue;
            Vec2 size = std::abs(dir.x) > 0.5f ? Vec2(step, kPavement) : Vec2(kPavement, step);
            concrete.TexturedBox(Vec3(c.x, kKerb * 0.5f, c.y), Vec3(size.x, kKerb, size.y), 0.0f, Rgb(200, 198, 190),
                                 0.25f);
            // The middle of the piece, 1 m in from the street's edge, where lights and trees are
            // lined up.
            Vec2 edge = from + dir * (step * (i + 0.5f)) + inward * 1.0f;
            // Lights every third piece, trees between them, none at the corners.
            if (i == 0 || i == n - 1) continue;
            // With 9 pieces, lights stand on 1, 4 and 7 and trees on 2 and 5. The whole pavement
            // lies inside the road margin, so the tree test passes a negative radius that cuts
            // that margin to 2 m; the probe is 2.5 m from the street and gets through.
            if (i % 3 == 1) StreetLight(props, glow, edge, -inward);
            else if (i % 3 == 2 && rules.Allowed(edge + inward * 1.5f, -rules.roadMargin + 2.0f)) {
                ++seed;
                Vec2 tp = edge + inward * 1.2f;
                Tree(trees, Vec3(tp.x, kKerb, tp.y), 6.0f + 3.0f * Hash01(seed, 11), 3.5f, 1);
            }
        }
    };
    const Vec2 sz = b.max - b.min;
    side(b.min, {1, 0}, {0, 1}, sz.x);
    side(Vec2(b.min.x, b.max.y), {1, 0}, {0, -1}, sz.x);
    side(b.min, {0, 1}, {1, 0}, sz.y);
    side(Vec2(b.max.x, b.min.y), {0, 1}, {-1, 0}, sz.y);
}

// Parking bay lines across one edge band of a lot.
void BayMarks(Batch& paint, const CareerPlace& p) {
    const float w = p.size.x, d = p.size.y;
    // Small lots stay unmarked.
    if (w < 40.0f || d < 40.0f) return;
    // Counted lines, 4 m apart: a float x stepped until it passes the lot's edge would never get
    // there once adding 4 no longer changes it.
    const int lines = static_cast<int>(std::min((w - 16.0f) / 4.0f, 1000.0f));
    // A lot 60 m wide gets 11 lines, from 22 m left of its centre to 18 m right of it.
    for (int i = 0; i < lines; ++i) {
        // The 7 m lines are centred 6 m in, so they run from 2.5 to 9.5 m inside the lot's edge.
        Vec2 local(-w * 0.5f + 8.0f + 4.0f * static_cast<float>(i), d * 0.5f - 6.0f);
        paint.GroundQuad(p.position + local, Vec2(0.15f, 7.0f), p.yaw, kPaintLift, Vec4(0.95f, 0.95f, 0.9f, 1.0f));
    }
}

// Without a pumps feature the row is 24 m long and stands a quarter of the lot's depth from its
// centre. With one, its size.x is taken as the row's length along z.
void FillingStation(const CareerPlace& lot, const CareerPlace* pumps, Batch& props, Batch& glow, Batch& facade,
                    Transform* colliders, const ScatterRules& rules, int& seed) {
    const Vec2 c = pumps ? pumps->position : lot.position + Vec2(0.0f, lot.size.y * 0.25f);
    // Pumps in a row along z with a canopy over them; trucks pull up on either side.
    const float len = pumps ? pumps->size.x : 24.0f;
    props.Box(Vec3(c.x, 0.1f, c.y), Vec3(1.6f, 0.2f, len - 4.0f), 0.0f, Rgb(200, 200, 195));
    // Four pumps spread evenly, the outer two 4 m from the row's ends: for 24 m they stand at -8,
    // -2.67, 2.67 and 8 from the centre.
    for (int i = 0; i < 4; ++i) {
        float z = c.y - len * 0.5f + 4.0f + (len - 8.0f) * (i / 3.0f);
        props.Box(Vec3(c.x, 0.95f, z), Vec3(0.8f, 1.7f, 1.0f), 0.0f, Rgb(210, 40, 35));
        glow.Box(Vec3(c.x, 1.5f, z), Vec3(0.82f, 0.3f, 0.6f), 0.0f, Vec4(0.7f, 1.0f, 0.8f, 1.0f));
        SolidBox("Fuel Pump", colliders, Vec3(c.x, 0.9f, z), Vec3(0.8f, 1.8f, 1.0f));
    }
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2) {
            Vec2 q(c.x + sx * 0.3f, c.y + sz * (len * 0.5f - 1.0f));
            props.Cylinder(Vec3(q.x, 0.0f, q.y), 0.25f, 6.0f, Rgb(230, 230, 230));
        }
    props.Box(Vec3(c.x, 6.3f, c.y), Vec3(16.0f, 0.6f, len + 2.0f), 0.0f, Rgb(240, 240, 240));
    // Slightly larger than the canopy, so the lit band shows round its lower edge instead of
    // sinking into it.
    glow.Box(Vec3(c.x, 6.0f, c.y), Vec3(16.1f, 0.3f, len + 2.1f), 0.0f, Vec4(0.95f, 0.2f, 0.15f, 1.0f));
    // One collider stands for each pair of thin posts, which are 0.6 m apart. The canopy above has
    // none.
    SolidBox("Canopy Post", colliders, Vec3(c.x, 3.0f, c.y - len * 0.5f + 1.0f), Vec3(1.0f, 6.0f, 0.6f));
    SolidBox("Canopy Post", colliders, Vec3(c.x, 3.0f, c.y + len * 0.5f - 1.0f), Vec3(1.0f, 6.0f, 0.6f));
    // The shop in the lot's back corner.
    Vec2 shop = lot.position + Vec2(lot.size.x * 0.5f - 9.0f, -lot.size.y * 0.5f + 7.0f);
    // The 14 by 10 m shop keeps 2 m from both lot edges. If a street or a level's spot is too
    // near, it is left out altogether.
    if (FreeInLot(rules, shop, Vec2(14.0f, 10.0f))) {
        // No shape here uses the number, but advancing it shifts everything scattered later.
        ++seed;
        facade.TexturedBox(Vec3(shop.x, 2.5f, shop.y), Vec3(14.0f, 5.0f, 10.0f), 0.0f, Rgb(240, 240, 236), 0.25f);
        props.Box(Vec3(shop.x, 5.2f, shop.y), Vec3(14.4f, 0.4f, 10.4f), 0.0f, Rgb(210, 40, 35));
        SolidBox("Shop", colliders, Vec3(shop.x, 2.5f, shop.y), Vec3(14.0f, 5.0f, 10.0f));
    }
}

}  // namespace

// Fills one batch per material and writes them all at the end, with the solid boxes under one
// separate object. The gate leaves and patrol cars get objects of their own because they are shown
// and hidden in play. The gate and police pointers in gm are set only if the network has a place
// named Police Station.
void BuildCityEnvironment(GameManager& gm, const CareerRoadNetwork& net, const std::vector<CareerLevelData>& levels,
                          const Kit& kit) {
    GameObject* env = GameObject::Create("cityEnvironment");
    gm.cityEnvironment = env;
    Transform* root = &env->transform();
    GameObject* solids = GameObject::Create("City Colliders", root);
    Transform* colliders = &solids->transform();

    CityKit k{};
    // Each key repeats the generator's arguments and has to change with them, or the cached
    // texture of the old arguments is used. The materials are created on each call; the textures
    // are shared.
    k.road = Assets::Create<Material>(ShaderKind::Lit, Vec4(1.0f), CachedTexture("LaneMarks(256, 21)", [] { return ProceduralTexture::LaneMarks(256, 21); }),
                                      "cityRoad");
    k.asphalt = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.9f, 0.9f, 0.9f, 1.0f),
                                         CachedTexture("Asphalt(256, 22)", [] { return ProceduralTexture::Asphalt(256, 22); }), "cityAsphalt");
    k.paint = Assets::Create<Material>(ShaderKind::Lit, Vec4(1.0f), nullptr, "roadPaint");
    Texture2D* concreteTex = CachedTexture("Asphalt(256, 23)", [] { return ProceduralTexture::Asphalt(256, 23); });
    // A colour above 1 lightens the asphalt texture to a concrete tone. The lot paving does the
    // same more strongly.
    k.concrete = Assets::Create<Material>(ShaderKind::Lit, Vec4(1.35f, 1.33f, 1.28f, 1.0f), concreteTex, "concrete");
    k.facade = Assets::Create<Material>(ShaderKind::Lit, Vec4(1.0f), FacadeTexture(), "facade");
    k.props = kit.white;
    k.glow = kit.unlit;
    k.tree = gm.treeAllMat.get();
    Texture2D* grassTex = CachedTexture("Grass(256, 24)", [] { return ProceduralTexture::Grass(256, 24); });
    k.ground = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.85f, 0.9f, 0.8f, 1.0f), grassTex, "cityGround");

    k.paving = Assets::Create<Material>(ShaderKind::Lit, Vec4(1.75f, 1.74f, 1.68f, 1.0f),
                                        CachedTexture("Asphalt(256, 25)", [] { return ProceduralTexture::Asphalt(256, 25); }),
                                        "lotPaving");

    // These fields have to be complete before the first query, which builds the cells from them.
    ScatterRules rules;
    rules.roads = &net;
    rules.roadMargin = kPavement + 1.0f;
    rules.placeMargin = 3.0f;
    rules.keepClear = KeepClearSpots(levels, 1, 1, true);
    rules.keepClearRadius = 12.0f;

    Batch ground, roads, crossings, paint, concrete, paving, facade, props, glow, trees;
    // Ground to the horizon: the city's grass, and a wide plain beyond under the fog.
    ground.GroundQuad(Vec2(0.0f), net.size, 0.0f, 0.0f, Vec4(1.0f), 1.0f / 12.0f);
    // 5 cm lower, so the city's own ground covers it where the two overlap.
    ground.GroundQuad(Vec2(0.0f), Vec2(5000.0f), 0.0f, -0.05f, Rgb(150, 165, 130), 1.0f / 40.0f);
    // 1 m thick and centred at -0.5, so its top is exactly y = 0. The lifts of streets and
    // pavements are not felt by the wheels.
    GameObject* groundBody = SolidBox("Ground Collider", colliders, Vec3(0.0f, -0.5f, 0.0f), Vec3(5000.0f, 1.0f, 5000.0f));
    groundBody->name = "Ground Collider";

    std::vector<Vec2> crossPts;
    Streets(net, roads, crossings, paint, crossPts);

    // Blocks between the streets.
    std::vector<float> xs, zs;
    // A street whose two x values agree runs along z and divides the blocks in x; any other counts
    // as running along x. This holds for streets along the axes.
    for (const CareerRoad& r : net.roads) {
        if (r.points.size() != 2) continue;
        if (std::abs(r.points[0].x - r.points[1].x) < 0.1f) xs.push_back(r.points[0].x);
        else zs.push_back(r.points[0].y);
    }
    // The block loops pair neighbouring values, while the network may list its streets in any
    // order.
    std::sort(xs.begin(), xs.end());
    std::sort(zs.begin(), zs.end());
    // The first street's width stands for all of them when the blocks are cut.
    const float half = net.roads.empty() ? 8.0f : net.roads.front().width * 0.5f;
    // One counter feeds nearly all the random choices below, in order. The same data builds the
    // same city, and an extra step early on changes everything scattered after it.
    int seed = 1;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
            // Streets at x 0 and 200, each 16 m wide, leave a block from 8 to 192.
            Block b{Vec2(xs[i] + half, zs[j] + half), Vec2(xs[i + 1] - half, zs[j + 1] - half)};
            const Vec2 mid = (b.min + b.max) * 0.5f;
            b.lot = false;
            // A place fills the block if it is centred there to within 1 m and nearly as wide:
            // more than 182 m for a block of 184. Such a block gets neither pavements nor
            // buildings.
            for (const CareerPlace& p : net.places)
                if (glm::length(p.position - mid) < 1.0f && p.size.x > (b.max.x - b.min.x) - 2.0f) b.lot = true;
            if (b.lot) continue;
            Pavements(b, net, concrete, props, glow, trees, rules, seed);
            BlockBuildings(b, rules, facade, props, colliders, seed, true);
        }
    // A ring of town round the grid for the skyline.
    if (!xs.empty() && !zs.empty()) {
        // The ring is a square round the origin, set by whichever street lies farthest out on the
        // positive side.
        const float outer = std::max(xs.back(), zs.back()) + half;
        for (int side = 0; side < 4; ++side)
            for (float s = -outer - 60.0f; s < outer + 60.0f; s += 34.0f) {
                ++seed;
                // Centres lie 12 to 52 m beyond the outer streets. Footprints are under 28 m and
                // steps 34 m, so neighbours along a side do not touch.
                float depth = outer + 12.0f + 40.0f * Hash01(seed, 21);
                Vec2 c = side == 0 ? Vec2(s, -depth) : side == 1 ? Vec2(s, depth) : side == 2 ? Vec2(-depth, s) : Vec2(depth, s);
                Vec2 size(16.0f + 12.0f * Hash01(seed, 22), 16.0f + 12.0f * Hash01(seed, 23));
                if (Free(rules, c, size)) Building(facade, props, colliders, c, size, 12.0f + 45.0f * Hash01(seed, 24), seed);
            }
    }

    // The places: paved lots with their own furniture.
    const CareerPlace* pumps = nullptr;
    const CareerPlace* gate = nullptr;
    const CareerPlace* inspection = nullptr;
    const CareerPlace* fillingBay = nullptr;
    // Features are picked by kind; the last of a kind wins, and a kind that is absent leaves its
    // pointer null. The pointers reach into net, which must stay unchanged meanwhile.
    for (const CareerPlace& f : net.features) {
        if (f.kind == "pumps") pumps = &f;
        else if (f.kind == "gate") gate = &f;
        else if (f.kind == "inspection") inspection = &f;
        else if (f.kind == "fillingBay") fillingBay = &f;
    }
    for (const CareerPlace& p : net.places) {
        if (p.kind == "park") {
            ground.GroundQuad(p.position, p.size, p.yaw, 0.01f, Rgb(120, 175, 95), 1.0f / 10.0f);
            // Trees round the edge; the middle stays open.
            for (int t = 0; t < 60; ++t) {
                ++seed;
                // Up to 60 trees, at least 5 m inside the edge. In a park 100 m square they fall
                // within 45 m of the centre, and those within 30 m of it on both axes are dropped.
                float u = Hash01(seed, 31), v = Hash01(seed, 32);
                Vec2 local((u - 0.5f) * (p.size.x - 10.0f), (v - 0.5f) * (p.size.y - 10.0f));
                if (std::abs(local.x) < p.size.x * 0.3f && std::abs(local.y) < p.size.y * 0.3f) continue;
                Vec2 q = p.position + local;
                // The usual test refuses points inside lots, so the levels' spots are checked
                // directly, with 2 m added for the crown: 14 m in all.
                bool clear = true;
                for (const Vec2& kc : rules.keepClear)
                    if (glm::length(kc - q) < rules.keepClearRadius + 2.0f) clear = false;
                if (clear) Tree(trees, Vec3(q.x, 0.0f, q.y), 7.0f + 5.0f * Hash01(seed, 33), 4.5f, seed % 3 == 0 ? 0 : 1);
            }
            // A park gets no paving, bay lines or shed.
            continue;
        }
        paving.GroundQuad(p.position, p.size, p.yaw, 0.015f, Vec4(1.0f), 1.0f / 10.0f);
        BayMarks(paint, p);
        // The filling station stands at the pumps feature, if there is one; a petrol station
        // passes null and works out its own spot.
        if (p.kind == "fillingStation") FillingStation(p, pumps, props, glow, facade, colliders, rules, seed);
        if (p.kind == "petrolStation") FillingStation(p, nullptr, props, glow, facade, colliders, rules, seed);
        // One building in a back corner of most lots (depot sheds, the refinery office).
        if (p.kind == "refinery") {
            // t % 2 picks the side in x and t / 2 the side in z, so the four values visit the four
            // corners.
            for (int t = 0; t < 4; ++t) {
                Vec2 q = p.position + Vec2((t % 2 ? 1.0f : -1.0f) * (p.size.x * 0.5f - 14.0f),
                                           (t / 2 ? 1.0f : -1.0f) * (p.size.y * 0.5f - 14.0f));
                if (!FreeInLot(rules, q, Vec2(18.0f))) continue;
                props.Cylinder(Vec3(q.x, 0.0f, q.y), 8.0f, 12.0f, Rgb(225, 225, 220), 20);
                props.Cylinder(Vec3(q.x, 12.0f, q.y), 7.6f, 0.6f, Rgb(180, 180, 178), 20);
                // Two 12 m boxes turned 45 degrees apart approximate the round tank: their corners
                // reach about 8.5 m, near its 8 m radius, and their flat sides lie at 6 m.
                SolidBox("Tank", colliders, Vec3(q.x, 6.0f, q.y), Vec3(12.0f, 12.0f, 12.0f), 45.0f);
                SolidBox("Tank", colliders, Vec3(q.x, 6.0f, q.y), Vec3(12.0f, 12.0f, 12.0f), 0.0f);
            }
        } else if (p.kind != "policeStation" && p.kind != "fillingStation" && p.kind != "petrolStation") {
            // The shed is 22 by 18 m, which at these offsets leaves 3 m to both edges of the lot.
            Vec2 q = p.position + Vec2(-(p.size.x * 0.5f - 14.0f), p.size.y * 0.5f - 12.0f);
            if (FreeInLot(rules, q, Vec2(22.0f, 18.0f))) {
                ++seed;
                facade.TexturedBox(Vec3(q.x, 4.0f, q.y), Vec3(22.0f, 8.0f, 18.0f), 0.0f, Rgb(200, 205, 210), 0.25f);
                props.Box(Vec3(q.x, 8.2f, q.y), Vec3(22.6f, 0.4f, 18.6f), 0.0f, Rgb(90, 110, 140));
                SolidBox("Shed", colliders, Vec3(q.x, 4.0f, q.y), Vec3(22.0f, 8.0f, 18.0f));
            }
        }
    }
    if (fillingBay) {
        // The refinery's filling gantry beside the bay.
        const Vec2 c = fillingBay->position;
        // The bay's outline is a full quad with a smaller grey one on top. 0.6 m less size leaves
        // a border 0.3 m wide, and 2 mm more lift keeps the grey above the yellow.
        paint.GroundQuad(c, fillingBay->size, fillingBay->yaw, kPaintLift, Rgb(240, 200, 40));
        paint.GroundQuad(c, fillingBay->size - Vec2(0.6f), fillingBay->yaw, kPaintLift + 0.002f, Rgb(140, 140, 140));
        // The post stands 1.5 m outside the bay, and the 6 m arm reaches back over it at about 6.5
        // m height. The post alone is solid.
        Vec2 post = c + Vec2(fillingBay->size.x * 0.5f + 1.5f, 0.0f);
        props.Box(Vec3(post.x, 3.5f, post.y), Vec3(0.8f, 7.0f, 0.8f), 0.0f, Rgb(230, 180, 30));
        props.Box(Vec3(post.x - 3.0f, 6.8f, post.y), Vec3(6.0f, 0.5f, 0.5f), 0.0f, Rgb(230, 180, 30));
        SolidBox("Gantry Post", colliders, Vec3(post.x, 3.5f, post.y), Vec3(0.8f, 7.0f, 0.8f));
    }

    // The police station: a wall with its gate on the Market Avenue side.
    if (const CareerPlace* police = net.FindPlace("Police Station")) {
        // Parent of the parts that are switched on and off. The walls and the house go into the
        // shared batches instead.
        GameObject* station = GameObject::Create("Police Station", root);
        const Vec2 lo = police->position - police->size * 0.5f + Vec2(2.0f);
        const Vec2 hi = police->position + police->size * 0.5f - Vec2(2.0f);
        // The gate's place sets the wall line in x, and its size.x the width of the opening along
        // z. Without a gate, the wall stands on the yard's edge with an opening 16 m wide.
        const float gateX = gate ? gate->position.x : lo.x;
        const float gz0 = gate ? gate->position.y - gate->size.x * 0.5f : police->position.y - 8.0f;
        const float gz1 = gate ? gate->position.y + gate->size.x * 0.5f : police->position.y + 8.0f;
        const float h = 3.0f, t = 0.6f;
        const Vec4 wallColor = Rgb(190, 185, 175);
        // Works for walls along an axis: the short direction has no length of its own and gets the
        // thickness t. From (10,0) to (10,30) the wall is 0.6 by 30 m.
        auto wall = [&](Vec2 a, Vec2 b) {
            Vec2 c = (a + b) * 0.5f;
            Vec2 size(std::max(std::abs(b.x - a.x), t), std::max(std::abs(b.y - a.y), t));
            props.Box(Vec3(c.x, h * 0.5f, c.y), Vec3(size.x, h, size.y), 0.0f, wallColor);
            props.Box(Vec3(c.x, h + 0.1f, c.y), Vec3(size.x + 0.2f, 0.2f, size.y + 0.2f), 0.0f, Rgb(120, 60, 50));
            SolidBox("Police Wall", colliders, Vec3(c.x, h * 0.5f, c.y), Vec3(size.x, h, size.y));
        };
        wall(Vec2(gateX, lo.y), Vec2(hi.x, lo.y));
        wall(Vec2(gateX, hi.y), Vec2(hi.x, hi.y));
        wall(Vec2(hi.x, lo.y), Vec2(hi.x, hi.y));
        // The wall ends half a metre before the opening, at the centre of the 1 m post, which
        // hides its end and stops exactly at the opening.
        wall(Vec2(gateX, lo.y), Vec2(gateX, gz0 - 0.5f));
        wall(Vec2(gateX, gz1 + 0.5f), Vec2(gateX, hi.y));
        // Gate posts, and the two leaves: closed across the way (solid) or swung inward.
        for (float z : {gz0 - 0.5f, gz1 + 0.5f}) props.Box(Vec3(gateX, 2.0f, z), Vec3(1.0f, 4.0f, 1.0f), 0.0f, Rgb(60, 60, 70));
        const float leaf = (gz1 - gz0) * 0.5f;
        // The object sits at the hinge and the leaf's shapes are offset from it, so turning the
        // object swings the leaf like a door. sign says whether the leaf extends towards +z or -z.
        auto gateLeaf = [&](const char* name, float hingeZ, float sign, bool open) {
            GameObject* o = GameObject::Create(name, &station->transform());
            o->transform().SetPosition(Vec3(gateX, 0.0f, hingeZ));
            // Closed: the leaf runs along z from its hinge; open: turned 90 degrees inward.
            o->transform().SetRotation(Euler(0.0f, open ? sign * 90.0f : 0.0f, 0.0f));
            Batch b;
            b.Box(Vec3(0.0f, 1.3f, sign * leaf * 0.5f), Vec3(0.25f, 2.2f, leaf - 0.1f), 0.0f, Rgb(40, 60, 120));
            for (float y : {0.45f, 2.3f}) b.Box(Vec3(0.0f, y, sign * leaf * 0.5f), Vec3(0.3f, 0.2f, leaf), 0.0f, Rgb(230, 200, 40));
            b.Write("Leaf", &o->transform(), {kit.white});
            // Only closed leaves block the way. The collider is 0.6 m thick against 0.25 m of
            // visible panel.
            if (!open) {
                auto* box = o->AddComponent<BoxCollider>();
                box->size = Vec3(0.6f, 2.6f, leaf);
                box->center = Vec3(0.0f, 1.3f, sign * leaf * 0.5f);
            }
            // The gate starts closed. Opening it means hiding the closed leaf and showing the open
            // one, which also takes the collider away.
            o->SetActive(!open);
            return o;
        };
        // The leaves hang from opposite ends of the opening and each covers half of it, so they
        // meet in the middle.
        gm.leftGateClose = gateLeaf("leftGateClose", gz0, 1.0f, false);
        gm.rightGateClose = gateLeaf("rightGateClose", gz1, -1.0f, false);
        gm.leftGateOpen = gateLeaf("leftGateOpen", gz0, 1.0f, true);
        gm.rightGateOpen = gateLeaf("rightGateOpen", gz1, -1.0f, true);

        // The station house in the far corner.
        Vec2 house(hi.x - 16.0f, hi.y - 14.0f);
        facade.TexturedBox(Vec3(house.x, 5.0f, house.y), Vec3(26.0f, 10.0f, 20.0f), 0.0f, Rgb(210, 215, 225), 0.25f);
        props.Box(Vec3(house.x, 10.2f, house.y), Vec3(26.6f, 0.4f, 20.6f), 0.0f, Rgb(30, 50, 110));
        // 0.1 m thick and centred 13.05 m out, so its back lies on the house's wall, on the side
        // that faces the gate.
        glow.Box(Vec3(house.x - 13.05f, 8.5f, house.y), Vec3(0.1f, 1.2f, 8.0f), 0.0f, Rgb(60, 110, 255));
        SolidBox("Police House", colliders, Vec3(house.x, 5.0f, house.y), Vec3(26.0f, 10.0f, 20.0f));

        // Shown by the ninth level: patrol cars and barriers in the yard.
        GameObject* lvl9 = GameObject::Create("policeStationLvl9", &station->transform());
        Batch cars;
        for (int i = 0; i < 3; ++i) {
            Vec2 q(hi.x - 40.0f - 7.0f * i, lo.y + 8.0f);
            cars.Box(Vec3(q.x, 0.7f, q.y), Vec3(2.0f, 0.9f, 4.6f), 0.0f, Rgb(245, 245, 245));
            cars.Box(Vec3(q.x, 1.4f, q.y - 0.2f), Vec3(1.8f, 0.6f, 2.4f), 0.0f, Rgb(20, 30, 80));
            cars.Box(Vec3(q.x, 1.8f, q.y), Vec3(1.0f, 0.15f, 0.3f), 0.0f, Rgb(220, 30, 30));
        }
        for (int i = 0; i < 4; ++i)
            cars.Box(Vec3(hi.x - 20.0f, 0.5f, lo.y + 20.0f + 3.0f * i), Vec3(0.3f, 1.0f, 2.4f), 0.0f, Rgb(240, 120, 20));
        cars.Write("Patrol Cars", &lvl9->transform(), {kit.white});
        lvl9->SetActive(false);
        gm.policeStationLvl9 = lvl9;

        if (inspection) {
            // A bay under a frame, the lines painted and a barrier arm beside it.
            const Vec2 c = inspection->position;
            paint.GroundQuad(c, inspection->size, inspection->yaw, kPaintLift, Rgb(245, 200, 30));
            paint.GroundQuad(c, inspection->size - Vec2(0.8f), inspection->yaw, kPaintLift + 0.002f, Rgb(120, 120, 125));
            // size.y is laid along x and size.x along z, so the frame fits a bay turned by 90
            // degrees. A bay of 5 by 20 m gets posts 11 m from its centre in x and 3.5 m in z.
            const float hx = inspection->size.y * 0.5f + 1.0f, hz = inspection->size.x * 0.5f + 1.0f;
            for (int sx = -1; sx <= 1; sx += 2)
                for (int sz = -1; sz <= 1; sz += 2) {
                    Vec3 q(c.x + sx * hx, 0.0f, c.y + sz * hz);
                    props.Box(q + Vec3(0.0f, 3.0f, 0.0f), Vec3(0.5f, 6.0f, 0.5f), 0.0f, Rgb(245, 200, 30));
                    SolidBox("Inspection Post", colliders, q + Vec3(0.0f, 3.0f, 0.0f), Vec3(0.5f, 6.0f, 0.5f));
                }
            // The extra 0.5 m is the thickness of a post, so the roof ends flush with the posts'
            // outer sides.
            props.Box(Vec3(c.x, 6.2f, c.y), Vec3(2.0f * hx + 0.5f, 0.4f, 2.0f * hz + 0.5f), 0.0f, Rgb(80, 85, 95));
            glow.Box(Vec3(c.x, 5.95f, c.y), Vec3(1.0f, 0.1f, 2.0f * hz - 2.0f), 0.0f, Vec4(0.9f, 0.95f, 1.0f, 1.0f));
        }
    }

    // Written last, once every step above has added its shapes. Flat layers and lamps cast no
    // shadows; buildings, street furniture and trees do.
    ground.Write("City Ground", root, {k.ground}, false);
    roads.Write("City Roads", root, {k.road}, false);
    crossings.Write("City Crossings", root, {k.asphalt}, false);
    paint.Write("City Road Paint", root, {k.paint}, false);
    concrete.Write("City Pavements", root, {k.concrete}, false);
    paving.Write("City Lots", root, {k.paving}, false);
    facade.Write("City Buildings", root, {k.facade});
    props.Write("City Street Furniture", root, {k.props});
    glow.Write("City Lamps", root, {k.glow}, false);
    // Without a tree material the gathered trees are dropped.
    if (k.tree) trees.Write("City Trees", root, {k.tree});
    (void)crossPts;
}

}  // namespace haulage::career_detail
