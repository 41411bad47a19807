// What the user interface costs per frame: laying out and drawing a driving HUD and a
// long menu list into the overlay, hit-testing a touch, and a clock text that changes
// every frame. Reported as the share of a 60 fps frame (16.7 ms) each one takes.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/UI.h"

#include <cmath>
#include <string>

using namespace haulage;

namespace {


// A still scene of 22 elements: eight icon buttons, six text buttons, a gauge, a partly filled
// ring and six texts. BM_OverlayHud changes none of them in its loop, so each Build there has the
// same work to do.
void Hud() {
    Transform* root = &UIFactory::CreateCanvas("HUD")->transform();
    // The loop below runs to a fixed 8, so this list must keep at least that many names.
    const char* icons[] = {"pause", "home", "restart", "gear", "arrow_left", "arrow_right", "play", "tick"};
    for (int i = 0; i < 8; ++i) {
        Button* b = UIFactory::CreateIconButton(root, "Icon" + std::to_string(i), icons[i]);
        // Icons are 110 wide and start 130 apart, which leaves gaps of 20; the last one starts at
        // 30 + 130 * 7 = 940.
        b->GetComponent<RectTransform>()->Place({0, 1}, {30.0f + 130.0f * float(i), -30}, {110, 110});
    }
    for (int i = 0; i < 6; ++i) {
        Button* b = UIFactory::CreateButton(root, "Btn" + std::to_string(i), "BUTTON " + std::to_string(i));
        b->GetComponent<RectTransform>()->Place({1, 0}, {-30, 30.0f + 130.0f * float(i)}, {300, 110});
    }
    Image* g = UIFactory::CreateImage(root, "Gauge", "gauge");
    g->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 30}, {300, 300});
    Image* f = UIFactory::CreateFillImage(root, "Fuel", "ring", FillMethod::Radial360, 0.6f);
    f->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 200});
    for (int i = 0; i < 6; ++i) {
        Text* t = UIFactory::CreateText(root, "Text" + std::to_string(i), "Text number " + std::to_string(i), 40);
        t->GetComponent<RectTransform>()->Place({0, 0}, {30, 400.0f + 60.0f * float(i)}, {500, 60});
    }
}

void Menu() {
    Transform* root = &UIFactory::CreateCanvas("Menu")->transform();
    ScrollRect* list = UIFactory::CreateScrollView(root, "List");
    list->GetComponent<RectTransform>()->Stretch(100, 100, 100, 100);
    // The scroll height is worked out by hand: 200 rows * 130 = 26000, against a screen 720 high.
    // The row count and the spacing are repeated in the loop below, so all of them have to change
    // together.
    list->content->sizeDelta = Vec2(0, 200 * 130.0f);
    for (int i = 0; i < 200; ++i) {
        Button* b = UIFactory::CreateButton(&list->content->transform(), "LevelBtnPress" + std::to_string(i),
                                            "LEVEL " + std::to_string(i + 1));
        // Rows run downwards, from 0 for row 0 to -25870 for row 199, which leaves the last row
        // 130 of the content's height for its 110.
        b->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -130.0f * float(i)}, {700, 110});
        Image* lock = UIFactory::CreateImage(&b->transform(), "Lock", "lock");
        lock->GetComponent<RectTransform>()->Place({1, 0.5f}, {-20, 0}, {70, 70});
    }
}

struct Rig {
    // Takes a plain function pointer, so a lambda passed here must not capture anything. The
    // engine member is already constructed when this body runs.
    explicit Rig(void (*build)()) {
        // Set before the scene is built and stepped, so that the first frame already works at
        // 1280x720.
        UIScreen::SetSize(1280, 720);
        UISystem::Install(engine);
        engine.BuildScene(build);
        engine.Step(1.0f / 60.0f);  // first rasterisation of texts and the atlas
    }
    Engine engine;
};

