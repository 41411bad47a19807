#pragma once
// Draws the atlas's procedural images: shapes given as signed distance functions
// (pixels, negative inside), filled with one pixel of antialiasing and composited with
// straight alpha. Image coordinates: pixels from the top-left, y down.
//
// Shapes and paints are small value types, so the pixel loops inline them (no call
// through a function object per pixel). Each shape knows its bounds and a fill visits
// only those. A shape's value changes by at most one per pixel moved (each basic shape
// is an exact distance; min, max, offsets and rotation keep that), so one answer tells
// a fill about a run of pixels all well outside or all well inside.
#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Rect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace haulage {

class SpritePainter {
public:
    // --- Shapes: `float operator()(Vec2)` is the signed distance, Bounds() holds every
    // point where it is below zero. ---------------------------------------------------
    struct CircleShape {
        Vec2 c;
        float r;
        float operator()(Vec2 p) const { return glm::length(p - c) - r; }
        Rect Bounds() const { return Rect(c.x - r, c.y - r, 2 * r, 2 * r); }
    };
    struct RingShape {
        Vec2 c;
        float r, halfWidth;
        float operator()(Vec2 p) const { return std::fabs(glm::length(p - c) - r) - halfWidth; }
        Rect Bounds() const { return CircleShape{c, r + halfWidth}.Bounds(); }
    };
    struct BoxShape {
        Vec2 c, half;
        float radius;
        float operator()(Vec2 p) const {
            Vec2 q = glm::abs(p - c) - half + Vec2(radius);
            return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        }
        Rect Bounds() const { return Rect(c.x - half.x, c.y - half.y, 2 * half.x, 2 * half.y); }
    };
    struct SegmentShape {
        Vec2 a, ba;
        float length2, halfWidth;  // length2 kept at least 1e-6
        float operator()(Vec2 p) const {
            Vec2 pa = p - a;
            float h = Mathf::Clamp01(glm::dot(pa, ba) / length2);
            return glm::length(pa - ba * h) - halfWidth;
        }
        Rect Bounds() const;
    };
    struct PolygonShape {
        struct Edge {
            Vec2 v, e;  // from this vertex back to the previous one
            float yPrev, length2;
        };
        std::vector<Edge> edges;
        Rect bounds;
        float operator()(Vec2 p) const {
            float d = 3.4e38f, s = 1.0f;
            for (const Edge& g : edges) {
                Vec2 w = p - g.v;
                Vec2 b = w - g.e * Mathf::Clamp01(glm::dot(w, g.e) / g.length2);
                d = std::min(d, glm::dot(b, b));
                // Crossings of a ray to the left decide inside (even-odd).
                bool c1 = p.y >= g.v.y, c2 = p.y < g.yPrev, c3 = g.e.x * w.y > g.e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
        }
        Rect Bounds() const { return bounds; }
    };
    // The ring between two directions, with round ends. Which side of the two end
    // directions a point lies on is two cross products, no angle per pixel.
    struct ArcShape {
        enum Span { Narrow, Wide, Full, Empty };  // up to half a turn, more, all round, none
        Vec2 c, u0, u1, e0, e1;
        float r, halfWidth;
        Span span;
        Rect bounds;
        float operator()(Vec2 p) const {
            Vec2 d = p - c;
            float s0 = u0.x * d.y - u0.y * d.x, s1 = d.x * u1.y - d.y * u1.x;
            bool inside = span == Narrow ? s0 >= 0.0f && s1 >= 0.0f : span == Wide ? !(s0 < 0.0f && s1 < 0.0f) : span == Full;
            if (inside) return std::fabs(glm::length(d) - r) - halfWidth;
            return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
        }
        Rect Bounds() const { return bounds; }
    };
    template <class A, class B>
    struct UnionShape {
        A a;
        B b;
        float operator()(Vec2 p) const { return std::min(a(p), b(p)); }
        Rect Bounds() const { return Hull(a.Bounds(), b.Bounds()); }
    };
    template <class A, class B>
    struct SubtractShape {
        A a;
        B b;
        float operator()(Vec2 p) const { return std::max(a(p), -b(p)); }
        Rect Bounds() const { return a.Bounds(); }
    };
    template <class A, class B>
    struct IntersectShape {
        A a;
        B b;
        float operator()(Vec2 p) const { return std::max(a(p), b(p)); }
        Rect Bounds() const { return a.Bounds().Intersect(b.Bounds()); }
    };
    // Any number of shapes of one type (the teeth of a gear).
    template <class A>
    struct UnionAllShape {
        std::vector<A> parts;
        float operator()(Vec2 p) const {
            float d = 3.4e38f;
            for (const A& s : parts) d = std::min(d, s(p));
            return d;
        }
        Rect Bounds() const {
            if (parts.empty()) return Rect();
            Rect r = parts[0].Bounds();
            for (const A& s : parts) r = Hull(r, s.Bounds());
            return r;
        }
    };
    // Everywhere but the shape (to cut rounded corners out of a picture).
    template <class A>
    struct ComplementShape {
        A a;
        float operator()(Vec2 p) const { return -a(p); }
        Rect Bounds() const { return Rect(-1e30f, -1e30f, 2e30f, 2e30f); }
    };
    template <class A>
    struct GrowShape {
        A a;
        float by;
        float operator()(Vec2 p) const { return a(p) - by; }
        Rect Bounds() const {
            Rect r = a.Bounds();
            float g = std::max(by, 0.0f);
            return Rect(r.x - g, r.y - g, r.width + 2 * g, r.height + 2 * g);
        }
    };
    template <class A>
    struct RotateShape {
        A a;
        Vec2 c;
        float cs, sn;
        float operator()(Vec2 p) const {
            Vec2 d = p - c;
            return a(c + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs));
        }
        Rect Bounds() const {
            // The shape is turned the other way round from how points are sampled.
            Rect r = a.Bounds();
            float x0 = 3.4e38f, y0 = 3.4e38f, x1 = -3.4e38f, y1 = -3.4e38f;
            for (Vec2 k : {r.min(), r.max(), Vec2(r.xMin(), r.yMax()), Vec2(r.xMax(), r.yMin())}) {
                Vec2 d = k - c, q = c + Vec2(d.x * cs + d.y * sn, -d.x * sn + d.y * cs);
                x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
            }
            return Rect::MinMax(x0, y0, x1, y1);
        }
    };

