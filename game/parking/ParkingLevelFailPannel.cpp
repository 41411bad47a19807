/*
 * Sets up the failure screen from the static level selection when enabled, then fills the lost
 * step's bar over the following frames. OnEnable chooses the group of five, shows the passed steps
 * and stores the lost step's image in currentFiller, which Update advances through FillerLerp.
 */
#include "game/parking/ParkingLevelFailPannel.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/parking/ParkingManager.h"

#include <string>

namespace haulage {

namespace {
void Show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}
}  // namespace

// Null outside 1 to 10, so callers must check the result before using it.
GameObject* ParkingLevelFailPannel::YellowFiller(int k) const {
    const Ref<GameObject>* all[] = {&yellowFiller1, &yellowFiller2, &yellowFiller3, &yellowFiller4, &yellowFiller5,
                                    &yellowFiller6, &yellowFiller7, &yellowFiller8, &yellowFiller9, &yellowFiller10};
    return k >= 1 && k <= 10 ? all[k - 1]->get() : nullptr;
}

GameObject* ParkingLevelFailPannel::RedFiller(int k) const {
    const Ref<GameObject>* all[] = {&redFiller1, &redFiller2, &redFiller3, &redFiller4, &redFiller5,
                                    &redFiller6, &redFiller7, &redFiller8, &redFiller9, &redFiller10};
    return k >= 1 && k <= 10 ? all[k - 1]->get() : nullptr;
}

void ParkingLevelFailPannel::OnEnable() {
    // A loss leaves the selection alone: the lost course is the selection, from 1.
    const int n = MainMenuHandler::selectedLevel + 1;
    if (levelNoText) levelNoText->text = std::to_string(n);
    const bool firstGroup = n < 6;
    Show(outerRotater1, firstGroup);
    Show(outerRotater2, !firstGroup);
    // With selection 7, n is 8: yellow steps 6 and 7 are switched on and step 8 is left to the red
    // bar.
    for (int k = firstGroup ? 1 : 6; k < n; ++k)
        if (GameObject* y = YellowFiller(k)) y->SetActive(true);
    // Past step 10 there is no red bar; currentFiller is then null and FillerLerp does nothing.
    GameObject* red = RedFiller(n);
    currentFiller = red ? red->GetComponent<Image>() : nullptr;
    if (gameLoseSound) gameLoseSound->Play();
    if (ParkingManager* manager = ParkingManager::instance.get())
        if (GameObject* truck = manager->SelectedTruck()) truck->SetActive(false);
}

void ParkingLevelFailPannel::Update() { FillerLerp(); }

// Adds the frame's time in seconds, so a bar starting empty is full after one second of game time
// at any frame rate.
void ParkingLevelFailPannel::FillerLerp() {
    if (Image* img = currentFiller.get()) img->fillAmount = Mathf::Clamp01(img->fillAmount + Time::deltaTime);
}

}  // namespace haulage
