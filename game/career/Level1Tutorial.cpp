/*
 * Drives a hint sequence by showing and hiding scene objects. OnEnable sets up the gas hint, and
 * each TutorialStep call then moves tutorialIndex on and applies one case. The object must stay
 * shown during the sequence, because OnDisable removes the hands and brings simulatorUI back.
 */
#include "game/career/Level1Tutorial.h"

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/career/GameManager.h"

namespace haulage {

namespace {
void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void Level1Tutorial::Start() {
    tutorialIndex = 0;
    if (GameManager* gm = GameManager::instance) currentPlayerTruck = gm->currentTruck;
}

void Level1Tutorial::OnEnable() {
    // Only the gas hint at first.
    Show(simulatorUI, false);
    Show(gasHand, true);
    Show(steeringHand, false);
    Show(gearHand, false);
    Show(gearBtn, false);
    SetArrows(false);
}

void Level1Tutorial::OnDisable() {
    Show(gasHand, false);
    Show(steeringHand, false);
    Show(gearHand, false);
    Show(simulatorUI, true);
}

// Alpha 0 alone would leave an invisible arrow that still reacts to presses, so interactable
// changes with it. The arrow objects themselves stay active.
void Level1Tutorial::SetArrows(bool shown) {
    for (GameObject* arrow : {leftArrow.get(), rightArrow.get()}) {
        if (!arrow) continue;
        if (auto* image = arrow->GetComponent<Image>()) image->color.a = shown ? 1.0f : 0.0f;
        // Any pressable control: a plain button or a driving pad of the vehicle controls.
        if (auto* control = arrow->GetComponent<Selectable>()) control->interactable = shown;
    }
}

void Level1Tutorial::TutorialStep() {
    // The counter moves on before the step runs: the first call takes case 0 and leaves
    // tutorialIndex at 1.
    const int step = tutorialIndex++;
    switch (step) {
        case 0:
            Show(gasHand, false);
            Show(steeringHand, true);
            Show(gearBtn, false);
            SetArrows(true);
            if (GameManager* gm = GameManager::instance) gm->ObjectivePannelNotify("Turn Right...");
            break;
        case 1: {
            Show(steeringHand, false);
            Show(gearHand, true);
            Show(gearBtn, true);
            // Start may have run before the manager had a truck, so an empty reference falls back
            // to the manager's current one.
            GameObject* truck = currentPlayerTruck.get();
            if (!truck)
                if (GameManager* gm = GameManager::instance) truck = gm->currentTruck.get();
            if (truck && rotTruckTransform) {
                // Moved while kinematic, so the physics takes the new pose as it is.
                GameManager::SetKinematic(truck, true);
                const Transform& pose = rotTruckTransform->transform();
                truck->transform().SetPositionAndRotation(pose.position(), pose.rotation());
                GameManager::SetKinematic(truck, false);
                if (GameManager* gm = GameManager::instance) gm->RestartDistanceFrom(truck);
            }
            break;
        }
        case 2:
            Show(gearHand, false);
            Show(gasHand, true);
            // From here simulatorUI stays hidden until OnDisable shows it.
            Show(simulatorUI, false);
            break;
        default: break;  // the tutorial is over; the counter only rises
    }
}

}  // namespace haulage
