#pragma once
// The local advertising back end: one advert source whose reachability and fill come
// from settings, a full-screen overlay for rewarded and interstitial adverts, and a
// rectangle banner. Rewards are delivered on the network's own thread, as real
// advert networks do; callers must only post their reward step to the main thread.
// Everything here except WaitIdle() is for the main thread.
#include "packages/ads/CallbackThread.h"

#include <functional>

namespace haulage {

class AdOverlay;

enum class AdPlacement { MainMenu, Gameplay };
enum class BannerPosition { TopLeft, Top, TopRight, BottomLeft, Bottom, BottomRight };

// Who sits in front of the overlay. A player uses its close button; bots either wait
// for the reward (--watch-ads) or close every advert as soon as it shows.
enum class AdViewer { Player, BotWatches, BotDeclines };

struct AdSettings {
    bool networkReachable = true;
    bool advertsAvailable = true;   // the source holds rewarded and interstitial adverts
    float rewardedSeconds = 5.0f;   // real time the player must watch to earn the reward
    float interstitialSeconds = 5.0f;
    AdViewer viewer = AdViewer::Player;
};

class AdNetwork {
public:
    static AdSettings& Settings();
    // Default settings, banner hidden, no view builder (app start-up, tests).
    static void Reset();

    static bool NetworkReachable();
    // Reachable, filled, and no advert on screen.
    static bool RewardedReady();
    // Shows the rewarded overlay; `onRewarded` runs once, on the network's thread, when
    // the countdown ends with the overlay still open. False (and nothing shown) when
    // no rewarded advert is ready.
    static bool ShowRewarded(std::function<void()> onRewarded);
    static bool ShowInterstitial(AdPlacement placement);
    static bool ShowBanner(BannerPosition position);
    static void HideBanner();
    static bool BannerShowing();
    static BannerPosition BannerPlace();

    // The live overlay (kept across scene loads), or nullptr before the first advert.
    static AdOverlay* Overlay();
    // Runs once on every new overlay object: the UI builds its widgets under the
    // overlay's panel and binds the close button to AdOverlay::CloseAdBtn.
    static void SetOverlayViewBuilder(std::function<void(AdOverlay&)> builder);

    // Blocks until every reward already handed to the network's thread was delivered.
    static void WaitIdle();
    static bool IsNetworkThread();

    // Called by the overlay when the player earned a reward.
    static void DeliverReward(std::function<void()> onRewarded);

private:
    static AdOverlay* EnsureOverlay();
};

const char* ToString(AdPlacement p);
const char* ToString(BannerPosition p);

}  // namespace haulage
