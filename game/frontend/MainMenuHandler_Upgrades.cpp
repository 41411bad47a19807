// The garage's performance bars, which follow the truck on show, and the upgrade panel:
// four parts raised one level at a time up to level 5, the next level costing the current
// one times 500 coins.
#include "engine/audio/AudioSource.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ProfileKeys.h"

#include <string>

namespace haulage {

namespace {
using K = ProfileKeys;
// Kept as a float so that level / kMaxLevel is a fraction: level 2 of 5 fills 0.4 of a bar, where
// whole-number division would give 0.
constexpr float kMaxLevel = static_cast<float>(MainMenuHandler::maxUpgradeLevel);
float StoredBar(std::string_view prefix, int truck) {
    return static_cast<float>(ProfileStore::GetInt(K::Indexed(prefix, truck))) / kMaxLevel;
}
std::string LevelText(int level) { return "LEVEL " + std::to_string(level) + "/" + std::to_string(MainMenuHandler::maxUpgradeLevel); }
}  // namespace

// Gathers what belongs to one part, so the upgrade code can loop over parts 0 to 3. finalValue
// points at the member itself: writing through it moves the target that SliderSmoothLerp follows.
// Any number other than 0, 1 or 2 gives the handling row.
MainMenuHandler::UpgradeRow MainMenuHandler::Row(int part) {
    switch (part) {
        case 0: return {K::EngineLvl, engineSliderFiller, engineLvlText, enginePrice, engineBtn, engineMaxLvl, &engineFinalValue};
        case 1:
            return {K::SuspensionLvl, suspensionSliderFiller, suspensionLvlText, suspensionPrice, suspensionBtn,
                    suspensionMaxLvl, &suspensionFinalValue};
        case 2: return {K::BrakeLvl, brakeSliderFiller, brakeLvlText, brakePrice, brakeBtn, brakeMaxLvl, &brakeFinalValue};
        default:
            return {K::HandlingLvl, handlingSliderFiller, handlingLvlText, handlingPrice, handlingBtn, handlingMaxLvl,
                    &handlingFinalValue};
    }
}

void MainMenuHandler::SliderSmoothLerp() {
    if (!canSmoothLerp) return;
    // Each call closes a share of the remaining gap, so bars start fast and slow down near the
    // target. With a deltaTime of 0.02, t is 0.04, and a bar at 0.2 heading for 0.6 moves to
    // 0.216. Arrival does not clear canSmoothLerp; the flag stays set until another method drops
    // it.
    const float t = 2.0f * Time::deltaTime;
    auto step = [t](Image* bar, float target) {
        if (bar) bar->fillAmount = Mathf::Lerp(bar->fillAmount, target, t);
    };
    step(engineSpecFiller, engineFinalValue);
    step(suspensionSpecFiller, suspensionFinalValue);
    step(brakeSpecFiller, brakeFinalValue);
    step(handlingSpecFiller, handlingFinalValue);
}

void MainMenuHandler::CheckSmoothLerpToFalse() { canSmoothLerp = false; }

int MainMenuHandler::CurrentActiveTruckIndex() {
    // Searches from the end, so with several trucks active the highest index wins. With none
    // active the previous selectedTruckIndex is returned. The result is also stored in the member.
    for (int i = static_cast<int>(allTrucks.size()) - 1; i >= 0; --i)
        if (allTrucks[i] && allTrucks[i]->activeSelf()) {
            selectedTruckIndex = i;
            break;
        }
    return selectedTruckIndex;
}

// Sets only the targets and the flag; the garage bars themselves move in later SliderSmoothLerp
// calls.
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
    // Holds the garage bars still while the panel is open. Upgrades bought meanwhile change only
    // the targets, and UpgradeBtnBack lets the bars run to them.
    canSmoothLerp = false;
}

void MainMenuHandler::UpgradeBtnBack() {
    if (upgradePannel) upgradePannel->SetActive(false);
    canSmoothLerp = true;
}

