// The garage's performance bars, which follow the truck on show, and the opening and
// closing of the upgrade panel.
#include "engine/store/ProfileStore.h"
#include "engine/ui/Image.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

namespace {
using K = ProfileKeys;
constexpr float kMaxLevel = 5.0f;
float StoredBar(std::string_view prefix, int truck) {
    return static_cast<float>(ProfileStore::GetInt(K::Indexed(prefix, truck))) / kMaxLevel;
}
}  // namespace

void MainMenuHandler::SliderSmoothLerp() {
    if (!canSmoothLerp) return;
    const float t = 2.0f * Time::deltaTime;
    auto step = [t](Image* bar, float target) {
        if (bar) bar->fillAmount = Mathf::Lerp(bar->fillAmount, target, t);
    };
    step(engineSpecFiller, engineFinalValue);
    step(suspensionSpecFiller, suspensionFinalValue);
    step(brakeSpecFiller, brakeFinalValue);
    step(handlingSpecFiller, handlingFinalValue);
}

int MainMenuHandler::CurrentActiveTruckIndex() {
    for (int i = static_cast<int>(allTrucks.size()) - 1; i >= 0; --i)
        if (allTrucks[i] && allTrucks[i]->activeSelf()) {
            selectedTruckIndex = i;
            break;
        }
    return selectedTruckIndex;
}

void MainMenuHandler::ArrowPressCall() {
    selectedTruckIndex = CurrentActiveTruckIndex();
    engineFinalValue = StoredBar(K::EngineLvl, selectedTruckIndex);
    suspensionFinalValue = StoredBar(K::SuspensionLvl, selectedTruckIndex);
    brakeFinalValue = StoredBar(K::BrakeLvl, selectedTruckIndex);
    handlingFinalValue = StoredBar(K::HandlingLvl, selectedTruckIndex);
    canSmoothLerp = true;
}

void MainMenuHandler::UpgradeBtnPress() {
    if (upgradePannel) upgradePannel->SetActive(true);
    UpgradeValuesRespectiveTruck();
    canSmoothLerp = false;
}

void MainMenuHandler::UpgradeBtnBack() {
    if (upgradePannel) upgradePannel->SetActive(false);
    canSmoothLerp = true;
}

void MainMenuHandler::UpgradeValuesRespectiveTruck() {
    // The upgrade panel always works on truck 0's levels, whichever truck is on show; the
    // bars move to them once the panel closes.
    selectedTruckIndex = 0;
    engineFinalValue = StoredBar(K::EngineLvl, 0);
    suspensionFinalValue = StoredBar(K::SuspensionLvl, 0);
    brakeFinalValue = StoredBar(K::BrakeLvl, 0);
    handlingFinalValue = StoredBar(K::HandlingLvl, 0);
}

}  // namespace haulage
