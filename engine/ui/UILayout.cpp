/*
 * Turns the tree of interface objects into UINode values, starting at a root canvas and going
 * down. For each object, Scan gathers what its components contribute. RootNode or MakeChild then
 * combines that with the screen or with the parent's node, so a node can only be made once its
 * parent's is known. Walk does this for all shown objects, while Compute does it for the single
 * chain from the canvas to one object. Both share the same arithmetic, so drawing and single
 * queries agree on positions, clipping and fade.
 */
#include "engine/ui/UILayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace haulage {
namespace {

// What one object carries for the interface, found in one pass over its components.
struct Parts {
    // The defaults are neutral: an object without groups or clipping components passes its
    // parent's values on unchanged.
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    bool clips = false;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Pass a null `node` when only the other parts matter; graphics are then not collected. The first
// RectTransform, Canvas and ScrollRect win, whereas all enabled canvas groups combine.
Parts Scan(const GameObject& o, UINode* node) {
    Parts p;
    for (const auto& c : o.components()) {
        auto* u = detail::FastCast<UIBehaviour>(c.get());
        if (!u) continue;
        switch (u->uiKind()) {
        case UIBehaviour::Kind::RectTransform:
            if (!p.rect) p.rect = static_cast<RectTransform*>(u);
            break;
        case UIBehaviour::Kind::Canvas:
            if (!p.canvas) p.canvas = static_cast<Canvas*>(u);
            break;
        case UIBehaviour::Kind::CanvasGroup:
            if (u->enabled()) {
                auto* g = static_cast<CanvasGroup*>(u);
                // Groups on the same object multiply: alphas of 0.5 and 0.5 give 0.25. One group
                // that refuses interaction or raycasts is enough to refuse it for the object.
                p.alpha *= Mathf::Clamp01(g->alpha);
                p.interactable = p.interactable && g->interactable;
                p.blocksRaycasts = p.blocksRaycasts && g->blocksRaycasts;
            }
            break;
        case UIBehaviour::Kind::ScrollRect:
            if (!p.scroll) p.scroll = static_cast<ScrollRect*>(u);
            break;
        case UIBehaviour::Kind::Graphic:
            if (node && u->enabled()) {
                // A fifth enabled graphic is not stored. It sets `moreGraphics`, which tells the
                // drawing code to ask the object for its full list instead.
                if (node->graphicCount < UINode::kMaxGraphics)
                    node->graphics[node->graphicCount++] = static_cast<Graphic*>(u);
                else
                    node->moreGraphics = true;
            }
            break;
        default: break;
        }
        if (u->ClipsChildren()) p.clips = true;
    }
    return p;
}

// Starts at the parent, so an object's own canvas does not count. It does not ask whether the
// canvas above is enabled, so a canvas nested in a disabled one does not become a root.
bool HasCanvasAbove(const GameObject& o) {
    for (Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return true;
    return false;
}

// Scales first, then rotates, then translates. Matrices are column-major: m[0] and m[1] are where
// the x and y axes land, m[2] is the offset. A quarter turn with scale (2, 3) sends x to (0, 2)
// and y to (-3, 0). Without rotation the off-diagonal terms are exactly 0, which
// UINode::axisAligned tests for.
Mat3 Affine(Vec2 translate, float angle, Vec2 scale) {
    Mat3 m(1.0f);
    if (angle == 0.0f) {
        m[0] = Vec3(scale.x, 0.0f, 0.0f);
        m[1] = Vec3(0.0f, scale.y, 0.0f);
    } else {
        float c = std::cos(angle), s = std::sin(angle);
        m[0] = Vec3(c * scale.x, s * scale.x, 0.0f);
        m[1] = Vec3(-s * scale.y, c * scale.y, 0.0f);
    }
    m[2] = Vec3(translate, 1.0f);
    return m;
}

// Multiplies into what the node already holds, so the inherited values must be set before this
// call. A root starts from UINode's defaults instead.
void Finish(UINode& n, const Parts& p) {
    n.alpha *= p.alpha;
    n.interactable = n.interactable && p.interactable;
    n.blocksRaycasts = n.blocksRaycasts && p.blocksRaycasts;
    n.scrollRect = p.scroll;
}

// Whether `child` is the viewport that its parent's scroll view clips.
bool IsViewportOf(const UINode& parent, const RectTransform* child) {
    const ScrollRect* s = parent.scrollRect;
    return s && child && s->enabled() && s->viewport.get() == child;
}

// Leaves the graphics list empty; callers copy it over from the node they gave to Scan.
UINode MakeChild(const UINode& parent, GameObject& child, const Parts& p) {
    UINode n;
    n.object = &child;
    n.canvas = parent.canvas;
    n.rectTransform = p.rect;
    n.alpha = parent.alpha;
    n.interactable = parent.interactable;
    n.blocksRaycasts = parent.blocksRaycasts;
    // An object is clipped by what its ancestors clip, not by its own mask, which only affects
    // `childClip` below.
    n.clipped = parent.childrenClipped;
    n.clip = parent.childClip;
    n.visible = parent.visible && child.activeInHierarchy();

    const RectTransform* rt = p.rect;
    // Anchors are fractions of this area. In an 800x600 area starting at 0,0, both anchors at 0.5
    // meet at (400, 300), and the size is then sizeDelta alone. Anchors 0 and 1 with a sizeDelta
    // of -20 give 780x580. Without a RectTransform the object spans the area, with its pivot in
    // the middle.
    Rect area = (rt && rt->ignoreSafeArea) ? parent.fullArea : parent.childArea;
    Vec2 anchorMin = rt ? rt->anchorMin : Vec2(0.0f);
    Vec2 anchorMax = rt ? rt->anchorMax : Vec2(1.0f);
    Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    Vec2 aMin = area.min() + anchorMin * area.size();
    Vec2 aMax = area.min() + anchorMax * area.size();
    Vec2 size = (aMax - aMin) + (rt ? rt->sizeDelta : Vec2(0.0f));
    Vec2 pivotPos = aMin + (aMax - aMin) * pivot + (rt ? rt->anchoredPosition : Vec2(0.0f));
    // The pivot becomes the origin: a 320x110 rectangle with pivot 0.5 starts at (-160, -55).
    // Rotation and scale therefore turn around the pivot.
    n.local = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    // Both areas are equal from here down, so `ignoreSafeArea` makes a difference only for direct
    // children of the root canvas.
    n.childArea = n.fullArea = n.local;

    Quat q = child.transform().localRotation();
    float angle = 0.0f;
    // Only the turn within the screen plane is kept, read from where the x axis points: a quarter
    // turn about z gives (0, 1) and so an angle of pi/2.
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) {
        Vec3 xAxis = q * Vec3(1.0f, 0.0f, 0.0f);
        angle = std::atan2(xAxis.y, xAxis.x);
    }
    Vec3 scale = child.transform().localScale();
    // `pivotPos` is in the parent's units, so the parent's mapping has to be applied last, on the
    // left.
    n.toScreen = parent.toScreen * Affine(pivotPos, angle, Vec2(scale.x, scale.y));
    // Follows the horizontal scale only; the absolute value keeps it from going negative on
    // mirrored objects.
    n.pixelsPerUnit = parent.pixelsPerUnit * std::fabs(scale.x);

    Finish(n, p);
    if (p.clips || IsViewportOf(parent, p.rect)) {
        n.childrenClipped = true;
        // Clip rectangles are upright in screen pixels, so a rotated mask clips to its bounding
        // box. Nested clips intersect and can only shrink.
        Rect b = n.ScreenBounds();
        n.childClip = n.clipped ? b.Intersect(n.clip) : b;
    } else {
        n.childrenClipped = n.clipped;
        n.childClip = n.clip;
    }
    return n;
}

void Visit(const UINode& node, const std::function<void(const UINode&)>& visit) {
    visit(node);
    // By index: a visitor may add children (a pop-up made on the spot).
    const auto& children = node.object->transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->gameObject();
        if (!child.activeInHierarchy() || child.destroyPending()) continue;
        UINode n;
        Parts p = Scan(child, &n);
        // A disabled nested canvas hides its whole subtree. An enabled one is laid out like any
        // other child, and its nodes keep pointing to the root canvas.
        if (p.canvas && !p.canvas->enabled()) continue;
        UINode made = MakeChild(node, child, p);
        std::copy(std::begin(n.graphics), std::end(n.graphics), std::begin(made.graphics));
        made.graphicCount = n.graphicCount;
        made.moreGraphics = n.moreGraphics;
        Visit(made, visit);
    }
}

}  // namespace

