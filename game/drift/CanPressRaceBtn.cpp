/*
 * Releases a named on-screen button when the player enters, then switches its own object off.
 */
#include "game/drift/CanPressRaceBtn.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/RigButton.h"

namespace haulage {

void CanPressRaceBtn::OnTriggerEnter(Collider& other) {
    const Rigidbody* body = other.attachedRigidbody();
    // The tag may sit on the collider's own object or on the body it belongs to.
    const bool player = other.gameObject().CompareTag("Player") || (body && body->gameObject().CompareTag("Player"));
    if (!player) return;
    if (GameObject* b = raceBtn.get())
        if (auto* button = b->GetComponent<RigButton>()) button->pressed = false;
    gameObject().SetActive(false);
}

}  // namespace haulage
