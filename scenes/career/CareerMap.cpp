/*
 * Draws a career level and its road network as a top-down picture in memory and saves it as a PNG
 * for the --map option. Run checks the argument, loads both data files and calls Draw, which crops
 * and scales the world, then paints layer by layer through Canvas, a thin painter over the
 * picture's pixels. Later layers cover earlier ones, and each label avoids the boxes recorded
 * before it, so the order of the steps in Draw decides what is readable. Ground points are Vec2
 * values holding (x, z): their y member is the world's z.
 */
#include "scenes/career/CareerMap.h"

#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"
#include "engine/ui/FontLibrary.h"
#include "game/career/CareerLevelLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

namespace haulage {
namespace {

constexpr float kPi = 3.14159265358979f;

// Forward (+Z at yaw 0) and right (+X at yaw 0) of a yaw in degrees, as (x, z).
Vec2 Forward(float yawDeg) {
    // Yaw turns clockwise on the map: 0 gives (0, 1), up the picture, and 90 gives (1, 0), to the
    // right.
    float r = yawDeg * kPi / 180.0f;
    return {std::sin(r), std::cos(r)};
}
// The same as Forward of yaw + 90: at yaw 90 it gives (0, -1), down the picture.
Vec2 Right(float yawDeg) {
    float r = yawDeg * kPi / 180.0f;
    return {std::cos(r), -std::sin(r)};
}

// The opacity is a mixing weight used while painting; it is not stored in the picture.
struct Rgba {
    MapColour c;
    float a = 1.0f;
};

Rgba Col(MapColour c, float a = 1.0f) { return {c, a}; }

// A CPU canvas in world coordinates: polygons, thick lines, discs and text.
struct Canvas {
    // A reference, so the canvas owns nothing, and a change Draw makes to the picture's mapTop
    // takes effect on the next pixel.
    CareerMapPicture& pic;
    // Each box is left, top, right, bottom in pixels. Draw also puts empty squares round points
    // and rings in here, so not every entry has text.
    std::vector<std::array<float, 4>> labels;  // placed label boxes, to keep them apart

    Vec2 P(Vec2 w) const { return pic.PixelOf(w); }

    // Every pixel write of the shapes ends here, so this is the one place that clips: callers may
    // pass points off the picture, and nothing above mapTop is touched. 200 at opacity 0.25 over
    // 100 gives 50 + 75 = 125. The fourth byte of the pixel is left alone.
    void Blend(int x, int y, Rgba c) {
        if (x < 0 || y < pic.mapTop || x >= pic.width || y >= pic.height) return;
        std::uint8_t* d = &pic.rgba[(std::size_t(y) * pic.width + x) * 4];
        for (int i = 0; i < 3; ++i) d[i] = std::uint8_t(std::lround(c.c[i] * c.a + d[i] * (1.0f - c.a)));
    }

