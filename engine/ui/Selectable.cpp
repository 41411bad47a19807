/*
 * Keeps the list of pointers holding a widget and derives its tint and the Pressed and Released
 * hooks from it. A press counts only while the widget is interactable, and a release only if its
 * press counted; TakeClick then accepts one click for that release. The tint is refreshed every
 * frame as well, because `interactable` or a CanvasGroup above can change without a pointer event.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace haulage {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    // A copy (Instantiate) of a held widget is not held by anyone.
    pressedBy_.clear();
    lastReleased_ = -1000000;
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    if (std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId) != pressedBy_.end()) return;
    pressedBy_.push_back(e.pointerId);
    UpdateLook();
    Pressed(e);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    auto it = std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId);
    // Interactability is not checked here, so a widget disabled while held still gets its release.
    if (it == pressedBy_.end()) return;
    pressedBy_.erase(it);
    lastReleased_ = e.pointerId;
    UpdateLook();
    Released(e, false);
}

bool Selectable::TakeClick(int pointerId) {
    bool ok = lastReleased_ == pointerId && IsInteractable();
    // Spends the release whether or not the click is accepted, so a second call cannot count it
    // again.
    lastReleased_ = -1000000;
    return ok;
}

void Selectable::OnDisable() {
    // A widget that disappears under a finger lets go (a hidden pedal stops pushing).
    auto held = pressedBy_;
    // Cleared before the hooks run, so Released already sees the widget as not held.
    pressedBy_.clear();
    for (int id : held) {
        PointerEventData e;
        e.pointerId = id;
        Released(e, true);
    }
    UpdateLook();
}

void Selectable::LateUpdate() { UpdateLook(); }

void Selectable::UpdateLook() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!IsInteractable())
        g->tint = disabledColor;
    else if (!pressedBy_.empty())
        g->tint = pressedColor;
    else
        g->tint = normalColor;
}

}  // namespace haulage