    // --- Paints ----------------------------------------------------------------------
    struct VerticalGradientPaint {
        Vec4 top, bottom;
        float y0, span;
        Vec4 operator()(Vec2 p) const { return glm::mix(top, bottom, Mathf::Clamp01((p.y - y0) / span)); }
    };

    SpritePainter(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    // Over what is there; `area` limits the work to a part of the image (by default the
    // shape's bounds). `paint` is a colour or a function of the point.
    template <class S, class Paint>
    void Fill(const S& shape, const Paint& paint, Rect area = Rect(-1, -1, -1, -1)) {
        Rect a = Clip(area.width < 0.0f ? shape.Bounds() : area);
        Visit(shape, a, [&](Vec2 p, float cover, Vec4& dst) {
            Vec4 src;
            if constexpr (std::is_convertible_v<Paint, Vec4>)
                src = paint;
            else
                src = paint(p);
            float sa = src.a * cover;
            if (sa >= 1.0f) {  // what the blend below gives for an opaque source
                dst = Vec4(Vec3(src), 1.0f);
                return;
            }
            float oa = sa + dst.a * (1.0f - sa);
            if (oa <= 0.0f) return;
            Vec3 oc = (Vec3(src) * sa + Vec3(dst) * dst.a * (1.0f - sa)) / oa;
            dst = Vec4(oc, oa);
        });
    }
    // Makes the shape transparent again (holes).
    template <class S>
    void Erase(const S& shape, Rect area = Rect(-1, -1, -1, -1)) {
        Rect a = Clip(area.width < 0.0f ? shape.Bounds() : area);
        Visit(shape, a, [](Vec2, float cover, Vec4& dst) { dst.a *= 1.0f - cover; });
    }
    // Eight bits a channel into `target` at (x, y); what falls outside it is dropped.
    void CopyTo(Texture2D& target, int x, int y) const;

    static CircleShape Circle(Vec2 c, float r) { return {c, r}; }
    static RingShape Ring(Vec2 c, float r, float halfWidth) { return {c, r, halfWidth}; }
    static BoxShape Box(Vec2 c, Vec2 half, float radius = 0.0f) { return {c, half, radius}; }
    static SegmentShape Segment(Vec2 a, Vec2 b, float halfWidth);
    static PolygonShape Polygon(const std::vector<Vec2>& points);
    static PolygonShape Star(Vec2 c, float outer, float inner, int points, float rotationDeg = 0.0f);
    // Ring between angles (degrees, clockwise on the image from +x).
    static ArcShape Arc(Vec2 c, float r, float halfWidth, float fromDeg, float toDeg);
    template <class A, class B>
    static UnionShape<A, B> Union(A a, B b) { return {std::move(a), std::move(b)}; }
    template <class A, class B>
    static SubtractShape<A, B> Subtract(A a, B b) { return {std::move(a), std::move(b)}; }
    template <class A, class B>
    static IntersectShape<A, B> Intersect(A a, B b) { return {std::move(a), std::move(b)}; }
    template <class A>
    static UnionAllShape<A> UnionAll(std::vector<A> parts) { return {std::move(parts)}; }
    template <class A>
    static ComplementShape<A> Complement(A a) { return {std::move(a)}; }
    template <class A>
    static GrowShape<A> Grow(A a, float by) { return {std::move(a), by}; }
    template <class A>
    static RotateShape<A> Rotate(A a, Vec2 center, float degrees) {
        float r = -degrees * Mathf::Deg2Rad;
        return {std::move(a), center, std::cos(r), std::sin(r)};
    }
    static VerticalGradientPaint VerticalGradient(Vec4 top, Vec4 bottom, float y0, float y1) {
        return {top, bottom, y0, std::max(1e-3f, y1 - y0)};
    }

private:
    static Rect Hull(const Rect& a, const Rect& b) {
        return Rect::MinMax(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()), std::max(a.xMax(), b.xMax()),
                            std::max(a.yMax(), b.yMax()));
    }
    // Whole pixels of the image around `area`, with a margin for the antialiased edge.
    Rect Clip(Rect area) const;

