#include "game/drift/KeyHoldButton.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace haulage {

void KeyHoldButton::Update() {
    bool down = false;
    for (const std::string& k : keys) down = down || Input::GetKey(k);
    Button* b = GetComponent<Button>();
    if (!b || down == held_) return;
    if (down && !b->interactable) return;
    held_ = down;
    if (down)
        b->onPointerDown.Invoke();
    else
        b->onPointerUp.Invoke();
}

void KeyHoldButton::OnDisable() {
    // A button hidden while its key is held lets go, as it does for a finger.
    if (!held_) return;
    held_ = false;
    if (Button* b = GetComponent<Button>()) b->onPointerUp.Invoke();
}

}  // namespace haulage
