#include "game/cargo/CranePointChecker.h"

#include "engine/physics/Collider.h"
#include "game/cargo/CraneController.h"

namespace haulage {

void CranePointChecker::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Several of the crane's colliders may enter in one step: the shown point counts once.
    if (!gameObject().activeInHierarchy()) return;
    if (auto* crane = Scene::FindObjectOfType<CraneController>()) crane->CraneLevelPointIncrementer();
}

}  // namespace haulage
