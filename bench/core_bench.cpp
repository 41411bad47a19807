// Cost of the engine's frame loop and of object churn.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"

using namespace haulage;

namespace {

// Does next to nothing in Update, so the measured time is mostly the engine's own cost of reaching
// each component.
struct Spinner : Component {
    float angle = 0.0f;
    void Update() override { angle += 90.0f * Time::deltaTime; }
};

// The same idea for the fixed step.
struct Physicsy : Component {
    float v = 0.0f;
    void FixedUpdate() override { v += Time::fixedDeltaTime; }
};

// One frame (1/60 s, so most frames run one fixed step) of a scene with 10,000 active
// components spread over 2,000 objects in small trees.
void BM_FrameWith10kComponents(benchmark::State& state) {
    // Keeps messages below warning level out of the measured time.
    Log::SetLevel(LogLevel::Warn);
    Engine engine;
    engine.BuildScene([] {
        // Each pair of objects carries five components, two on the root and three on the child, so
        // 2,000 pairs make 10,000: 6,000 Spinner and 4,000 Physicsy.
        for (int i = 0; i < 2000; ++i) {
            auto* root = GameObject::Create("obj" + std::to_string(i));
            root->AddComponent<Spinner>();
            root->AddComponent<Physicsy>();
            auto* child = GameObject::Create("child", &root->transform());
            child->AddComponent<Spinner>();
            child->AddComponent<Spinner>();
            child->AddComponent<Physicsy>();
        }
    });
    // Takes the work of the very first frame out of the measurement.
    engine.Step();
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    // A fixed number, not a count: change it together with the loop above.
    state.counters["components"] = 10000;
}
BENCHMARK(BM_FrameWith10kComponents)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The template is a root with six wheels, seven objects with one Spinner each.
void BM_InstantiateAndDestroyTruckLikeTree(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    Engine engine;
    auto* tmpl = GameObject::Create("Truck");
    tmpl->AddComponent<Spinner>();
    for (int w = 0; w < 6; ++w) GameObject::Create("Wheel" + std::to_string(w), &tmpl->transform())->AddComponent<Spinner>();
    tmpl->SetActive(false);
    for (auto _ : state) {
        GameObject* c = Instantiate(*tmpl, Vec3(0), Quat(1, 0, 0, 0));
        Destroy(c);
        // Part of the timed round, so frame work left over from creating and destroying the copy
        // is counted, along with the cost of a nearly empty frame.
        engine.Step();
    }
}
BENCHMARK(BM_InstantiateAndDestroyTruckLikeTree)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