    // Even-odd scanline fill of a polygon in pixel coordinates.
    void FillPixels(const std::vector<Vec2>& poly, Rgba c) {
        if (poly.size() < 3) return;
        float minY = poly[0].y, maxY = poly[0].y;
        for (Vec2 p : poly) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        // Rows are clamped to the map area; a polygon wholly above or below it gives y0 > y1 and
        // the loop does not run.
        int y0 = std::max(pic.mapTop, int(std::floor(minY))), y1 = std::min(pic.height - 1, int(std::ceil(maxY)));
        std::vector<float> xs;
        for (int y = y0; y <= y1; ++y) {
            // Each row is tested along the line through its pixels' centres.
            float sy = float(y) + 0.5f;
            xs.clear();
            for (std::size_t i = 0; i < poly.size(); ++i) {
                Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
                // An edge counts only if one end is at or above the line and the other strictly
                // below it in pixel terms. A corner lying exactly on the line is then not counted
                // twice where the outline passes through, the number of crossings stays even, and
                // level edges drop out before the division by b.y - a.y.
                if ((a.y <= sy) == (b.y <= sy)) continue;
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                // A pixel is filled when its centre lies inside the span: crossings at 2.3 and 5.6
                // give pixels 2 to 5, whose centres run from 2.5 to 5.5.
                int xa = std::max(0, int(std::ceil(xs[i] - 0.5f)));
                int xb = std::min(pic.width - 1, int(std::floor(xs[i + 1] - 0.5f)));
                for (int x = xa; x <= xb; ++x) Blend(x, y, c);
            }
        }
    }
    void Fill(const std::vector<Vec2>& worldPoly, Rgba c) {
        std::vector<Vec2> px;
        px.reserve(worldPoly.size());
        for (Vec2 w : worldPoly) px.push_back(P(w));
        FillPixels(px, c);
    }
    // A disc of `radiusPx` pixels round pixel point p.
    void DiscPixels(Vec2 p, float radiusPx, Rgba c) {
        int x0 = int(std::floor(p.x - radiusPx)), x1 = int(std::ceil(p.x + radiusPx));
        int y0 = int(std::floor(p.y - radiusPx)), y1 = int(std::ceil(p.y + radiusPx));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float dx = float(x) + 0.5f - p.x, dy = float(y) + 0.5f - p.y;
                if (dx * dx + dy * dy <= radiusPx * radiusPx) Blend(x, y, c);
            }
    }
    // A segment `widthPx` pixels thick between pixel points, with round ends when asked.
    void SegmentPixels(Vec2 a, Vec2 b, float widthPx, Rgba c, bool roundEnds) {
        Vec2 d = b - a;
        float len = glm::length(d);
        // Half the thickness, never under half a pixel, so a very thin line is still about one
        // pixel wide.
        float h = std::max(0.5f, widthPx * 0.5f);
        // Points that coincide have no direction, and dividing by their length would fail. With
        // round ends such a segment still leaves a dot.
        if (len > 1e-4f) {
            Vec2 n = Vec2(-d.y, d.x) / len * h;
            FillPixels({a + n, b + n, b - n, a - n}, c);
        }
        // The discs overlap the body, so a translucent colour would be mixed in twice at the ends.
        // Polyline avoids that by passing a solid colour; other callers with round ends should do
        // the same.
        if (roundEnds) {
            DiscPixels(a, h, c);
            DiscPixels(b, h, c);
        }
    }
    // A polyline `widthM` metres wide (at least `minPx` pixels) with round joins; drawn
    // into a mask first so overlapping pieces do not darken a translucent colour.
    void Polyline(const std::vector<Vec2>& pts, bool closed, float widthM, float minPx, Rgba c) {
        if (pts.size() < 2) return;
        // A road 8 m wide at 0.5 pixels per metre becomes 4 pixels. Callers that want the same
        // thickness at every scale pass 0 metres and get minPx.
        float wpx = std::max(minPx, widthM * pic.pixelsPerMetre);
        std::vector<std::uint8_t> saved;
        bool translucent = c.a < 1.0f;
        // This copies the whole picture, so each translucent polyline costs a full copy and a full
        // pass over the pixels.
        if (translucent) saved = pic.rgba;
        Rgba solid{c.c, 1.0f};
        std::size_t n = pts.size();
        // A closed line has one segment more, from the last point back to the first: four points
        // give three segments when open and four when closed.
        for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
            SegmentPixels(P(pts[i]), P(pts[(i + 1) % n]), wpx, solid, true);
        if (!translucent) return;
        // Mix the drawn pixels back with what was there by the colour's opacity.
        for (std::size_t i = 0; i < pic.rgba.size(); i += 4) {
            // Pixels that did not change are skipped. One that already had the solid colour is
            // skipped too, which is harmless, since mixing equal values changes nothing.
            if (pic.rgba[i] == saved[i] && pic.rgba[i + 1] == saved[i + 1] && pic.rgba[i + 2] == saved[i + 2]) continue;
            for (int k = 0; k < 3; ++k)
                pic.rgba[i + k] = std::uint8_t(std::lround(pic.rgba[i + k] * c.a + saved[i + k] * (1.0f - c.a)));
        }
    }
    // Dashes and gaps are both dashPx long, and phase carries the pattern round corners. With
    // dashes of 8, a side of 20 pixels shows 0 to 8 and 16 to 20, leaving phase 4; the next side
    // starts at -4 and draws the dash's remaining 4 pixels first.
    void Dashed(const std::vector<Vec2>& pts, bool closed, float widthPx, float dashPx, Rgba c) {
        std::size_t n = pts.size();
        float phase = 0.0f;
        for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i) {
            Vec2 a = P(pts[i]), b = P(pts[(i + 1) % n]);
            float len = glm::length(b - a);
            if (len < 1e-4f) continue;
            Vec2 dir = (b - a) / len;
            for (float s = -phase; s < len; s += 2.0f * dashPx) {
                float s0 = std::max(0.0f, s), s1 = std::min(len, s + dashPx);
                if (s1 > s0) SegmentPixels(a + dir * s0, a + dir * s1, widthPx, c, false);
            }
            phase = std::fmod(phase + len, 2.0f * dashPx);
        }
    }
    // The four corners (x, z) of a box centred at `c`, `size` = (width along its x,
    // depth along its z), turned by `yaw`.
    static std::vector<Vec2> Box(Vec2 c, Vec2 size, float yaw) {
        Vec2 r = Right(yaw) * (size.x * 0.5f), f = Forward(yaw) * (size.y * 0.5f);
        // The corners go round the box in order, back left, back right, front right, front left,
        // so the result can be filled or outlined as it is. Swapping two would make the outline
        // cross itself.
        return {c - r - f, c + r - f, c + r + f, c - r + f};
    }

