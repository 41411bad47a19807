/*
 * Draws a top-down map into an RGBA byte picture on the CPU. Framed turns a world rectangle in
 * metres into a picture size and scale, PixelOf converts points, and the shape and text methods
 * paint through Blend, which clips at the edges and keeps the title band free. TextAt records the
 * box it filled and Label dodges those boxes, so the order of text calls decides who gets the
 * space. Later drawing covers earlier drawing, so ground and grid belong before roads and labels.
 */
#include "scenes/common/MapCanvas.h"

#include "engine/ui/FontLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace haulage {

Vec2 MapPicture::PixelOf(Vec2 world) const {
    return {(world.x - topLeft.x) * pixelsPerMetre, float(mapTop) + (topLeft.y - world.y) * pixelsPerMetre};
}

// A point outside the picture reads as black, which a caller cannot tell from a black pixel.
MapColour MapPicture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
    const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
}

// The width is kept as given and the height follows from the ground shown. A margin or minSpan
// above zero is needed, since a single point would otherwise give a zero span to divide by.
MapPicture MapPicture::Framed(Vec2 lo, Vec2 hi, int width, int band, float margin, float minSpan) {
    MapPicture pic;
    pic.mapTop = band;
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
    // Ground of 200 by 50 m has ratio 0.25, raised to 0.55, so the depth grows to 110 m. Ground of
    // 100 by 280 m has 2.8, cut to 1.4, so the span grows to 200 m. Neither case crops anything.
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
    // Taken after the widening above, so the final ground fills the width exactly.
    pic.pixelsPerMetre = float(width) / (hi.x - lo.x);
    pic.height = pic.mapTop + int(std::lround((hi.y - lo.y) * pic.pixelsPerMetre));
    pic.topLeft = {lo.x, hi.y};
    // Opaque white; Blend writes only the three colour bytes, so alpha stays 255.
    pic.rgba.assign(std::size_t(pic.width) * pic.height * 4, 255);
    return pic;
}

// Rows above mapTop are refused, which keeps map shapes out of the title band. Opacity must lie in
// 0 to 1 for the result to fit a byte: 150 at 0.35 over 255 gives 218.
void MapCanvas::Blend(int x, int y, MapRgba c) {
    if (x < 0 || y < pic.mapTop || x >= pic.width || y >= pic.height) return;
    std::uint8_t* d = &pic.rgba[(std::size_t(y) * pic.width + x) * 4];
    for (int i = 0; i < 3; ++i) d[i] = std::uint8_t(std::lround(c.c[i] * c.a + d[i] * (1.0f - c.a)));
}

// Scanline fill by the even-odd rule: each row is cut by the outline, and the spans between paired
// crossings are painted. The polygon closes itself, so the first point need not be repeated.
void MapCanvas::FillPixels(const std::vector<Vec2>& poly, MapRgba c) {
    if (poly.size() < 3) return;
    float minY = poly[0].y, maxY = poly[0].y;
    for (Vec2 p : poly) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    int y0 = std::max(pic.mapTop, int(std::floor(minY))), y1 = std::min(pic.height - 1, int(std::ceil(maxY)));
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        float sy = float(y) + 0.5f;
        xs.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            // Counting an end on the row as below it makes a shared corner count once per real
            // crossing, so crossings come in pairs. It also skips level edges, which would divide
            // by zero.
            if ((a.y <= sy) == (b.y <= sy)) continue;
            xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Paints the pixels whose centres lie in the span: crossings at 2.3 and 5.7 give
            // pixels 2 to 5.
            int xa = std::max(0, int(std::ceil(xs[i] - 0.5f)));
            int xb = std::min(pic.width - 1, int(std::floor(xs[i + 1] - 0.5f)));
            for (int x = xa; x <= xb; ++x) Blend(x, y, c);
        }
    }
}

void MapCanvas::Fill(const std::vector<Vec2>& worldPoly, MapRgba c) {
    std::vector<Vec2> px;
    px.reserve(worldPoly.size());
    for (Vec2 w : worldPoly) px.push_back(P(w));
    FillPixels(px, c);
}

