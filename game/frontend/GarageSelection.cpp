/*
 * Steps through the show trucks and sells the ones not yet owned. The arrows go through ShowTruck,
 * which swaps the model, price and buttons; CheckIsTruckUnlock reads the stored unlock flag and,
 * for an owned truck, writes the menu's play selection. BuyTruck sets that flag and runs the same
 * check, so a bought truck is selected at once. They share currentTruckIndex as the truck on show.
 */
#include "game/frontend/GarageSelection.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ProfileKeys.h"

namespace haulage {

namespace {
// Signed, so count - 1 is -1 for an empty list instead of a huge value.
int TruckCount(const std::vector<Ref<GameObject>>& trucks) { return static_cast<int>(trucks.size()); }
}  // namespace

void GarageSelection::Start() {
    currentTruckIndex = 0;
    if (buyBtn && buyBtn->transform().childCount() > 0)
        priceText = buyBtn->transform().GetChild(0)->gameObject().GetComponent<Text>();
    CheckIsTruckUnlock();
}

// Wraps at the end: with five trucks, 4 goes to 0.
void GarageSelection::RightArrowTruck() {
    const int count = TruckCount(allPlayerTruck);
    ShowTruck(currentTruckIndex >= count - 1 ? 0 : currentTruckIndex + 1);
}

void GarageSelection::LeftArrowTruck() {
    const int count = TruckCount(allPlayerTruck);
    ShowTruck(currentTruckIndex <= 0 ? count - 1 : currentTruckIndex - 1);
}

void GarageSelection::ShowTruck(int index) {
    DisableAllTruck();
    currentTruckIndex = index;
    if (index >= 0 && index < TruckCount(allPlayerTruck) && allPlayerTruck[index])
        allPlayerTruck[index]->SetActive(true);
    // Must come before CheckIsTruckUnlock: TruckPrice shows the buy button for any truck, and the
    // check then hides it for an owned one.
    TruckPrice(currentTruckIndex);
    if (MainMenuHandler::instance) MainMenuHandler::instance->ArrowPressCall();
    CheckIsTruckUnlock();
    if (truckSpawnParticle) truckSpawnParticle->Play();
    if (swishSound) swishSound->Play();
}

void GarageSelection::CheckIsTruckUnlock() {
    const bool owned = ProfileStore::GetInt(ProfileKeys::Indexed(ProfileKeys::UnlockTruck, currentTruckIndex)) == 1;
    if (buyBtn) buyBtn->SetActive(!owned);
    if (nextBtn) nextBtn->SetActive(owned);
    // A locked truck on show leaves the last owned one selected.
    if (owned) MainMenuHandler::selectedGameplayTruck = currentTruckIndex;
}

void GarageSelection::TruckPrice(int indexTruck) {
    if (buyBtn) buyBtn->SetActive(true);
    // Truck 0 has no price to write, so the text keeps its last value.
    if (indexTruck >= 1 && indexTruck <= 4 && priceText) priceText->text = std::to_string(truckPrices[indexTruck]);
}

void GarageSelection::DisableAllTruck() {
    for (auto& truck : allPlayerTruck)
        if (truck) truck->SetActive(false);
}

void GarageSelection::BuyTruck() {
    if (currentTruckIndex >= 1 && currentTruckIndex <= 4) truckPrice = truckPrices[currentTruckIndex];
    std::string notice;
    // Having exactly the price is enough: 15000 coins buy truck 1.
    if (ProfileStore::GetInt(ProfileKeys::Coins) < truckPrice) {
        notice = "You Need More Coins To Buy This Truck";
    } else {
        // Stored before CheckIsTruckUnlock, which reads it back to swap the buttons.
        ProfileStore::SetInt(ProfileKeys::Indexed(ProfileKeys::UnlockTruck, currentTruckIndex), 1);
        if (MainMenuHandler::instance) MainMenuHandler::instance->DeductCoins(truckPrice);
        CheckIsTruckUnlock();
        notice = "Congratulation!! You Purchased New Truck Successfully";
    }
    StartCoroutine(Notify_Appear(notice));
}

// Takes the text by value, as the coroutine outlives the caller's string.
Routine GarageSelection::Notify_Appear(std::string txt) {
    if (!notifyPannel) co_return;
    notifyPannel->SetActive(true);
    if (notifyPannel->transform().childCount() > 0)
        if (auto* text = notifyPannel->transform().GetChild(0)->gameObject().GetComponent<Text>()) text->text = txt;
    // A self-hiding notice counts real seconds, paused or not. A second notice runs its own
    // wait; the first one's end hides the panel early.
    co_await WaitForSecondsRealtime(noticeSeconds);
    // Tested again because the panel may have gone during the wait.
    if (notifyPannel) notifyPannel->SetActive(false);
}

}  // namespace haulage
