#pragma once
// The rectangle of a user-interface object, beside its Transform. Fields work as game
// developers know them from common engines: canvas units, y up, anchors (0,0) at the
// parent's bottom-left and (1,1) at its top-right; `pivot` is the point of the object's
// own rectangle that `anchoredPosition` places, relative to the anchors' reference point;
// the size is the anchors' span plus `sizeDelta`. The Transform's rotation about Z
// (counter-clockwise on screen) and its x/y scale apply about the pivot; its position
// does not (move UI with anchoredPosition).
//
// Screen queries (GetScreenRect, ScreenCenter) answer in pixels from the top-left, y down,
// as pointers and the overlay use, computed from the current layout on every call.
#include "engine/ui/UIBehaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <array>

namespace haulage {

class Canvas;

class RectTransform : public UIBehaviour {
public:
    Kind uiKind() const override { return Kind::RectTransform; }
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    // Direct children of a canvas are laid out inside the safe area unless this is set
    // (full-screen backgrounds).
    bool ignoreSafeArea = false;

    // --- Layout helpers ----------------------------------------------------------
    // Pinned to one point of the parent (e.g. (1,1) top-right) with the pivot on the
    // same point of itself, `position` away from it, `size` big.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);
    // Spans the parent between the anchors, inset by the given margins.
    void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
    // Edges relative to the anchors (lower-left and upper-right corners).
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }
    void SetOffsets(Vec2 min, Vec2 max);

    // --- Current layout ----------------------------------------------------------
    // Own rectangle in canvas units around the pivot; empty when not under a canvas.
    Rect rect() const;
    // Corners on screen: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> GetScreenCorners() const;
    Rect GetScreenRect() const;  // bounding box of the corners
    Vec2 ScreenCenter() const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    Canvas* rootCanvas() const;
};

}  // namespace haulage