void MapCanvas::DiscPixels(Vec2 p, float radiusPx, MapRgba c) {
    int x0 = int(std::floor(p.x - radiusPx)), x1 = int(std::ceil(p.x + radiusPx));
    int y0 = int(std::floor(p.y - radiusPx)), y1 = int(std::ceil(p.y + radiusPx));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = float(x) + 0.5f - p.x, dy = float(y) + 0.5f - p.y;
            if (dx * dx + dy * dy <= radiusPx * radiusPx) Blend(x, y, c);
        }
}

// Round ends overlap the bar, so a translucent colour would be mixed twice there; Polyline passes
// a solid one for that reason. A segment with no length has no direction and shows only as a dot,
// or not at all with square ends.
void MapCanvas::SegmentPixels(Vec2 a, Vec2 b, float widthPx, MapRgba c, bool roundEnds) {
    Vec2 d = b - a;
    float len = glm::length(d);
    float h = std::max(0.5f, widthPx * 0.5f);
    if (len > 1e-4f) {
        Vec2 n = Vec2(-d.y, d.x) / len * h;
        FillPixels({a + n, b + n, b - n, a - n}, c);
    }
    if (roundEnds) {
        DiscPixels(a, h, c);
        DiscPixels(b, h, c);
    }
}

// Joints are painted by two segments, so a translucent line is first drawn solid and then mixed
// once against a copy of the picture. That copies and scans the whole picture per call.
void MapCanvas::Polyline(const std::vector<Vec2>& pts, bool closed, float widthM, float minPx, MapRgba c) {
    if (pts.size() < 2) return;
    float wpx = std::max(minPx, widthM * pic.pixelsPerMetre);
    std::vector<std::uint8_t> saved;
    bool translucent = c.a < 1.0f;
    if (translucent) saved = pic.rgba;
    MapRgba solid{c.c, 1.0f};
    std::size_t n = pts.size();
    // Four points give three segments when open and four when closed, the last one returning to
    // the first point.
    for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
        SegmentPixels(P(pts[i]), P(pts[(i + 1) % n]), wpx, solid, true);
    if (!translucent) return;
    // Mix the drawn pixels back with what was there by the colour's opacity.
    for (std::size_t i = 0; i < pic.rgba.size(); i += 4) {
        // An unchanged pixel was either not touched or already had the line's colour, and mixing
        // would leave both as they are.
        if (pic.rgba[i] == saved[i] && pic.rgba[i + 1] == saved[i + 1] && pic.rgba[i + 2] == saved[i + 2]) continue;
        for (int k = 0; k < 3; ++k)
            pic.rgba[i + k] = std::uint8_t(std::lround(pic.rgba[i + k] * c.a + saved[i + k] * (1.0f - c.a)));
    }
}

// Phase carries the place in the dash and gap cycle over corners. With dashPx 10, a 25 pixel
// segment draws 0 to 10 and 20 to 25 and leaves phase 5, so the next one finishes that dash with
// its first 5 pixels. dashPx must be above zero or the inner loop never advances.
void MapCanvas::Dashed(const std::vector<Vec2>& pts, bool closed, float widthPx, float dashPx, MapRgba c) {
    std::size_t n = pts.size();
    float phase = 0.0f;
    for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i) {
        Vec2 a = P(pts[i]), b = P(pts[(i + 1) % n]);
        float len = glm::length(b - a);
        if (len < 1e-4f) continue;
        Vec2 dir = (b - a) / len;
        for (float s = -phase; s < len; s += 2.0f * dashPx) {
            // The first dash may begin before the segment; when phase is already in the gap, s1
            // falls at or below s0 and nothing is drawn.
            float s0 = std::max(0.0f, s), s1 = std::min(len, s + dashPx);
            if (s1 > s0) SegmentPixels(a + dir * s0, a + dir * s1, widthPx, c, false);
        }
        phase = std::fmod(phase + len, 2.0f * dashPx);
    }
}

// Boxes are left, top, right, bottom; ones that merely share an edge do not overlap.
bool MapCanvas::Overlaps(const std::array<float, 4>& b) const {
    for (const auto& o : labels)
        if (b[0] < o[2] && o[0] < b[2] && b[1] < o[3] && o[1] < b[3]) return true;
    return false;
}

