/*
 * Turns pointer clicks, holds and presses from code into events; a pointer click counts only if
 * TakeClick accepts its id.
 */
#include "engine/ui/Button.h"

namespace haulage {

void Button::OnPointerClick(const PointerEventData& e) {
    if (TakeClick(e.pointerId)) onClick.Invoke();
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Pressed(const PointerEventData&) { onPointerDown.Invoke(); }

void Button::Released(const PointerEventData&, bool) { onPointerUp.Invoke(); }

}  // namespace haulage
