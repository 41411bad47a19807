// One 50 Hz game step of six drift trucks on the test track: the vehicle model of each
// truck (driver, gearbox, slip, friction, surfaces, effects, visual wheels), the wheels'
// physics with its sub-steps, the tyre marks, and the rest of the frame.
#include "engine/core/Core.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/drift/AIVehicleDrift.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/VehicleControlDrift.h"
#include "scenes/drift_test/DriftTestScene.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace haulage;

namespace {

// Six trucks circling on their own throttle, some of them sliding.
void SetUp(Engine& engine, int trucks) {
    Random::InitState(3);
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    DriftTestOptions o;
    o.trucks = trucks;
    engine.BuildScene([&] { DriftTestScene::Build(o); }, DriftTestScene::kName, DriftTestScene::kBuildIndex);
    int i = 0;
    for (VehicleControlDrift* v : DriftTestScene::Trucks()) {
        v->vehicleMode = VehicleMode::AICar;
        v->canAITruckMove = true;
        auto* ai = v->GetComponent<AIVehicleDrift>();
        ai->AIAccel = 0.7f;
        ai->AISteer = (i % 2 == 0) ? 0.35f : -0.5f;
        ai->AIBrake = (i % 3 == 2);
        ++i;
    }
    engine.RunFor(3.0f, 0.02f);  // off the grid and up to speed
}

// range(1) 0: without the tyre marks, to show what their mesh costs.
void BM_DriftStep(benchmark::State& state) {
    Engine engine;
    const int trucks = static_cast<int>(state.range(0));
    SetUp(engine, trucks);
    if (state.range(1) == 0)
        if (GameObject* marks = GameObject::Find("Skidmarks")) marks->SetActive(false);
    for (auto _ : state) engine.Step(0.02f);
    state.counters["trucks"] = trucks;
    state.counters["us_per_truck"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * trucks, benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_DriftStep)
    ->ArgNames({"trucks", "marks"})
    ->Args({1, 1})
    ->Args({6, 1})
    ->Args({6, 0})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

BENCHMARK_MAIN();
