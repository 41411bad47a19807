#include "game/drift/RunButton.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace haulage {

void RunButton::Update() {
    if (keyPress.empty() || !Input::GetKeyDown(keyPress)) return;
    if (auto* b = GetComponent<Button>()) b->Press();  // only when it takes presses
}

}  // namespace haulage