    // Boxes that merely touch do not count as overlapping, because the comparisons are strict.
    bool Overlaps(const std::array<float, 4>& b) const {
        for (const auto& o : labels)
            if (b[0] < o[2] && o[0] < b[2] && b[1] < o[3] && o[1] < b[3]) return true;
        return false;
    }
    // Text at pixel position (left, top) in colour `c` on a pale plate.
    void TextAt(Vec2 topLeft, const std::string& s, int px, bool bold, MapColour c, float plate = 0.75f) {
        auto tex = FontLibrary::Render(s, px, bold, 0, TextHAlign::Left);
        // When nothing could be rendered, no plate is painted and no box is reserved.
        if (!tex) return;
        int x0 = int(std::lround(topLeft.x)), y0 = int(std::lround(topLeft.y));
        // The plate reaches 2 pixels past the text at the sides and 1 above and below. An opacity
        // of 0 leaves it out, but the box is still recorded.
        if (plate > 0.0f)
            for (int y = -1; y <= tex->height; ++y)
                for (int x = -2; x <= tex->width + 1; ++x) Blend(x0 + x, y0 + y, {{255, 255, 255}, plate});
        for (int y = 0; y < tex->height; ++y)
            for (int x = 0; x < tex->width; ++x) {
                // Only the texture's opacity is used; the colour comes from c.
                float a = tex->rgba[(std::size_t(y) * tex->width + x) * 4 + 3] / 255.0f;
                if (a > 0.0f) Blend(x0 + x, y0 + y, {c, a});
            }
        // The same margins as the plate and as the box Label tests, so what is reserved matches
        // what was checked.
        labels.push_back({float(x0 - 2), float(y0 - 1), float(x0 + tex->width + 2), float(y0 + tex->height + 1)});
    }
    // A label beside world point w: tries right, left, above and below, then further out,
    // so labels of neighbouring things stay apart.
    void Label(Vec2 w, const std::string& s, int px, bool bold, MapColour c, float gapPx = 8.0f) {
        if (s.empty()) return;
        Vec2 size = FontLibrary::Measure(s, px, bold);
        Vec2 p = P(w);
        Vec2 best{};
        bool found = false;
        for (int ring = 0; ring < 4 && !found; ++ring) {
            // Each ring moves out by one text height plus 2: with a gap of 8 and text 14 high the
            // distances are 8, 24, 40 and 56 pixels.
            float g = gapPx + float(ring) * (size.y + 2.0f);
            // Every ring offers the four sides first and then the four diagonals, and the first
            // free spot wins.
            const Vec2 tops[] = {{p.x + g, p.y - size.y * 0.5f},          {p.x - g - size.x, p.y - size.y * 0.5f},
                                 {p.x - size.x * 0.5f, p.y - g - size.y}, {p.x - size.x * 0.5f, p.y + g},
                                 {p.x + g, p.y - g - size.y},             {p.x + g, p.y + g},
                                 {p.x - g - size.x, p.y - g - size.y},    {p.x - g - size.x, p.y + g}};
            // The fallback when all 32 spots are taken or off the map: the label is still drawn,
            // to the right of its point, even if it covers something.
            if (ring == 0) best = tops[0];
            for (Vec2 tl : tops) {
                std::array<float, 4> box{tl.x - 2, tl.y - 1, tl.x + size.x + 2, tl.y + size.y + 1};
                bool inside = box[0] >= 0 && box[2] <= float(pic.width) && box[1] >= float(pic.mapTop) &&
                              box[3] <= float(pic.height);
                if (inside && !Overlaps(box)) {
                    best = tl;
                    found = true;
                    break;
                }
            }
        }
        TextAt(best, s, px, bold, c);
    }
};

const char* ReachName(PointReach r) {
    // There is no default case, so compilers that check switches can point out a new value without
    // a name; the question mark after it covers values outside the list.
    switch (r) {
        case PointReach::Start: return "start";
        case PointReach::Trigger: return "trigger";
        case PointReach::Coupling: return "coupling";
        case PointReach::Tanker: return "tanker";
        case PointReach::Cutscene: return "cutscene";
        case PointReach::Crane: return "crane";
        case PointReach::Forklift: return "forklift";
        case PointReach::Load: return "load";
    }
    return "?";
}

MapColour Ground(int mode) {
    // Mode 1 and unknown modes both get the city colour.
    switch (mode) {
        case 2: return {150, 190, 120};  // jungle
        case 3: return {232, 236, 242};  // snow
        case 4: return {226, 206, 160};  // desert sand
        default: return {196, 202, 190};  // city
    }
}

std::string Title(const CareerLevelData& level) {
    static const char* modes[] = {"", "City", "Jungle", "Snow", "Dessert"};
    // The first name is blank so that modes 1 to 4 index the list directly; any other mode prints
    // a question mark. levelIndex counts from zero, so index 4 is titled level 5.
    const char* m = level.mode >= 1 && level.mode <= 4 ? modes[level.mode] : "?";
    return fmt::format("{} level {}  ({}{})", m, level.levelIndex + 1, level.file,
                       level.placeholder ? ", placeholder" : "");
}

// The level's own extent: every point, line, pose, ring, arrow and volume.
void Extent(const CareerLevelData& level, Vec2& lo, Vec2& hi) {
    // Starting with the corners inverted lets the first point set both. Roads and places are not
    // measured, so those far from the level are cropped away.
    lo = Vec2(1e9f);
    hi = Vec2(-1e9f);
    auto add = [&](Vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    auto addVolume = [&](const CareerVolume& v) {
        // All four turned corners are added, because the centre and size alone would not bound a
        // box with a yaw.
        for (Vec2 c : Canvas::Box({v.position.x, v.position.z}, {v.size.x, v.size.z}, v.yaw)) add(c);
    };
    for (const CareerPoint& p : level.points) {
        add({p.position.x, p.position.z});
        for (Vec2 v : p.via) add(v);
        for (const CareerPose& q : p.poses) add({q.position.x, q.position.z});
        if (p.reachedBy == PointReach::Trigger)
            for (Vec2 c : Canvas::Box({p.position.x, p.position.z}, {p.size.x, p.size.z}, p.yaw)) add(c);
        for (const CareerVolume& v : p.tutorialTriggers) addVolume(v);
    }
    for (const CareerRing& r : level.rings) add({r.position.x, r.position.z});
    for (const CareerPose& a : level.routeArrows) add({a.position.x, a.position.z});
    // Weather zones count as well, so one very large zone zooms the whole picture out.
    for (const auto* vs : {&level.weatherZones, &level.spawnVolumes, &level.failureVolumes})
        for (const CareerVolume& v : *vs) addVolume(v);
    // Nothing was added, so the corners are still inverted; the extent becomes the single point
    // (0, 0), which Draw widens to its smallest span.
    if (lo.x > hi.x) lo = hi = Vec2(0.0f);
}

// A "nice" length for the scale bar: 1, 2 or 5 times a power of ten, near `target` metres.
float NiceLength(float target) {
    // A target of 37 gives p = 10; 50 is too long, so the result is 20. Targets under 1 are
    // treated as 1 here and end in the final return, so the answer is never below 1 m and always a
    // whole number of metres.
    float p = std::pow(10.0f, std::floor(std::log10(std::max(target, 1.0f))));
    for (float m : {5.0f, 2.0f, 1.0f})
        if (m * p <= target) return m * p;
    return p;
}

}  // namespace

