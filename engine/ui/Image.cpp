/*
 * Turns an image into textured quads or a triangle fan, and answers touches on it. Populate first
 * picks a source (sprite, then texture, then the atlas's white patch), fits it with DrawRect, and
 * then draws it plain, in nine slices or partly filled. Geometry is worked out in the node's local
 * space with y up and converted to screen points only on output, while texture v runs downwards,
 * so UvAt and the slice tables flip it. Raycast uses the same DrawRect, so touches match what is
 * shown.
 */
#include "engine/ui/Image.h"

#include "engine/ui/OverlayBuilder.h"
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace haulage {
namespace {

// What Populate draws from. `size` and `border` stay zero for a plain colour, which sends a Sliced
// image without a sprite down the simple path.
struct Source {
    const Texture2D* texture = nullptr;
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    Vec2 size{0.0f};
    Vec4 border{0.0f};
};

// Texture coordinate of a local point, `r` spanning the whole source.
Vec2 UvAt(const Rect& r, const Vec4& uv, Vec2 p) {
    float fx = r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f;
    // Measured from the top edge since v grows downwards: a point at yMax gives `uv.y`, one at
    // yMin gives `uv.w`.
    float fy = r.height != 0.0f ? (r.yMax() - p.y) / r.height : 0.0f;
    return {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy};
}

// `whole` is the area the texture spans and `part` the piece to draw, so a smaller part crops the
// picture instead of squeezing it.
void EmitRect(OverlayBuilder& out, const UINode& n, const Texture2D* tex, const Rect& part, const Rect& whole,
              const Vec4& uv, Vec4 color) {
    if (part.width <= 0.0f || part.height <= 0.0f) return;
    Vec2 p[4] = {{part.xMin(), part.yMin()}, {part.xMin(), part.yMax()}, {part.xMax(), part.yMax()}, {part.xMax(), part.yMin()}};
    std::array<Vec2, 4> pos, uvs;
    for (int i = 0; i < 4; ++i) {
        pos[std::size_t(i)] = n.ToScreen(p[i]);
        uvs[std::size_t(i)] = UvAt(whole, uv, p[i]);
    }
    out.Quad(tex, pos, uvs, color);
}

// Where a ray from the centre at `angle` leaves the square [-1,1]^2.
Vec2 SquarePoint(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // Dividing by the larger side pushes the point out to the edge: 45 degrees gives (1, 1), 0
    // degrees gives (1, 0). The divisor is at least about 0.7, so never zero.
    float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

}  // namespace

void Image::SetSprite(std::string_view atlasName) { sprite = SpriteAtlas::Get(atlasName); }

Rect Image::DrawRect(const UINode& n) const {
    Rect r = n.local;
    Vec2 natural = sprite ? sprite->size : (texture ? Vec2(float(texture->width), float(texture->height)) : Vec2(0.0f));
    if (!preserveAspect || type == ImageType::Sliced || natural.x <= 0.0f || natural.y <= 0.0f || r.width <= 0.0f ||
        r.height <= 0.0f)
        return r;
    float aspect = natural.x / natural.y;
    // The rectangle is too wide, so the height is kept and the width centred: a square sprite in
    // 200 x 100 is drawn 100 wide, starting 50 in.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return Rect(r.center().x - w * 0.5f, r.y, w, r.height);
    }
    float h = r.width / aspect;
    return Rect(r.x, r.center().y - h * 0.5f, r.width, h);
}

void Image::Populate(OverlayBuilder& out, const UINode& n) {
    Vec4 color = FinalColor(n);
    // Affects drawing only; Raycast doesn't look at the colour, so an invisible image still takes
    // touches.
    if (color.a <= 0.0f) return;
    Source src;
    if (sprite) {
        src.texture = sprite->texture.get();
        src.uv = sprite->uv;
        src.size = sprite->size;
        src.border = sprite->border;
        out.Keep(sprite->texture);
    } else if (Texture2D* t = texture.get()) {
        src.texture = t;
        src.uv = uvRect;
        src.size = Vec2(float(t->width), float(t->height));
    } else {
        // Plain colour: the atlas's white patch, so solids batch with icons.
        auto white = SpriteAtlas::White();
        src.texture = white->texture.get();
        // All four corners sample the middle of the patch, so filtering can't pull in neighbouring
        // sprites.
        Vec2 c((white->uv.x + white->uv.z) * 0.5f, (white->uv.y + white->uv.w) * 0.5f);
        src.uv = Vec4(c, c);
        out.Keep(white->texture);
    }
    Rect r = DrawRect(n);
    if (r.width <= 0.0f || r.height <= 0.0f) return;

    if (type == ImageType::Simple || (type == ImageType::Sliced && src.border == Vec4(0.0f))) {
        EmitRect(out, n, src.texture, r, r, src.uv, color);
        return;
    }

    if (type == ImageType::Sliced) {
        // A multiplier of 2 halves the drawn borders; the floor of 0.01 prevents a division by
        // zero.
        float ppu = std::max(0.01f, pixelsPerUnitMultiplier);
        float l = src.border.x / ppu, b = src.border.y / ppu, rt = src.border.z / ppu, t = src.border.w / ppu;
        // Borders shrink together when the rectangle is smaller than they are.
        if (l + rt > r.width) {
            // Borders of 30 and 10 in a width of 20 give k = 0.5, so 15 and 5. The middle column
            // is then empty and EmitRect skips it.
            float k = r.width / (l + rt);
            l *= k, rt *= k;
        }
        if (b + t > r.height) {
            float k = r.height / (b + t);
            b *= k, t *= k;
        }
        const Vec4& uv = src.uv;
        float du = uv.z - uv.x, dv = uv.w - uv.y;
        float sw = std::max(1.0f, src.size.x), sh = std::max(1.0f, src.size.y);
        float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rt, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
        // Uses the sprite's own border, not the scaled one: 16 of 64 pixels is a quarter of the uv
        // range, however wide the slice is drawn.
        float us[4] = {uv.x, uv.x + du * src.border.x / sw, uv.z - du * src.border.z / sw, uv.z};
        // Runs from bottom to top like `ys`, so it starts at `uv.w`, the sprite's lower edge.
        float vs[4] = {uv.w, uv.w - dv * src.border.y / sh, uv.y + dv * src.border.w / sh, uv.y};
        for (int yi = 0; yi < 3; ++yi)
            for (int xi = 0; xi < 3; ++xi) {
                if (xi == 1 && yi == 1 && !fillCenter) continue;
                Rect part = Rect::MinMax(xs[xi], ys[yi], xs[xi + 1], ys[yi + 1]);
                // Each slice maps onto its own part of the sprite.
                EmitRect(out, n, src.texture, part, part, Vec4(us[xi], vs[yi + 1], us[xi + 1], vs[yi]), color);
            }
        return;
    }

    // Filled.
    float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0.0f) return;
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        float w = r.width * amount;
        // Cropped from the chosen side: 0.25 of a width of 200 draws 50 units, from 0, or from 150
        // with origin Right.
        Rect part = fillOrigin == Right ? Rect(r.xMax() - w, r.y, w, r.height) : Rect(r.x, r.y, w, r.height);
        EmitRect(out, n, src.texture, part, r, src.uv, color);
        return;
    }
    case FillMethod::Vertical: {
        float h = r.height * amount;
        Rect part = fillOrigin == Top ? Rect(r.x, r.yMax() - h, r.width, h) : Rect(r.x, r.y, r.width, h);
        EmitRect(out, n, src.texture, part, r, src.uv, color);
        return;
    }
    case FillMethod::Radial360: {
        // A full turn would start and end at the same rim point; a plain quad gives the same
        // picture.
        if (amount >= 1.0f) {
            EmitRect(out, n, src.texture, r, r, src.uv, color);
            return;
        }
        constexpr float kPi = Mathf::PI;
        const float starts[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
        float a0 = starts[std::clamp(fillOrigin, 0, 3)];
        float dir = fillClockwise ? -1.0f : 1.0f;  // y is up: clockwise turns the angle down
        float sweep = amount * 2.0f * kPi;
        std::vector<Vec2> rim{SquarePoint(a0)};
        // The square's corners that the sweep passes, in sweep order.
        std::vector<std::pair<float, Vec2>> corners;
        for (int k = 0; k < 4; ++k) {
            float ca = kPi / 4 + float(k) * kPi / 2;
            // Angle from the start to this corner in the sweep direction. Adding two full turns
            // keeps the value positive, since fmod would otherwise return a negative remainder.
            float off = std::fmod((ca - a0) * dir + 4.0f * kPi, 2.0f * kPi);
            // Example: from the bottom, clockwise, amount 0.25 sweeps 90 degrees. The bottom-left
            // corner lies 45 degrees along and is kept, so the rim is bottom middle, bottom-left
            // corner, left middle.
            if (off > 0.0f && off < sweep) corners.push_back({off, SquarePoint(ca)});
        }
        // The loop finds corners counter-clockwise from the top right; the fan needs them in the
        // order they are swept.
        std::sort(corners.begin(), corners.end(), [](auto& x, auto& y) { return x.first < y.first; });
        for (auto& c : corners) rim.push_back(c.second);
        rim.push_back(SquarePoint(a0 + dir * sweep));
        Vec2 c = r.center(), half = r.size() * 0.5f;
        std::vector<Vec2> pos, uvs;
        for (Vec2 q : rim) {
            // The unit square is stretched to the rectangle, so quarter fills end at the middle of
            // an edge even when it isn't square.
            Vec2 p = c + q * half;
            pos.push_back(n.ToScreen(p));
            uvs.push_back(UvAt(r, src.uv, p));
        }
        out.Fan(src.texture, n.ToScreen(c), UvAt(r, src.uv, c), pos, uvs, color);
        return;
    }
    }
}

bool Image::Raycast(const UINode& n, Vec2 screenPoint) const {
    if (!n.Contains(screenPoint)) return false;
    // Without a threshold or a sprite the node's whole rectangle catches touches, including
    // margins left by `preserveAspect`.
    if (alphaHitTestMinimumThreshold <= 0.0f || !sprite) return true;
    Rect r = DrawRect(n);
    Vec2 p = n.ToLocal(screenPoint);
    if (!r.Contains(p)) return false;
    // The sprite is sampled as if stretched over the whole drawn rectangle; `fillAmount` doesn't
    // shrink the touch area.
    return sprite->AlphaAt(UvAt(r, sprite->uv, p)) >= alphaHitTestMinimumThreshold;
}

}  // namespace haulage
