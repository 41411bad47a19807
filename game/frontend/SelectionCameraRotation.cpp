/*
 * Eases the turn x towards a drift or a swipe each frame, then orbits the stage by it.
 */
#include "game/frontend/SelectionCameraRotation.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace haulage {

void SelectionCameraRotation::Update() {
    const float blend = 3.0f * Time::deltaTime;
    EventSystem* events = EventSystem::current();
    const bool oneFreeTouch = Input::touchCount() == 1 && !(events && events->IsPointerOverUI());
    if (!oneFreeTouch) {
        // No swipe (or a finger on a button): drift on by itself.
        x = Mathf::Lerp(x, cameraRotateSpeed * 0.02f, blend);
    } else {
        Touch touch = Input::GetTouch(0);
        // A finger held still leaves x unchanged, so the turn goes on at its last rate. At speed
        // 5, a move of 7 is clamped to 2 and aims for 10.
        if (touch.phase == TouchPhase::Moved)
            x = Mathf::Lerp(x, Mathf::Clamp(touch.deltaPosition.x, -2.0f, 2.0f) * cameraRotateSpeed, blend);
    }
    if (GunRootPos) transform().RotateAround(GunRootPos->position(), -kUp, x);
}

}  // namespace haulage
