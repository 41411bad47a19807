// The career scene: one frame (logic and physics, headless) of City level 1 with the
// level's traffic driving, the same with the career bot driving the truck along the route,
// and loading the scene from the menu up to its first frame.
// Targets: a steady frame at most 40 us (median), a bot-driven one at most 1.2x that.
//
//   career_bench                      the benchmarks
//   career_bench --shots DIR          pictures of City, Jungle, Snow and Dessert (offscreen GL)
//   career_bench --profile steady|bot N
//                                     N frames after the set-up, with callgrind's counting on
//                                     only for them: valgrind --tool=callgrind
//                                     --instr-atstart=no build/dev/bin/career_bench --profile steady 500
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/UIScreen.h"
#include "game/career/CareerLevelLoader.h"
#include "game/career/GameManager.h"
#include "game/career/GameplayUIHandler.h"
#include "game/frontend/MainMenuHandler.h"
#include "packages/imagefx/RainEffect.h"
#include "packages/imagefx/SnowEffect.h"
#include "packages/traffic/TrafficCar.h"
#include "scenes/Scenes.h"
#include "scenes/career/CareerBot.h"
#include "scenes/career/CareerSceneBuilder.h"

#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

using namespace haulage;

namespace {

constexpr float kFrame = 0.02f;  // one physics step a frame

// Gives a run its own in-memory profile, so no file on disk is read or changed. The store holds a
// bare pointer to db, which is why the destructor body detaches it before the member is freed.
// Declare a Profile before the Engine: locals die in reverse order, so the engine goes while the
// store is still attached.
struct Profile {
    Profile() : db(ProfileDatabase::OpenInMemory()) {
        ProfileStore::Use(db.get());
        ProfileStore::SetInt("Music", 1);
        ProfileStore::SetInt("Sound", 1);
    }
    ~Profile() { ProfileStore::Use(nullptr); }
    std::unique_ptr<ProfileDatabase> db;
};

// Sets the static selection for the career scene, so it must run before the scene is loaded.
// Levels count from 0: mode 1 with level 0 is City level 1. The reset comes first because it would
// otherwise undo the two assignments.
void Select(int mode, int level) {
    MainMenuHandler::ResetPlaySelection();
    MainMenuHandler::selectedMode = mode;
    MainMenuHandler::selectedLevel = level;
}

// City level 1 with its traffic under way; the truck's engine running, standing (steady)
// or driven by the career bot along the route (bot: 10 s into the level, when it drives).
struct CityRun {
    Profile profile;
    Engine engine;
    CareerBot* bot = nullptr;
    std::string error;
    explicit CityRun(bool withBot) {
        RegisterScenes();
        AddGameSubsystems(engine, /*windowed=*/false);
        Select(1, 0);
        if (withBot) {
            CareerLevelData level;
            std::vector<std::string> errors;
            if (!CareerLevelLoader::LoadFile(CareerLevelLoader::DefaultFolder() / CareerLevelLoader::FileName(1, 0),
                                             level, errors)) {
                error = "the level did not load";
                return;
            }
            bot = engine.AddSubsystem(std::make_unique<CareerBot>(level));
        }
        engine.LoadSceneNow(CareerSceneBuilder::buildIndex);
        engine.Step(kFrame);
        GameManager* gm = GameManager::instance;
        if (!gm || !gm->currentTruck) {
            error = "the career scene did not start";
            return;
        }
        if (!withBot)
            if (GameplayUIHandler* hud = GameplayUIHandler::instance) hud->EngineStartBtnMain();
        gm->ShowTraffic(0);
        // Traffic under way and the truck settled, or the bot past the start and driving.
        for (int i = 0; i < (withBot ? 500 : 100); ++i) engine.Step(kFrame);
        if (bot && bot->outcome() != CareerBot::Outcome::Running) error = "the bot stopped: " + bot->reason();
    }
};

void Report(benchmark::State& state, CityRun& run) {
    int cars = 0;
    for (TrafficCar* c : Scene::FindObjectsOfType<TrafficCar>()) cars += c->currentSpeed() > 0.5f ? 1 : 0;
    state.counters["moving_cars"] = cars;
    if (GameManager* gm = GameManager::instance; gm && gm->currentTruck)
        if (auto* rb = gm->currentTruck->GetComponent<Rigidbody>()) state.counters["truck_kmh"] = glm::length(rb->velocity()) * 3.6f;
    if (run.bot) state.counters["level_point"] = GameManager::instance ? GameManager::instance->levelPointsIndex : -1;
}

void CityFrame(benchmark::State& state) {
    CityRun run(false);
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    for (auto _ : state) run.engine.Step(kFrame);
    Report(state, run);
}
BENCHMARK(CityFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);

// 60 s of the bot's driving after its first 10 s.
void CityFrameBotDriving(benchmark::State& state) {
    CityRun run(true);
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    for (auto _ : state) run.engine.Step(kFrame);
    Report(state, run);
}
BENCHMARK(CityFrameBotDriving)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);

