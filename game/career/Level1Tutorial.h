#pragma once
// The first City level's tutorial, on one of its level points: pointing hands show the
// gas pedal, then steering with the arrows, then the gear button, then gas again. Each
// TutorialStep (from a TutorialTrigger or the gear going down) runs the next step, in
// that fixed order. Hiding the point gives the driving controls back.
#include "engine/core/Core.h"

namespace haulage {

class Level1Tutorial : public Component {
public:
    int tutorialIndex = 0;
    Ref<GameObject> simulatorUI;
    Ref<GameObject> gasBtn, brakeBtn;       // left as they are
    Ref<GameObject> leftArrow, rightArrow;  // an Image and a Button each
    Ref<GameObject> gearBtn;
    Ref<GameObject> gasHand, steeringHand, gearHand;
    Ref<GameObject> currentPlayerTruck;
    Ref<GameObject> rotTruckTransform;  // the truck's pose before the gear step

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void TutorialStep();

private:
    void SetArrows(bool shown);
};

}  // namespace haulage
