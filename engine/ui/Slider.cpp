/*
 * Turns a pointer's place along the track into a value, and the value into anchors for the fill
 * and handle. Pointer input passes through SetNormalizedValue to SetValue, which limits it and
 * notifies only on a change. LateUpdate sets the anchors again each frame, so limits or a
 * direction assigned directly also show.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UILayout.h"

#include <cmath>

namespace haulage {

float Slider::Clamped(float v) const {
    // The limits may be given in either order; 10 and 0 clamp like 0 and 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Clamped(v);
    // With whole numbers from 0 to 10, dragging from 0.42 to 0.44 gives 4 both times and notifies
    // once at most.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamped(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t))); }

void Slider::Pressed(const PointerEventData& e) { SetFromPointer(e.position); }

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable() && !pressedBy_.empty()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vec2 screen) {
    // The fill itself cannot serve as the track, since its size changes with the value being set.
    const GameObject* area = &gameObject();
    if (RectTransform* f = fillRect.get())
        if (Transform* p = f->transform().parent(); p && p->gameObject().GetComponent<RectTransform>()) area = &p->gameObject();
    auto n = UILayout::Compute(*area);
    if (!n) return;
    Vec2 p = n->ToLocal(screen);
    const Rect& r = n->local;
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // On a track 200 wide, a press 50 from the left gives 0.25, or 0.75 after the flip for
    // RightToLeft. Presses beyond the ends are limited in SetNormalizedValue.
    float t = horizontal ? (r.width > 0.0f ? (p.x - r.x) / r.width : 0.0f) : (r.height > 0.0f ? (p.y - r.y) / r.height : 0.0f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

// At 0.25 the fill's anchors span 0 to 0.25, or 0.75 to 1 when reversed. The handle's two anchors
// coincide along the axis, at 0.25 or 0.75, and span the full track across it.
void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    int axis = horizontal ? 0 : 1;
    if (RectTransform* f = fillRect.get()) {
        Vec2 mn(0.0f), mx(1.0f);
        if (reverse)
            mn[axis] = 1.0f - t;
        else
            mx[axis] = t;
        f->anchorMin = mn;
        f->anchorMax = mx;
    }
    if (RectTransform* h = handleRect.get()) {
        Vec2 mn(0.0f), mx(1.0f);
        mn[axis] = mx[axis] = reverse ? 1.0f - t : t;
        h->anchorMin = mn;
        h->anchorMax = mx;
    }
}

}  // namespace haulage