std::vector<Canvas*> UILayout::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::Enabled())
        if (c->isActiveAndEnabled() && !c->gameObject().destroyPending() && !HasCanvasAbove(c->gameObject()))
            out.push_back(c);
    // Later entries are drawn on top. Equal sorting orders fall back to creation order, which
    // keeps the result independent of the order in Canvas::Enabled().
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationSerial() < b->creationSerial();
    });
    return out;
}

UINode UILayout::RootNode(Canvas& canvas) {
    UINode n;
    Parts p = Scan(canvas.gameObject(), &n);
    n.object = &canvas.gameObject();
    n.rectTransform = p.rect;
    n.canvas = &canvas;
    float s = canvas.scaleFactor();
    float h = float(UIScreen::height());
    // Flips from y up to y down: with scale 2 and a screen 720 high, canvas point (10, 10) lands
    // on pixel (20, 700).
    n.toScreen = Mat3(1.0f);
    n.toScreen[0] = Vec3(s, 0.0f, 0.0f);
    n.toScreen[1] = Vec3(0.0f, -s, 0.0f);
    n.toScreen[2] = Vec3(0.0f, h, 1.0f);
    Vec2 size = canvas.size();
    // The root's origin is its bottom-left corner, not a pivot, and its RectTransform's fields are
    // not consulted.
    n.local = Rect(0.0f, 0.0f, size.x, size.y);
    n.fullArea = n.local;
    n.childArea = canvas.applySafeArea ? canvas.safeRect() : n.local;
    n.pixelsPerUnit = s;
    n.visible = canvas.gameObject().activeInHierarchy() && canvas.enabled();
    Finish(n, p);
    if (p.clips) {
        n.childrenClipped = true;
        // Needs `local` and `toScreen` set above. Nothing is inherited here, so there is no clip
        // to intersect with.
        n.childClip = n.ScreenBounds();
    }
    return n;
}

