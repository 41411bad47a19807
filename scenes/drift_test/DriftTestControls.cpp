/*
 * Cycles the track between keys, touch buttons and tilt, and puts the player's truck back on the
 * grid. The layout in use is not stored here: it is read back from AIControl's mode and from which
 * touch group of GameUIDrift is active. Cycling changes those and then refreshes the label, and
 * does nothing while either object is missing.
 */
#include "scenes/drift_test/DriftTestControls.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/drift/AIControl.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/VehicleControlDrift.h"
#include "scenes/drift_test/DriftTestScene.h"

namespace haulage {

void DriftTestControls::Start() { ShowLayout(); }

void DriftTestControls::ShowLayout() {
    AIControl* ai = AIControl::manage;
    GameUIDrift* ui = GameUIDrift::manage;
    if (!ai || !ui) return;
    GameObject* buttons = ui->panels.gamePlay.buttonsUI.get();
    GameObject* tilt = ui->panels.gamePlay.accelUI.get();
    const bool mobile = ai->controlMode == ControlModeDrift::Mobile;
    // The buttons win if both groups are active, so TILT is shown only when the tilt group stands
    // alone.
    const bool tiltOn = mobile && tilt && tilt->activeSelf() && !(buttons && buttons->activeSelf());
    if (Text* t = label.get())
        t->text = !mobile ? "KEYS / PAD" : (tiltOn ? "TILT" : "TOUCH");
}

void DriftTestControls::CycleControls() {
    AIControl* ai = AIControl::manage;
    GameUIDrift* ui = GameUIDrift::manage;
    if (!ai || !ui) return;
    GameObject* buttons = ui->panels.gamePlay.buttonsUI.get();
    GameObject* tilt = ui->panels.gamePlay.accelUI.get();
    if (ai->controlMode == ControlModeDrift::Simple) {
        ai->controlMode = ControlModeDrift::Mobile;
        if (buttons) buttons->SetActive(true);
        if (tilt) tilt->SetActive(false);
    } else if (buttons && buttons->activeSelf()) {
        // If there is no button group, the step after Mobile lands in the last branch and returns
        // to the keys, so the cycle cannot get stuck.
        buttons->SetActive(false);
        if (tilt) tilt->SetActive(true);
    } else {
        ai->controlMode = ControlModeDrift::Simple;
        if (buttons) buttons->SetActive(false);
        if (tilt) tilt->SetActive(false);
    }
    ShowLayout();
}

void DriftTestControls::ResetTruck() {
    VehicleControlDrift* car = AIControl::CurrentVehicle.get();
    if (!car) return;
    car->transform().SetPositionAndRotation(DriftTestScene::GridPosition(0), DriftTestScene::GridRotation());
    if (Rigidbody* b = car->GetComponent<Rigidbody>()) {
        // Moving the truck alone would leave it its old speed and spin, and it would shoot off the
        // grid.
        b->SetVelocity(Vec3(0.0f));
        b->SetAngularVelocity(Vec3(0.0f));
    }
}

void DriftTestControls::Update() {
    if (Input::GetKeyDown("r")) ResetTruck();
    if (Input::GetKeyDown("c")) CycleControls();
}

}  // namespace haulage
