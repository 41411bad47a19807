/*
 * Converts screen pixels to canvas units through one scale factor, and keeps a shared list of
 * enabled canvases in the order they were enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace haulage {
namespace {
std::vector<Canvas*>& List() {
    static std::vector<Canvas*> l;
    return l;
}
std::uint64_t g_serial = 0;
}  // namespace

float Canvas::scaleFactor() const {
    float w = float(UIScreen::width()), h = float(UIScreen::height());
    float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // Blending in log space lets opposite ratios cancel: width 2x and height 0.5x at m = 0.5 give
    // 2^0 = 1.
    float logW = std::log2(w / rw), logH = std::log2(h / rh);
    return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::size() const { return UIScreen::size() / scaleFactor(); }

Rect Canvas::safeRect() const {
    float s = scaleFactor();
    float h = float(UIScreen::height());
    Rect sa = UIScreen::safeArea();  // top-left origin, pixels
    // Flips y to a bottom-left origin, so the pixel rect's lower edge, yMax, becomes the new y.
    return Rect(sa.x / s, (h - sa.yMax()) / s, sa.width / s, sa.height / s);
}

void Canvas::Awake() { serial_ = ++g_serial; }

void Canvas::OnEnable() {
    auto& l = List();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Canvas::OnDisable() { std::erase(List(), this); }

// Erasing an absent pointer does nothing, so this may follow OnDisable.
void Canvas::OnDestroy() { std::erase(List(), this); }

const std::vector<Canvas*>& Canvas::Enabled() { return List(); }

}  // namespace haulage