// `parent` must be the node of the child's direct parent. Unlike Visit, this skips nothing: an
// inactive child gets a node with `visible` false.
UINode UILayout::ChildNode(const UINode& parent, GameObject& child) {
    UINode n;
    Parts p = Scan(child, &n);
    UINode made = MakeChild(parent, child, p);
    std::copy(std::begin(n.graphics), std::end(n.graphics), std::begin(made.graphics));
    made.graphicCount = n.graphicCount;
    made.moreGraphics = n.moreGraphics;
    return made;
}

void UILayout::Walk(const std::function<void(const UINode&)>& visit) {
    // The list of roots is fixed before the first visit, so a canvas that a visitor creates waits
    // for the next walk.
    for (Canvas* c : RootCanvases()) Visit(RootNode(*c), visit);
}

std::optional<UINode> UILayout::Compute(const GameObject& object) {
    // Runs from the object at index 0 up to the scene root. For label, button, panel, canvas,
    // root, `top` is 3 and the nodes for 2, 1 and 0 follow. If the object is itself the top
    // canvas, RootNode's result is returned as it is.
    std::vector<GameObject*> chain;
    for (Transform* t = &object.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
    // The top-most canvas above (or on) the object is the one it is drawn on.
    int top = -1;
    for (int i = int(chain.size()) - 1; i >= 0; --i)
        if (chain[std::size_t(i)]->GetComponent<Canvas>()) {
            top = i;
            break;
        }
    if (top < 0) return std::nullopt;
    UINode n = RootNode(*chain[std::size_t(top)]->GetComponent<Canvas>());
    for (int i = top - 1; i >= 0; --i) n = ChildNode(n, *chain[std::size_t(i)]);
    return n;
}

bool UILayout::ClipsChildren(const GameObject& o) {
    Parts p = Scan(o, nullptr);
    if (p.clips) return true;
    if (Transform* t = o.transform().parent()) {
        UINode parent;
        // A bare node is enough, because IsViewportOf reads nothing but `scrollRect`; no layout is
        // computed.
        parent.scrollRect = Scan(t->gameObject(), nullptr).scroll;
        return IsViewportOf(parent, p.rect);
    }
    return false;
}

}  // namespace haulage