// Takes pixels, not metres, and draws without looking for free space. When no texture comes back,
// no box is recorded either.
void MapCanvas::TextAt(Vec2 topLeft, const std::string& s, int px, bool bold, MapColour c, float plate) {
    auto tex = FontLibrary::Render(s, px, bold, 0, TextHAlign::Left);
    if (!tex) return;
    int x0 = int(std::lround(topLeft.x)), y0 = int(std::lround(topLeft.y));
    if (plate > 0.0f)
        for (int y = -1; y <= tex->height; ++y)
            for (int x = -2; x <= tex->width + 1; ++x) Blend(x0 + x, y0 + y, {{255, 255, 255}, plate});
    for (int y = 0; y < tex->height; ++y)
        for (int x = 0; x < tex->width; ++x) {
            // Only the texture's alpha is used, as glyph coverage; the colour comes from the
            // caller.
            float a = tex->rgba[(std::size_t(y) * tex->width + x) * 4 + 3] / 255.0f;
            if (a > 0.0f) Blend(x0 + x, y0 + y, {c, a});
        }
    // The box matches the plate's extent even when no plate is drawn, and Label pads its
    // candidates the same way.
    labels.push_back({float(x0 - 2), float(y0 - 1), float(x0 + tex->width + 2), float(y0 + tex->height + 1)});
}

