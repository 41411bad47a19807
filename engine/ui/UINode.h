#pragma once
// One user-interface object as laid out right now: its rectangle around the pivot in
// canvas units (y up), the mapping from those units to screen pixels (top-left, y down),
// and what it inherits from above (clipping, fade, interactable, touch blocking).
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <array>
#include <cmath>

namespace haulage {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;
class ScrollRect;

struct UINode {
    GameObject* object = nullptr;
    RectTransform* rectTransform = nullptr;  // null for a plain grouping object
    Canvas* canvas = nullptr;                // the root canvas it is drawn on
    Mat3 toScreen{1.0f};
    Rect local;              // own rectangle, canvas units, around the pivot
    Rect childArea;          // what children lay out in (the safe area on a canvas)
    Rect fullArea;           // what children that ignore the safe area lay out in
    float pixelsPerUnit = 1.0f;
    bool clipped = false;    // this object is clipped to `clip` (screen pixels)
    Rect clip;
    bool childrenClipped = false;
    Rect childClip;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool visible = true;     // every object up to the canvas is active
    // The object's enabled graphics in component order (the first few), and its scroll view.
    static constexpr int kMaxGraphics = 4;
    Graphic* graphics[kMaxGraphics] = {};
    int graphicCount = 0;
    bool moreGraphics = false;
    ScrollRect* scrollRect = nullptr;

    Vec2 ToScreen(Vec2 p) const {
        Vec3 r = toScreen * Vec3(p, 1.0f);
        return {r.x, r.y};
    }
    Vec2 ToLocal(Vec2 screen) const {
        float det = glm::determinant(toScreen);
        if (std::fabs(det) < 1e-12f) return Vec2(NAN);
        Vec3 r = glm::inverse(toScreen) * Vec3(screen, 1.0f);
        return {r.x, r.y};
    }
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> ScreenCorners() const {
        return {ToScreen({local.xMin(), local.yMin()}), ToScreen({local.xMin(), local.yMax()}),
                ToScreen({local.xMax(), local.yMax()}), ToScreen({local.xMax(), local.yMin()})};
    }
    Rect ScreenBounds() const {
        auto c = ScreenCorners();
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (const Vec2& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        return Rect::MinMax(x0, y0, x1, y1);
    }
    bool Contains(Vec2 screen) const {
        if (clipped && !clip.Contains(screen)) return false;
        Vec2 p = ToLocal(screen);
        return local.Contains(p);
    }
    // No rotation and no mirroring: pixels of a bitmap can be laid 1:1 on the screen.
    bool axisAligned() const { return toScreen[1][0] == 0.0f && toScreen[0][1] == 0.0f && toScreen[0][0] > 0.0f; }
};

}  // namespace haulage
