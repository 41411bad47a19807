/*
 * Decides whether an advert can be shown and hands it to one overlay object that is built on first
 * use. The settings, banner state, overlay reference and view builder sit together in a single
 * State. The rewarded and interstitial calls check the engine, the settings and that no advert is
 * showing, then start the overlay's countdown. When a rewarded countdown ends, the overlay calls
 * DeliverReward, which queues the callback on the network thread instead of running it in the
 * frame.
 */
#include "packages/ads/AdNetwork.h"

#include "engine/core/Core.h"
#include "packages/ads/AdBotViewer.h"
#include "packages/ads/AdOverlay.h"

namespace haulage {

namespace {

struct State {
    AdSettings settings;
    bool bannerShowing = false;
    BannerPosition bannerPosition = BannerPosition::BottomLeft;
    Ref<AdOverlay> overlay;
    std::function<void(AdOverlay&)> viewBuilder;
};

State& S() {
    // Constructed on the first call, so code that runs during static initialisation in another
    // source file can use it too.
    static State s;
    return s;
}

CallbackThread& NetworkThread() {
    static CallbackThread thread("advert network");
    return thread;
}

bool Filled() { return S().settings.networkReachable && S().settings.advertsAvailable; }

// Meaningful only when Filled() is false, since with both settings on it would still answer "no
// advert in stock". With both off, the network is named as the reason.
const char* Why() { return !S().settings.networkReachable ? "no network" : "no advert in stock"; }

}  // namespace

const char* ToString(AdPlacement p) { return p == AdPlacement::MainMenu ? "main menu" : "gameplay"; }

const char* ToString(BannerPosition p) {
    switch (p) {
        case BannerPosition::TopLeft: return "top-left";
        case BannerPosition::Top: return "top";
        case BannerPosition::TopRight: return "top-right";
        case BannerPosition::BottomLeft: return "bottom-left";
        case BannerPosition::Bottom: return "bottom";
        case BannerPosition::BottomRight: return "bottom-right";
    }
    return "?";
}

AdSettings& AdNetwork::Settings() { return S().settings; }

// The overlay reference is left alone, so an overlay that already exists stays in use after a
// reset.
void AdNetwork::Reset() {
    State& s = S();
    s.settings = AdSettings{};
    s.bannerShowing = false;
    s.bannerPosition = BannerPosition::BottomLeft;
    s.viewBuilder = nullptr;
}

bool AdNetwork::NetworkReachable() { return S().settings.networkReachable; }

bool AdNetwork::RewardedReady() {
    AdOverlay* o = Overlay();
    // Having no overlay yet counts as nothing showing; otherwise the first advert could never
    // become ready.
    return Filled() && !(o && o->showing());
}

// State is static and can outlive the engine, so the reference is read only while an engine
// exists.
AdOverlay* AdNetwork::Overlay() { return Engine::Exists() ? S().overlay.get() : nullptr; }

AdOverlay* AdNetwork::EnsureOverlay() {
    if (AdOverlay* o = Overlay()) return o;
    GameObject* root = GameObject::Create("AdOverlay");
    DontDestroyOnLoad(root);
    // The panel is a child object so that hiding it leaves the root active, with the overlay and
    // bot components that need their updates.
    GameObject* panel = GameObject::Create("AdOverlayPanel", &root->transform());
    panel->SetActive(false);
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->panel = panel;
    root->AddComponent<AdBotViewer>()->overlay = overlay;
    S().overlay = overlay;
    // Runs after panel is assigned, because the builder places its widgets under it.
    if (S().viewBuilder) S().viewBuilder(*overlay);
    return overlay;
}

bool AdNetwork::ShowRewarded(std::function<void()> onRewarded) {
    if (!Engine::Exists()) {
        Log::Error("advert: no engine to show a rewarded advert on");
        return false;
    }
    if (!RewardedReady()) {
        // Why() knows only about the settings, so an advert already on screen has to be ruled out
        // first.
        Log::Info("advert: no rewarded advert to show ({})", Overlay() && Overlay()->showing() ? "one is showing" : Why());
        return false;
    }
    // RewardedReady() has just established that nothing is showing, so this cannot overwrite the
    // pending reward of another advert.
    EnsureOverlay()->ShowRewarded(S().settings.rewardedSeconds, std::move(onRewarded));
    return true;
}

bool AdNetwork::ShowInterstitial(AdPlacement placement) {
    if (!Engine::Exists()) return false;
    if (!Filled()) {
        Log::Info("advert: no interstitial for the {} placement ({})", ToString(placement), Why());
        return false;
    }
    AdOverlay* o = EnsureOverlay();
    if (o->showing()) {
        Log::Info("advert: interstitial for the {} placement skipped: an advert is showing", ToString(placement));
        return false;
    }
    Log::Info("advert: interstitial for the {} placement", ToString(placement));
    o->ShowInterstitial(S().settings.interstitialSeconds);
    return true;
}

bool AdNetwork::ShowBanner(BannerPosition position) {
    State& s = S();
    // Stored even when no banner can be shown, so BannerPlace() gives the last requested position
    // and BannerShowing() tells whether a banner is up.
    s.bannerPosition = position;
    if (!Filled()) {
        Log::Info("advert: no rectangle banner to show ({})", Why());
        s.bannerShowing = false;
        return false;
    }
    s.bannerShowing = true;
    Log::Info("advert: rectangle banner shown at {}", ToString(position));
    return true;
}

void AdNetwork::HideBanner() {
    if (S().bannerShowing) Log::Info("advert: rectangle banner hidden");
    S().bannerShowing = false;
}

bool AdNetwork::BannerShowing() { return S().bannerShowing; }
BannerPosition AdNetwork::BannerPlace() { return S().bannerPosition; }

void AdNetwork::SetOverlayViewBuilder(std::function<void(AdOverlay&)> builder) {
    S().viewBuilder = std::move(builder);
}

void AdNetwork::DeliverReward(std::function<void()> onRewarded) {
    // Calling an empty std::function throws, and here that would happen on the network thread, so
    // an advert without a callback ends at this point.
    if (!onRewarded) return;
    NetworkThread().Post(std::move(onRewarded));
}

void AdNetwork::WaitIdle() { NetworkThread().WaitIdle(); }
bool AdNetwork::IsNetworkThread() { return NetworkThread().IsThisThread(); }

}  // namespace haulage