// Tries eight places around the point, sides before corners, then moves out by a text height plus
// 2 pixels, up to four rings. With gap 6 and height 14 the distances are 6, 22, 38 and 54.
void MapCanvas::Label(Vec2 w, const std::string& s, int px, bool bold, MapColour c, float gapPx) {
    if (s.empty()) return;
    Vec2 size = FontLibrary::Measure(s, px, bold);
    Vec2 p = P(w);
    Vec2 best{};
    bool found = false;
    for (int ring = 0; ring < 4 && !found; ++ring) {
        float g = gapPx + float(ring) * (size.y + 2.0f);
        const Vec2 tops[] = {{p.x + g, p.y - size.y * 0.5f},          {p.x - g - size.x, p.y - size.y * 0.5f},
                             {p.x - size.x * 0.5f, p.y - g - size.y}, {p.x - size.x * 0.5f, p.y + g},
                             {p.x + g, p.y - g - size.y},             {p.x + g, p.y + g},
                             {p.x - g - size.x, p.y - g - size.y},    {p.x - g - size.x, p.y + g}};
        // If no place is free, the text still goes right of the point, over whatever is there.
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

void MapCanvas::Ground(MapColour c) {
    for (int y = pic.mapTop; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) Blend(x, y, {c, 1.0f});
}

void MapCanvas::GridLines(float gridM) {
    const MapColour gridColour{150, 150, 150};
    const float ppm = pic.pixelsPerMetre;
    // The inverse of PixelOf for the bottom edge; the band's rows are taken off because they show
    // no ground.
    const Vec2 lo{pic.topLeft.x, pic.topLeft.y - float(pic.height - pic.mapTop) / ppm};
    const Vec2 hi{pic.topLeft.x + float(pic.width) / ppm, pic.topLeft.y};
    // Starts at the first multiple of gridM inside the picture: from -37 with a 25 m grid, at -25.
    // gridM must be positive for the loop to move towards the far edge.
    for (float gx = std::ceil(lo.x / gridM) * gridM; gx <= hi.x; gx += gridM) {
        float px = P({gx, 0}).x;
        for (int y = pic.mapTop; y < pic.height; ++y) Blend(int(px), y, {gridColour, 0.35f});
    }
    for (float gz = std::ceil(lo.y / gridM) * gridM; gz <= hi.y; gz += gridM) {
        float py = P({0, gz}).y;
        for (int x = 0; x < pic.width; ++x) Blend(x, int(py), {gridColour, 0.35f});
    }
}

// These texts are recorded as boxes, so a Label call made afterwards avoids them. Coordinates are
// cut to whole metres, so a grid finer than 1 m would repeat numbers.
void MapCanvas::GridLabels(float gridM, int fontPx) {
    const float ppm = pic.pixelsPerMetre;
    const Vec2 lo{pic.topLeft.x, pic.topLeft.y - float(pic.height - pic.mapTop) / ppm};
    const Vec2 hi{pic.topLeft.x + float(pic.width) / ppm, pic.topLeft.y};
    for (float gx = std::ceil(lo.x / gridM) * gridM; gx <= hi.x; gx += gridM)
        TextAt({P({gx, 0}).x + 3.0f, float(pic.mapTop) + 2.0f}, fmt::format("x {}", int(gx)), fontPx - 3, false,
               {70, 70, 70}, 0.6f);
    for (float gz = std::ceil(lo.y / gridM) * gridM; gz <= hi.y; gz += gridM)
        TextAt({3.0f, P({0, gz}).y + 2.0f}, fmt::format("z {}", int(gz)), fontPx - 3, false, {70, 70, 70}, 0.6f);
}

void MapCanvas::ScaleBar(int fontPx) {
    const float ppm = pic.pixelsPerMetre;
    // Aims at a fifth of the width: 1000 pixels at 2.5 per metre asks for 80 m and gets 50 m, a
    // 125 pixel bar.
    float barM = NiceLength(pic.width * 0.2f / ppm);
    Vec2 b0{20.0f, float(pic.height) - 24.0f}, b1 = b0 + Vec2(barM * ppm, 0.0f);
    // The backing plate goes first and reaches 80 pixels past the bar to hold the length text.
    for (int y = int(b0.y) - 22; y < int(b0.y) + 10; ++y)
        for (int x = int(b0.x) - 8; x < int(b1.x) + 80; ++x) Blend(x, y, {{255, 255, 255}, 0.8f});
    SegmentPixels(b0, b1, 4.0f, {{0, 0, 0}, 1.0f}, false);
    SegmentPixels(b0 - Vec2(0, 8), b0 + Vec2(0, 4), 2.0f, {{0, 0, 0}, 1.0f}, false);
    SegmentPixels(b1 - Vec2(0, 8), b1 + Vec2(0, 4), 2.0f, {{0, 0, 0}, 1.0f}, false);
    TextAt(b1 + Vec2(8, -12), fmt::format("{} m", int(barM)), fontPx, false, {0, 0, 0}, 0.0f);
    TextAt({20.0f, float(pic.height) - 52.0f}, "N up, E right", fontPx - 2, false, {0, 0, 0}, 0.8f);
}

void MapCanvas::TitleBand(const std::string& title, const std::vector<Key>& keys, int titlePx, int fontPx) {
    int band = pic.mapTop;
    // Blend refuses rows above mapTop, so the band is opened while it is painted. P also depends
    // on mapTop, so world points must not be drawn until it is restored.
    pic.mapTop = 0;
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < pic.width; ++x) Blend(x, y, {{245, 245, 245}, 1.0f});
    TextAt({12.0f, 6.0f}, title, titlePx, true, {20, 20, 20}, 0.0f);
    float x = 12.0f, y = float(titlePx + 14);
    for (const Key& k : keys) {
        SegmentPixels({x, y + fontPx * 0.6f}, {x + 18, y + fontPx * 0.6f}, 8.0f, {k.c, 1.0f}, false);
        TextAt({x + 24, y}, k.name, fontPx - 1, false, {30, 30, 30}, 0.0f);
        // Steps over the swatch and its gap, the name and 22 pixels of space. Keys do not wrap;
        // those past the right edge are clipped.
        x += 24 + FontLibrary::Measure(k.name, fontPx - 1, false).x + 22;
    }
    pic.mapTop = band;
}

// size.x runs across the heading and size.y along it. Corners go round the outline in order, as
// FillPixels needs for a solid shape.
std::vector<Vec2> MapCanvas::Box(Vec2 c, Vec2 size, float yaw) {
    Vec2 r = Right(yaw) * (size.x * 0.5f), f = Forward(yaw) * (size.y * 0.5f);
    return {c - r - f, c + r - f, c + r + f, c - r + f};
}

// Yaw 0 points up the map and grows clockwise: 90 gives (1, 0). Right is the same direction turned
// a further 90 degrees.
Vec2 MapCanvas::Forward(float yawDeg) {
    float r = yawDeg * Mathf::Deg2Rad;
    return {std::sin(r), std::cos(r)};
}

Vec2 MapCanvas::Right(float yawDeg) {
    float r = yawDeg * Mathf::Deg2Rad;
    return {std::cos(r), -std::sin(r)};
}

// Largest 1, 2 or 5 times a power of ten that fits the target: 80 gives power 10, and 5 times 10
// fits. The floor of 1 keeps the logarithm defined, so targets below 1 return 1, longer than
// asked.
float MapCanvas::NiceLength(float target) {
    float p = std::pow(10.0f, std::floor(std::log10(std::max(target, 1.0f))));
    for (float m : {5.0f, 2.0f, 1.0f})
        if (m * p <= target) return m * p;
    return p;
}

}  // namespace haulage
