#pragma once
// Draws an OverlayDrawList in software, as the renderer would (straight alpha over an
// opaque background, scissor per command, bilinear texture sampling), so tests can look
// at the picture the user interface makes.
#include "engine/render/OverlayDrawList.h"

#include <string>
#include <vector>

namespace haulage::test {

class OverlayRaster {
public:
    OverlayRaster(int width, int height, Vec3 background = Vec3(0.0f));
    void Draw(const OverlayDrawList& list);
    Vec3 At(int x, int y) const { return px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }
    // Mean colour of a rectangle of pixels.
    Vec3 Mean(int x0, int y0, int x1, int y1) const;
    // Writes a 24-bit BMP (tools turn it into PNG for viewing).
    bool SaveBmp(const std::string& path) const;
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_, h_;
    std::vector<Vec3> px_;
};

// Sum of the screen areas of the list's triangles.
float TriangleArea(const OverlayDrawList& list);
// Whether a screen point lies inside any triangle of the list.
bool Covers(const OverlayDrawList& list, Vec2 p);

}  // namespace haulage::test
