// Cost of one 50 Hz step of a career-like scene: the player's truck towing its trailer
// round a bend, and 20 traffic cars on four loops, each casting its look-ahead ray.
// Headless (no renderer, no interface): the physics step, the rigs and the traffic.
// Target: at most 0.5 ms a step. Run with: build/bin/vehicle_bench
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficManager.h"
#include "packages/traffic/TrafficTemplates.h"
#include "packages/vehicle/RigTrailer.h"
#include "packages/vehicle/RigTrailerWheel.h"
#include "packages/vehicle/VehicleRig.h"
#include "packages/vehicle/VehicleTemplates.h"

#include <chrono>
#include <cstdio>
#include <memory>

using namespace haulage;

namespace {

constexpr float kStep = 0.02f;
constexpr double kTargetMs = 0.5;

struct Scene {
    VehicleTemplates::TruckParts truck;
    VehicleTemplates::TrailerParts trailer;
    int cars = 0;
};

// The truck drives a wide circle so that it never leaves the ground box.
Scene Build(Engine& engine, bool withTruck, int carsPerLoop) {
    Scene s;
    engine.BuildScene([&] {
        GameObject* g = GameObject::Create("Ground");
        auto* box = g->AddComponent<BoxCollider>();
        box->size = Vec3(2000.0f, 1.0f, 2000.0f);
        box->center = Vec3(0.0f, -0.5f, 0.0f);
        if (withTruck) {
            s.truck = VehicleTemplates::CareerTruck();
            s.trailer = VehicleTemplates::FlatbedTrailer();
            Transform& tr = s.trailer.root->transform();
            Vec3 kingpin = tr.TransformPoint(s.trailer.joint->anchor);
            Vec3 seat = s.truck.couplingPoint->position();
            tr.SetPosition(tr.position() + Vec3(seat.x - kingpin.x, 0.0f, seat.z - kingpin.z));
        }
        for (int l = 0; l < 4 && carsPerLoop > 0; ++l) {
            float x = 200.0f + 60.0f * float(l);
            TrafficTemplates::PathGroup("Traffic " + std::to_string(l),
                                        {{{x, 0, -150}, {x, 0, 150}, {x + 30, 0, 150}, {x + 30, 0, -150}}}, carsPerLoop);
            s.cars += carsPerLoop;
        }
    });
    engine.RunFor(1.0f, kStep);
    if (withTruck) {
        // Coupled as the career couples it.
        s.truck.body->SetIsKinematic(true);
        s.trailer.body->SetIsKinematic(true);
        s.trailer.body->SetIsKinematic(false);
        s.truck.body->SetIsKinematic(false);
        s.trailer.joint->connectedBody = s.truck.body;
        s.trailer.root->transform().SetParent(&s.truck.root->transform());
        for (RigTrailerWheel* w : s.trailer.wheels) w->SetEnabled(true);
        s.trailer.trailer->SetEnabled(true);
        TrafficManager::SetPlayer(&s.truck.root->transform());
        s.truck.rig->StartEngine();
        s.truck.rig->maxSpeed = 40.0f;
        s.truck.rig->input.throttle = 1.0f;
        s.truck.rig->input.steer = 0.25f;
    }
    engine.RunFor(4.0f, kStep);  // up to speed, traffic spread out
    return s;
}

void Measure(benchmark::State& state, bool withTruck, int carsPerLoop) {
    Log::SetLevel(LogLevel::Warn);
    Engine engine;
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    Scene s = Build(engine, withTruck, carsPerLoop);
    for (auto _ : state) engine.Step(kStep);
    state.counters["cars"] = s.cars;
    if (withTruck) state.counters["truck_kmh"] = s.truck.rig->speed();
    TrafficManager::SetPlayer(nullptr);
}

void BM_TruckTrailerAnd20Cars(benchmark::State& state) { Measure(state, true, 5); }
void BM_TruckAndTrailerOnly(benchmark::State& state) { Measure(state, true, 0); }
void BM_20CarsOnly(benchmark::State& state) { Measure(state, false, 5); }

BENCHMARK(BM_TruckTrailerAnd20Cars)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TruckAndTrailerOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_20CarsOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The headline figure, measured once more with a plain clock over 3000 steps (60 s of
// game time), against the target.
void PrintAgainstTarget() {
    Log::SetLevel(LogLevel::Warn);
    Engine engine;
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    Build(engine, true, 5);
    const int steps = 3000;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) engine.Step(kStep);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / steps;
    std::printf("one 50 Hz step, truck + trailer + 20 traffic cars: %.3f ms (target %.1f ms: %.0f%% of it)\n", ms,
                kTargetMs, 100.0 * ms / kTargetMs);
    TrafficManager::SetPlayer(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintAgainstTarget();
    return 0;
}
