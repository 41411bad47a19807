/*
 * Turns an overlay draw list into pixels on the CPU, and answers geometric questions about the
 * same triangles. Draw walks the commands in order and blends each covered pixel over what earlier
 * commands left, so list order decides what ends up on top. Edge is the shared base: the
 * rasteriser gets its weights from it, and the area and point tests use it directly. Pixels live
 * in one row-major array of opaque colours, which Mean and SaveBmp read back.
 */
#include "OverlayRaster.h"

#include "engine/render/Texture2D.h"

#include <SDL2/SDL_surface.h>

#include <algorithm>
#include <cmath>

namespace haulage::test {
namespace {

Vec4 Sample(const Texture2D* t, Vec2 uv) {
    if (!t || t->width == 0) return Vec4(1.0f);
    // Texel centres sit at half coordinates, hence the half subtracted. With a width of 4 and uv.x
    // of 0.5, x is 1.5, so texels 1 and 2 are mixed equally.
    float x = uv.x * float(t->width) - 0.5f, y = uv.y * float(t->height) - 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    auto texel = [&](int tx, int ty) {
        // Neighbours past the border repeat the edge texel, so a uv of 0 or 1 never reads outside
        // the pixel array.
        tx = std::clamp(tx, 0, t->width - 1), ty = std::clamp(ty, 0, t->height - 1);
        const std::uint8_t* p = &t->rgba[(std::size_t(ty) * std::size_t(t->width) + std::size_t(tx)) * 4];
        return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    };
    return glm::mix(glm::mix(texel(x0, y0), texel(x0 + 1, y0), fx), glm::mix(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), fx), fy);
}

// Twice the signed area of triangle a, b, p. The sign tells which side of the line from a to b the
// point lies on, and zero means it is on the line.
float Edge(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

}  // namespace

OverlayRaster::OverlayRaster(int width, int height, Vec3 bg) : w_(width), h_(height), px_(std::size_t(width) * height, bg) {}

void OverlayRaster::Draw(const OverlayDrawList& list) {
    for (const OverlayCommand& c : list.commands) {
        int cx0 = 0, cy0 = 0, cx1 = w_, cy1 = h_;
        if (c.clip) {
            // The clip rectangle holds x, y, width and height. It is widened outwards to whole
            // pixels, then limited to the image so that the pixel writes stay in bounds.
            cx0 = std::max(0, int(std::floor(c.clipRect.x))), cy0 = std::max(0, int(std::floor(c.clipRect.y)));
            cx1 = std::min(w_, int(std::ceil(c.clipRect.x + c.clipRect.z)));
            cy1 = std::min(h_, int(std::ceil(c.clipRect.y + c.clipRect.w)));
        }
        for (std::uint32_t i = c.firstIndex; i + 3 <= c.firstIndex + c.indexCount; i += 3) {
            const OverlayVertex& a = list.vertices[list.indices[i]];
            const OverlayVertex& b = list.vertices[list.indices[i + 1]];
            const OverlayVertex& d = list.vertices[list.indices[i + 2]];
            float area = Edge(a.pos, b.pos, d.pos);
            // Triangles without area are skipped, because the weights below divide by it.
            if (std::fabs(area) < 1e-8f) continue;
            int x0 = std::max(cx0, int(std::floor(std::min({a.pos.x, b.pos.x, d.pos.x}))));
            int x1 = std::min(cx1, int(std::ceil(std::max({a.pos.x, b.pos.x, d.pos.x}))));
            int y0 = std::max(cy0, int(std::floor(std::min({a.pos.y, b.pos.y, d.pos.y}))));
            int y1 = std::min(cy1, int(std::ceil(std::max({a.pos.y, b.pos.y, d.pos.y}))));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                    // Dividing by the signed area makes the weights positive inside for either
                    // winding, and they add up to 1.
                    float w0 = Edge(b.pos, d.pos, p) / area, w1 = Edge(d.pos, a.pos, p) / area, w2 = Edge(a.pos, b.pos, p) / area;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    Vec2 uv = a.uv * w0 + b.uv * w1 + d.uv * w2;
                    Vec4 col = (a.color * w0 + b.color * w1 + d.color * w2) * Sample(c.texture, uv);
                    Vec3& dst = px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)];
                    dst = Vec3(col) * col.a + dst * (1.0f - col.a);
                }
        }
    }
}

Vec3 OverlayRaster::Mean(int x0, int y0, int x1, int y1) const {
    Vec3 sum(0.0f);
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) sum += At(x, y), ++n;
    // An area with no pixels inside the image gives black instead of dividing by zero.
    return n ? sum / float(n) : sum;
}

bool OverlayRaster::SaveBmp(const std::string& path) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // Rows are stepped by the surface's pitch, since SDL may pad them beyond three bytes
            // per pixel.
            auto* p = static_cast<std::uint8_t*>(s->pixels) + std::size_t(y) * std::size_t(s->pitch) + std::size_t(x) * 3;
            Vec3 c = glm::clamp(At(x, y), 0.0f, 1.0f);
            p[0] = std::uint8_t(c.r * 255.0f + 0.5f), p[1] = std::uint8_t(c.g * 255.0f + 0.5f), p[2] = std::uint8_t(c.b * 255.0f + 0.5f);
        }
    bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

float TriangleArea(const OverlayDrawList& list) {
    float sum = 0.0f;
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3)
        sum += std::fabs(Edge(list.vertices[list.indices[i]].pos, list.vertices[list.indices[i + 1]].pos,
                              list.vertices[list.indices[i + 2]].pos)) * 0.5f;
    return sum;
}

bool Covers(const OverlayDrawList& list, Vec2 p) {
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        Vec2 a = list.vertices[list.indices[i]].pos, b = list.vertices[list.indices[i + 1]].pos,
             c = list.vertices[list.indices[i + 2]].pos;
        float d0 = Edge(a, b, p), d1 = Edge(b, c, p), d2 = Edge(c, a, p);
        // A point is outside only when the signs disagree, so both windings work and a point on an
        // edge counts as covered.
        bool neg = d0 < 0 || d1 < 0 || d2 < 0, pos = d0 > 0 || d1 > 0 || d2 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

}  // namespace haulage::test
