// The rectangle banner shows while the panel holding its component is visible.
#include "support/ServicesFixture.h"

using namespace haulage;
using haulage::test::ServicesTest;

namespace {
class NativeBannerTest : public ServicesTest {
protected:
    // Set by Build() and owned by the scene, so it must not be used once another scene has been
    // loaded.
    GameObject* panel = nullptr;
    // The banner component sits on a child of the panel, so the tests hide and show it through its
    // parent and never touch it directly.
    void Build() {
        engine.BuildScene([this] {
            panel = GameObject::Create("achievementPannel");
            GameObject::Create("bannerAd", &panel->transform())->AddComponent<NativeBannerAdSCript>();
        });
    }
};
}  // namespace

TEST_F(NativeBannerTest, BannerFollowsItsPanelsVisibility) {
    Build();
    AdService& ads = AdService::Instance();
    // No frame has been stepped since the build: becoming active is enough to ask for the banner.
    EXPECT_TRUE(AdNetwork::BannerShowing());
    EXPECT_EQ(AdNetwork::BannerPlace(), BannerPosition::BottomLeft);
    EXPECT_TRUE(ads.isRectangleBannerActive);
    // The second round shows that hiding and showing again leaves nothing behind that would stop
    // the next change.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Raised by hand so that the check after hiding can see it being cleared.
        NativeBannerAdSCript::isSceneLoading = true;
        panel->SetActive(false);
        EXPECT_FALSE(AdNetwork::BannerShowing());
        EXPECT_FALSE(ads.isRectangleBannerActive);
        EXPECT_FALSE(NativeBannerAdSCript::isSceneLoading) << "a hiding banner clears the flag";
        engine.Step();
        panel->SetActive(true);
        EXPECT_TRUE(AdNetwork::BannerShowing());
        EXPECT_TRUE(ads.isRectangleBannerActive);
        engine.Step();
    }
}

TEST_F(NativeBannerTest, LeavingTheSceneHidesTheBanner) {
    Build();
    engine.Step();
    ASSERT_TRUE(AdNetwork::BannerShowing());
    engine.BuildScene([] { GameObject::Create("career"); }, "Career");
    EXPECT_FALSE(AdNetwork::BannerShowing());
    EXPECT_FALSE(AdService::Instance().isRectangleBannerActive);
}

TEST_F(NativeBannerTest, OfflineThePanelShowsWithoutABanner) {
    ServiceSettings::SetOffline(true);
    Build();
    EXPECT_FALSE(AdNetwork::BannerShowing());
    // The flag records that a banner was asked for, not that one is on screen, so offline the two
    // differ.
    EXPECT_TRUE(AdService::Instance().isRectangleBannerActive) << "the component asked; the network had nothing";
    panel->SetActive(false);
    EXPECT_FALSE(AdService::Instance().isRectangleBannerActive);
}