Vec2 CareerMapPicture::PixelOf(Vec2 world) const {
    // World z grows upwards and pixel rows downwards, hence the reversed subtraction. With topLeft
    // (-100, 200), 2 pixels per metre and mapTop 50, the point (0, 150) lands on pixel (200, 150).
    // Points off the map give pixels outside it; nothing is clamped.
    return {(world.x - topLeft.x) * pixelsPerMetre, float(mapTop) + (topLeft.y - world.y) * pixelsPerMetre};
}

MapColour CareerMapPicture::At(int x, int y) const {
    // Outside the picture the answer is black, which cannot be told from a pixel that really is
    // black.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
    const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
}

MapColour CareerMap::RoadColour(std::string_view surface) {
    if (surface == "dirt") return {150, 120, 85};
    if (surface == "planks") return {125, 85, 50};
    // Any surface other than dirt and planks gets this colour, including misspelt ones.
    return {90, 90, 96};  // asphalt
}

CareerMapPicture CareerMap::Draw(const CareerLevelData& level, const CareerRoadNetwork& roads, int width) {
    // Narrower requests are raised to 400, so the result can be wider than asked; read the size
    // from the picture.
    width = std::max(width, 400);
    CareerMapPicture pic;
    const int fontPx = std::max(11, width / 105);
    const int titlePx = fontPx + 7;
    // At width 2100 the font is 20, the title 27 and the band 71 pixels high. This has to be set
    // before the height is worked out and before anything is painted, since PixelOf and Blend both
    // use it.
    pic.mapTop = titlePx + fontPx + 24;  // title line and legend line

    // Crop to the level with a margin; never narrower than a couple of City blocks.
    Vec2 lo, hi;
    Extent(level, lo, hi);
    const float margin = 60.0f, minSpan = 260.0f;
    // A level 40 m across becomes 160 m with the margin and is then widened about its centre to
    // 260 m.
    lo -= Vec2(margin);
    hi += Vec2(margin);
    for (int k = 0; k < 2; ++k)
        if (hi[k] - lo[k] < minSpan) {
            float c = (hi[k] + lo[k]) * 0.5f;
            lo[k] = c - minSpan * 0.5f;
            hi[k] = c + minSpan * 0.5f;
        }
    // Very flat or very tall levels get more ground rather than a strip of a picture.
    float span = hi.x - lo.x, depth = hi.y - lo.y;
    // The crop only ever grows. A level 1000 m wide and 300 m deep has a ratio of 0.3, so its
    // depth becomes 550 m; one 300 m wide and 600 m deep has a ratio of 2, so its width becomes
    // about 429 m.
    float aspect = std::clamp(depth / span, 0.55f, 1.4f);
    if (depth / span < aspect) {
        float c = (hi.y + lo.y) * 0.5f;
        lo.y = c - span * aspect * 0.5f;
        hi.y = c + span * aspect * 0.5f;
    } else if (depth / span > aspect) {
        float c = (hi.x + lo.x) * 0.5f;
        span = depth / aspect;
        lo.x = c - span * 0.5f;
        hi.x = c + span * 0.5f;
    }
    pic.width = width;
    // One scale serves both axes; the height follows from it, so distances and angles are true in
    // every direction.
    pic.pixelsPerMetre = float(width) / (hi.x - lo.x);
    pic.height = pic.mapTop + int(std::lround((hi.y - lo.y) * pic.pixelsPerMetre));
    pic.topLeft = {lo.x, hi.y};
    // Fills all four bytes with 255. Blend never writes the fourth, so the picture stays fully
    // opaque.
    pic.rgba.assign(std::size_t(pic.width) * pic.height * 4, 255);

    Canvas cv{pic, {}};
    const float ppm = pic.pixelsPerMetre;
    // Ground.
    MapColour ground = Ground(level.mode);
    for (int y = pic.mapTop; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) cv.Blend(x, y, Col(ground));

    // A faint coordinate grid, labelled along the top and left edges, for placing things.
    const float gridM = NiceLength(pic.width * 0.12f / ppm);
    const MapColour gridColour{150, 150, 150};
    // Lines fall on whole multiples of gridM, starting with the first one inside the crop: from
    // -130 with a step of 50 that is -100. The step aims at an eighth of the width or so, and a
    // picture 600 m across gets 50 m lines.
    for (float gx = std::ceil(lo.x / gridM) * gridM; gx <= hi.x; gx += gridM) {
        float px = cv.P({gx, 0}).x;
        for (int y = pic.mapTop; y < pic.height; ++y) cv.Blend(int(px), y, Col(gridColour, 0.35f));
    }
    for (float gz = std::ceil(lo.y / gridM) * gridM; gz <= hi.y; gz += gridM) {
        float py = cv.P({0, gz}).y;
        for (int x = 0; x < pic.width; ++x) cv.Blend(x, int(py), Col(gridColour, 0.35f));
    }

    // Water, then the places' lots, then the roads over them.
    for (const CareerWater& w : roads.water) cv.Polyline(w.points, false, w.width, 2.0f, Col(waterColour));
    for (const CareerPlace& p : roads.places) {
        auto box = Canvas::Box(p.position, p.size, p.yaw);
        cv.Fill(box, Col({215, 210, 195}, 0.8f));
        cv.Dashed(box, true, 2.0f, 8.0f, Col({120, 110, 95}));
    }
    for (const CareerRoad& r : roads.roads) {
        // The wider dark line goes down first and the road is painted over it, which leaves 1.5 m
        // of dark edge on each side. The minimum of 4 pixels against the road's 2 keeps that edge
        // visible on small scales.
        if (r.bridge) cv.Polyline(r.points, r.closed, r.width + 3.0f, 4.0f, Col({30, 30, 30}));
        cv.Polyline(r.points, r.closed, r.width, 2.0f, Col(RoadColour(r.surface)));
    }
    // Features come after the roads and are translucent, so a road running under one still shows
    // through.
    for (const CareerPlace& f : roads.features) {
        auto box = Canvas::Box(f.position, f.size, f.yaw);
        cv.Fill(box, Col({120, 120, 140}, 0.7f));
        cv.Dashed(box, true, 1.5f, 4.0f, Col({40, 40, 60}));
    }

    // The level's volumes.
    struct VolumeKind {
        // Points into the level's own vectors, so nothing is copied. The table is used again
        // further down to name the volumes.
        const std::vector<CareerVolume>* list;
        const char* name;
        MapColour colour;
        float fill;
    } volumes[] = {{&level.weatherZones, "weather", {40, 160, 190}, 0.12f},
                   {&level.spawnVolumes, "spawn", {40, 150, 60}, 0.12f},
                   {&level.failureVolumes, "failure", {200, 30, 30}, 0.22f}};
    for (const VolumeKind& k : volumes)
        for (const CareerVolume& v : *k.list) {
            auto box = Canvas::Box({v.position.x, v.position.z}, {v.size.x, v.size.z}, v.yaw);
            cv.Fill(box, Col(k.colour, k.fill));
            cv.Dashed(box, true, 2.5f, 10.0f, Col(k.colour));
        }

    // The first level's tutorial triggers ride on their point.
    const MapColour tutorialColour{120, 120, 0};
    for (const CareerPoint& p : level.points)
        for (const CareerVolume& v : p.tutorialTriggers) {
            auto box = Canvas::Box({v.position.x, v.position.z}, {v.size.x, v.size.z}, v.yaw);
            cv.Fill(box, Col(tutorialColour, 0.2f));
            cv.Dashed(box, true, 2.5f, 6.0f, Col(tutorialColour));
        }

    // Driving lines: from each point to the next through its via, with direction chevrons.
    for (std::size_t i = 1; i < level.points.size(); ++i) {
        const CareerPoint& p = level.points[i];
        // The via points belong to the point being driven to, so each line starts at the previous
        // point and takes the route from the current one.
        std::vector<Vec2> line{{level.points[i - 1].position.x, level.points[i - 1].position.z}};
        for (Vec2 v : p.via) line.push_back(v);
        Vec2 end{p.position.x, p.position.z};
        // A route whose last via already lies on the point, within a centimetre, gets no extra
        // zero-length piece.
        if (glm::length(line.back() - end) > 0.01f) line.push_back(end);
        cv.Polyline(line, false, 0.0f, 3.0f, Col(drivingLineColour, 0.85f));
        for (Vec2 v : p.via) cv.DiscPixels(cv.P(v), 3.5f, Col(drivingLineColour));
        // Stretches of the line off every road and lot, where a truck would leave the roads.
        for (std::size_t k = 0; k + 1 < line.size(); ++k) {
            Vec2 a = line[k], b = line[k + 1];
            // Samples lie about 3 pixels apart, but never more than 2 m: at 6 pixels per metre
            // there are two to the metre, at 1 pixel per metre one every 2 m. At least one step
            // keeps the division below valid when both ends coincide.
            int steps = std::max(1, int(glm::length(b - a) * std::max(0.5f, ppm / 3.0f)));
            for (int s = 0; s <= steps; ++s) {
                Vec2 q = a + (b - a) * (float(s) / float(steps));
                // A sample is marked only when it is more than 1 m off the roads and in no place
                // either, so a line crossing a lot is not flagged.
                if (roads.DistanceOffRoad(q) > 1.0f && !roads.InPlace(q, 1.0f))
                    cv.DiscPixels(cv.P(q), 4.0f, Col(offRoadColour));
            }
        }
        // The distance still to go to the next chevron, carried over from one stretch to the next:
        // 40 m to the first, then 60 m each. On a first stretch of 70 m the chevron sits at 40,
        // and the next comes 30 m into the following stretch. A route under 40 m gets none.
        float next = 40.0f;
        for (std::size_t k = 0; k + 1 < line.size(); ++k) {
            Vec2 a = line[k], b = line[k + 1];
            float len = glm::length(b - a), s = 0.0f;
            if (len < 1e-3f) continue;
            Vec2 d = (b - a) / len;
            while (s + next <= len) {
                s += next;
                next = 60.0f;
                Vec2 c = cv.P(a + d * s);
                // The direction in pixels has its second part negated because rows run downwards.
                // The chevron's size is in pixels, so it looks the same at every scale.
                Vec2 dp{d.x, -d.y}, np{-dp.y, dp.x};
                cv.FillPixels({c + dp * 7.0f, c - dp * 5.0f + np * 6.0f, c - dp * 5.0f - np * 6.0f},
                              Col(drivingLineColour));
            }
            next -= len - s;
        }
    }

    // Route arrows: small white arrows turned by their yaw.
    for (const CareerPose& a : level.routeArrows) {
        Vec2 c{a.position.x, a.position.z}, f = Forward(a.yaw), r = Right(a.yaw);
        // At least 1.5 m, or 5 pixels if that is more. From tip to tail the arrow is 2.4 times s,
        // so it is never shorter than 12 pixels.
        float s = std::max(1.5f, 5.0f / ppm);
        // The corners are the tip, the right tail, a notch between the tails and the left tail.
        cv.Fill({c + f * (1.4f * s), c + r * s - f * s, c - f * (0.4f * s), c - r * s - f * s}, Col({250, 250, 250}));
    }

    // Rings: a hoop seen from above is a bar across the road.
    for (std::size_t i = 0; i < level.rings.size(); ++i) {
        const CareerRing& r = level.rings[i];
        // side reaches from the centre to the rim, so the bar is as long as the ring's diameter
        // and lies square to its yaw.
        Vec2 c{r.position.x, r.position.z}, side = Right(r.yaw) * r.radius;
        cv.SegmentPixels(cv.P(c - side), cv.P(c + side), std::max(4.0f, 1.0f * ppm), Col(ringColour), true);
        cv.DiscPixels(cv.P(c), 3.0f, Col({120, 80, 0}));
    }

    // Labels keep off the points and rings themselves.
    for (const CareerPoint& p : level.points) {
        // These squares must be recorded before the first Label call, or the early labels could
        // cover dots that come later in the list.
        Vec2 c = cv.P({p.position.x, p.position.z});
        cv.labels.push_back({c.x - 8, c.y - 8, c.x + 8, c.y + 8});
    }
    for (const CareerRing& r : level.rings) {
        Vec2 c = cv.P({r.position.x, r.position.z});
        cv.labels.push_back({c.x - 5, c.y - 5, c.x + 5, c.y + 5});
    }

    // Point 0's poses: pose 0 the trailer with its hitch at the front, others as frames.
    struct PoseLabel {
        Vec2 at;
        std::string text;
        MapColour colour;
    };
    std::vector<PoseLabel> poseLabels;  // placed after the points' own labels
    // Everything in this block reads point 0, so a level without points skips it.
    if (!level.points.empty()) {
        const CareerPoint& p0 = level.points[0];
        for (std::size_t k = 0; k < p0.poses.size(); ++k) {
            const CareerPose& q = p0.poses[k];
            Vec2 c{q.position.x, q.position.z}, f = Forward(q.yaw);
            if (k == 0) {
                auto body = Canvas::Box(c, {2.6f, 12.5f}, q.yaw);
                cv.Fill(body, Col({60, 90, 170}, 0.55f));
                cv.Polyline(body, true, 0.0f, 2.0f, Col({30, 50, 120}));
                // Half of the 12.5 m body, so the hitch lies on its front edge. The dashed line to
                // the staging spot is then 22 - 6.25 = 15.75 m long.
                Vec2 hitch = c + f * 6.25f;
                cv.DiscPixels(cv.P(hitch), std::max(4.0f, 0.8f * ppm), Col({30, 50, 120}));
                // The staging spot the truck backs from: 22 m ahead of the trailer's centre.
                Vec2 staging = c + f * 22.0f;
                cv.Dashed({hitch, staging}, false, 1.5f, 5.0f, Col({30, 50, 120}));
                poseLabels.push_back({c, "trailer (pose 0)", {30, 50, 120}});
            } else {
                auto frame = Canvas::Box(c, {3.0f, 8.0f}, q.yaw);
                cv.Polyline(frame, true, 0.0f, 2.0f, Col({90, 60, 140}));
                cv.SegmentPixels(cv.P(c), cv.P(c + f * 5.0f), 2.0f, Col({90, 60, 140}), false);
                poseLabels.push_back({c, fmt::format("pose {}", k), {90, 60, 140}});
            }
        }
        // The truck at the start, pointing the way it faces.
        Vec2 c{p0.position.x, p0.position.z}, f = Forward(p0.yaw), r = Right(p0.yaw);
        // Drawn in true metres: 2.6 m wide and 8 m from nose to tail, with the start position a
        // little nearer to the nose's base than to the tail.
        cv.Fill({c + f * 4.5f, c + r * 1.3f + f * 2.5f, c + r * 1.3f - f * 3.5f, c - r * 1.3f - f * 3.5f,
                 c - r * 1.3f + f * 2.5f},
                Col({20, 20, 20}));
    }

    // The points: trigger volumes as boxes, every point a numbered dot saying what reaches it.
    for (std::size_t i = 0; i < level.points.size(); ++i) {
        const CareerPoint& p = level.points[i];
        Vec2 c{p.position.x, p.position.z};
        if (p.reachedBy == PointReach::Trigger) {
            auto box = Canvas::Box(c, {p.size.x, p.size.z}, p.yaw);
            cv.Fill(box, Col(pointColour, 0.18f));
            cv.Polyline(box, true, 0.0f, 2.0f, Col(pointColour));
        }
        // A marker at x 0, z 0 is taken as not set, and point 0 never shows one. The cross is two
        // diagonal strokes, 10 pixels across.
        if (i > 0 && glm::length(Vec2(p.marker.x, p.marker.z)) > 0.0f) {
            Vec2 m = cv.P({p.marker.x, p.marker.z});
            cv.SegmentPixels(m - Vec2(5, 5), m + Vec2(5, 5), 2.0f, Col({60, 60, 60}), false);
            cv.SegmentPixels(m - Vec2(5, -5), m + Vec2(5, -5), 2.0f, Col({60, 60, 60}), false);
        }
    }
    // The dots have a pass of their own so that no later point's box or cross is painted over an
    // earlier dot.
    for (std::size_t i = 0; i < level.points.size(); ++i) {
        const CareerPoint& p = level.points[i];
        cv.DiscPixels(cv.P({p.position.x, p.position.z}), 6.0f, Col(pointColour));
    }
    // The order of the label loops is their priority: rings, points, poses, volumes, tutorial
    // boxes, places, roads. The earlier ones get the nearest free spots. Rings are numbered from 1
    // here, points from 0.
    for (std::size_t i = 0; i < level.rings.size(); ++i)
        cv.Label({level.rings[i].position.x, level.rings[i].position.z}, fmt::format("R{}", i + 1), fontPx - 2, false,
                 {130, 90, 0});
    for (std::size_t i = 0; i < level.points.size(); ++i) {
        const CareerPoint& p = level.points[i];
        std::string what = ReachName(p.reachedBy);
        if (!p.notifyText.empty()) what += " \"" + p.notifyText + "\"";
        cv.Label({p.position.x, p.position.z}, fmt::format("{}: {}", i, what), fontPx, true, {150, 10, 20});
    }
    for (const PoseLabel& l : poseLabels) cv.Label(l.at, l.text, fontPx, false, l.colour);
    for (const VolumeKind& k : volumes)
        for (const CareerVolume& v : *k.list) cv.Label({v.position.x, v.position.z}, k.name, fontPx - 2, false, k.colour, 0);
    for (std::size_t i = 0; i < level.points.size(); ++i)
        for (std::size_t k = 0; k < level.points[i].tutorialTriggers.size(); ++k) {
            const CareerVolume& v = level.points[i].tutorialTriggers[k];
            cv.Label({v.position.x, v.position.z}, fmt::format("tutorial {}", k), fontPx - 2, false, tutorialColour, 0);
        }

    // Names of places, then roads (where they show), last so they sit on free ground.
    auto visible = [&](Vec2 w) {
        // A name is left out when its anchor is within 30 pixels of a side, 20 of the map's top or
        // 40 of the bottom.
        Vec2 p = cv.P(w);
        return p.x > 30 && p.x < pic.width - 30 && p.y > pic.mapTop + 20 && p.y < pic.height - 40;
    };
    for (const CareerPlace& p : roads.places)
        if (visible(p.position)) cv.Label(p.position, p.name, fontPx, true, {80, 70, 55}, 0.0f);
    for (const CareerPlace& f : roads.features)
        if (visible(f.position)) cv.Label(f.position, f.name, fontPx - 2, false, {40, 40, 60}, 0.0f);
    for (const CareerRoad& r : roads.roads) {
        // The middle of the road's visible stretch.
        std::vector<Vec2> seen;
        std::size_t n = r.points.size();
        for (std::size_t i = 0; i + 1 < n + (r.closed ? 1 : 0); ++i) {
            Vec2 a = r.points[i], b = r.points[(i + 1) % n];
            // Samples about every 5 m: a 100 m piece gives 20, at 0 to 95 m. The end is left to
            // the next piece, so corners are not counted twice.
            int steps = std::max(1, int(glm::length(b - a) / 5.0f));
            for (int s = 0; s < steps; ++s) {
                Vec2 q = a + (b - a) * (float(s) / float(steps));
                if (visible(q)) seen.push_back(q);
            }
        }
        // No part of the road shows on the map, so it gets no name.
        if (seen.empty()) continue;
        std::string name = r.bridge ? r.name + " (bridge)" : r.name;
        // The middle sample of all visible ones lies on the road even if it leaves the map and
        // comes back. The gap is half the road's drawn width plus 4, so a road 8 m wide at 1 pixel
        // per metre has its name 8 pixels from its centre line.
        cv.Label(seen[seen.size() / 2], name, fontPx - 2, false, {50, 50, 50}, r.width * ppm * 0.5f + 4.0f);
    }

    // Grid coordinates: x along the top, z down the left.
    for (float gx = std::ceil(lo.x / gridM) * gridM; gx <= hi.x; gx += gridM)
        cv.TextAt({cv.P({gx, 0}).x + 3.0f, float(pic.mapTop) + 2.0f}, fmt::format("x {}", int(gx)), fontPx - 3, false,
                  {70, 70, 70}, 0.6f);
    // Placed with TextAt rather than Label: these texts must stay beside their grid line, so they
    // are not moved away from other labels. The steps are whole metres, so the cast to int loses
    // nothing.
    for (float gz = std::ceil(lo.y / gridM) * gridM; gz <= hi.y; gz += gridM)
        cv.TextAt({3.0f, cv.P({0, gz}).y + 2.0f}, fmt::format("z {}", int(gz)), fontPx - 3, false, {70, 70, 70}, 0.6f);

    // Scale bar, bottom left.
    float barM = NiceLength(pic.width * 0.2f / ppm);
    // The bar aims at a fifth of the picture's width and is rounded down: 600 m across asks for
    // 120 m and gets 100 m.
    Vec2 b0{20.0f, float(pic.height) - 24.0f}, b1 = b0 + Vec2(barM * ppm, 0.0f);
    // The pale plate extends 80 pixels past the bar's end to lie behind the length text, which
    // therefore has no plate of its own.
    for (int y = int(b0.y) - 22; y < int(b0.y) + 10; ++y)
        for (int x = int(b0.x) - 8; x < int(b1.x) + 80; ++x) cv.Blend(x, y, Col({255, 255, 255}, 0.8f));
    cv.SegmentPixels(b0, b1, 4.0f, Col({0, 0, 0}), false);
    cv.SegmentPixels(b0 - Vec2(0, 8), b0 + Vec2(0, 4), 2.0f, Col({0, 0, 0}), false);
    cv.SegmentPixels(b1 - Vec2(0, 8), b1 + Vec2(0, 4), 2.0f, Col({0, 0, 0}), false);
    cv.TextAt(b1 + Vec2(8, -12), fmt::format("{} m", int(barM)), fontPx, false, {0, 0, 0}, 0.0f);
    cv.TextAt({20.0f, float(pic.height) - 52.0f}, "N up, E right", fontPx - 2, false, {0, 0, 0}, 0.8f);

    // Title band and legend above the map.
    int band = pic.mapTop;
    // Blend refuses rows above mapTop, so it is set to 0 while the band is painted. Until it is
    // put back PixelOf would be off by the band's height, so only pixel coordinates may be used in
    // between.
    pic.mapTop = 0;
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < pic.width; ++x) cv.Blend(x, y, Col({245, 245, 245}));
    cv.TextAt({12.0f, 6.0f}, Title(level), titlePx, true, {20, 20, 20}, 0.0f);
    struct Key {
        MapColour c;
        const char* name;
    } keys[] = {{pointColour, "point / trigger box"}, {drivingLineColour, "driving line"}, {offRoadColour, "line off the roads"}, {ringColour, "ring"},
                {{60, 90, 170}, "trailer + hitch"},  {{120, 120, 0}, "tutorial trigger"}, {{40, 160, 190}, "weather"},         {{40, 150, 60}, "spawn"},
                {{200, 30, 30}, "failure"},           {waterColour, "water"}};
    float x = 12.0f, y = float(titlePx + 14);
    for (const Key& k : keys) {
        cv.SegmentPixels({x, y + fontPx * 0.6f}, {x + 18, y + fontPx * 0.6f}, 8.0f, Col(k.c), false);
        cv.TextAt({x + 24, y}, k.name, fontPx - 1, false, {30, 30, 30}, 0.0f);
        // Moves past the swatch, the measured name and a gap of 22. The keys form a single row
        // that does not wrap, and whatever passes the right edge is clipped.
        x += 24 + FontLibrary::Measure(k.name, fontPx - 1, false).x + 22;
    }
    // Restored before returning, because PixelOf on the finished picture relies on it.
    pic.mapTop = band;
    return pic;
}

