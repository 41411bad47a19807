/*
 * Sets up the course list once when the screen starts, then answers its buttons. Start settles
 * which truck is chosen before it opens or locks the buttons from the stored profile. A press
 * passes its choice on through MainMenuHandler's shared selection, which is filled in before the
 * parking scene is loaded.
 */
#include "game/parking/ParkingLevelSelection.h"

#include "engine/store/ProfileStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenNotice.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

using M = MainMenuHandler;

// The range test comes first, so an index outside the trucks is refused before a key is built from
// it.
bool ParkingLevelSelection::IsTruckOwned(int truck) {
    return truck >= 0 && truck < ProfileKeys::truckCount &&
           ProfileStore::GetInt(ProfileKeys::Indexed(ProfileKeys::UnlockTruck, truck)) == 1;
}

void ParkingLevelSelection::Start() {
    // The garage's choice stands when the truck is owned; truck 0 always is.
    if (!IsTruckOwned(M::selectedGameplayTruck)) M::selectedGameplayTruck = 0;
    LevelBtns_AtStart();
}

void ParkingLevelSelection::LevelBtns_AtStart() {
    const int won = ProfileStore::GetInt(ProfileKeys::ParkingLevels);
    for (std::size_t i = 0; i < all_LevelBtns.size(); ++i) {
        // With 3 courses won, indices 0 to 3 are open, which are courses 1 to 4. Buttons and
        // markers are matched by index, and the marker list may be shorter than the button list.
        bool open = IsOpen(static_cast<int>(i), won);
        if (Button* b = all_LevelBtns[i].get()) b->interactable = open;
        if (i < allLevelsLock.size())
            if (GameObject* lock = allLevelsLock[i].get()) lock->SetActive(!open);
    }
    for (std::size_t t = 0; t < all_TruckBtns.size(); ++t) {
        bool owned = IsTruckOwned(static_cast<int>(t));
        if (Button* b = all_TruckBtns[t].get()) b->interactable = owned;
        if (t < allTrucksLock.size())
            if (GameObject* lock = allTrucksLock[t].get()) lock->SetActive(!owned);
    }
    ShowChosenTruck();
}

void ParkingLevelSelection::LevelBtnPress(int level) {
    // The profile is read again here, so the rule holds whatever state the button was left in.
    if (!IsOpen(level, ProfileStore::GetInt(ProfileKeys::ParkingLevels))) {
        Log::Info("parking: course {} is locked", level + 1);
        return;
    }
    // An unset courseProblem counts as no problem; calling an empty std::function would throw.
    if (std::string problem = courseProblem ? courseProblem(level) : std::string(); !problem.empty()) {
        ScreenNotice::Show("Parking course " + std::to_string(level + 1) + " cannot be played: " + problem, 8.0f);
        return;
    }
    M::selectedLevel = level;
    if (!IsTruckOwned(M::selectedGameplayTruck)) M::selectedGameplayTruck = 0;
    Time::timeScale = 1.0f;
    SceneManager::LoadScene(parkingSceneIndex);
}

void ParkingLevelSelection::TruckBtnPress(int truck) {
    if (!IsTruckOwned(truck)) return;
    M::selectedGameplayTruck = truck;
    ShowChosenTruck();
}

void ParkingLevelSelection::BackBtnPress() {
    Time::timeScale = 1.0f;
    SceneManager::LoadScene(menuSceneIndex);
}

// Passes over every mark, so the previous highlight goes out in the same loop that lights the new
// one.
void ParkingLevelSelection::ShowChosenTruck() {
    for (std::size_t t = 0; t < allTrucksSelected.size(); ++t)
        if (GameObject* mark = allTrucksSelected[t].get())
            mark->SetActive(static_cast<int>(t) == M::selectedGameplayTruck);
}

}  // namespace haulage
