#include "engine/ui/UILayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace haulage {
namespace {

bool HasCanvasAbove(const GameObject& o) {
    for (Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return true;
    return false;
}

void ApplyGroup(UINode& n, const GameObject& o) {
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        n.alpha *= Mathf::Clamp01(g->alpha);
        n.interactable = n.interactable && g->interactable;
        n.blocksRaycasts = n.blocksRaycasts && g->blocksRaycasts;
    }
}

Mat3 Affine(Vec2 translate, float angle, Vec2 scale) {
    float c = std::cos(angle), s = std::sin(angle);
    Mat3 m(1.0f);
    m[0] = Vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = Vec3(-s * scale.y, c * scale.y, 0.0f);
    m[2] = Vec3(translate, 1.0f);
    return m;
}

void Visit(const UINode& node, const std::function<void(const UINode&)>& visit) {
    visit(node);
    // Copy: a visitor may add or reorder children (a pop-up brought to the front).
    std::vector<Transform*> children = node.object->transform().children();
    for (Transform* t : children) {
        GameObject& child = t->gameObject();
        if (!child.activeInHierarchy() || child.destroyPending()) continue;
        if (Canvas* c = child.GetComponent<Canvas>(); c && !c->enabled()) continue;
        Visit(UILayout::ChildNode(node, child), visit);
    }
}

}  // namespace

std::vector<Canvas*> UILayout::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::Enabled())
        if (c->isActiveAndEnabled() && !c->gameObject().destroyPending() && !HasCanvasAbove(c->gameObject()))
            out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationSerial() < b->creationSerial();
    });
    return out;
}

UINode UILayout::RootNode(Canvas& canvas) {
    UINode n;
    n.object = &canvas.gameObject();
    n.rectTransform = canvas.GetComponent<RectTransform>();
    n.canvas = &canvas;
    float s = canvas.scaleFactor();
    float h = float(UIScreen::height());
    n.toScreen = Mat3(1.0f);
    n.toScreen[0] = Vec3(s, 0.0f, 0.0f);
    n.toScreen[1] = Vec3(0.0f, -s, 0.0f);
    n.toScreen[2] = Vec3(0.0f, h, 1.0f);
    Vec2 size = canvas.size();
    n.local = Rect(0.0f, 0.0f, size.x, size.y);
    n.fullArea = n.local;
    n.childArea = canvas.applySafeArea ? canvas.safeRect() : n.local;
    n.pixelsPerUnit = s;
    n.visible = canvas.gameObject().activeInHierarchy() && canvas.enabled();
    ApplyGroup(n, canvas.gameObject());
    if (ClipsChildren(*n.object)) {
        n.childrenClipped = true;
        n.childClip = n.ScreenBounds();
    }
    return n;
}

UINode UILayout::ChildNode(const UINode& parent, GameObject& child) {
    UINode n;
    n.object = &child;
    n.canvas = parent.canvas;
    n.rectTransform = child.GetComponent<RectTransform>();
    n.alpha = parent.alpha;
    n.interactable = parent.interactable;
    n.blocksRaycasts = parent.blocksRaycasts;
    n.clipped = parent.childrenClipped;
    n.clip = parent.childClip;
    n.visible = parent.visible && child.activeInHierarchy();

    const RectTransform* rt = n.rectTransform;
    Rect area = (rt && rt->ignoreSafeArea) ? parent.fullArea : parent.childArea;
    Vec2 anchorMin = rt ? rt->anchorMin : Vec2(0.0f);
    Vec2 anchorMax = rt ? rt->anchorMax : Vec2(1.0f);
    Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    Vec2 aMin = area.min() + anchorMin * area.size();
    Vec2 aMax = area.min() + anchorMax * area.size();
    Vec2 size = (aMax - aMin) + (rt ? rt->sizeDelta : Vec2(0.0f));
    Vec2 pivotPos = aMin + (aMax - aMin) * pivot + (rt ? rt->anchoredPosition : Vec2(0.0f));
    n.local = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    n.childArea = n.fullArea = n.local;

    Quat q = child.transform().localRotation();
    Vec3 xAxis = q * Vec3(1.0f, 0.0f, 0.0f);
    float angle = std::atan2(xAxis.y, xAxis.x);
    Vec3 scale = child.transform().localScale();
    n.toScreen = parent.toScreen * Affine(pivotPos, angle, Vec2(scale.x, scale.y));
    n.pixelsPerUnit = parent.pixelsPerUnit * std::fabs(scale.x);

    ApplyGroup(n, child);
    if (ClipsChildren(child)) {
        n.childrenClipped = true;
        Rect b = n.ScreenBounds();
        n.childClip = n.clipped ? b.Intersect(n.clip) : b;
    } else {
        n.childrenClipped = n.clipped;
        n.childClip = n.clip;
    }
    return n;
}

void UILayout::Walk(const std::function<void(const UINode&)>& visit) {
    for (Canvas* c : RootCanvases()) Visit(RootNode(*c), visit);
}

std::optional<UINode> UILayout::Compute(const GameObject& object) {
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
    if (RectMask2D* m = o.GetComponent<RectMask2D>(); m && m->enabled()) return true;
    if (InputField* f = o.GetComponent<InputField>(); f && f->enabled()) return true;
    if (ScrollRect* s = o.GetComponent<ScrollRect>(); s && s->enabled() && !s->viewport) return true;
    if (Transform* p = o.transform().parent())
        if (ScrollRect* s = p->gameObject().GetComponent<ScrollRect>(); s && s->enabled() && s->viewport.get() &&
                                                                     &s->viewport->gameObject() == &o)
            return true;
    return false;
}

}  // namespace haulage
