// Every path of an advert offer can be played: no network, no advert in stock, or both
// there; interstitials and the rectangle banner appear only when an advert can.
#include "support/ServicesFixture.h"

#include "packages/ads/AdOverlay.h"

using namespace haulage;
using haulage::test::ServicesTest;

namespace {
class AdAvailabilityTest : public ServicesTest {};
}  // namespace

// Each row sets the two switches, then tries a rewarded advert, an interstitial and the banner in
// turn. With both switches on the expected reason is still "no network", so the network is what
// the log must name when both are missing.
TEST_F(AdAvailabilityTest, OfflineAndNoAdvertPaths) {
    struct Case {
        bool offline, noAds;
        bool internet, rewardedReady;
        const char* reason;
    };
    const Case cases[] = {
        {false, false, true, true, ""},
        {true, false, false, false, "no network"},
        {false, true, true, false, "no advert in stock"},
        {true, true, false, false, "no network"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offline " << c.offline << ", no ads " << c.noAds);
        // Settings outlive a loop round, so each row starts from the defaults.
        ServiceSettings::Reset();
        ServiceSettings::SetOffline(c.offline);
        ServiceSettings::SetNoAds(c.noAds);
        AdService& ads = AdService::Instance();
        EXPECT_EQ(ads.IsInternetAvailable(), c.internet);
        EXPECT_EQ(ads.IsRewardedAdReady(), c.rewardedReady);

        LogCapture log;
        bool paid = false;
        // The callback writes to a local of this round, so the round must not end before a late
        // reward has had its chance to arrive; the waits at the bottom see to that.
        ads.ShowRewardedAd([&paid] { paid = true; });
        // The overlay pointer may be null while no advert has been shown, hence the test before
        // showing() is asked.
        bool overlayUp = AdNetwork::Overlay() && AdNetwork::Overlay()->showing();
        EXPECT_EQ(overlayUp, c.rewardedReady);
        if (overlayUp) {
            // Closing early forfeits the reward and frees the single advert slot; left open, it
            // would get the interstitial below refused.
            AdNetwork::Overlay()->CloseAdBtn();
        }

        ads.ShowInterstitialAd(AdPlacement::Gameplay);
        overlayUp = AdNetwork::Overlay() && AdNetwork::Overlay()->showing();
        // One column serves all three kinds of advert, since each needs both the network and
        // stock.
        EXPECT_EQ(overlayUp, c.rewardedReady);
        if (overlayUp) {
            EXPECT_EQ(AdNetwork::Overlay()->kind(), AdKind::Interstitial);
            AdNetwork::Overlay()->CloseAdBtn();
        }

        ads.ShowRectangleBanner(BannerPosition::BottomLeft);
        EXPECT_EQ(AdNetwork::BannerShowing(), c.rewardedReady);
        ads.HideRectangleBanner();
        EXPECT_FALSE(AdNetwork::BannerShowing());

        if (*c.reason) {
            EXPECT_TRUE(log.Contains(c.reason)) << "the refusal says why in the log";
        }
        // Six seconds is longer than the five an advert lasts by default, so a closed advert that
        // still paid would be caught here.
        engine.RunFor(6.0f);
        AdNetwork::WaitIdle();
        engine.Step();
        EXPECT_FALSE(paid);
    }
}

TEST_F(AdAvailabilityTest, InterstitialClosesByItselfOrByItsButton) {
    AdService::Instance().ShowInterstitialAd(AdPlacement::Gameplay);
    AdOverlay* o = AdNetwork::Overlay();
    ASSERT_TRUE(o && o->showing());
    EXPECT_EQ(o->countdownText(), "Closes in 5");
    // 4.8 s and then 0.4 s more put the two checks at 4.8 and 5.2, either side of the five-second
    // end.
    engine.RunFor(4.8f);
    EXPECT_TRUE(o->showing());
    engine.RunFor(0.4f);
    EXPECT_FALSE(o->showing());

    AdService::Instance().ShowInterstitialAd(AdPlacement::Gameplay);
    engine.Step();
    // The pointer from the first advert is used again, so this relies on the overlay object being
    // kept between adverts.
    o->CloseAdBtn();
    EXPECT_FALSE(o->showing());
    EXPECT_TRUE(AdService::Instance().IsRewardedAdReady());
}

TEST_F(AdAvailabilityTest, InterstitialShownBeforeASceneLoadStaysUp) {
    // The next-level button loads the scene, then asks for the advert.
    engine.BuildScene([] { GameObject::Create("level"); }, "Level");
    AdService::Instance().ShowInterstitialAd(AdPlacement::Gameplay);
    engine.BuildScene([] { GameObject::Create("level again"); }, "Level");
    engine.Step();
    ASSERT_NE(AdNetwork::Overlay(), nullptr);
    EXPECT_TRUE(AdNetwork::Overlay()->showing());
}
