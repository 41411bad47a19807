// Coins: every coin display, adding and deducting, and the two coin offers. The stored
// "Coins" is the only balance; it never goes below 0 because every deduction checks first.
#include "engine/audio/AudioSource.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ProfileKeys.h"
#include "game/services/AdService.h"
#include "game/profile/ProfileValues.h"

#include <string>

namespace haulage {

namespace {
void Show(const Ref<GameObject>& o, bool visible) {
    if (o) o->SetActive(visible);
}
int Coins() { return ProfileStore::GetInt(ProfileKeys::Coins); }
}  // namespace

void MainMenuHandler::UpdateAllCoinsText(int coins) {
    const std::string text = std::to_string(coins);
    for (auto& t : allCoinsText)
        if (t) t->text = text;
}

void MainMenuHandler::AddCoins(int coinsToAdd) {
    ProfileValues::Add(ProfileKeys::Coins, coinsToAdd);
    UpdateAllCoinsText(Coins());
}

void MainMenuHandler::DeductCoins(int coinsToDeduct) {
    if (Coins() < coinsToDeduct) {
        Log::Info("You Don't have Enough Coins");
        return;
    }
    ProfileStore::SetInt(ProfileKeys::Coins, Coins() - coinsToDeduct);
    UpdateAllCoinsText(Coins());
}

void MainMenuHandler::CoinsReward_500() {
    ProfileValues::Add(ProfileKeys::Coins, 500);
    UpdateAllCoinsText(Coins());
    Show(watchVideoPannel, false);
}

void MainMenuHandler::CoinsPlusBtnPress() {
    Show(coinsAdRewardPannel, true);
    if (coinsAdRewardText) coinsAdRewardText->text = "Watch Video AD to Get 1000 Coins";
}

void MainMenuHandler::coinsPlusBackBtn() { Show(coinsAdRewardPannel, false); }

void MainMenuHandler::coinsWatchAdBtnPress() {
    if (!AdService::Instance().IsInternetAvailable()) {
        if (coinsAdRewardText) coinsAdRewardText->text = "Connect to the Internet !!!";
        return;
    }
    if (AdService::Instance().IsRewardedAdReady()) {
        // The reward may arrive on the advert's thread, after the menu is gone: the callback
        // only posts, and the posted step checks that the menu still lives.
        AdService::Instance().ShowRewardedAd([self = Ref<MainMenuHandler>(this)]() mutable { PostRewardStep(std::move(self)); });
        return;
    }
    if (coinsAdRewardText) coinsAdRewardText->text = "No AD Available";
}

void MainMenuHandler::GetRewardCoins() { PostRewardStep(Ref<MainMenuHandler>(this)); }

void MainMenuHandler::PostRewardStep(Ref<MainMenuHandler> menu) {
    MainThread::Post([menu = std::move(menu)] {
        if (menu) menu->RewardCoinsStep();
    });
}

void MainMenuHandler::RewardCoinsStep() {
    AddCoins(1000);
    Show(coinsAdRewardPannel, false);
    if (upgradeSound) upgradeSound->Play();
}

}  // namespace haulage
