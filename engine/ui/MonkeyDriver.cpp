/*
 * Plays the game with random taps, holds, drags, keys and texts, and reports when the game stops
 * reacting. EndFrame drives it: Continue advances the current action by one frame and calls Begin
 * for the next one after a pause, while about twice a second Targets hashes what is on screen and
 * Watch compares the hash with the last. Begin uses the same Targets to find widgets worth
 * touching. Input goes out as injected events, and random choices come from the seeded state, so
 * one is applied through the normal input path and the other depends on the seed.
 */
#include "engine/ui/MonkeyDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputInjection.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIScreen.h"

#include <SDL2/SDL_events.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace haulage {

namespace {

// How often the screen is compared with the last time (seconds of frames).
constexpr float kWatchSeconds = 0.5f;

// The closing 0xFF, a byte that valid UTF-8 never contains, keeps neighbouring strings apart: "ab"
// then "c" hashes differently from "a" then "bc".
void Mix(std::uint64_t& h, std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 0x100000001B3ull;
    h = (h ^ 0xFF) * 0x100000001B3ull;
}

void Mix(std::uint64_t& h, long long v) { Mix(h, std::string_view(reinterpret_cast<const char*>(&v), sizeof v)); }

// Coarse steps hide small jitter: with step 0.25, 10.0 and 10.1 both give 40, while 10.2 gives 41.
// NaN and infinity have no usable llround result, so they become -1.
long long Rounded(float v, float step) { return std::isfinite(v) ? std::llround(v / step) : -1; }

const SDL_Keycode kKeys[] = {SDLK_UP,    SDLK_DOWN,     SDLK_LEFT,     SDLK_RIGHT,  SDLK_w,      SDLK_a,  SDLK_s,
                             SDLK_d,     SDLK_SPACE,    SDLK_r,        SDLK_c,      SDLK_LSHIFT, SDLK_p,  SDLK_h,
                             SDLK_m,     SDLK_PAGEUP,   SDLK_PAGEDOWN, SDLK_ESCAPE, SDLK_RETURN, SDLK_1,  SDLK_2,
                             SDLK_3,     SDLK_BACKSPACE, SDLK_TAB,     SDLK_e,      SDLK_q,      SDLK_f,  SDLK_g};

const char* const kTexts[] = {"Ann", "Trucker 99", "", " ", "ÄÖÜ ß", "日本語のテキスト", "😀🚚", "a very long name that goes on and on past any field",
                              "<>&\"'", "\\n\\t", "0", "-1", "DROP TABLE"};

}  // namespace

MonkeyDriver::MonkeyDriver(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0xD1B54A32D192ED03ull) {}

// SplitMix64: the state moves by an odd constant, so it passes through all 2^64 values before
// repeating. The unsigned overflow is intended.
std::uint64_t MonkeyDriver::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Vec2 MonkeyDriver::InsideScreen(Vec2 p) const {
    const Vec2 size = UIScreen::size();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the screen is smaller than 2 pixels. At 1280x720, (-5, 900) becomes (1, 719).
    return {std::clamp(p.x, 1.0f, std::max(1.0f, size.x - 1.0f)), std::clamp(p.y, 1.0f, std::max(1.0f, size.y - 1.0f))};
}

// A single walk yields both the hash and the list of touchable widgets. The hash must cover
// whatever counts as progress; a change left out of it looks like a standstill to Watch.
std::vector<MonkeyDriver::Target> MonkeyDriver::Targets(std::uint64_t& fingerprint) {
    std::vector<Target> out;
    std::uint64_t h = 0xCBF29CE484222325ull;
    const Scene& scene = SceneManager::GetActiveScene();
    Mix(h, scene.name());
    Mix(h, static_cast<long long>(scene.buildIndex()));
    const Vec2 screen = UIScreen::size();
    UILayout::Walk([&](const UINode& n) {
        GameObject& o = *n.object;
        Mix(h, o.name);
        if (const Text* t = o.GetComponent<Text>()) Mix(h, t->text);
        if (const InputField* f = o.GetComponent<InputField>()) Mix(h, f->text());
        if (const Toggle* t = o.GetComponent<Toggle>()) Mix(h, static_cast<long long>(t->isOn()));
        if (const Slider* s = o.GetComponent<Slider>()) Mix(h, Rounded(s->value(), 0.01f));
        if (const Image* i = o.GetComponent<Image>()) Mix(h, Rounded(i->fillAmount, 0.01f));  // progress bars
        const Selectable* sel = o.GetComponent<Selectable>();
        const bool drag = o.GetComponent<EventTrigger>() || o.GetComponent<ScrollRect>() || o.GetComponent<Slider>();
        if (sel) Mix(h, static_cast<long long>(sel->IsInteractable()));
        // Comes after the hashing, so a disabled or blocked widget still counts towards the
        // fingerprint but is not offered as a target.
        if (!(drag || (sel && sel->IsInteractable())) || !n.interactable || !n.blocksRaycasts) return;
        const Rect b = n.ScreenBounds();
        if (b.xMax() < 0.0f || b.yMax() < 0.0f || b.xMin() > screen.x || b.yMin() > screen.y) return;
        out.push_back({o.name, b.center(), b.size() * 0.5f, drag});
    });
    // Where things stand: the scene's root objects (trucks, cameras, traffic) and the kept ones.
    for (const Scene* s : {&scene, static_cast<const Scene*>(&Engine::Current().keptScene())})
        for (GameObject* root : s->GetRootGameObjects()) {
            // Only active roots count, by position: a truck that drives on is progress even while
            // the interface stays the same.
            if (!root->activeSelf()) continue;
            const Vec3 p = root->transform().position();
            Mix(h, Rounded(p.x, 0.25f));
            Mix(h, Rounded(p.y, 0.25f));
            Mix(h, Rounded(p.z, 0.25f));
        }
    fingerprint = h;
    return out;
}

