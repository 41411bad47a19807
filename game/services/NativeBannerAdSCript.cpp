/*
 * Ties the rectangle banner to this component's enabled state: enabling requests it at the bottom
 * left, disabling hides it, and the AdService flag is set and cleared alongside.
 */
#include "game/services/NativeBannerAdSCript.h"

#include "game/services/AdService.h"

namespace haulage {

void NativeBannerAdSCript::OnEnable() {
    AdService& ads = AdService::Instance();
    ads.ShowRectangleBanner(BannerPosition::BottomLeft);
    ads.isRectangleBannerActive = true;
}

void NativeBannerAdSCript::OnDisable() {
    AdService& ads = AdService::Instance();
    ads.HideRectangleBanner();
    ads.isRectangleBannerActive = false;
    isSceneLoading = false;
}

}  // namespace haulage
