/*
 * Drives the main menu's coin handling from its button handlers down to the stored "Coins" value
 * and the labels that show it. The fixture builds a menu with three labels and steps one frame, so
 * the first start fills the store; the tests then call the menu's methods directly and compare
 * store and labels. An advert takes a longer path: the press starts an overlay, engine time has to
 * run to the advert's end, and the network has to go idle before one more frame delivers the
 * coins.
 */
#include "support/ServicesFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuHandler.h"
#include "packages/ads/AdOverlay.h"
#include <limits>

using namespace haulage;

namespace {

using M = MainMenuHandler;

class CoinsTest : public test::ServicesTest {
protected:
    CoinsTest() {
        // Called on the class, not on a menu, so what it resets is shared between tests; the
        // destructor repeats it for the next one.
        M::ResetPlaySelection();
        engine.BuildScene(
            [this] {
                menu = GameObject::Create("MainMenuHandler")->AddComponent<MainMenuHandler>();
                for (int i = 0; i < 3; ++i)
                    menu->allCoinsText.emplace_back(GameObject::Create("allCoinsText" + std::to_string(i))->AddComponent<Text>());
                menu->coinsAdRewardPannel = GameObject::Create("coinsAdRewardPannel");
                menu->coinsAdRewardPannel->SetActive(false);
                menu->coinsAdRewardText = GameObject::Create("coinsAdRewardText")->AddComponent<Text>();
                menu->watchVideoPannel = GameObject::Create("watchVideoPannel");
                menu->upgradeSound = GameObject::Create("upgradeSound")->AddComponent<AudioSource>();
                // Off at start, because the advert test takes isPlaying() as proof that the reward
                // started the sound.
                menu->upgradeSound->playOnAwake = false;
                menu->upgradeSound->clip = ClipFactory::Coin();
            },
            "Menu", 1);
        engine.Step();  // first start: 1000 coins
    }
    ~CoinsTest() override { M::ResetPlaySelection(); }
    std::vector<std::string> CoinTexts() const {
        std::vector<std::string> out;
        for (auto& t : menu->allCoinsText) out.push_back(t->text);
        return out;
    }
    std::vector<std::string> All(const std::string& s) const { return {s, s, s}; }
    int Coins() const { return ProfileStore::GetInt("Coins"); }
    Ref<MainMenuHandler> menu;
};

}  // namespace

TEST_F(CoinsTest, EveryCoinChangeRefreshesEveryCoinText) {
    EXPECT_EQ(CoinTexts(), All("1000")) << "the menu start shows the stored coins";
    menu->AddCoins(250);
    EXPECT_EQ(CoinTexts(), All("1250"));
    // Deducting exactly the balance is allowed: 1250 - 1250 leaves 0.
    menu->DeductCoins(1250);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(CoinTexts(), All("0"));
    menu->CoinsReward_500();
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(CoinTexts(), All("500"));
    EXPECT_FALSE(menu->watchVideoPannel->activeSelf());
}

TEST_F(CoinsTest, DeductingMoreThanHeldChangesNothingButALogLine) {
    // A refresh would write 1000 over this marker, so the marker tells "not refreshed" from
    // "refreshed to the same number".
    for (auto& t : menu->allCoinsText) t->text = "untouched";
    LogCapture log;
    // 1001 is one more than the 1000 held, the smallest amount that is refused.
    menu->DeductCoins(1001);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(CoinTexts(), All("untouched"));
    EXPECT_TRUE(log.Contains("You Don't have Enough Coins"));
}

TEST_F(CoinsTest, WithoutANetworkTheOfferSaysSoAndAsksForNoAdvert) {
    AdNetwork::Settings().networkReachable = false;
    menu->CoinsPlusBtnPress();
    EXPECT_TRUE(menu->coinsAdRewardPannel->activeSelf());
    EXPECT_EQ(menu->coinsAdRewardText->text, "Watch Video AD to Get 1000 Coins");
    menu->coinsWatchAdBtnPress();
    EXPECT_EQ(menu->coinsAdRewardText->text, "Connect to the Internet !!!");
    // The overlay may not exist yet, so null passes too and is tested before showing() is called
    // on it.
    EXPECT_TRUE(AdNetwork::Overlay() == nullptr || !AdNetwork::Overlay()->showing());
}

TEST_F(CoinsTest, WithoutAnAdvertTheOfferSaysSo) {
    AdNetwork::Settings().advertsAvailable = false;
    menu->CoinsPlusBtnPress();
    menu->coinsWatchAdBtnPress();
    EXPECT_EQ(menu->coinsAdRewardText->text, "No AD Available");
    EXPECT_EQ(Coins(), 1000);
}

TEST_F(CoinsTest, TheAdvertPaysOnlyOnceItReportsTheRewardOnTheMainThread) {
    menu->CoinsPlusBtnPress();
    menu->coinsWatchAdBtnPress();
    ASSERT_NE(AdNetwork::Overlay(), nullptr);
    ASSERT_TRUE(AdNetwork::Overlay()->showing());
    // Stops 0.2 s before the end, then drains the network and runs a frame, so a reward reported
    // too early would already show in the coins.
    engine.RunFor(AdNetwork::Settings().rewardedSeconds - 0.2f);
    AdNetwork::WaitIdle();
    engine.Step();
    EXPECT_EQ(Coins(), 1000) << "nothing before the advert ends";
    EXPECT_TRUE(menu->coinsAdRewardPannel->activeSelf());

    ASSERT_TRUE(engine.RunUntil([] { return !AdNetwork::Overlay()->showing(); }, 1.0f));
    AdNetwork::WaitIdle();
    EXPECT_EQ(Coins(), 1000) << "the reward waits for the main thread's job queue";
    engine.Step();
    EXPECT_EQ(Coins(), 2000);
    EXPECT_EQ(CoinTexts(), All("2000"));
    EXPECT_FALSE(menu->coinsAdRewardPannel->activeSelf());
    EXPECT_TRUE(menu->upgradeSound->isPlaying());
}

TEST_F(CoinsTest, ARewardArrivingAfterTheMenuIsGoneIsDropped) {
    menu->coinsWatchAdBtnPress();
    // The menu is destroyed while its advert runs; from here the test reads only the store, never
    // the menu.
    Destroy(&menu->gameObject());
    engine.Step();
    engine.RunFor(AdNetwork::Settings().rewardedSeconds + 0.5f);
    Settle();
    EXPECT_EQ(Coins(), 1000);
}

TEST_F(CoinsTest, CoinsNearTheIntLimitStayAtTheLimitInsteadOfTurningNegative) {
    const int limit = std::numeric_limits<int>::max();
    ProfileStore::SetInt("Coins", limit - 100);
    // Only 100 fits below the limit, so adding 250 would overflow by 150; the sum has to be
    // capped, not computed and checked afterwards.
    menu->AddCoins(250);
    EXPECT_EQ(Coins(), limit);
    menu->CoinsReward_500();
    EXPECT_EQ(Coins(), limit);
    EXPECT_EQ(CoinTexts(), All(std::to_string(limit)));
    menu->DeductCoins(1000);
    EXPECT_EQ(Coins(), limit - 1000);
}
