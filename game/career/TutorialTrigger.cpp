#include "game/career/TutorialTrigger.h"

#include "engine/physics/Collider.h"
#include "game/career/Level1Tutorial.h"

namespace haulage {

void TutorialTrigger::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag != "Player") return;
    // Several of the truck's colliders may enter in one step: the first one fires it.
    if (!gameObject().activeSelf()) return;
    Transform* parent = transform().parent();
    if (auto* tutorial = parent ? parent->gameObject().GetComponent<Level1Tutorial>() : nullptr)
        tutorial->TutorialStep();
    else
        Log::Warn("TutorialTrigger '{}': its parent has no Level1Tutorial", gameObject().name);
    gameObject().SetActive(false);
}

}  // namespace haulage
