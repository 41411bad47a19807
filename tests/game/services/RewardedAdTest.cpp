// Rewarded adverts: the reward comes on the advert network's thread, the game only
// posts it to the main thread; closing the advert early pays nothing.
#include "support/ServicesFixture.h"

#include "packages/ads/AdOverlay.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace haulage;
using haulage::test::ServicesTest;

namespace {

// What the network's callback saw, written on its thread and read by the test.
struct CallbackProbe {
    // Guards the fields below, which the network's thread writes while the test's thread may be
    // reading.
    std::mutex mutex;
    int calls = 0;
    std::thread::id thread;
    bool onNetworkThread = false;
};

// Stands in for a game component offering a bonus for an advert, written the way
// every caller must be: the callback only posts the reward step.
struct BonusOffer : Component {
    int coins = 0;
    int grants = 0;
    bool grantedOffMainThread = false;
    // Shared with the callback, so the record stays readable after a scene load has destroyed the
    // component.
    std::shared_ptr<CallbackProbe> probe = std::make_shared<CallbackProbe>();

    void WatchRewardedAdBtnPress() {
        // The advert can outlast this component, so the callback holds a Ref and its own share of
        // the probe instead of a bare this pointer.
        AdService::Instance().ShowRewardedAd([self = Ref<BonusOffer>(this), probe = probe] {
            {
                std::lock_guard lock(probe->mutex);
                ++probe->calls;
                probe->thread = std::this_thread::get_id();
                probe->onNetworkThread = AdNetwork::IsNetworkThread();
            }
            // The Ref is tested inside the posted job, on the main thread, because the component
            // may be destroyed between the posting and the run.
            MainThread::Post([self] {
                if (self) self->GrantBonus();
            });
        });
    }
    void GrantBonus() {
        // Once set, this flag stays set, so a single grant on the wrong thread is still visible at
        // the end of a test.
        if (!MainThread::IsMainThread()) grantedOffMainThread = true;
        coins += 1000;
        ++grants;
    }
    // Takes the probe's mutex, which is not recursive: a caller that already holds it must read
    // the field directly.
    int Calls() const {
        std::lock_guard lock(probe->mutex);
        return probe->calls;
    }
};

class RewardedAdThreadTest : public ServicesTest {
protected:
    // Member initialisers run after the ServicesTest base has been built, so the offer is created
    // once the fixture's own constructor is done.
    BonusOffer* offer = GameObject::Create("offer")->AddComponent<BonusOffer>();
};

class RewardedAdOverlayTest : public RewardedAdThreadTest {};

AdOverlay* Overlay() { return AdNetwork::Overlay(); }

}  // namespace

TEST_F(RewardedAdThreadTest, RewardArrivesOnTheNetworkThreadAndChangesGameStateOnlyOnTheMainThread) {
    engine.Step();
    ASSERT_TRUE(AdService::Instance().IsRewardedAdReady());
    offer->WatchRewardedAdBtnPress();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->showing());

    // Just short of the five-second countdown; WaitIdle then makes sure that a reward sent too
    // early would have been counted.
    engine.RunFor(4.9f);
    AdNetwork::WaitIdle();
    EXPECT_EQ(offer->Calls(), 0) << "no reward before the countdown ends";
    EXPECT_TRUE(Overlay()->showing());

    // Stop on the frame the advert ends, so no later frame can drain the reward.
    ASSERT_TRUE(engine.RunUntil([] { return !Overlay()->showing(); }, 0.2f));
    // Lets the network's thread finish the callback without running a frame, so the reward is
    // posted but not yet granted.
    AdNetwork::WaitIdle();
    ASSERT_EQ(offer->Calls(), 1);
    {
        // The lock is kept to this small block because Calls() below takes the same mutex.
        std::lock_guard lock(offer->probe->mutex);
        EXPECT_NE(offer->probe->thread, std::this_thread::get_id());
        EXPECT_TRUE(offer->probe->onNetworkThread);
    }
    EXPECT_EQ(offer->coins, 0) << "the callback itself must not touch the game";
    // Exactly one job is waiting, the reward step, which shows that the callback posted its work
    // and did nothing else to the game.
    EXPECT_EQ(MainThread::Pending(), 1u);

    engine.Step();  // the job queue runs at the start of the frame
    EXPECT_EQ(offer->coins, 1000);
    EXPECT_FALSE(offer->grantedOffMainThread);

    // Twice the length of the advert, to catch a second callback or a second grant.
    engine.RunFor(10.0f);
    AdNetwork::WaitIdle();
    engine.Step();
    EXPECT_EQ(offer->Calls(), 1) << "the callback runs once";
    EXPECT_EQ(offer->grants, 1);
}

