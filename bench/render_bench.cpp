// Frame time, draw calls and triangles of the render demo (with its HUD) at 1280x720 on SDL's offscreen
// driver (Mesa llvmpipe on the build machines). Targets: 60 fps or better, at most 150
// draw calls and 150,000 triangles a frame.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/demo/RenderDemo.h"
#include "engine/ui/UISystem.h"

#include <cstdio>
#include <memory>

using namespace haulage;

namespace {

struct Rig {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
};

std::unique_ptr<Rig> MakeRig(int msaa, std::string* error) {
    auto rig = std::make_unique<Rig>();
    rig->window = Window::CreateOffscreen(1280, 720, error, msaa);
    if (!rig->window) return nullptr;
    rig->engine = std::make_unique<Engine>();
    UISystem::Install(*rig->engine);  // the HUD, drawn by the renderer like in the game
    rig->renderer = rig->engine->AddSubsystem(std::make_unique<Renderer>(rig->window.get()));
    if (!rig->renderer->windowed()) {
        *error = "renderer could not start";
        return nullptr;
    }
    rig->engine->BuildScene([] { RenderDemo::Build(); });
    return rig;
}

void DemoFrame(benchmark::State& state) {
    std::string error;
    auto rig = MakeRig(static_cast<int>(state.range(0)), &error);
    if (!rig) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    // Each frame: the whole engine step, with the renderer drawing at its end, and a wait
    // for the GPU (llvmpipe's threads) to finish it, as a swap would.
    for (int i = 0; i < 3; ++i) rig->engine->Step(1.0f / 60.0f);
    for (auto _ : state) {
        rig->engine->Step(1.0f / 60.0f);
        rig->renderer->WaitForGpu();
    }
    const RenderStats& s = rig->renderer->stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["cpu_ms"] = s.cpuMilliseconds;
    std::printf("render demo 1280x720 (msaa arg %d): %d draw calls (%d shadow, %d overlay), %lld triangles, %d cameras\n",
                static_cast<int>(state.range(0)), s.drawCalls, s.shadowDrawCalls, s.overlayDrawCalls,
                static_cast<long long>(s.triangles), s.cameras);
}
// -1: anti-aliasing as chosen for the device (none on llvmpipe); 4: forced 4x.
BENCHMARK(DemoFrame)->Arg(-1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
