/*
 * Turns a text and its rectangle into textured quads for the UI overlay. Populate settles a pixel
 * size, rasterises the string into a cached texture when its inputs change, aligns that texture in
 * the rectangle, then emits shadow, text and caret in that order, so later ones are drawn over
 * earlier ones. Sizes are worked out in pixels and divided by pixels per unit to return to canvas
 * units. Best fit keeps a cache of its own, because its search may lay the text out several times.
 */
#include "engine/ui/Text.h"

#include "engine/ui/OverlayBuilder.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIOverlay.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace haulage {
namespace {

TextHAlign HAlign(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return TextHAlign::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return TextHAlign::Right;
    default: return TextHAlign::Left;
    }
}

int VAlign(TextAnchor a) {  // 0 upper, 1 middle, 2 lower
    // Relies on the enum listing three anchors per row, upper row first: MiddleCenter is 4, and 4
    // / 3 gives 1.
    return static_cast<int>(a) / 3;
}

Vec2 TextPixels(std::string_view s, int px, bool bold, int wrapPx) {
    // Empty text still has the height of one line, so a layout doesn't collapse around it.
    if (s.empty()) return {0.0f, float(FontLibrary::LineHeight(px, bold))};
    if (wrapPx <= 0 && s.find('\n') == std::string_view::npos) return FontLibrary::Measure(s, px, bold);
    // Wrapped or multi-line text is rendered just to read its size, so the alignment passed here
    // is arbitrary.
    auto t = FontLibrary::Render(s, px, bold, wrapPx, TextHAlign::Left);
    return t ? Vec2(float(t->width), float(t->height)) : Vec2(0.0f);
}

}  // namespace

Vec2 Text::PreferredSize(float maxWidth) const {
    int px = std::max(1, int(std::lround(fontSize)));
    return TextPixels(text, px, bold, maxWidth > 0.0f ? int(maxWidth) : 0);
}

int Text::FitPixelSize(float ppu, const Rect& r) {
    int w = int(std::floor(r.width * ppu + 0.5f)), h = int(std::floor(r.height * ppu + 0.5f));
    // The box is compared in whole pixels, so changes too small to alter the rounded size don't
    // start a new search.
    if (fitText_ == text && fitW_ == w && fitH_ == h && fitMin_ == bestFitMinSize && fitMax_ == fontSize * ppu &&
        fitBold_ == bold && fitWrap_ == wrap)
        return fitResult_;
    int hi = std::max(1, int(std::lround(fontSize * ppu)));
    int lo = std::clamp(int(std::lround(bestFitMinSize * ppu)), 1, hi);
    auto fits = [&](int px) {
        Vec2 s = TextPixels(text, px, bold, wrap ? w : 0);
        return s.x <= float(w) + 0.5f && s.y <= float(h) + 0.5f;
    };
    // The minimum is returned even when it doesn't fit, so the text may then overflow its
    // rectangle.
    int best = lo;
    if (fits(hi)) {
        best = hi;
    } else {
        // With lo 10, hi 32 and 20 the largest fit, the middles tried are 20, 26, 23 and 21; only
        // 20 fits and is kept.
        int a = lo, b = hi - 1;  // largest fitting size in [a, b]
        while (a <= b) {
            int m = (a + b) / 2;
            if (fits(m))
                best = m, a = m + 1;
            else
                b = m - 1;
        }
    }
    fitText_ = text, fitW_ = w, fitH_ = h, fitMin_ = bestFitMinSize, fitMax_ = fontSize * ppu;
    fitBold_ = bold, fitWrap_ = wrap, fitResult_ = best;
    return best;
}

int Text::renderedPixelSize() const {
    // Called for its effect alone: it brings the overlay up to date, so the value read next
    // belongs to a finished draw.
    UIOverlay::Current();
    return renderedPx_;
}

const Texture2D* Text::renderedTexture() const {
    UIOverlay::Current();
    return cache_.get();
}

