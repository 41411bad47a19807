// Cost of mixing one device buffer (1024 frames, ~21 ms at 48 kHz) against its real-time
// budget, for the voice counts a drift race reaches (3 engine loops a truck, wheel
// sounds, music, effects) and beyond. Prints the share of real time spent mixing.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace haulage;

namespace {

constexpr int kFrames = 1024;

struct Rig {
    Engine engine;
    Audio* audio = engine.AddSubsystem(std::make_unique<Audio>(AudioSettings{.useDevice = false, .advanceWithFrames = false}));
    std::vector<float> out = std::vector<float>(kFrames * 2);

    explicit Rig(int voices) {
        const std::shared_ptr<AudioClip> clips[] = {ClipFactory::EngineLoop(EngineSound::Idle),
                                                    ClipFactory::EngineLoop(EngineSound::Low),
                                                    ClipFactory::EngineLoop(EngineSound::High), ClipFactory::Skid(),
                                                    ClipFactory::Music(MusicMood::Drift)};
        for (int i = 0; i < voices; ++i) {
            auto* s = GameObject::Create("s" + std::to_string(i))->AddComponent<AudioSource>();
            s->playOnAwake = false;
            s->clip = clips[i % 5];
            s->loop = true;
            s->volume = 0.05f;
            s->pitch = 1.0f + 0.37f * float(i % 7);  // resampled, as engine loops are
            s->Play();
        }
    }
};

void BM_MixBuffer(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        rig.audio->MixInto(rig.out.data(), kFrames);
        benchmark::DoNotOptimize(rig.out.data());
    }
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double budget = double(kFrames) / 48000.0 * double(state.iterations());
    state.counters["pct_of_real_time"] = 100.0 * spent / budget;
}
BENCHMARK(BM_MixBuffer)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
