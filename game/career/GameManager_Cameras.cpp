// The truck's views: cycling the five cameras, the cab camera's mirror glances, the
// reverse camera of the assisted reverse, and the follow camera pulled back for a
// coupled trailer.
#include "game/career/GameManager.h"

#include "game/career/GameplayUIHandler.h"
#include "game/career/PlayerTruck.h"
#include "game/career/TrailerAttachCustom.h"
#include "packages/vehicle/RigRegistry.h"
#include "packages/vehicle/VehicleRig.h"

namespace haulage {

namespace {
constexpr int kCabView = 1;
constexpr float k360HintSeconds = 3.4f;
constexpr float kControlsBackDelay = 1.0f;

PlayerTruck* PlayerTruckOf(GameObject* truck) { return truck ? truck->GetComponent<PlayerTruck>() : nullptr; }
}  // namespace

void GameManager::ChangeCameraCustom() {
    // No view change while another vehicle (crane, forklift) is driven.
    if (!currentTruck || !currentTruck->activeSelf() || allCameras.empty()) return;
    // Steps to the next view and wraps at the end: with five cameras, 3 goes to 4 and 4 goes back
    // to 0.
    camIndex = camIndex + 1 < static_cast<int>(allCameras.size()) ? camIndex + 1 : 0;
    // All views go off before the chosen one comes on, so no two cameras in the list stay active
    // together.
    for (auto& cam : allCameras)
        if (cam) cam->SetActive(false);
    if (allCameras[camIndex]) allCameras[camIndex]->SetActive(true);

    isInteriorCamSelected = camIndex == kCabView;
    for (GameObject* o : {innerCamParent.get(), innerCamLeftRightBtn_Parent.get()})
        if (o) o->SetActive(isInteriorCamSelected);
    if (PlayerTruck* pt = PlayerTruckOf(currentTruck); pt && pt->mirrors_Parent)
        pt->mirrors_Parent->SetActive(isInteriorCamSelected);
    if (info_UI) info_UI->SetActive(!isInteriorCamSelected);

    if (GameplayUIHandler* hud = GameplayUIHandler::instance) {
        // Drops a hide still pending from an earlier visit to view 0; left running, it would cut
        // the new 3.4 second hint short.
        hud->CancelInvoke(&GameplayUIHandler::Disable_360Img);
        if (camIndex == 0) {
            hud->Enable_360Img();
            hud->Invoke(&GameplayUIHandler::Disable_360Img, k360HintSeconds);
        } else {
            hud->Disable_360Img();
        }
    }
}

void GameManager::InsideCamLerp() {
    if (allCameras.size() < 2 || !allCameras[1]) return;
    // Left wins when both glances are held; with neither held the camera turns back to the mirror
    // transform.
    Transform* target = isLeftInsideDown    ? targetLeftSideAngle.get()
                        : isRightInsideDown ? targetRightSideAngle.get()
                                            : backMirrorTransform.get();
    if (!target) return;
    Transform& cam = allCameras[1]->transform();
    // Turns by a share of the remaining angle, so the motion slows near the target: a 0.02 s frame
    // at speed 0.1 covers 0.002 of it.
    cam.SetRotation(Slerp(cam.rotation(), target->rotation(), Time::deltaTime * lerpSpeed));
}

void GameManager::EnablingReverseCam() {
    // Hides whichever camera the interior flag selects; DisablingReverseCam uses the same choice
    // to bring it back.
    if (GameObject* cam = DrivingCamera()) cam->SetActive(false);
    if (PlayerTruck* pt = PlayerTruckOf(currentTruck); pt && pt->reverse_Cam_Parent)
        pt->reverse_Cam_Parent->SetActive(true);
    ControlsOff();
}

void GameManager::DisablingReverseCam() {
    if (PlayerTruck* pt = PlayerTruckOf(currentTruck); pt && pt->reverse_Cam_Parent)
        pt->reverse_Cam_Parent->SetActive(false);
    if (GameObject* cam = DrivingCamera()) cam->SetActive(true);
    if (currentTruck)
        if (auto* rig = currentTruck->GetComponent<VehicleRig>()) rig->permanentGas = false;
    // This goes to the registry's active vehicle, looked up separately from currentTruck, so
    // either reset still runs when the other finds nothing.
    if (VehicleRig* player = RigRegistry::activePlayerVehicle()) player->semiAutomatic = false;
    // The controls hidden by EnablingReverseCam are not restored here; that is left to the check
    // that runs one second later.
    Invoke(&GameManager::CheckToAvtiveUI, kControlsBackDelay);
}

void GameManager::SetRigCamDistanceAndHeight() {
    GameObject* trailer = LevelTrailer();
    Transform* point = trailer ? trailer->transform().Find("Trailer Attach Point") : nullptr;
    auto* attach = point ? point->GetComponent<TrailerAttachCustom>() : nullptr;
    // Every lookup above falls through to null, so this one test covers a missing trailer, child
    // or component, and the camera then keeps its current distance and height.
    if (!attach) {
        Log::Error("GameManager: the level trailer has no \"Trailer Attach Point\" with its camera settings");
        return;
    }
    SetFollowCamera(attach->tps_TrailerDistance, attach->tps_TrailerHeight);
}

}  // namespace haulage
