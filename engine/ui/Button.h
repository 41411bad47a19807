#pragma once
// A button: `onClick` when a pointer that pressed it is released over it; `onPointerDown`
// and `onPointerUp` around every hold (pedals, horn), `IsPressed()` in between. A button
// that is not interactable ignores pointers (it still covers what is beneath it).
// A button hidden while held is released (onPointerUp, no click).
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace haulage {

class Button : public Selectable {
public:
    UIEvent<> onClick;
    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;

    void OnPointerClick(const PointerEventData& e) override;
    // Clicks it as code (keyboard shortcuts): only when interactable.
    void Press();

protected:
    void Pressed(const PointerEventData& e) override;
    void Released(const PointerEventData& e, bool cancelled) override;
};

}  // namespace haulage
