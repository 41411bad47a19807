#pragma once
// A top-down picture of level data drawn on the CPU (text through the font library), so
// that the level maps work headless and without a GL context: the picture with its world
// frame, and a canvas that draws polygons, thick and dashed lines, discs, labels kept
// apart from each other, a coordinate grid, a scale bar and a title band with a legend.
// The career and drift level maps are drawn with it.
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace haulage {

using MapColour = std::array<std::uint8_t, 3>;

struct MapPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
    // World (x, z) of the map's top-left corner and the scale; +X is right, +Z up.
    Vec2 topLeft{0.0f};
    float pixelsPerMetre = 1.0f;
    int mapTop = 0;  // pixel row where the map begins (a title band is above it)

    Vec2 PixelOf(Vec2 world) const;
    MapColour At(int x, int y) const;

    // A white picture `width` pixels wide of the world box lo..hi (x, z) grown by `margin`,
    // at least `minSpan` across, its aspect kept between wide and tall, below a band of
    // `band` rows.
    static MapPicture Framed(Vec2 lo, Vec2 hi, int width, int band, float margin, float minSpan);
};

struct MapRgba {
    MapColour c;
    float a = 1.0f;
};

class MapCanvas {
public:
    explicit MapCanvas(MapPicture& picture) : pic(picture) {}

    MapPicture& pic;
    std::vector<std::array<float, 4>> labels;  // placed label boxes, to keep them apart

    Vec2 P(Vec2 w) const { return pic.PixelOf(w); }
    void Blend(int x, int y, MapRgba c);
    // Even-odd scanline fill of a polygon in pixel coordinates.
    void FillPixels(const std::vector<Vec2>& poly, MapRgba c);
    void Fill(const std::vector<Vec2>& worldPoly, MapRgba c);
    // A disc of `radiusPx` pixels round pixel point p.
    void DiscPixels(Vec2 p, float radiusPx, MapRgba c);
    // A segment `widthPx` pixels thick between pixel points, with round ends when asked.
    void SegmentPixels(Vec2 a, Vec2 b, float widthPx, MapRgba c, bool roundEnds);
    // A polyline `widthM` metres wide (at least `minPx` pixels) with round joins; drawn into
    // a mask first so overlapping pieces do not darken a translucent colour.
    void Polyline(const std::vector<Vec2>& pts, bool closed, float widthM, float minPx, MapRgba c);
    void Dashed(const std::vector<Vec2>& pts, bool closed, float widthPx, float dashPx, MapRgba c);
    bool Overlaps(const std::array<float, 4>& box) const;
    // Text at pixel position (left, top) in colour `c` on a pale plate.
    void TextAt(Vec2 topLeft, const std::string& s, int px, bool bold, MapColour c, float plate = 0.75f);
    // A label beside world point w: tries right, left, above and below, then further out, so
    // labels of neighbouring things stay apart.
    void Label(Vec2 w, const std::string& s, int px, bool bold, MapColour c, float gapPx = 8.0f);

    // The whole map in one colour, with a faint coordinate grid of `gridM` metres.
    void Ground(MapColour c);
    void GridLines(float gridM);
    // The grid's coordinates along the top and the left edge.
    void GridLabels(float gridM, int fontPx);
    // A scale bar in the bottom left corner and the compass note above it.
    void ScaleBar(int fontPx);
    struct Key {
        MapColour c;
        const char* name;
    };
    // The title band above the map: the title and a legend of colours.
    void TitleBand(const std::string& title, const std::vector<Key>& keys, int titlePx, int fontPx);

    // The four corners (x, z) of a box centred at `c`, `size` = (width along its x, depth
    // along its z), turned by `yaw`.
    static std::vector<Vec2> Box(Vec2 c, Vec2 size, float yaw);
    // Forward (+Z at yaw 0) and right (+X at yaw 0) of a yaw in degrees, as (x, z).
    static Vec2 Forward(float yawDeg);
    static Vec2 Right(float yawDeg);
    // A "nice" length for a scale bar or grid: 1, 2 or 5 times a power of ten, near `target`.
    static float NiceLength(float target);
};

}  // namespace haulage
