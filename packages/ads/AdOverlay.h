#pragma once
// The full-screen advert: a rewarded advert counts down in real time (pausing the game
// does not stop it) and pays only if the player keeps it open to the end; the close
// button forfeits the reward. An interstitial can be closed at once and closes itself
// when its time is up. This component holds the state; the widgets that show it are
// built under `panel` by the view builder of AdNetwork.
#include "engine/core/Core.h"

#include <functional>
#include <string>

namespace haulage {

enum class AdKind { None, Rewarded, Interstitial };

class AdOverlay : public Component {
public:
    // Shown while an advert is on screen, hidden otherwise.
    Ref<GameObject> panel;
    // Called whenever the countdown text changes (the UI's text widget binds here).
    std::function<void(const std::string&)> onCountdownText;

    AdKind kind() const { return kind_; }
    bool showing() const { return kind_ != AdKind::None; }
    float secondsLeft() const { return left_; }
    // "Reward in 5", "Closes in 3"; empty while nothing shows.
    std::string countdownText() const;

    // The close button.
    void CloseAdBtn();

    void ShowRewarded(float seconds, std::function<void()> onRewarded);
    void ShowInterstitial(float seconds);

    void Update() override;
    void OnDestroy() override;

private:
    void Begin(AdKind kind, float seconds);
    void End();
    void RefreshText();

    AdKind kind_ = AdKind::None;
    float left_ = 0.0f;
    float watched_ = 0.0f;
    std::function<void()> reward_;
    std::string shownText_;
};

}  // namespace haulage
