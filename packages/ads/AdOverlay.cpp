/*
 * Runs one advert at a time. A Show call stores or clears the reward and enters Begin, Update
 * counts down, and either the end of the countdown or CloseAdBtn leads to End, which sets kind_
 * back to None. Only the countdown path passes the reward to AdNetwork; closing drops it.
 */
#include "packages/ads/AdOverlay.h"

#include "packages/ads/AdNetwork.h"

#include <cmath>

namespace haulage {

namespace {
// Float sums of frame times land a hair short of the whole duration.
constexpr float kEndSlack = 1e-4f;
}  // namespace

std::string AdOverlay::countdownText() const {
    // Rounds up, so 4.2 s left reads as 5. The slack comes off first, so a leftover such as
    // 4.00005 reads as 4 and not 5.
    int whole = static_cast<int>(std::ceil(std::max(0.0f, left_ - kEndSlack)));
    switch (kind_) {
        case AdKind::Rewarded: return "Reward in " + std::to_string(whole);
        case AdKind::Interstitial: return "Closes in " + std::to_string(whole);
        case AdKind::None: break;
    }
    return {};
}

void AdOverlay::Begin(AdKind kind, float seconds) {
    kind_ = kind;
    left_ = std::max(0.0f, seconds);
    watched_ = 0.0f;
    if (panel) panel->SetActive(true);
    RefreshText();
}

void AdOverlay::ShowRewarded(float seconds, std::function<void()> onRewarded) {
    reward_ = std::move(onRewarded);
    Begin(AdKind::Rewarded, seconds);
    Log::Info("advert: rewarded advert shown ({} s to the reward)", left_);
}

void AdOverlay::ShowInterstitial(float seconds) {
    reward_ = nullptr;
    Begin(AdKind::Interstitial, seconds);
    Log::Info("advert: interstitial shown");
}

void AdOverlay::Update() {
    if (!showing()) return;
    float dt = Time::unscaledDeltaTime;  // adverts play on while the game is paused
    left_ = std::max(0.0f, left_ - dt);
    watched_ += dt;
    // A remainder within the slack counts as finished, so rounding residue does not hold the
    // advert open for another frame.
    if (left_ > kEndSlack) {
        RefreshText();
        return;
    }
    if (kind_ == AdKind::Rewarded) {
        Log::Info("advert: rewarded advert watched to the end; reward granted");
        AdNetwork::DeliverReward(std::move(reward_));
        // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
        reward_ = nullptr;
    } else {
        Log::Info("advert: interstitial finished");
    }
    End();
}

void AdOverlay::CloseAdBtn() {
    if (!showing()) return;
    if (kind_ == AdKind::Rewarded)
        Log::Info("advert: rewarded advert closed after {:.1f} s; no reward", watched_);
    else
        Log::Info("advert: interstitial closed");
    reward_ = nullptr;  // forfeited: the callback never runs
    End();
}

void AdOverlay::End() {
    kind_ = AdKind::None;
    left_ = 0.0f;
    if (panel) panel->SetActive(false);
    RefreshText();
}

void AdOverlay::RefreshText() {
    std::string text = countdownText();
    // Update gets here nearly every frame, but going from 4.9 to 4.8 s leaves the text at 5, so
    // the listener is not called.
    if (text == shownText_) return;
    shownText_ = text;
    if (onCountdownText) onCountdownText(shownText_);
}

// If the overlay goes away in mid-advert, the pending reward is dropped just as it is on closing.
void AdOverlay::OnDestroy() { reward_ = nullptr; }

}  // namespace haulage
