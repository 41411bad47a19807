#include "engine/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>

namespace haulage {

SpritePainter::SpritePainter(int width, int height) : w_(width), h_(height), px_(std::size_t(width) * height, Vec4(0.0f)) {}

Rect SpritePainter::Clip(Rect a) const {
    if (a.width < 0.0f) return Rect(0, 0, float(w_), float(h_));
    return Rect::MinMax(std::max(0.0f, std::floor(a.xMin() - 2)), std::max(0.0f, std::floor(a.yMin() - 2)),
                        std::min(float(w_), std::ceil(a.xMax() + 2)), std::min(float(h_), std::ceil(a.yMax() + 2)));
}

void SpritePainter::Fill(const Shape& shape, Vec4 color, Rect area) {
    Fill(shape, [color](Vec2) { return color; }, area);
}

void SpritePainter::Fill(const Shape& shape, const Paint& paint, Rect area) {
    Rect a = Clip(area);
    for (int y = int(a.yMin()); y < int(a.yMax()); ++y)
        for (int x = int(a.xMin()); x < int(a.xMax()); ++x) {
            Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            float cover = Mathf::Clamp01(0.5f - shape(p));
            if (cover <= 0.0f) continue;
            Vec4 src = paint(p);
            float sa = src.a * cover;
            Vec4& dst = px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)];
            float oa = sa + dst.a * (1.0f - sa);
            if (oa <= 0.0f) continue;
            Vec3 oc = (Vec3(src) * sa + Vec3(dst) * dst.a * (1.0f - sa)) / oa;
            dst = Vec4(oc, oa);
        }
}

void SpritePainter::Erase(const Shape& shape, Rect area) {
    Rect a = Clip(area);
    for (int y = int(a.yMin()); y < int(a.yMax()); ++y)
        for (int x = int(a.xMin()); x < int(a.xMax()); ++x) {
            float cover = Mathf::Clamp01(0.5f - shape(Vec2(float(x) + 0.5f, float(y) + 0.5f)));
            px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)].a *= 1.0f - cover;
        }
}

void SpritePainter::CopyTo(Texture2D& t, int ox, int oy) const {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            int tx = ox + x, ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= t.width || ty >= t.height) continue;
            const Vec4& c = px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)];
            auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
            // Fully transparent pixels keep their colour so filtering at edges does not darken.
            t.SetPixel(tx, ty, b(c.r), b(c.g), b(c.b), b(c.a));
        }
}

SpritePainter::Shape SpritePainter::Circle(Vec2 c, float r) {
    return [=](Vec2 p) { return glm::length(p - c) - r; };
}

SpritePainter::Shape SpritePainter::Ring(Vec2 c, float r, float hw) {
    return [=](Vec2 p) { return std::fabs(glm::length(p - c) - r) - hw; };
}

SpritePainter::Shape SpritePainter::Box(Vec2 c, Vec2 half, float radius) {
    return [=](Vec2 p) {
        Vec2 q = glm::abs(p - c) - half + Vec2(radius);
        return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

SpritePainter::Shape SpritePainter::Segment(Vec2 a, Vec2 b, float hw) {
    return [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        float h = Mathf::Clamp01(glm::dot(pa, ba) / std::max(1e-6f, glm::dot(ba, ba)));
        return glm::length(pa - ba * h) - hw;
    };
}

SpritePainter::Shape SpritePainter::Polygon(std::vector<Vec2> v) {
    return [v = std::move(v)](Vec2 p) {
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vec2 e = v[j] - v[i], w = p - v[i];
            Vec2 b = w - e * Mathf::Clamp01(glm::dot(w, e) / std::max(1e-6f, glm::dot(e, e)));
            d = std::min(d, glm::dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

SpritePainter::Shape SpritePainter::Star(Vec2 c, float outer, float inner, int points, float rot) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = (rot - 90.0f + float(i) * 180.0f / float(points)) * Mathf::Deg2Rad;
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return Polygon(std::move(v));
}

SpritePainter::Shape SpritePainter::Arc(Vec2 c, float r, float hw, float fromDeg, float toDeg) {
    float a0 = fromDeg * Mathf::Deg2Rad, a1 = toDeg * Mathf::Deg2Rad;
    Vec2 e0 = c + Vec2(std::cos(a0), std::sin(a0)) * r, e1 = c + Vec2(std::cos(a1), std::sin(a1)) * r;
    return [=](Vec2 p) {
        Vec2 d = p - c;
        float a = std::atan2(d.y, d.x);
        float span = a1 - a0;
        float off = std::fmod(a - a0 + 4.0f * Mathf::PI, 2.0f * Mathf::PI);
        if (off <= span) return std::fabs(glm::length(d) - r) - hw;
        return std::min(glm::length(p - e0), glm::length(p - e1)) - hw;  // round ends
    };
}

SpritePainter::Shape SpritePainter::Union(Shape a, Shape b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
SpritePainter::Shape SpritePainter::Subtract(Shape a, Shape b) {
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
SpritePainter::Shape SpritePainter::Intersect(Shape a, Shape b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
SpritePainter::Shape SpritePainter::Grow(Shape a, float by) {
    return [=](Vec2 p) { return a(p) - by; };
}
SpritePainter::Shape SpritePainter::Rotate(Shape a, Vec2 c, float deg) {
    float r = -deg * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
    return [=](Vec2 p) {
        Vec2 d = p - c;
        return a(c + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs));
    };
}

SpritePainter::Paint SpritePainter::VerticalGradient(Vec4 top, Vec4 bottom, float y0, float y1) {
    return [=](Vec2 p) { return glm::mix(top, bottom, Mathf::Clamp01((p.y - y0) / std::max(1e-3f, y1 - y0))); };
}

}  // namespace haulage