// Splits the text into a mode name and a level number and reports the first problem in error.
// "career:city:3" gives the city mode and levelIndex 2. Use the outputs only after true: a bad
// number is found after mode has already been set.
bool CareerMap::ParseArgument(std::string_view arg, int& mode, int& levelIndex, std::string& error) {
    constexpr std::string_view prefix = "career:";
    if (arg.substr(0, prefix.size()) != prefix) {
        error = fmt::format("'{}' is not a career level (career:MODE:N)", arg);
        return false;
    }
    std::string_view rest = arg.substr(prefix.size());
    auto colon = rest.find(':');
    // Without a second colon this takes the whole rest as the mode, and num below stays empty,
    // which is refused as a bad number.
    std::string_view modeName = rest.substr(0, colon);
    // Modes count from 1, so 0 can stand for no match.
    mode = 0;
    for (int m = 1; m <= CareerLevelLoader::modeCount; ++m)
        if (CareerLevelLoader::ModeName(m) == modeName) mode = m;
    if (mode == 0) {
        error = fmt::format("'{}': no career mode '{}' (city, jungle, snow or dessert)", arg, modeName);
        return false;
    }
    int n = 0;
    std::string_view num = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), n);
    // from_chars stops at the first character that is not part of the number, so the end is
    // compared as well: "3x" is refused rather than read as 3. Overflowing numbers fail through
    // ec.
    if (num.empty() || ec != std::errc() || end != num.data() + num.size() || n < 1 ||
        n > CareerLevelLoader::levelsPerMode) {
        error = fmt::format("'{}': the level number must be 1..{}", arg, CareerLevelLoader::levelsPerMode);
        return false;
    }
    levelIndex = n - 1;
    return true;
}

