/*
 * Builds one overlay canvas the first time a message is shown and keeps it across scene loads;
 * later messages reuse it by changing the text, restarting the countdown and showing the panel
 * again. Update counts the time down and hides the panel, and Current reports the text only while
 * the panel is active.
 */
#include "engine/ui/ScreenNotice.h"

#include "engine/ui/UIFactory.h"

namespace haulage {

namespace {
// Above every scene's canvases.
constexpr int kSortingOrder = 30000;
Ref<ScreenNotice> g_notice;
}  // namespace

// The message is logged before the engine check, so it reaches the log even when there is no
// engine to draw it.
void ScreenNotice::Show(const std::string& message, float seconds) {
    Log::Warn("on screen: {}", message);
    if (!Engine::Exists()) return;
    if (!g_notice) {
        Canvas* canvas = UIFactory::CreateCanvas(kObjectName, kSortingOrder);
        GameObject& root = canvas->gameObject();
        DontDestroyOnLoad(&root);
        ScreenNotice* notice = root.AddComponent<ScreenNotice>();
        Image* panel = UIFactory::CreatePanel(&canvas->transform(), "ScreenNoticePanel", Vec4(0.10f, 0.05f, 0.04f, 0.92f));
        panel->raycastTarget = false;
        panel->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -90.0f}, {1600.0f, 150.0f});
        Text* text = UIFactory::CreateText(&panel->transform(), "ScreenNoticeText", "", 34.0f);
        text->GetComponent<RectTransform>()->Stretch(30.0f, 10.0f, 30.0f, 10.0f);
        text->bestFit = true;
        text->bestFitMinSize = 18.0f;
        notice->panel_ = &panel->gameObject();
        notice->text_ = text;
        g_notice = notice;
    }
    g_notice->text_->text = message;
    g_notice->remaining_ = seconds;
    g_notice->panel_->SetActive(true);
}

std::string ScreenNotice::Current() {
    // A hidden panel keeps its last text, so the panel's state decides, not the text.
    if (!g_notice || !g_notice->panel_ || !g_notice->panel_->activeSelf() || !g_notice->text_) return {};
    return g_notice->text_->text;
}

void LeaveWithNotice::Start() {
    ScreenNotice::Show(message, 10.0f);
    // The time scale is static, not part of the scene, so normal speed is restored before leaving.
    Time::timeScale = 1.0f;
    SceneManager::LoadScene(buildIndex);
}

void ScreenNotice::Update() {
    if (!panel_ || !panel_->activeSelf()) return;
    remaining_ -= Time::unscaledDeltaTime;
    if (remaining_ <= 0.0f) panel_->SetActive(false);
}

}  // namespace haulage