void MonkeyDriver::Begin() {
    std::uint64_t ignored = 0;
    const std::vector<Target> targets = Targets(ignored);
    const Vec2 screen = UIScreen::size();
    auto inside = [&](const Target& t) {
        // The 0.8 keeps touches off the edges: centre 100 and half 50 give 60 to 140.
        return InsideScreen(t.centre + Vec2((Unit() * 2.0f - 1.0f) * t.half.x, (Unit() * 2.0f - 1.0f) * t.half.y) * 0.8f);
    };
    auto anywhere = [&] { return Vec2(Unit() * screen.x, Unit() * screen.y); };
    const float roll = Unit();
    ++actions_;
    // One roll picks the action: below 0.50 a tap on a widget, to 0.62 a hold, to 0.75 a drag, to
    // 0.90 a key, to 0.93 a text, and above that a tap anywhere. With no targets the first two
    // bands fall through to the drag, which then starts anywhere.
    if (roll < 0.50f && !targets.empty()) {
        from_ = inside(targets[Below(targets.size())]);
        act_ = Act::Tap;
    } else if (roll < 0.62f && !targets.empty()) {
        from_ = inside(targets[Below(targets.size())]);
        act_ = Act::Hold;
        left_ = 0.2f + 2.8f * Unit();
    } else if (roll < 0.75f) {
        std::vector<const Target*> drags;
        for (const Target& t : targets)
            if (t.drag) drags.push_back(&t);
        from_ = !drags.empty() && Unit() < 0.8f ? inside(*drags[Below(drags.size())]) : anywhere();
        // Half the drags end anywhere, the others within a quarter of the screen from the start on
        // each axis, 320 pixels at width 1280.
        to_ = Unit() < 0.5f ? anywhere() : InsideScreen(from_ + Vec2(Unit() - 0.5f, Unit() - 0.5f) * screen * 0.5f);
        act_ = Act::Drag;
        length_ = left_ = 0.1f + 1.1f * Unit();
    } else if (roll < 0.90f) {
        key_ = kKeys[Below(std::size(kKeys))];
        InjectKey(SDL_KEYDOWN, key_);
        act_ = Act::Key;
        left_ = 0.05f + 2.45f * Unit();
        return;
    } else if (roll < 0.93f) {
        InjectText(kTexts[Below(std::size(kTexts))]);
        act_ = Act::Done;
        return;
    } else {
        from_ = anywhere();
        act_ = Act::Tap;
    }
    // Reached by pointer actions only; keys and texts have returned. Each press takes a new id,
    // and Continue or ReleaseAll must release that same id.
    pointer_ = nextPointer_++;
    EventSystem::InjectPointerDown(pointer_, from_.x, from_.y);
}

void MonkeyDriver::Continue(float dt) {
    switch (act_) {
        case Act::Tap:
            // Sent one call after the press, so the two are applied at the start of different
            // frames and the widget is seen pressed in between.
            EventSystem::InjectPointerUp(pointer_, from_.x, from_.y);
            act_ = Act::Done;
            break;
        case Act::Hold:
            if ((left_ -= dt) > 0.0f) return;
            EventSystem::InjectPointerUp(pointer_, from_.x, from_.y);
            act_ = Act::Done;
            break;
        case Act::Drag: {
            left_ -= dt;
            // Progress from 0 to 1: with length_ 0.8 and left_ 0.2, t is 0.75. A long frame that
            // overshoots is clamped to 1, and the release then lands exactly on to_.
            const float t = length_ > 0.0f ? std::clamp(1.0f - left_ / length_, 0.0f, 1.0f) : 1.0f;
            const Vec2 p = glm::mix(from_, to_, t);
            if (t < 1.0f) {
                EventSystem::InjectPointerMove(pointer_, p.x, p.y);
                return;
            }
            EventSystem::InjectPointerUp(pointer_, to_.x, to_.y);
            act_ = Act::Done;
            break;
        }
        case Act::Key:
            if ((left_ -= dt) > 0.0f) return;
            InjectKey(SDL_KEYUP, key_);
            act_ = Act::Done;
            break;
        case Act::Done:
            // A pause before the next action, as a player's hands take.
            act_ = Act::Idle;
            left_ = 0.4f * Unit();
            break;
        case Act::Idle:
            if ((left_ -= dt) > 0.0f) return;
            Begin();
            break;
    }
}