// Times the load request plus the two frames it takes to arrive in the career scene. Going back to
// the menu between rounds is kept off the clock.
void LoadFromMenu(benchmark::State& state) {
    Profile profile;
    RegisterScenes();
    Engine engine;
    AddGameSubsystems(engine, /*windowed=*/false);
    Select(1, 0);
    for (auto _ : state) {
        state.PauseTiming();
        engine.LoadSceneNow(1);  // the menu
        engine.Step(kFrame);
        state.ResumeTiming();
        // Unlike LoadSceneNow above, this only asks for the change, so the first step has to run
        // before the new scene is there.
        SceneManager::LoadScene(CareerSceneBuilder::buildIndex);
        engine.Step(kFrame);  // the scene is replaced at the end of this frame
        engine.Step(kFrame);  // the career's first frame
        if (!GameManager::instance) state.SkipWithError("the career scene did not load");
    }
}
// The iteration count is fixed, so each repetition makes exactly 8 loads, 24 in all.
BENCHMARK(LoadFromMenu)->Unit(benchmark::kMillisecond)->Iterations(8)->Repetitions(3)->ReportAggregatesOnly(true);

// As the player sees it: the menu drawn in a 1280x720 window, the loading screen shown as the
// level panel's play button shows it, real-time frames until the career's first frame has
// been drawn. Target: at most 250 ms.
void LoadThroughLoadingScreen(benchmark::State& state) {
    Profile profile;
    RegisterScenes();
    std::string error;
    std::unique_ptr<Window> window = Window::CreateOffscreen(1280, 720, &error);
    if (!window) {
        state.SkipWithError(("no offscreen window: " + error).c_str());
        return;
    }
    Engine engine;
    AddGameSubsystems(engine, /*windowed=*/false);
    engine.AddSubsystem(std::make_unique<Renderer>(window.get()));
    Select(1, 0);
    using Clock = std::chrono::steady_clock;
    int frames = 0;
    for (auto _ : state) {
        engine.LoadSceneNow(1);  // the menu, settled
        for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
        MainMenuHandler* menu = MainMenuHandler::instance.get();
        if (!menu || !menu->loadingPannel) {
            state.SkipWithError("no loading screen in the menu");
            return;
        }
        const auto t0 = Clock::now();
        auto last = t0;
        menu->loadingPannel->SetActive(true);
        frames = 0;
        bool drawn = false;
        while (!drawn && frames < 600) {
            const bool careerUp = GameManager::instance != nullptr;
            auto now = Clock::now();
            engine.Step(std::max(1e-3f, std::chrono::duration<float>(now - last).count()));
            last = now;
            ++frames;
            drawn = careerUp;  // the frame after the career scene came up has been drawn
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (!drawn) state.SkipWithError("the career scene did not come up");
    }
    state.counters["frames"] = frames;
}
BENCHMARK(LoadThroughLoadingScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

// City level 1 as played, drawn at 1280x720 (offscreen: Mesa llvmpipe on the build machines):
// the whole frame with the renderer, waiting for the GPU as a swap would. Targets: 60 fps or
// better, at most 150 draw calls and 150,000 triangles.
void CityFrameRendered(benchmark::State& state) {
    Profile profile;
    RegisterScenes();
    std::string error;
    std::unique_ptr<Window> window = Window::CreateOffscreen(1280, 720, &error);
    if (!window) {
        state.SkipWithError(("no offscreen window: " + error).c_str());
        return;
    }
    Engine engine;
    AddGameSubsystems(engine, /*windowed=*/false);
    Renderer* renderer = engine.AddSubsystem(std::make_unique<Renderer>(window.get()));
    Select(1, 0);
    engine.LoadSceneNow(CareerSceneBuilder::buildIndex);
    engine.Step(kFrame);
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->currentTruck) {
        state.SkipWithError("the career scene did not start");
        return;
    }
    if (GameplayUIHandler* hud = GameplayUIHandler::instance) hud->EngineStartBtnMain();
    gm->ShowTraffic(0);
    for (int i = 0; i < 100; ++i) engine.Step(kFrame);
    renderer->WaitForGpu();
    for (auto _ : state) {
        engine.Step(kFrame);
        renderer->WaitForGpu();
    }
    const RenderStats& st = renderer->stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["triangles"] = static_cast<double>(st.triangles);
}
BENCHMARK(CityFrameRendered)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)->UseRealTime()->ReportAggregatesOnly(true);

// --- Pictures ---------------------------------------------------------------------------

struct Shot {
    const char* file;
    int mode;
    int level;
    // Runs once, after the scene's first frame, when the GameManager exists; null leaves the scene
    // as loaded.
    std::function<void(GameManager&)> setUp;
    // Game time between setUp and the picture, run at 60 steps a second: 1.5 gives 90 steps, 5.0
    // gives 300.
    float seconds = 1.5f;
};

