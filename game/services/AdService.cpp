/*
 * Passes the game's advert calls straight on to the static functions of AdNetwork, adding no
 * checks of its own.
 */
#include "game/services/AdService.h"

namespace haulage {

AdService& AdService::Instance() {
    // Built on the first call, and only once even if several threads arrive together.
    static AdService service;
    return service;
}

bool AdService::IsInternetAvailable() const { return AdNetwork::NetworkReachable(); }
bool AdService::IsRewardedAdReady() const { return AdNetwork::RewardedReady(); }
void AdService::ShowRewardedAd(std::function<void()> onRewarded) { AdNetwork::ShowRewarded(std::move(onRewarded)); }
void AdService::ShowInterstitialAd(AdPlacement placement) { AdNetwork::ShowInterstitial(placement); }
void AdService::ShowRectangleBanner(BannerPosition position) { AdNetwork::ShowBanner(position); }
void AdService::HideRectangleBanner() { AdNetwork::HideBanner(); }

}  // namespace haulage
