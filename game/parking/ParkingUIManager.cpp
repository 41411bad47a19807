#include "game/parking/ParkingUIManager.h"

#include "game/frontend/MainMenuHandler.h"
#include "game/parking/ParkingManager.h"
#include "packages/vehicle/VehicleRig.h"

namespace haulage {

using M = MainMenuHandler;

void ParkingUIManager::Start() {
    if (!instance) instance = this;
    // The mode number the next scene loaded from here sees.
    M::selectedMode = parkingModeNumber;
}

void ParkingUIManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void ParkingUIManager::GearSwap() {
    GameObject* up = gearUp.get();
    GameObject* down = gearDown.get();
    if (up && up->activeSelf()) {
        if (down) down->SetActive(true);
        up->SetActive(false);
    } else {
        if (down) down->SetActive(false);
        if (up) up->SetActive(true);
    }
}

void ParkingUIManager::NextBtnPress() {
    Time::timeScale = 1.0f;
    // A win has raised the selection to the next course; after the tenth there is none.
    SceneManager::LoadScene(M::selectedLevel >= courseCount ? menuSceneIndex : parkingSceneIndex);
}

void ParkingUIManager::RestartBtnPress() {
    Time::timeScale = 1.0f;
    --M::selectedLevel;  // takes the win's raise back: the course just won again
    SceneManager::LoadScene(parkingSceneIndex);
}

void ParkingUIManager::RestartOnFail() {
    Time::timeScale = 1.0f;
    SceneManager::LoadScene(parkingSceneIndex);
}

void ParkingUIManager::MenuBtnPress() {
    Time::timeScale = 1.0f;
    SceneManager::LoadScene(splashSceneIndex);
}

void ParkingUIManager::PauseBtnPress() {
    if (GameObject* p = pausePannel.get()) p->SetActive(true);
    Time::timeScale = 0.0f;
}

void ParkingUIManager::ResumeBtnPress() {
    Time::timeScale = 1.0f;
    if (GameObject* p = pausePannel.get()) p->SetActive(false);
}

void ParkingUIManager::ResetCarBtn() {
    ParkingManager* manager = ParkingManager::instance.get();
    VehicleRig* rig = manager ? manager->SelectedRig() : nullptr;
    // Upright with the heading kept, 3 units higher; a frozen (won) truck stays put.
    if (rig) rig->CustomReset();
}

}  // namespace haulage