// A look from a camera of its own, above the others.
std::function<void(GameManager&)> View(Vec3 eye, Vec3 at) {
    // The two points are captured by value because the function is called long after View has
    // returned. Yaw is measured from +z towards +x, and pitch is negated so that looking down is
    // positive. For the snow overview the direction is (0, -120, 460), which gives yaw 0 and a
    // pitch of about 14.6 degrees.
    return [eye, at](GameManager&) {
        GameObject* o = GameObject::Create("Review Camera");
        Vec3 d = at - eye;
        float yaw = glm::degrees(std::atan2(d.x, d.z));
        float pitch = -glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
        o->transform().SetPositionAndRotation(eye, Euler(pitch, yaw, 0.0f));
        auto* cam = o->AddComponent<Camera>();
        cam->depth = 50.0f;
        cam->farClipPlane = 1500.0f;
    };
}

// Each picture gets a fresh window and engine, so nothing set up for one shot carries over to the
// next. A picture that can't be made is counted and the rest still run, but without an offscreen
// window the whole run ends. The result is an exit code: 0 only if every picture was made.
int Shots(const std::string& dir) {
    Profile profile;
    RegisterScenes();
    const Shot shots[] = {
        {"career_city_level1.png", 1, 0, nullptr},
        {"career_snow_level1.png", 3, 0,
         [](GameManager& gm) {
             if (gm.rig_PivotCamTransform)
                 if (auto* snow = gm.rig_PivotCamTransform->gameObject().GetComponent<SnowEffect>()) snow->SetEnabled(true);
         }},
        {"career_jungle_level1.png", 2, 0, nullptr},
        {"career_dessert_level1.png", 4, 0, nullptr},
        {"career_city_level2_cutscene.png", 1, 1, nullptr},
        {"career_city_police.png", 1, 0, View({120, 30, 20}, {200, 0, 80})},
        {"career_city_filling.png", 1, 0, View({40, 25, -240}, {75, 0, -185})},
        {"career_city_overview.png", 1, 0, View({-380, 160, -380}, {0, 0, 0})},
        {"career_jungle_bridge.png", 2, 0, View({-40, 25, 400}, {0, 0, 460})},
        {"career_snow_overview.png", 3, 0, View({0, 120, -760}, {0, 0, -300})},
        {"career_city_gate_cutscene.png", 1, 0,
         [](GameManager& gm) { gm.AssignCurrentCutScene(gm.level1ScenesCityMode[1].get()); }, 5.0f},
        {"career_snow_cutscene.png", 3, 2, nullptr, 3.0f},
        {"career_jungle_cab_view.png", 2, 1, [](GameManager& gm) { gm.ChangeCameraCustom(); }},
    };
    int failures = 0;
    for (const Shot& s : shots) {
        std::string error;
        // Declared before the engine so that it is destroyed after it: the Renderer, which the
        // engine owns, is given a bare pointer to this window.
        std::unique_ptr<Window> window = Window::CreateOffscreen(1280, 720, &error);
        if (!window) {
            std::fprintf(stderr, "career_bench: no offscreen window: %s\n", error.c_str());
            return 1;
        }
        Engine engine;
        AddGameSubsystems(engine, /*windowed=*/false);
        Renderer* renderer = engine.AddSubsystem(std::make_unique<Renderer>(window.get()));
        Select(s.mode, s.level);
        engine.LoadSceneNow(CareerSceneBuilder::buildIndex);
        engine.Step(kFrame);
        // A missing GameManager skips the set-up only; the picture is still taken.
        if (GameManager* gm = GameManager::instance; gm && s.setUp) s.setUp(*gm);
        for (int i = 0; i < static_cast<int>(s.seconds * 60.0f); ++i) engine.Step(1.0f / 60.0f);
        std::string path = dir + "/" + s.file;
        if (!CaptureScreenshot(path)) ++failures;
        else {
            const RenderStats& st = renderer->stats();
            std::printf("%s: %d draw calls (%d shadow, %d overlay), %lld triangles\n", path.c_str(), st.drawCalls,
                        st.shadowDrawCalls, st.overlayDrawCalls, static_cast<long long>(st.triangles));
        }
    }
    return failures == 0 ? 0 : 1;
}

int ProfileFrames(bool withBot, int frames) {
    Log::SetLevel(LogLevel::Warn);
    CityRun run(withBot);
    if (!run.error.empty()) {
        std::fprintf(stderr, "career_bench: %s\n", run.error.c_str());
        return 1;
    }
    auto t0 = std::chrono::steady_clock::now();
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames; ++i) run.engine.Step(kFrame);
    CALLGRIND_STOP_INSTRUMENTATION;
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / frames;
    std::printf("%d %s frames: %.1f us a frame\n", frames, withBot ? "bot-driven" : "steady", us);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--shots") == 0) return Shots(argv[i + 1]);
        if (std::strcmp(argv[i], "--profile") == 0)
            return ProfileFrames(std::strcmp(argv[i + 1], "bot") == 0, i + 2 < argc ? std::atoi(argv[i + 2]) : 500);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
