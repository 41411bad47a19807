/*
 * Sets up the win screen from the static level selection each time it is enabled. Earlier steps of
 * the group are completed at once, while the won step is left to Update, which fills its bar, and
 * to a delayed TickAppear; currentFiller and currentTick carry it between them.
 */
#include "game/parking/ParkingLevelComplete.h"

#include "engine/store/ProfileStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ProfileKeys.h"

#include <string>

namespace haulage {

namespace {

using M = MainMenuHandler;

void Show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

void MarkDone(GameObject* filler, GameObject* tick) {
    if (filler)
        if (Image* img = filler->GetComponent<Image>()) img->fillAmount = 1.0f;
    if (tick) tick->SetActive(true);
}

// The truck a won course gives: truck 1 after the fifth, truck 2 after the tenth.
void UnlockTruck(int truck) {
    // The unlock is stored in the profile and the truck selected in the same step, so the prize is
    // at once the chosen truck.
    ProfileStore::SetInt(ProfileKeys::Indexed(ProfileKeys::UnlockTruck, truck), 1);
    M::selectedGameplayTruck = truck;
}

}  // namespace

GameObject* ParkingLevelComplete::Filler(int k) const {
    const Ref<GameObject>* all[] = {&filler1, &filler2, &filler3, &filler4, &filler5,
                                    &filler6, &filler7, &filler8, &filler9, &filler10};
    // Steps count from 1 and the array from 0; the range test keeps k - 1 inside it.
    return k >= 1 && k <= 10 ? all[k - 1]->get() : nullptr;
}

GameObject* ParkingLevelComplete::Tick(int k) const {
    const Ref<GameObject>* all[] = {&tick1, &tick2, &tick3, &tick4, &tick5, &tick6, &tick7, &tick8, &tick9, &tick10};
    return k >= 1 && k <= 10 ? all[k - 1]->get() : nullptr;
}

void ParkingLevelComplete::OnEnable() {
    // The controller has already raised the selection: n is the won course, from 1.
    const int n = M::selectedLevel;
    if (levelNoText) levelNoText->text = std::to_string(n);
    const bool firstGroup = n < 6;
    Show(outerRotater1, firstGroup);
    Show(outerRotater2, !firstGroup);
    const int groupStart = firstGroup ? 1 : 6;
    if (n >= 1 && n <= 10) {
        // With n 8 the group starts at 6: steps 6 and 7 are done at once and step 8 animates.
        for (int k = groupStart; k < n; ++k) MarkDone(Filler(k), Tick(k));
        GameObject* filler = Filler(n);
        currentFiller = filler ? filler->GetComponent<Image>() : nullptr;
        currentTick = Tick(n);
        if (n == 5) UnlockTruck(1);
        if (n == 10) UnlockTruck(2);
    } else {
        // No single step to animate: n 11, for example, shows steps 6 to 10 all done.
        for (int k = groupStart; k < groupStart + 5; ++k) MarkDone(Filler(k), Tick(k));
    }
    Invoke(&ParkingLevelComplete::TickAppear, tickDelay);
}

void ParkingLevelComplete::Update() { FillerLerp(); }

// The progress is kept in fillAmount itself, so the bar goes on from the value it has, and the
// clamp holds it at 1 once full.
void ParkingLevelComplete::FillerLerp() {
    // A full bar takes one second of game time.
    if (Image* img = currentFiller.get()) img->fillAmount = Mathf::Clamp01(img->fillAmount + Time::deltaTime);
}

void ParkingLevelComplete::TickAppear() { Show(currentTick, true); }

}  // namespace haulage
