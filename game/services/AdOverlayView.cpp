/*
 * Registers a builder with the advert network that fills an overlay's empty panel with its
 * widgets. The builder adds the sound hold, a top-most canvas, a backdrop, a card with texts and a
 * close button, then ties them to the overlay: countdown text comes in through onCountdownText,
 * and a click on the button goes out to CloseAdBtn.
 */
#include "game/services/AdOverlayView.h"

#include "engine/audio/AudioListener.h"
#include "engine/ui/UI.h"
#include "packages/ads/AdNetwork.h"
#include "packages/ads/AdOverlay.h"

namespace haulage {

namespace {
// The game falls silent while a full-screen advert is on screen, and sounds again as it
// was once the advert goes (the overlay's panel shows exactly while one is up).
class AdSoundHold : public Component {
public:
    void OnEnable() override {
        held_ = true;
        // The earlier state is remembered before it is overwritten, so a game that was already
        // paused stays silent after the advert.
        wasPaused_ = AudioListener::pause;
        AudioListener::pause = true;
    }
    void OnDisable() override {
        // Restores only after a matching OnEnable; otherwise the initial false in wasPaused_ could
        // unpause sound this component never held.
        if (!held_) return;
        held_ = false;
        AudioListener::pause = wasPaused_;
    }

private:
    bool held_ = false;
    bool wasPaused_ = false;
};
}  // namespace

void InstallAdOverlayView() {
    AdNetwork::SetOverlayViewBuilder([](AdOverlay& overlay) {
        GameObject* panel = overlay.panel;
        if (!panel) return;
        panel->AddComponent<RectTransform>();
        // Sits on the panel itself, so the hold follows the panel being enabled and disabled.
        panel->AddComponent<AdSoundHold>();
        // Above every game canvas, so nothing of the game can be touched through it.
        panel->AddComponent<Canvas>()->sortingOrder = 1000;
        Image* screen = UIFactory::CreateImage(&panel->transform(), "AdBackground", {}, Vec4(0.05f, 0.06f, 0.09f, 0.97f));
        auto* srt = screen->GetComponent<RectTransform>();
        srt->Stretch();
        // The stretched backdrop catches the touches that miss the close button, keeping them from
        // canvases below.
        screen->raycastTarget = true;
        Image* card = UIFactory::CreatePanel(&panel->transform(), "AdCard", Vec4(0.16f, 0.20f, 0.30f, 1.0f));
        card->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 40}, {1100, 560});
        Text* title = UIFactory::CreateText(&card->transform(), "AdTitle", "HAULAGE PRO TRUCKS", 64);
        title->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0, -110}, {1000, 120});
        Text* blurb = UIFactory::CreateText(&card->transform(), "AdBlurb", "Bigger rigs. Longer roads. Coming soon.", 40);
        blurb->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {1000, 100});
        Text* countdown = UIFactory::CreateText(&card->transform(), "AdCountdownText", overlay.countdownText(), 44,
                                                TextAnchor::MiddleCenter, UIFactory::accentColor);
        countdown->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {0, 90}, {1000, 90});
        Ref<Text> countdownRef = countdown;
        // The overlay keeps this callback, so it holds a Ref and tests it: a text update after the
        // widget is gone then does nothing.
        overlay.onCountdownText = [countdownRef](const std::string& text) {
            if (countdownRef) countdownRef->text = text;
        };
        Button* close = UIFactory::CreateIconButton(&panel->transform(), "CloseAdBtn", "cross",
                                                    Vec4(0.85f, 0.2f, 0.2f, 1.0f), 110.0f);
        close->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-90, -90}, {110, 110});
        // Closing is left to the overlay; the button itself hides nothing.
        close->onClick.AddListener(&overlay, &AdOverlay::CloseAdBtn);
    });
}

}  // namespace haulage
