/*
 * Ties the rectangle banner to this component's enabled state: enabling shows it at the bottom
 * left, disabling hides it.
 */
#include "game/services/NativeBannerAdSCript.h"

#include "game/services/AdBannerView.h"
#include "game/services/AdService.h"

namespace haulage {

void NativeBannerAdSCript::OnEnable() {
    AdBannerView::Ensure();  // the banner's picture on screen
    AdService& ads = AdService::Instance();
    ads.ShowRectangleBanner(BannerPosition::BottomLeft);
    ads.isRectangleBannerActive = true;
    AdBannerView::Refresh();
}

void NativeBannerAdSCript::OnDisable() {
    AdService& ads = AdService::Instance();
    ads.HideRectangleBanner();
    ads.isRectangleBannerActive = false;
    AdBannerView::Refresh();
    // The flag is static, so one panel hiding clears it for all.
    isSceneLoading = false;
}

}  // namespace haulage
