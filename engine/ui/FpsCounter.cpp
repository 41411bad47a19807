/*
 * Builds a small overlay once and rewrites its text from frame times gathered in a window. Install
 * creates the canvas, panel and text and remembers the counter in g_counter, which Current reads;
 * Update adds up the frames and starts a new window after each write.
 */
#include "engine/ui/FpsCounter.h"

#include "engine/ui/UIFactory.h"

#include <algorithm>
#include <chrono>

namespace haulage {

namespace {
constexpr int kSortingOrder = 30001;  // above the screen notice
Ref<FpsCounter> g_counter;
}  // namespace

FpsCounter* FpsCounter::Install() {
    if (g_counter) return g_counter.get();
    // Nothing is remembered here, so a call made before the engine exists can be repeated later.
    if (!Engine::Exists()) return nullptr;
    Canvas* canvas = UIFactory::CreateCanvas(kObjectName, kSortingOrder);
    GameObject& root = canvas->gameObject();
    DontDestroyOnLoad(&root);
    FpsCounter* counter = root.AddComponent<FpsCounter>();
    Image* back = UIFactory::CreatePanel(&canvas->transform(), "FpsCounterPanel", Vec4(0.0f, 0.0f, 0.0f, 0.55f));
    back->raycastTarget = false;
    auto* rect = back->GetComponent<RectTransform>();
    // Anchors and pivot share the top-left corner, so the size extends right and down from it.
    rect->anchorMin = rect->anchorMax = rect->pivot = Vec2(0.0f, 1.0f);
    rect->anchoredPosition = Vec2(0.0f, 0.0f);  // a thin strip in the corner, above the buttons
    rect->sizeDelta = Vec2(520.0f, 34.0f);
    Text* text = UIFactory::CreateText(&back->transform(), "FpsCounterText", "", 24.0f, TextAnchor::MiddleLeft,
                                       Vec4(0.6f, 1.0f, 0.6f, 1.0f));
    text->raycastTarget = false;
    text->GetComponent<RectTransform>()->Stretch(10.0f, 0.0f, 6.0f, 0.0f);
    counter->text_ = text;
    g_counter = counter;
    return counter;
}

std::string FpsCounter::Current() {
    if (!g_counter || !g_counter->text_) return {};
    return g_counter->text_->text;
}

void FpsCounter::Update() {
    // Wall-clock frame time: a paused game (time scale 0) still shows how fast it draws.
    const double now = clock ? clock()
                             : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const bool first = last_ < 0.0;
    const float dt = static_cast<float>(now - last_);
    last_ = now;
    // The first call has no earlier time to subtract; it only stores one. A clock must not return
    // negative times, as those mark "no frame yet".
    if (first) return;
    windowTime_ += dt;
    longest_ = std::max(longest_, dt);
    ++frames_;
    if (windowTime_ < kWindowSeconds || !text_) return;
    const float mean = windowTime_ / float(frames_);
    // 24 frames of 20 ms and then one of 40 ms make 0.52 s, shown as "48 fps  20.8 ms  longest
    // 40.0 ms".
    text_->text = fmt::format("{:.0f} fps  {:.1f} ms  longest {:.1f} ms", float(frames_) / windowTime_,
                              mean * 1000.0f, longest_ * 1000.0f);
    windowTime_ = longest_ = 0.0f;
    frames_ = 0;
}

}  // namespace haulage