// Returns 0 on success, 2 when the command line is wrong and 1 when a file cannot be read or
// written. Every failure prints one line to err.
int CareerMap::Run(std::string_view arg, const std::optional<std::string>& file, std::ostream& err) {
    int mode = 0, index = 0;
    std::string why;
    if (!ParseArgument(arg, mode, index, why)) {
        err << "haulage: --map " << why << '\n';
        return 2;
    }
    // Checked before any loading, so a missing file name is reported without touching the level
    // data.
    if (!file) {
        err << "haulage: --map " << arg << ": needs --screenshot FILE to write the picture to\n";
        return 2;
    }
    std::filesystem::path folder = CareerLevelLoader::DefaultFolder();
    CareerLevelData level;
    std::vector<std::string> errors;
    if (!CareerLevelLoader::LoadFile(folder / CareerLevelLoader::FileName(mode, index), level, errors)) {
        // Only the first message is shown; the general text covers a loader that failed without
        // giving one.
        err << "haulage: --map " << arg << ": " << (errors.empty() ? "cannot read the level" : errors.front()) << '\n';
        return 1;
    }
    CareerRoadNetwork roads;
    // The road file is chosen by mode alone, so all levels of a mode share one network.
    if (!CareerRoadNetwork::Load(folder / CareerRoadNetwork::FileName(mode), roads, errors)) {
        err << "haulage: --map " << arg << ": " << (errors.empty() ? "cannot read the roads" : errors.front()) << '\n';
        return 1;
    }
    CareerMapPicture pic = Draw(level, roads);
    if (!PngWriter::Write(*file, pic.width, pic.height, pic.rgba.data(), false, &why)) {
        err << "haulage: --map " << arg << ": cannot write " << *file << ": " << why << '\n';
        return 1;
    }
    Log::Info("map of {} written to {} ({}x{})", arg, *file, pic.width, pic.height);
    return 0;
}

}  // namespace haulage
