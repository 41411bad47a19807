/*
 * Sets the trailer up once at Start for the selected Jungle level, then takes cages one at a time.
 * In the levels that begin loaded, cages and slots are paired by index. While loading, whoever
 * brings a cage stores it in currentLoadedCage and calls SetAnimalCagePos, and posIndex remembers
 * how many slots that has filled.
 */
#include "game/cargo/AnimalTrailer.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/cargo/CargoUtil.h"
#include "game/career/GameManager.h"
#include "game/frontend/MainMenuHandler.h"

namespace haulage {

// Goes by child order, so another object placed first under the trailer would be taken for the
// floor. The result is null without a child or a box collider, and callers test for it.
BoxCollider* AnimalTrailer::LoadingFloor() const {
    const Transform& t = transform();
    return t.childCount() > 0 ? t.GetChild(0)->GetComponent<BoxCollider>() : nullptr;
}

void AnimalTrailer::Start() {
    posIndex = 0;
    if (GameManager::modes != Modes::Jungle) return;
    BoxCollider* floor = LoadingFloor();
    switch (MainMenuHandler::selectedLevel) {
        case 5:  // the forklift loads the cages up the ramp
            SetKinematic(true);
            if (floor) floor->isTrigger = true;
            if (animalsLoadingColliders_Parent) animalsLoadingColliders_Parent->SetActive(true);
            OpenBackDoor();
            break;
        case 6:  // loaded and ready to go
            PutCagesInSlots();
            transform().SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
            break;
        case 7:  // loaded, standing open for unloading
            PutCagesInSlots();
            OpenBackDoor();
            if (floor) floor->SetEnabled(false);
            SetKinematic(true);
            if (floor) floor->isTrigger = true;
            break;
        default:
            break;
    }
}

// The shorter list sets the limit: with three cages and two slots, the third cage is left as it
// is. posIndex does not move here.
void AnimalTrailer::PutCagesInSlots() {
    for (std::size_t i = 0; i < animalAllCages.size() && i < animalCagePos.size(); ++i) {
        if (!animalAllCages[i] || !animalCagePos[i]) continue;
        cargo::PutInSlot(animalAllCages[i]->transform(), *animalCagePos[i], true);
        animalAllCages[i]->SetActive(true);
    }
}

// A refused call changes nothing. With three slots, calls one to three fill 0, 1 and 2, and a
// fourth finds posIndex at 3 and only warns. currentLoadedCage is kept afterwards, so it must name
// the new cage before the next call.
void AnimalTrailer::SetAnimalCagePos() {
    if (!currentLoadedCage) {
        Log::Warn("AnimalTrailer: no cage brought to place");
        return;
    }
    if (posIndex < 0 || posIndex >= static_cast<int>(animalCagePos.size()) || !animalCagePos[posIndex]) {
        Log::Warn("AnimalTrailer: no free cage slot (slot {})", posIndex);
        return;
    }
    cargo::PutInSlot(currentLoadedCage->transform(), *animalCagePos[posIndex], true);
    if (GameManager* gm = GameManager::instance; gm && gm->currentForkLifter)
        if (auto* rb = gm->currentForkLifter->GetComponent<Rigidbody>()) rb->SetIsKinematic(false);
    ++posIndex;
}

void AnimalTrailer::OpenBackDoor() {
    if (backDoor) backDoor->transform().SetLocalEulerAngles(Vec3(kBackDoorOpenPitch, 0.0f, 0.0f));
}

void AnimalTrailer::SetKinematic(bool on) {
    if (auto* rb = GetComponent<Rigidbody>()) rb->SetIsKinematic(on);
}

}  // namespace haulage
