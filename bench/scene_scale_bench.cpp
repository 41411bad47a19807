// Costs that must not grow with the size of a scene: a physics step among many static
// colliders that do not move (city blocks, kerbs, trees), and unloading a scene.
//   - one 50 Hz step with 0, 500, 2,000, 8,000 and 20,000 static box colliders, with ten
//     boxes falling and sliding and a kinematic lift moving in every case. Target: the
//     step with 20,000 at most 1.5x the step with 500.
//   - replacing a scene of N objects (half of them children, a component on each) by an
//     empty one; the time per object must stay flat as N grows (linear unload).
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace haulage;

namespace {

constexpr float kStep = 0.02f;

// A grid of static boxes, a floor, and a few things that move.
void BuildStatics(int n) {
    GameObject* floor = GameObject::Create("Floor");
    auto* fb = floor->AddComponent<BoxCollider>();
    fb->size = Vec3(4000.0f, 1.0f, 4000.0f);
    fb->center = Vec3(0.0f, -0.5f, 0.0f);
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
    // In blocks of 100 under one parent each, as a level groups its props.
    GameObject* block = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0) block = GameObject::Create("Block " + std::to_string(i / 100));
        GameObject* o = GameObject::Create("Prop", &block->transform());
        float x = static_cast<float>(i % side) * 12.0f - 1800.0f;
        float z = static_cast<float>(i / side) * 12.0f - 1800.0f;
        o->transform().SetPosition(Vec3(x, 1.0f, z));
        o->AddComponent<BoxCollider>()->size = Vec3(4.0f, 2.0f, 4.0f);
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* o = GameObject::Create("Crate");
        o->transform().SetPosition(Vec3(30.0f + 3.0f * float(i), 2.0f + float(i), 30.0f));
        o->AddComponent<BoxCollider>()->size = Vec3(1.0f);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->mass = 50.0f;
    }
}

struct Lift : Component {
    float t = 0.0f;
    void FixedUpdate() override {
        t += Time::fixedDeltaTime;
        transform().SetPosition(Vec3(60.0f, 1.0f + std::sin(t), 60.0f));
    }
};

void PhysicsStep(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    Engine engine;
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    const int n = static_cast<int>(state.range(0));
    engine.BuildScene([n] {
        BuildStatics(n);
        GameObject* lift = GameObject::Create("Lift");
        lift->AddComponent<BoxCollider>()->size = Vec3(4.0f, 0.5f, 4.0f);
        lift->AddComponent<Rigidbody>()->SetIsKinematic(true);
        lift->AddComponent<Lift>();
    });
    for (int i = 0; i < 50; ++i) engine.Step(kStep);
    for (auto _ : state) engine.Step(kStep);
    state.counters["static_colliders"] = n;
}
BENCHMARK(PhysicsStep)->Arg(0)->Arg(500)->Arg(2000)->Arg(8000)->Arg(20000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

struct Tick : Component {
    int n = 0;
    void Update() override { ++n; }
};

void UnloadScene(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        engine.BuildScene([n] {
            for (int i = 0; i < n / 2; ++i) {
                GameObject* o = GameObject::Create("Root");
                o->AddComponent<Tick>();
                GameObject::Create("Child", &o->transform())->AddComponent<Tick>();
            }
        });
        engine.Step(kStep);
        state.ResumeTiming();
        engine.BuildScene([] {});
    }
    state.counters["objects"] = n;
}
BENCHMARK(UnloadScene)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMicrosecond)->Iterations(5);

class Collect final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> us;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) us[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto get = [&](const std::string& name) {
        for (auto& [k, v] : reporter.us)
            if (k.rfind(name, 0) == 0) return v;
        return -1.0;
    };
    double s500 = get("PhysicsStep/500/"), s20k = get("PhysicsStep/20000/");
    if (s500 > 0 && s20k > 0)
        std::printf("physics step, 20000 static colliders against 500: %.1f us / %.1f us = %.2fx (target 1.5x)\n", s20k,
                    s500, s20k / s500);
    // Per object; beyond the caches' size the time per object rises with memory traffic
    // alone (the instructions per object stay the same: count them with callgrind,
    // --toggle-collect='haulage::Engine::DestroyTrees*').
    for (int n : {2000, 8000, 32000}) {
        double us = get("UnloadScene/" + std::to_string(n) + "/");
        if (us > 0) std::printf("scene unload, %d objects: %.0f ns an object\n", n, 1000.0 * us / n);
    }
    return 0;
}
