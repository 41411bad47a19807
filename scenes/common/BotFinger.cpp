/*
 * Puts a simulated finger down on a button and lifts it again, with the caller's BotFinger
 * carrying the state from one call to the next.
 */
#include "scenes/common/BotFinger.h"

#include "engine/core/Core.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace haulage {

void HoldControl(BotFinger& f, Selectable* button, bool press) {
    if (press && !f.down) {
        if (!button || !button->gameObject().activeInHierarchy() || !button->interactable) return;
        RectTransform* rt = button->GetComponent<RectTransform>();
        if (!rt) return;
        f.at = rt->ScreenCenter();
        EventSystem::InjectPointerDown(f.pointer, f.at.x, f.at.y);
        f.down = true;
    } else if (!press && f.down) {
        // Lifting uses the stored point, so `button` may be null by then.
        EventSystem::InjectPointerUp(f.pointer, f.at.x, f.at.y);
        f.down = false;
    }
}

}  // namespace haulage