TEST_F(RewardedAdThreadTest, AdvertAfterAdvertEachPaysExactlyOnce) {
    // Short adverts, no waiting on the network: frames run while rewards are in flight.
    AdNetwork::Settings().rewardedSeconds = 0.05f;
    constexpr int kAdverts = 40;
    for (int i = 0; i < kAdverts; ++i) {
        ASSERT_TRUE(engine.RunUntil([] { return AdService::Instance().IsRewardedAdReady(); }, 1.0f));
        offer->WatchRewardedAdBtnPress();
        // Frames keep coming while the network's thread works; the wall-clock bound only
        // keeps a lost reward from hanging the suite.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The grant count can be read without a lock, because the posted step changes it on this
        // same thread, inside engine.Step.
        while (offer->grants < i + 1 && std::chrono::steady_clock::now() < giveUp) {
            // At 0.01 s a frame, an advert of 0.05 s ends after about five frames, so many rewards
            // arrive between frames and not at a fixed point.
            engine.Step(0.01f);
            std::this_thread::yield();
        }
        ASSERT_EQ(offer->grants, i + 1) << "advert " << i;
    }
    // Gives a late duplicate reward the chance to land before the totals are compared.
    Settle();
    EXPECT_EQ(offer->grants, kAdverts);
    EXPECT_EQ(offer->coins, kAdverts * 1000);
    EXPECT_EQ(offer->Calls(), kAdverts);
    EXPECT_FALSE(offer->grantedOffMainThread);
}

TEST_F(RewardedAdOverlayTest, ClosingBeforeTheEndGrantsNothing) {
    // Closed before any frame has run, halfway through, and 0.1 s before the reward would be due.
    for (float closeAfter : {0.0f, 2.5f, 4.9f}) {
        SCOPED_TRACE(closeAfter);
        engine.Step();
        offer->WatchRewardedAdBtnPress();
        ASSERT_TRUE(Overlay()->showing());
        if (closeAfter > 0) engine.RunFor(closeAfter);
        Overlay()->CloseAdBtn();
        EXPECT_FALSE(Overlay()->showing());
        EXPECT_FALSE(Overlay()->panel->activeSelf());
        // Runs past the moment when the five-second advert would have ended, so a countdown still
        // going behind the closed panel would show up as a call.
        engine.RunFor(6.0f);
        Settle();
        EXPECT_EQ(offer->Calls(), 0);
        EXPECT_EQ(offer->coins, 0);
        EXPECT_TRUE(AdService::Instance().IsRewardedAdReady()) << "the next advert can be watched";
    }
}

TEST_F(RewardedAdOverlayTest, CountdownRunsInRealTimeEvenWhilePaused) {
    std::vector<std::string> texts;
    engine.Step();
    offer->WatchRewardedAdBtnPress();
    // Hooked up after the advert has started, so "Reward in 5" is read directly and the collected
    // texts begin at 4. The last, empty text comes when the advert ends.
    Overlay()->onCountdownText = [&](const std::string& t) { texts.push_back(t); };
    EXPECT_EQ(Overlay()->countdownText(), "Reward in 5");
    EXPECT_TRUE(Overlay()->panel->activeSelf());
    // With game time stopped, only a countdown that uses real time can reach its end in the 5.1 s
    // that follow.
    Time::timeScale = 0.0f;
    engine.RunFor(5.1f);
    Settle();
    Time::timeScale = 1.0f;
    EXPECT_EQ(texts, (std::vector<std::string>{"Reward in 4", "Reward in 3", "Reward in 2", "Reward in 1", ""}));
    EXPECT_EQ(offer->coins, 1000);
    EXPECT_FALSE(Overlay()->panel->activeSelf());
}

