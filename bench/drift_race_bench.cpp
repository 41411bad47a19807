// One 50 Hz step of a drift race under way, headless: track 7 with the player's truck driven
// by the race bot through the on-screen controls and five opponents following the path
// nodes, every truck's vehicle model and wheels, the racing kit's trackers and places, the
// race display and cameras; beside it the same race with the player's truck alone.
// Target: six trucks at most 0.3 ms a step (median).
#include "engine/core/Core.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/UIScreen.h"
#include "game/drift/DriftManager.h"
#include "game/drift/GameUIDrift.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/Scenes.h"
#include "scenes/drift/DriftBot.h"
#include "scenes/drift/DriftSceneBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace haulage;

namespace {

constexpr float kStep = 0.02f;

void BM_DriftRaceStep(benchmark::State& state) {
    auto db = ProfileDatabase::OpenInMemory();
    ProfileStore::Use(db.get());
    ProfileStore::SetInt("AudioActive", 1);
    {
        Engine engine;
        UIScreen::SetSize(1920, 1080);
        AddGameSubsystems(engine, /*windowed=*/false);
        Random::InitState(7);
        MainMenuHandler::selectedMode = 6;
        DriftSceneOptions options;
        options.opponents = static_cast<int>(state.range(0)) - 1;
        engine.BuildScene([&] { DriftSceneBuilder::BuildLevel(6, options); }, DriftSceneBuilder::sceneName,
                          DriftSceneBuilder::buildIndex);
        engine.AddSubsystem(std::make_unique<DriftBot>());
        // Started, skipped to the count-down, and a few seconds into the race.
        engine.RunUntil([] { return GameUIDrift::manage && GameUIDrift::manage->gameStarted; }, 10.0f, kStep);
        engine.RunFor(6.0f, kStep);
        for (auto _ : state) engine.Step(kStep);
        state.counters["trucks"] = static_cast<double>(state.range(0));
    }
    ProfileStore::Use(nullptr);
}

}  // namespace

// 1500 steps (30 s of racing) a run: the race stays under way, short of the finish.
BENCHMARK(BM_DriftRaceStep)
    ->ArgName("trucks")
    ->Arg(1)
    ->Arg(6)
    ->Iterations(1500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