    // Calls `op(centre, cover, pixel)` for the pixels of `area` the shape covers. A pixel
    // at distance d (|d| > 1.5) tells the next |d| - 1.5 pixels of its row without asking
    // the shape: all outside, or all fully covered. The spare pixel absorbs rounding, so
    // the result is what asking at every pixel would give.
    template <class S, class Op>
    void Visit(const S& shape, Rect area, Op&& op) {
        int x0 = int(area.xMin()), x1 = int(area.xMax()), y0 = int(area.yMin()), y1 = int(area.yMax());
        for (int y = y0; y < y1; ++y) {
            Vec4* row = px_.data() + std::size_t(y) * std::size_t(w_);
            float py = float(y) + 0.5f;
            for (int x = x0; x < x1;) {
                float d = shape(Vec2(float(x) + 0.5f, py));
                int run = std::abs(d) > 1.5f ? int(std::min(std::abs(d) - 0.5f, float(x1 - x))) - 1 : 0;
                if (d >= 0.5f) {
                    x += run + 1;
                    continue;
                }
                op(Vec2(float(x) + 0.5f, py), Mathf::Clamp01(0.5f - d), row[x]);
                ++x;
                if (d < 0.0f)
                    for (int end = std::min(x1, x + run); x < end; ++x) op(Vec2(float(x) + 0.5f, py), 1.0f, row[x]);
            }
        }
    }

    int w_, h_;
    std::vector<Vec4> px_;
};

}  // namespace haulage