// The counter becomes (1/60 * iterations) / seconds and is then inverted. For 1000 iterations in 1
// s that is 16.67, inverted 0.06: each iteration takes 6% of a frame.
void Report(benchmark::State& state) {
    // Seconds per iteration times 60: the share of one 60 fps frame.
    state.counters["frame_share"] = benchmark::Counter(
        1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_OverlayHud(benchmark::State& state) {
    // The rig is set up outside the timed loop, so the scene's creation and first step are not
    // counted.
    Rig rig(Hud);
    for (auto _ : state) UIOverlay::Build();
    // Read after the loop, so the counters describe the last overlay built. Three indices make one
    // triangle, and each command counts as one draw call.
    state.counters["triangles"] = double(UIOverlay::Current().indices.size() / 3);
    state.counters["draw_calls"] = double(UIOverlay::Current().commands.size());
    Report(state);
}
BENCHMARK(BM_OverlayHud);

void BM_OverlayMenu200Rows(benchmark::State& state) {
    Rig rig(Menu);
    for (auto _ : state) UIOverlay::Build();
    state.counters["triangles"] = double(UIOverlay::Current().indices.size() / 3);
    state.counters["draw_calls"] = double(UIOverlay::Current().commands.size());
    Report(state);
}
BENCHMARK(BM_OverlayMenu200Rows);

void BM_RaycastMenu200Rows(benchmark::State& state) {
    Rig rig(Menu);
    EventSystem* es = rig.engine.GetSubsystem<EventSystem>();
    // The point is the middle of the 1280x720 screen, inside the list. DoNotOptimize keeps the
    // otherwise unused result from being dropped along with the call.
    for (auto _ : state) benchmark::DoNotOptimize(es->Raycast(Vec2(640, 360)));
    Report(state);
}
BENCHMARK(BM_RaycastMenu200Rows);

void BM_ClockTextEveryFrame(benchmark::State& state) {
    Rig rig([] {
        Text* t = UIFactory::CreateText(&UIFactory::CreateCanvas()->transform(), "timer", "00:00.00", 60);
        t->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -30}, {400, 90});
    });
    // Looked up by name because the lambda above cannot capture a variable to hand the pointer
    // out.
    Text* t = GameObject::Find("timer")->GetComponent<Text>();
    int i = 0;
    for (auto _ : state) {
        ++i;
        // i counts hundredths of a second, 6000 to the minute: 6123 gives 01:01.23. The last two
        // digits differ from one iteration to the next, so no Build sees the text of the one
        // before.
        t->text = fmt::format("{:02}:{:02}.{:02}", i / 6000 % 60, i / 100 % 60, i % 100);
        UIOverlay::Build();
    }
    Report(state);
}
BENCHMARK(BM_ClockTextEveryFrame);

// Drawing one atlas picture the size of the speedometer: a shaded disc, a rim, a red arc,
// 21 ticks and a hub. Pictures are drawn the first time a process shows them.
void BM_PaintDial(benchmark::State& state) {
    using P = SpritePainter;
    const Vec2 c(128, 128);
    for (auto _ : state) {
        // The painter and the texture are made anew in each iteration, so their set-up and the
        // final copy are part of the measured time.
        P p(256, 256);
        p.Fill(P::Circle(c, 125), P::VerticalGradient(Vec4(0.2f, 0.21f, 0.25f, 1), Vec4(0.06f, 0.06f, 0.08f, 1), 4, 252));
        p.Fill(P::Ring(c, 121, 3.5f), Vec4(0.78f, 0.8f, 0.84f, 1));
        p.Fill(P::Arc(c, 106, 6, 345.6f, 405), Vec4(0.92f, 0.16f, 0.1f, 1));
        for (int i = 0; i <= 20; ++i) {
            // The 21 ticks are 13.5 degrees apart and span 270 degrees, from 135 to 135 + 13.5 *
            // 20 = 405, where the red arc ends too. Even ticks are longer and thicker than odd
            // ones.
            float a = (135.0f + 13.5f * float(i)) * Mathf::Deg2Rad;
            Vec2 d(std::cos(a), std::sin(a));
            p.Fill(P::Segment(c + d * (i % 2 ? 103.0f : 96.0f), c + d * 113.0f, i % 2 ? 1.3f : 2.6f), Vec4(1));
        }
        p.Fill(P::Circle(c, 13), Vec4(0.62f, 0.62f, 0.62f, 1));
        Texture2D t(256, 256);
        p.CopyTo(t, 0, 0);
        benchmark::DoNotOptimize(t.rgba.data());
    }
    Report(state);
}
BENCHMARK(BM_PaintDial);

}  // namespace

BENCHMARK_MAIN();
