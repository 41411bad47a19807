#pragma once
// Base of the widgets a player operates (buttons, toggles, sliders, input fields):
// `interactable`, and the colour looks it gives its target graphic (by default the
// graphic on its own object): normal, pressed (while any pointer holds it), disabled.
// A widget under a CanvasGroup that is not interactable looks and acts disabled.
#include "engine/ui/UIBehaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerHandler.h"

#include <SDL2/SDL_keyboard.h>

#include <vector>

namespace haulage {

class Selectable : public UIBehaviour, public IPointerHandler {
public:
    Kind uiKind() const override { return Kind::Selectable; }
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Vec4 normalColor{1.0f};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable here and above, and shown.
    bool IsInteractable() const;
    // Held by at least one pointer (a pedal being pushed).
    bool IsPressed() const { return isActiveAndEnabled() && !pressedBy_.empty(); }

    unsigned HandledPointerEvents() const override { return Press | Click; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    // Keyboard focus (input fields): the event system calls these on the selected widget.
    virtual bool TakesKeyboardFocus() const { return false; }
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual void OnTextInput(const char* utf8) {}
    virtual void OnKeyDown(const SDL_Keysym& key) {}

protected:
    // Hooks for the widgets: a press that counted (interactable) and its release.
    virtual void Pressed(const PointerEventData& e) {}
    virtual void Released(const PointerEventData& e, bool cancelled) {}
    void UpdateLook();
    // The click that follows a release counts only when that press counted.
    bool TakeClick(int pointerId);
    std::vector<int> pressedBy_;
    int lastReleased_ = -1000000;
};

}  // namespace haulage