void MainMenuHandler::UpgradeValuesRespectiveTruck() {
    // Every row is reset to buyable first, because CheckForMaxLevel only disables buttons and
    // shows top-level marks; it does not undo either.
    for (int part = 0; part < 4; ++part) {
        UpgradeRow row = Row(part);
        if (row.btn) row.btn->interactable = true;
        if (row.maxLvl) row.maxLvl->SetActive(false);
    }
    // The upgrade panel always works on truck 0's levels, whichever truck is on show; the
    // bars move to them once the panel closes.
    selectedTruckIndex = 0;
    int levels[4];
    for (int part = 0; part < 4; ++part) levels[part] = ProfileStore::GetInt(K::Indexed(Row(part).key, 0));
    CheckForMaxLevel(levels[0], levels[1], levels[2], levels[3]);
    for (int part = 0; part < 4; ++part) {
        UpgradeRow row = Row(part);
        if (row.lvlText) row.lvlText->text = LevelText(levels[part]);
        // The panel's own slider jumps straight to the level, while the garage bar gets only a new
        // target.
        if (row.slider) row.slider->fillAmount = static_cast<float>(levels[part]) / kMaxLevel;
        *row.finalValue = static_cast<float>(levels[part]) / kMaxLevel;
        PriceIncrementerForUpgrades(row.price, levels[part]);
    }
}

void MainMenuHandler::CheckForMaxLevel(int nowEngineLvl, int nowsuspensionLvl, int nowbrakeLvl, int nowhandlingLvl) {
    const int levels[4] = {nowEngineLvl, nowsuspensionLvl, nowbrakeLvl, nowhandlingLvl};
    for (int part = 0; part < 4; ++part) {
        // Levels below the top keep the state the caller gave the row, so the reset has to run
        // before this method.
        if (levels[part] < maxUpgradeLevel) continue;
        UpgradeRow row = Row(part);
        if (row.btn) row.btn->interactable = false;
        if (row.maxLvl) row.maxLvl->SetActive(true);
    }
}

// Returns 1 when the coins were taken and 0 when nothing changed; UpgradePart raises the level
// only on 1. A balance equal to the price is enough: 1000 coins pay a price of 1000 and leave 0.
int MainMenuHandler::DeductCoinsUpgradePannel(int coinsToDeduct) {
    const int coins = ProfileStore::GetInt(K::Coins);
    if (coins < coinsToDeduct) {
        // An upgrade the player cannot pay for just does nothing on screen.
        Log::Info("You Don't have Enough Coins");
        return 0;
    }
    ProfileStore::SetInt(K::Coins, coins - coinsToDeduct);
    UpdateAllCoinsText(ProfileStore::GetInt(K::Coins));
    return 1;
}

void MainMenuHandler::PriceIncrementerForUpgrades(Text* priceText, int currentLvl) {
    if (priceText) priceText->text = std::to_string(currentLvl * upgradePricePerLevel);
}

void MainMenuHandler::EngineUpgrade() { UpgradePart(0); }
void MainMenuHandler::SuspensionUpgrade() { UpgradePart(1); }
void MainMenuHandler::BrakeUpgrade() { UpgradePart(2); }
void MainMenuHandler::HandlingUpgrade() { UpgradePart(3); }

// The level is read afresh from the store on each press, so neither the text nor the slider on
// screen decides the price. The target is written on every path, and a refused press writes the
// unchanged level.
void MainMenuHandler::UpgradePart(int part) {
    UpgradeRow row = Row(part);
    selectedTruckIndex = 0;
    const std::string key = K::Indexed(row.key, 0);
    int level = ProfileStore::GetInt(key);
    if (level >= maxUpgradeLevel) {
        // The button stays pressable after the last level is bought; the next press says it is the top.
        if (row.maxLvl) row.maxLvl->SetActive(true);
    } else if (DeductCoinsUpgradePannel(level * upgradePricePerLevel) == 1) {
        // Reached only after the coins are taken. From level 2 the press costs 1000 coins, stores
        // level 3, fills the slider to 0.6 and shows 1500 as the next price.
        ++level;
        ProfileStore::SetInt(key, level);
        if (row.lvlText) row.lvlText->text = LevelText(level);
        if (row.slider) row.slider->fillAmount = static_cast<float>(level) / kMaxLevel;
        PriceIncrementerForUpgrades(row.price, level);
        // Clips are matched to parts by index. A list too short for this part means no sound,
        // while the upgrade itself still counts.
        if (upgradeUpLvlSound && part < static_cast<int>(allUpgradingClips.size())) {
            upgradeUpLvlSound->clip = allUpgradingClips[part];
            upgradeUpLvlSound->Play();
        }
    }
    *row.finalValue = static_cast<float>(level) / kMaxLevel;
}

}  // namespace haulage
