#pragma once
// The advertising service as the game sees it: one live service object.
//
//   AdService& ads = AdService::Instance();
//   if (!ads.IsInternetAvailable()) { notice = "Connect to the Internet!"; return; }
//   if (!ads.IsRewardedAdReady()) { notice = "No AD Available"; return; }
//   ads.ShowRewardedAd([self = Ref<MyOffer>(this)] {
//       // The advert network's thread: touch nothing here, only post.
//       MainThread::Post([self] { if (self) self->GrantBonus(); });
//   });
#include "packages/ads/AdNetwork.h"

#include <functional>

namespace haulage {

class AdService {
public:
    static AdService& Instance();

    bool IsInternetAvailable() const;
    bool IsRewardedAdReady() const;
    // `onRewarded` runs once, on another thread, only after the player watched the
    // advert to the end; closing the advert early means it never runs.
    void ShowRewardedAd(std::function<void()> onRewarded);
    // A full-screen advert may or may not appear.
    void ShowInterstitialAd(AdPlacement placement);
    void ShowRectangleBanner(BannerPosition position);
    void HideRectangleBanner();

    // Set by the callers of the two banner operations.
    bool isRectangleBannerActive = false;

private:
    AdService() = default;
};

}  // namespace haulage
