/*
 * Converts simple placements into anchors, position and size, and answers questions about the
 * resulting layout. Each query computes the layout afresh, and gives an empty, zero, false or null
 * answer when there is none.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UILayout.h"

namespace haulage {

// Anchor (1,1) with position (-10,-10) puts the top-right corner 10 units inside the parent's.
void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    // Right and top are negated because they are measured from the upper-right anchor: a margin of
    // 20 is an offset of -20.
    SetOffsets(Vec2(left, bottom), Vec2(-right, -top));
}

// Uses the present pivot, so set that first. Offsets (10,10) and (-30,-10) with a centred pivot
// give size (-40,-20) and position (-10,0).
void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
    sizeDelta = max - min;
    anchoredPosition = min + sizeDelta * pivot;
}

Rect RectTransform::rect() const {
    auto n = UILayout::Compute(gameObject());
    return n ? n->local : Rect{};
}

std::array<Vec2, 4> RectTransform::GetScreenCorners() const {
    auto n = UILayout::Compute(gameObject());
    if (!n) return {};
    return n->ScreenCorners();
}

Rect RectTransform::GetScreenRect() const {
    auto n = UILayout::Compute(gameObject());
    return n ? n->ScreenBounds() : Rect{};
}

Vec2 RectTransform::ScreenCenter() const {
    auto n = UILayout::Compute(gameObject());
    return n ? n->ToScreen(n->local.center()) : Vec2(0.0f);
}

bool RectTransform::ContainsScreenPoint(Vec2 p) const {
    auto n = UILayout::Compute(gameObject());
    return n && n->Contains(p);
}

Canvas* RectTransform::rootCanvas() const {
    auto n = UILayout::Compute(gameObject());
    return n ? n->canvas : nullptr;
}

}  // namespace haulage
