#pragma once
// Draws the atlas's procedural images: shapes given as signed distance functions
// (pixels, negative inside), filled with one pixel of antialiasing and composited with
// straight alpha. Image coordinates: pixels from the top-left, y down.
#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Rect.h"

#include <functional>
#include <vector>

namespace haulage {

class SpritePainter {
public:
    using Shape = std::function<float(Vec2)>;
    using Paint = std::function<Vec4(Vec2)>;

    SpritePainter(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    // Over what is there; `area` limits the work to a part of the image.
    void Fill(const Shape& shape, Vec4 color, Rect area = Rect(-1, -1, -1, -1));
    void Fill(const Shape& shape, const Paint& paint, Rect area = Rect(-1, -1, -1, -1));
    // Makes the shape transparent again (holes).
    void Erase(const Shape& shape, Rect area = Rect(-1, -1, -1, -1));
    void CopyTo(Texture2D& target, int x, int y) const;

    // --- Shapes --------------------------------------------------------------------
    static Shape Circle(Vec2 c, float r);
    static Shape Ring(Vec2 c, float r, float halfWidth);
    static Shape Box(Vec2 c, Vec2 half, float radius = 0.0f);
    static Shape Segment(Vec2 a, Vec2 b, float halfWidth);
    static Shape Polygon(std::vector<Vec2> points);
    static Shape Star(Vec2 c, float outer, float inner, int points, float rotationDeg = 0.0f);
    // Ring between angles (degrees, clockwise on the image from +x).
    static Shape Arc(Vec2 c, float r, float halfWidth, float fromDeg, float toDeg);
    static Shape Union(Shape a, Shape b);
    static Shape Subtract(Shape a, Shape b);
    static Shape Intersect(Shape a, Shape b);
    static Shape Grow(Shape a, float by);
    static Shape Rotate(Shape a, Vec2 center, float degrees);
    static Paint VerticalGradient(Vec4 top, Vec4 bottom, float y0, float y1);

private:
    Rect Clip(Rect area) const;
    int w_, h_;
    std::vector<Vec4> px_;
};

}  // namespace haulage