void Text::Populate(OverlayBuilder& out, const UINode& n) {
    // Cleared first, so a text that returns early below reports size 0.
    renderedPx_ = 0;
    // An empty text goes on if it has a caret, as in an empty input field.
    if (text.empty() && caretIndex < 0) return;
    float ppu = n.pixelsPerUnit;
    if (ppu <= 0.0f) return;
    Vec4 color = FinalColor(n);
    if (color.a <= 0.0f) return;
    const Rect& r = n.local;
    int px = bestFit ? FitPixelSize(ppu, r) : std::max(1, int(std::lround(fontSize * ppu)));
    renderedPx_ = px;
    int wrapPx = wrap && r.width > 0.0f ? std::max(1, int(std::floor(r.width * ppu + 0.5f))) : 0;
    TextHAlign ha = HAlign(alignment);
    // Colour and shadow aren't part of the key, since they are applied to the quads and need no
    // new texture.
    if (text != cacheText_ || px != cachePx_ || wrapPx != cacheWrap_ || int(ha) != cacheAlign_ || bold != cacheBold_) {
        cache_ = FontLibrary::Render(text, px, bold, wrapPx, ha);
        cacheText_ = text, cachePx_ = px, cacheWrap_ = wrapPx, cacheAlign_ = int(ha), cacheBold_ = bold;
    }
    float lineH = float(FontLibrary::LineHeight(px, bold)) / ppu;
    Vec2 size = cache_ ? Vec2(float(cache_->width), float(cache_->height)) / ppu : Vec2(0.0f, lineH);

    float x = ha == TextHAlign::Left ? r.xMin() : ha == TextHAlign::Center ? r.center().x - size.x * 0.5f : r.xMax() - size.x;
    int va = VAlign(alignment);
    // Canvas y points up, so the box hangs down from top: centred at 50 with height 20, top is 60.
    float top = va == 0 ? r.yMax() : va == 1 ? r.center().y + size.y * 0.5f : r.yMin() + size.y;
    Rect box(x, top - size.y, size.x, size.y);

    // Corners on screen, laid on whole pixels when nothing turns or mirrors the text.
    bool snap = n.axisAligned() && std::fabs(n.toScreen[0][0] + n.toScreen[1][1]) < 1e-4f;
    auto corners = [&](Vec2 offsetUnits) {
        std::array<Vec2, 4> p;
        if (snap) {
            // Only the top-left corner is rounded; the others follow by the texture's own size,
            // which maps one texel to one pixel.
            Vec2 tl = n.ToScreen(Vec2(box.xMin(), box.yMax()) + offsetUnits);
            tl = Vec2(std::round(tl.x), std::round(tl.y));
            Vec2 s = cache_ ? Vec2(float(cache_->width), float(cache_->height)) : Vec2(0.0f);
            p = {tl + Vec2(0.0f, s.y), tl, tl + Vec2(s.x, 0.0f), tl + s};
        } else {
            p = {n.ToScreen(Vec2(box.xMin(), box.yMin()) + offsetUnits), n.ToScreen(Vec2(box.xMin(), box.yMax()) + offsetUnits),
                 n.ToScreen(Vec2(box.xMax(), box.yMax()) + offsetUnits), n.ToScreen(Vec2(box.xMax(), box.yMin()) + offsetUnits)};
        }
        return p;
    };
    const std::array<Vec2, 4> uv = {Vec2(0, 1), Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)};
    if (cache_) {
        out.Keep(cache_);
        if (shadow) {
            Vec4 sc = shadowColor;
            sc.a *= color.a;
            // The offset shrinks with best fit: at font size 32 drawn at 16 units, (2, -2) becomes
            // (1, -1).
            out.Quad(cache_.get(), corners(shadowOffset * (float(px) / ppu) / std::max(1.0f, fontSize)), uv, sc);
        }
        out.Quad(cache_.get(), corners(Vec2(0.0f)), uv, color);
    }

    if (caretIndex >= 0) {
        auto cps = Utf8::Decode(text);
        // The caret counts code points, not bytes, and an index past the end is clamped to sit
        // after the last one.
        std::size_t k = std::min<std::size_t>(std::size_t(caretIndex), cps.size());
        std::string prefix = Utf8::Encode(std::vector<char32_t>(cps.begin(), cps.begin() + std::ptrdiff_t(k)));
        float prefixW = FontLibrary::Measure(prefix, px, bold).x / ppu;
        float cx = box.xMin() + prefixW;
        if (!cache_) cx = x;
        // At least two pixels wide: size 20 gives 1.6, raised to 2, while size 50 gives 4.
        float w = std::max(2.0f, float(px) * 0.08f) / ppu;
        Rect caret(cx, top - lineH, w, lineH);
        auto white = SpriteAtlas::White();
        // All four corners sample the middle of the white sprite, so neighbouring pictures in the
        // atlas can't bleed into the caret.
        Vec2 wuv((white->uv.x + white->uv.z) * 0.5f, (white->uv.y + white->uv.w) * 0.5f);
        out.Keep(white->texture);
        out.Quad(white->texture.get(),
                 {n.ToScreen({caret.xMin(), caret.yMin()}), n.ToScreen({caret.xMin(), caret.yMax()}),
                  n.ToScreen({caret.xMax(), caret.yMax()}), n.ToScreen({caret.xMax(), caret.yMin()})},
                 {wuv, wuv, wuv, wuv}, color);
    }
}

}  // namespace haulage
