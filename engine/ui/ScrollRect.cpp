/*
 * Scrolls a content rectangle under a view by changing its anchoredPosition. Drags, the wheel, the
 * glide after a release and SetNormalizedPosition each work out a distance in the view's units and
 * pass it to MoveInView; the first three then call Clamp to close any gap. NotifyIfMoved ends each
 * of these paths and reports a changed position through onValueChanged. Bounds are measured afresh
 * each time, not kept between calls.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UILayout.h"

#include <cmath>

namespace haulage {
namespace {
const GameObject& ViewObject(const ScrollRect& s) {
    return s.viewport ? s.viewport->gameObject() : s.gameObject();
}
}  // namespace

// Converts the content's four screen corners to view units and boxes them, so scaled or turned
// content is measured by the area it covers. `ok` stays false without content or a computed
// layout, and callers then leave the content where it is.
ScrollRect::Bounds ScrollRect::Measure() const {
    Bounds b;
    RectTransform* c = content.get();
    if (!c) return b;
    auto vn = UILayout::Compute(ViewObject(*this));
    auto cn = UILayout::Compute(c->gameObject());
    if (!vn || !cn) return b;
    b.view = vn->local;
    auto corners = cn->ScreenCorners();
    Vec2 p0 = vn->ToLocal(corners[0]);
    float x0 = p0.x, x1 = p0.x, y0 = p0.y, y1 = p0.y;
    for (const Vec2& s : corners) {
        Vec2 p = vn->ToLocal(s);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    b.content = Rect::MinMax(x0, y0, x1, y1);
    b.ok = std::isfinite(x0) && std::isfinite(y0);
    return b;
}

void ScrollRect::MoveInView(Vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    if (delta == Vec2(0.0f)) return;
    auto vn = UILayout::Compute(ViewObject(*this));
    Transform* parent = c->transform().parent();
    if (!vn || !parent) return;
    auto pn = UILayout::Compute(parent->gameObject());
    if (!pn) return;
    // The same distance expressed in the units of the content's parent.
    Vec2 s0 = vn->ToScreen(Vec2(0.0f)), s1 = vn->ToScreen(delta);
    // Subtracting two converted points cancels the origins and leaves scale and rotation: if a
    // parent unit is twice a view unit on screen, a delta of 10 becomes 5.
    c->anchoredPosition += pn->ToLocal(s1) - pn->ToLocal(s0);
}

// With y up, a view spanning 0 to 100 and content spanning -250 to 50 leave a gap of 50 at the
// top, so off.y is 50. Content larger than the view can leave a gap on one side only, hence the
// else-if chains.
Vec2 ScrollRect::ClampOffset(const Bounds& b) const {
    Vec2 off(0.0f);
    if (!b.ok) return off;
    if (b.content.width <= b.view.width)
        off.x = b.view.xMin() - b.content.xMin();  // small content sits at the left
    else if (b.content.xMin() > b.view.xMin())
        off.x = b.view.xMin() - b.content.xMin();
    else if (b.content.xMax() < b.view.xMax())
        off.x = b.view.xMax() - b.content.xMax();
    if (b.content.height <= b.view.height)
        off.y = b.view.yMax() - b.content.yMax();  // and at the top
    else if (b.content.yMax() < b.view.yMax())
        off.y = b.view.yMax() - b.content.yMax();
    else if (b.content.yMin() > b.view.yMin())
        off.y = b.view.yMin() - b.content.yMin();
    return off;
}

void ScrollRect::Clamp() {
    Bounds b = Measure();
    Vec2 off = ClampOffset(b);
    if (!horizontal) off.x = 0.0f;
    if (!vertical) off.y = 0.0f;
    // An axis that had to be corrected loses its speed, so a glide ends at the edge instead of
    // pushing against it every frame.
    if (std::fabs(off.x) > 1e-4f) velocity_.x = 0.0f;
    if (std::fabs(off.y) > 1e-4f) velocity_.y = 0.0f;
    if (std::fabs(off.x) > 1e-4f || std::fabs(off.y) > 1e-4f) MoveInView(off);
}

// View 0 to 100 and content -150 to 150 give (0 + 150) / 200 = 0.75 vertically. An axis with
// nothing to scroll reports 0 for x and 1 for y, matching the top-left resting place.
Vec2 ScrollRect::normalizedPosition() const {
    Bounds b = Measure();
    if (!b.ok) return Vec2(0.0f);
    Vec2 out(0.0f);
    float extraW = b.content.width - b.view.width, extraH = b.content.height - b.view.height;
    out.x = extraW > 0.0f ? Mathf::Clamp01((b.view.xMin() - b.content.xMin()) / extraW) : 0.0f;
    out.y = extraH > 0.0f ? Mathf::Clamp01((b.view.yMin() - b.content.yMin()) / extraH) : 1.0f;
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    Bounds b = Measure();
    if (!b.ok) return;
    float extraW = std::max(0.0f, b.content.width - b.view.width);
    float extraH = std::max(0.0f, b.content.height - b.view.height);
    Vec2 wantMin(b.view.xMin() - Mathf::Clamp01(p.x) * extraW, b.view.yMin() - Mathf::Clamp01(p.y) * extraH);
    MoveInView(wantMin - b.content.min());
    velocity_ = Vec2(0.0f);
    NotifyIfMoved();
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity_ = Vec2(0.0f);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    auto vn = UILayout::Compute(ViewObject(*this));
    if (!vn) return;
    Vec2 delta = vn->ToLocal(e.position) - vn->ToLocal(e.position - e.delta);
    MoveInView(delta);
    Clamp();
    float dt = Time::unscaledDeltaTime;
    if (dt > 0.0f) {
        Vec2 v = delta / dt;
        if (!horizontal) v.x = 0.0f;
        if (!vertical) v.y = 0.0f;
        // Smooths the speed over several frames: at 60 frames a second the weight is 1/6, so a
        // drag of 5 units a frame (300 a second) starting from rest gives 50 first. Frames of 0.1
        // s or longer replace the old speed outright.
        velocity_ = glm::mix(velocity_, v, std::min(1.0f, dt * 10.0f));
    }
    NotifyIfMoved();
}

// The speed is kept here, which is what LateUpdate glides on.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& e) {
    // Wheel up shows what is above; a horizontal-only view scrolls sideways.
    Vec2 d = e.scrollDelta;
    if (!vertical && horizontal && d.x == 0.0f) d.x = d.y, d.y = 0.0f;
    MoveInView(Vec2(-d.x, -d.y) * scrollSensitivity);
    Clamp();
    NotifyIfMoved();
}

void ScrollRect::LateUpdate() {
    float dt = Time::unscaledDeltaTime;
    if (!dragging_ && inertia && dt > 0.0f && glm::length(velocity_) > 1.0f) {
        MoveInView(velocity_ * dt);
        // Raising the rate to the power dt makes the slowdown independent of the frame rate.
        velocity_ *= std::pow(Mathf::Clamp01(decelerationRate), dt);
    } else if (!dragging_ && glm::length(velocity_) <= 1.0f) {
        velocity_ = Vec2(0.0f);
    }
    Clamp();
    NotifyIfMoved();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vec2(0.0f);
}

void ScrollRect::NotifyIfMoved() {
    Vec2 n = normalizedPosition();
    if (glm::length(n - lastNormalized_) > 1e-5f) {
        // Real positions lie in 0..1, so the initial -1 marks the first check, which only records
        // the position.
        bool first = lastNormalized_.x < 0.0f;
        lastNormalized_ = n;
        if (!first) onValueChanged.Invoke(n);
    }
}

}  // namespace haulage