TEST_F(RewardedAdOverlayTest, OneAdvertAtATime) {
    engine.Step();
    offer->WatchRewardedAdBtnPress();
    EXPECT_FALSE(AdService::Instance().IsRewardedAdReady());
    BonusOffer* other = GameObject::Create("other")->AddComponent<BonusOffer>();
    other->WatchRewardedAdBtnPress();   // refused: its callback never runs
    AdService::Instance().ShowInterstitialAd(AdPlacement::Gameplay);
    // The interstitial was refused as well: the rewarded advert already showing keeps the overlay.
    EXPECT_EQ(Overlay()->kind(), AdKind::Rewarded);
    engine.RunFor(5.5f);
    Settle();
    EXPECT_EQ(offer->coins, 1000);
    EXPECT_EQ(other->Calls(), 0);
    EXPECT_EQ(other->coins, 0);
}

TEST_F(RewardedAdOverlayTest, BotsWatchOrDeclineAsTheyAreTold) {
    struct Case {
        AdViewer viewer;
        int coins;
    };
    // The Player row pays because nobody presses the close button here, so the countdown runs to
    // its end.
    for (Case c : {Case{AdViewer::BotWatches, 1000}, Case{AdViewer::BotDeclines, 0}, Case{AdViewer::Player, 1000}}) {
        SCOPED_TRACE(static_cast<int>(c.viewer));
        // All rows share one offer, so the coins of the row before are cleared.
        offer->coins = 0;
        ServiceSettings::SetAdViewer(c.viewer);
        engine.Step();
        offer->WatchRewardedAdBtnPress();
        engine.Step();
        engine.Step();
        if (c.viewer == AdViewer::BotDeclines) {
            EXPECT_FALSE(Overlay()->showing()) << "declined on its first frame";
        }
        engine.RunFor(5.5f);
        Settle();
        EXPECT_EQ(offer->coins, c.coins);
    }
}

TEST_F(RewardedAdOverlayTest, AdvertOutlivesASceneLoadAndStillPays) {
    engine.Step();
    offer->WatchRewardedAdBtnPress();
    engine.RunFor(1.0f);
    // Both are copied before the load, since the scene takes the offer with it and the raw pointer
    // must not be used afterwards.
    std::shared_ptr<CallbackProbe> probe = offer->probe;
    Ref<BonusOffer> asked = offer;
    engine.BuildScene([] { GameObject::Create("next scene"); }, "Next");
    EXPECT_FALSE(asked);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->showing());
    engine.RunFor(4.5f);
    Settle();
    // Locks the probe directly, because Calls() would need the destroyed offer.
    std::lock_guard lock(probe->mutex);
    EXPECT_EQ(probe->calls, 1) << "the network pays; the offer that asked is gone, so its posted step does nothing";
}

TEST_F(RewardedAdOverlayTest, ViewBuilderDressesEachNewOverlayOnce) {
    int built = 0;
    AdNetwork::SetOverlayViewBuilder([&](AdOverlay& o) {
        ++built;
        GameObject::Create("CloseAdBtn", &o.panel->transform());
    });
    engine.Step();
    offer->WatchRewardedAdBtnPress();
    EXPECT_EQ(built, 1);
    EXPECT_NE(GameObject::Find("CloseAdBtn"), nullptr) << "the panel and its widgets show with the advert";
    Overlay()->CloseAdBtn();
    // Closing makes the panel inactive, and Find does not return the button under it.
    EXPECT_EQ(GameObject::Find("CloseAdBtn"), nullptr);
    offer->WatchRewardedAdBtnPress();
    // The second advert reuses the overlay that is already dressed, so the builder is not called
    // again and the widgets are not doubled.
    EXPECT_EQ(built, 1);
}
