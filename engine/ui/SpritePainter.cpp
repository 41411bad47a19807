/*
 * Builds shapes for signed-distance drawing, keeps a float RGBA canvas and converts it to bytes
 * for a texture. The factories do the costly work once, such as trigonometry, edge vectors and
 * bounds, so that evaluating a shape per pixel stays cheap. Fills then pass those bounds through
 * Clip, which limits the pixels visited, so bounds that are too small would cut a shape off.
 * CopyTo comes last, since it copies the canvas as it stands.
 */
#include "engine/ui/SpritePainter.h"

namespace haulage {

SpritePainter::SpritePainter(int width, int height) : w_(width), h_(height), px_(std::size_t(width) * height, Vec4(0.0f)) {}

Rect SpritePainter::Clip(Rect a) const {
    return Rect::MinMax(std::max(0.0f, std::floor(a.xMin() - 2)), std::max(0.0f, std::floor(a.yMin() - 2)),
                        std::min(float(w_), std::ceil(a.xMax() + 2)), std::min(float(h_), std::ceil(a.yMax() + 2)));
}

void SpritePainter::CopyTo(Texture2D& t, int ox, int oy) const {
    // Source columns that land inside the target: with w_ 10, ox -3 and a target 5 wide, columns 3
    // to 7 go to 0 to 4.
    int x0 = std::max(0, -ox), x1 = std::min(w_, t.width - ox);
    for (int y = std::max(0, -oy); y < std::min(h_, t.height - oy); ++y) {
        // Channels in a row lie one after another; rounds to nearest like lround on [0, 255].
        const float* in = &px_[std::size_t(y) * std::size_t(w_) + std::size_t(x0)].r;
        std::uint8_t* out = t.rgba.data() + (std::size_t(oy + y) * std::size_t(t.width) + std::size_t(ox + x0)) * 4;
        // Fully transparent pixels keep their colour so filtering at edges does not darken.
        for (int i = 0, n = (x1 - x0) * 4; i < n; ++i)
            out[i] = static_cast<std::uint8_t>(std::min(std::max(in[i], 0.0f), 1.0f) * 255.0f + 0.5f);
    }
}

SpritePainter::SegmentShape SpritePainter::Segment(Vec2 a, Vec2 b, float hw) {
    // The floor keeps the division by length2 finite when a equals b; the shape is then a disc of
    // radius hw.
    return {a, b - a, std::max(1e-6f, glm::dot(b - a, b - a)), hw};
}

Rect SpritePainter::SegmentShape::Bounds() const {
    Vec2 b = a + ba, lo = glm::min(a, b) - Vec2(halfWidth), hi = glm::max(a, b) + Vec2(halfWidth);
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

SpritePainter::PolygonShape SpritePainter::Polygon(const std::vector<Vec2>& v) {
    PolygonShape s;
    Vec2 lo(3.4e38f), hi(-3.4e38f);
    // j starts at the last vertex, so the first edge closes the outline.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i];
        s.edges.push_back({v[i], e, v[j].y, std::max(1e-6f, glm::dot(e, e))});
        lo = glm::min(lo, v[i]), hi = glm::max(hi, v[i]);
    }
    s.bounds = Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
    return s;
}

SpritePainter::PolygonShape SpritePainter::Star(Vec2 c, float outer, float inner, int points, float rot) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starting at -90 degrees points the first tip up, as y runs down. Five points step by 36
        // degrees: outer at -90, inner at -54.
        float a = (rot - 90.0f + float(i) * 180.0f / float(points)) * Mathf::Deg2Rad;
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return Polygon(v);
}

SpritePainter::ArcShape SpritePainter::Arc(Vec2 c, float r, float hw, float fromDeg, float toDeg) {
    float a0 = fromDeg * Mathf::Deg2Rad, a1 = toDeg * Mathf::Deg2Rad, span = a1 - a0;
    ArcShape s;
    s.c = c, s.r = r, s.halfWidth = hw;
    s.u0 = Vec2(std::cos(a0), std::sin(a0)), s.u1 = Vec2(std::cos(a1), std::sin(a1));
    s.e0 = c + s.u0 * r, s.e1 = c + s.u1 * r;
    // Exactly half a turn counts as Narrow. When toDeg is below fromDeg the span is Empty, and
    // only the two round ends are drawn.
    s.span = span < 0.0f                 ? ArcShape::Empty
             : span >= 2.0f * Mathf::PI ? ArcShape::Full
             : span > Mathf::PI         ? ArcShape::Wide
                                         : ArcShape::Narrow;
    // Bounds: the round ends, and the outer edge wherever the arc passes an axis.
    Vec2 lo = glm::min(s.e0, s.e1) - Vec2(hw), hi = glm::max(s.e0, s.e1) + Vec2(hw);
    for (int k = 0; k < 4; ++k) {
        float axis = float(k) * 0.5f * Mathf::PI;
        float off = axis - a0;
        // Wraps into one turn from the start: for an arc from 270 to 390 degrees, axis 0 gives
        // -270, then 90, which is within the span of 120.
        off -= std::floor(off / (2.0f * Mathf::PI)) * (2.0f * Mathf::PI);
        if (s.span == ArcShape::Full || (s.span != ArcShape::Empty && off <= span)) {
            Vec2 q = c + Vec2(std::cos(axis), std::sin(axis)) * (r + hw);
            lo = glm::min(lo, q), hi = glm::max(hi, q);
        }
    }
    s.bounds = Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
    return s;
}

}  // namespace haulage