// Lets go of whatever the current action holds, so no finger or key stays down across a restart or
// after a stuck report. Idle and Done hold nothing. With left_ at 0 the next Continue may begin at
// once.
void MonkeyDriver::ReleaseAll() {
    if (act_ == Act::Tap || act_ == Act::Hold || act_ == Act::Drag) EventSystem::InjectPointerUp(pointer_, from_.x, from_.y);
    if (act_ == Act::Key) InjectKey(SDL_KEYUP, key_);
    act_ = Act::Idle;
    left_ = 0.0f;
}

void MonkeyDriver::AfterSceneLoad(Scene& scene) {
    ++sceneLoads_;
    ++scenesSeen_[scene.name()];
    sameFor_ = 0.0f;  // a new scene is progress
}

void MonkeyDriver::Watch(float dt, std::uint64_t fingerprint) {
    if (fingerprint != lastFingerprint_) {
        lastFingerprint_ = fingerprint;
        sameFor_ = 0.0f;
        return;
    }
    sameFor_ += dt;
    // Time adds up over equal fingerprints only. With checks 0.5 s apart and stuckSeconds at 10,
    // the 20th unchanged check in a row reports.
    if (sameFor_ < stuckSeconds) return;
    std::string shown, texts;
    int widgets = 0, lines = 0;
    UILayout::Walk([&](const UINode& n) {
        // The report stays short: the first 16 widgets and the first 8 non-empty texts, each text
        // cut to 40 bytes.
        if (n.object->GetComponent<Selectable>() && widgets++ < 16) shown += (shown.empty() ? "" : ", ") + n.object->name;
        if (const Text* t = n.object->GetComponent<Text>(); t && !t->text.empty() && lines++ < 8)
            texts += (texts.empty() ? "\"" : ", \"") + t->text.substr(0, 40) + "\"";
    });
    stuckReport_ = fmt::format("nothing changed for {:.0f} s in scene '{}' ({} actions so far); widgets: {}; texts: {}",
                               sameFor_, SceneManager::GetActiveScene().name(), actions_, shown.empty() ? "none" : shown,
                               texts.empty() ? "none" : texts);
    Log::Error("monkey: stuck: {}", stuckReport_);
    std::fprintf(stderr, "monkey: stuck: %s\n", stuckReport_.c_str());
    ReleaseAll();
    if (quitWhenStuck) Engine::Current().quitRequested = true;
}

void MonkeyDriver::EndFrame() {
    if (stuck()) return;
    Engine& engine = Engine::Current();
    // A quit the game asked for becomes a restart. Held input is released first, and the time
    // scale is reset because a quit from a paused game would otherwise carry its 0 into the new
    // run.
    if (engine.quitRequested) {
        // The player opens the app again.
        engine.quitRequested = false;
        ReleaseAll();
        ++restarts_;
        Time::timeScale = 1.0f;
        SceneManager::LoadScene(restartScene);
        return;
    }
    // Unscaled time, so the driver keeps acting, and keeps watching, while the game is paused.
    const float dt = Time::unscaledDeltaTime;
    Continue(dt);
    if ((sinceCheck_ += dt) >= kWatchSeconds) {
        std::uint64_t fingerprint = 0;
        Targets(fingerprint);
        // Passes the time really elapsed, not kWatchSeconds: with frames of 0.3 s a check comes
        // after 0.6 s.
        Watch(sinceCheck_, fingerprint);
        sinceCheck_ = 0.0f;
    }
}

// Scenes are listed with their load counts, as in "A x2, B x1".
std::string MonkeyDriver::Summary() const {
    std::string scenes;
    for (const auto& [name, n] : scenesSeen_) scenes += fmt::format("{}{} x{}", scenes.empty() ? "" : ", ", name, n);
    return fmt::format("monkey: {} actions, {} scene loads ({}), {} restarts; {}", actions_, sceneLoads_,
                       scenes.empty() ? "none" : scenes, restarts_, stuck() ? "STUCK: " + stuckReport_ : "never stuck");
}

}  // namespace haulage
