/*
 * Each enable starts a coroutine that waits in real time, then deactivates the component's own
 * object.
 */
#include "game/career/DeactivateNow.h"

namespace haulage {

namespace {
constexpr float kShownSeconds = 2.0f;
}

void DeactivateNow::OnEnable() { StartCoroutine(HideLater()); }

Routine DeactivateNow::HideLater() {
    co_await WaitForSecondsRealtime(kShownSeconds);
    gameObject().SetActive(false);
}

}  // namespace haulage
