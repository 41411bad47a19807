// haulage: the game's one front door (window, headless runs, bots, scripts, tools).
#include "app/Options.h"
#include "engine/core/Core.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "game/services/ServiceSettings.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowPacer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/FpsCounter.h"
#include "engine/ui/MonkeyDriver.h"
#include "engine/ui/ScriptDriver.h"
#include "game/profile/ProfileValues.h"
#include "scenes/Scenes.h"
#include "scenes/career/CareerBot.h"
#include "scenes/career/CareerMap.h"
#include "scenes/common/Soak.h"
#include "scenes/drift/DriftBot.h"
#include "scenes/drift/DriftTrackMap.h"
#include "scenes/menu/CampaignBot.h"
#include "scenes/parking/ParkingBot.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

using namespace haulage;

namespace {

const char* TypeName(ProfileDatabase::Type t) {
    switch (t) {
        case ProfileDatabase::Type::Int: return "int";
        case ProfileDatabase::Type::Float: return "float";
        case ProfileDatabase::Type::String: return "string";
    }
    return "?";
}

int DumpProfile(const ProfileDatabase& db) {
    for (const auto& e : db.All()) {
        std::cout << e.key << '\t' << TypeName(e.type) << '\t';
        switch (e.type) {
            case ProfileDatabase::Type::Int: std::cout << e.i; break;
            case ProfileDatabase::Type::Float: std::cout << fmt::format("{}", e.f); break;
            case ProfileDatabase::Type::String: std::cout << e.s; break;
        }
        std::cout << '\n';
    }
    return 0;
}

// The command line's files, checked before anything runs or is created: one line naming the flag
// and what is wrong, for exit code 2.
std::string CheckPaths(const Options& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (o.script) {
        const fs::file_status st = fs::status(*o.script, ec);
        if (!fs::exists(st)) return fmt::format("--script {}: no such file", *o.script);
        if (fs::is_directory(st)) return fmt::format("--script {}: is a folder, not a script file", *o.script);
        if (!fs::is_regular_file(st) || ::access(o.script->c_str(), R_OK) != 0)
            return fmt::format("--script {}: cannot be read", *o.script);
    }
    if (o.events) {
        const fs::path events(*o.events);
        if (events.filename().empty() || fs::is_directory(events, ec))
            return fmt::format("--events {}: is a folder; give the events file's path", *o.events);
        const fs::path folder = events.has_parent_path() ? events.parent_path() : fs::path(".");
        if (!fs::is_directory(folder, ec))
            return fmt::format("--events {}: the folder {} does not exist", *o.events, folder.string());
        if (::access(folder.c_str(), W_OK | X_OK) != 0)
            return fmt::format("--events {}: the folder {} cannot be written", *o.events, folder.string());
    }
    return {};
}

bool CheckStartScene(const Options& o) {
    int start = o.scene.value_or(0);
    if (SceneManager::IsRegistered(start)) return true;
    std::fprintf(stderr, "haulage: --scene %d: no scene has that build index\n", start);
    return false;
}

// Adds the script driver when --script is given; false (reported) when the script is bad.
bool AttachScript(Engine& engine, const Options& o, ScriptDriver*& script) {
    script = nullptr;
    if (!o.script) return true;
    script = engine.AddSubsystem(std::make_unique<ScriptDriver>());
    if (script->Load(*o.script)) return true;
    std::fprintf(stderr, "haulage: --script %s: %s\n", o.script->c_str(), script->failure().c_str());
    return false;
}

MonkeyDriver* AttachMonkey(Engine& engine, const Options& o) {
    if (!o.monkey) return nullptr;
    auto* monkey = engine.AddSubsystem(std::make_unique<MonkeyDriver>(*o.monkey));
    monkey->restartScene = o.scene.value_or(0);
    return monkey;
}

int MonkeyResult(const MonkeyDriver* monkey, int rc) {
    if (!monkey) return rc;
    std::printf("%s\n", monkey->Summary().c_str());
    return rc != 0 ? rc : monkey->exitCode();
}

int ScriptResult(const Options& o, const ScriptDriver* script, int rc) {
    if (!script) return rc;
    if (!script->done()) {
        std::fprintf(stderr, "haulage: --script %s: stopped before its end\n", o.script->c_str());
        return 1;
    }
    return script->exitCode();
}

// --play LEVEL: a bot plays the level and prints its `result:` line last.
// --frames N cuts a run short after N bot steps (to take a picture of that moment).
int PlayLevel(Engine& engine, const std::string& level, std::optional<long long> frames) {
    // Each bot steps at its own frame length; N frames are N of its steps.
    auto limit = [&](float step) { return frames ? static_cast<float>(*frames) * step : 0.0f; };
    int parking = ParkingLevelOfPlayArgument(level);
    if (parking > 0) {
        const float step = 1.0f / 60.0f;
        return PlayParkingLevel(engine, parking, std::cout, step, limit(step));
    }
    if (level.rfind("career:", 0) == 0) {
        int mode = 0, number = 0;
        std::string why;
        if (!CareerLevelOfPlayArgument(level, mode, number, why)) {
            std::fprintf(stderr, "haulage: --play %s\n", why.c_str());
            return 2;
        }
        const float step = 0.02f;
        return PlayCareerLevel(engine, mode, number, std::cout, step, limit(step));
    }
    if (int drift = DriftLevelOfPlayArgument(level); drift != 0) {
        if (drift < 0) {
            std::fprintf(stderr, "haulage: --play %s: a drift race is drift:1 .. drift:10\n", level.c_str());
            return 2;
        }
        const float step = 0.02f;
        return PlayDriftLevel(engine, drift, std::cout, step, limit(step));
    }
    if (level.rfind("campaign", 0) == 0) {
        std::vector<CampaignBot::Stop> plan;
        std::string why;
        if (!CampaignBot::PlanOfPlayArgument(level, plan, why)) {
            std::fprintf(stderr, "haulage: --play %s\n", why.c_str());
            return 2;
        }
        return PlayCampaign(engine, std::cout, std::move(plan));
    }
    std::fprintf(stderr,
                 "haulage: --play %s: not a level that can be played (career:MODE:N, parking:1..10, drift:1..10, "
                 "campaign)\n",
                 level.c_str());
    return 2;
}

// --play, headless or in a window. With --screenshot, the picture is the bot's last frame:
// the level's results.
int PlayAndCapture(Engine& engine, const Options& o) {
    int rc = PlayLevel(engine, *o.play, o.frames);
    if (rc != 2 && o.screenshot && !CaptureScreenshot(*o.screenshot)) {
        std::fprintf(stderr, "haulage: --screenshot %s: the picture could not be made\n", o.screenshot->c_str());
        if (rc == 0) rc = 1;
    }
    return rc;
}

int RunHeadless(const Options& o) {
    Engine engine;
    AddGameSubsystems(engine, /*windowed=*/false);
    if (o.fps) FpsCounter::Install();
    if (o.play) return PlayAndCapture(engine, o);
    if (o.soak) {
        RunSoak(engine, SoakSettings{.changes = *o.soak}, std::cout);
        return 0;
    }
    if (!CheckStartScene(o)) return 2;
    ScriptDriver* script;
    if (!AttachScript(engine, o, script)) return 2;
    MonkeyDriver* monkey = AttachMonkey(engine, o);
    engine.LoadSceneNow(o.scene.value_or(0));
    // A script runs to its end; otherwise --frames (default ten seconds of frames, or 60
    // frames for a --screenshot, as in a window).
    long long frames = o.frames.value_or(script ? -1 : (o.screenshot ? 60 : 600));
    for (long long i = 0; (frames < 0 || i < frames) && !engine.quitRequested; ++i) engine.Step(1.0f / 60.0f);
    Log::Info("headless run finished after {} frames in scene {}", Time::frameCount,
              SceneManager::GetActiveScene().name());
    int rc = 0;
    if (o.screenshot && !CaptureScreenshot(*o.screenshot)) {
        std::fprintf(stderr, "haulage: --screenshot %s: the picture could not be made\n", o.screenshot->c_str());
        rc = 1;
    }
    return MonkeyResult(monkey, ScriptResult(o, script, rc));
}

int RunWindowed(const Options& o) {
    WindowSettings ws;
    ws.width = o.width;
    ws.height = o.height;
    std::string why;
    // The window is made before the engine so that it outlives everything drawn in it.
    std::unique_ptr<Window> window = Window::Create(ws, &why);
    if (!window) {
        std::fprintf(stderr, "haulage: cannot open the game window: %s\n", why.c_str());
        return 1;
    }
    Engine engine;
    AddGameSubsystems(engine, /*windowed=*/true);
    engine.AddSubsystem(std::make_unique<Renderer>(window.get()));
    if (o.fps) FpsCounter::Install();
    if (o.play) {
        // The bot drives as the player watches: real-time frames, and closing the window ends the run.
        engine.AddSubsystem(std::make_unique<WindowPacer>(*window));
        return PlayAndCapture(engine, o);
    }
    if (!CheckStartScene(o)) return 2;
    ScriptDriver* script;
    if (!AttachScript(engine, o, script)) return 2;
    MonkeyDriver* monkey = AttachMonkey(engine, o);
    engine.LoadSceneNow(o.scene.value_or(0));
    LoopSettings ls;
    ls.maxFrames = o.frames.value_or(-1);
    // Pictures and scripts must not wait for the window to get focus.
    ls.pauseWhenInactive = !(o.screenshot || script || monkey);
    if (o.screenshot) {
        ls.screenshotPath = *o.screenshot;
        ls.screenshotFrame = o.frames.value_or(60);
    }
    int rc = GameLoop::Run(engine, *window, ls);
    return MonkeyResult(monkey, ScriptResult(o, script, rc));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "haulage: %s\n", parsed.error.c_str());
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    LogLevel level = LogLevel::Info;
    Log::ParseLevel(o.logLevel, level);
    Log::SetLevel(level);
    Random::InitState(o.seed);
    // The level map is a picture of data: no profile, scene or window.
    if (o.map && o.map->rfind("drift:", 0) == 0) return DriftTrackMap::Run(*o.map, o.screenshot, std::cerr);
    if (o.map) return CareerMap::Run(*o.map, o.screenshot, std::cerr);

    if (std::string bad = CheckPaths(o); !bad.empty()) {
        std::fprintf(stderr, "haulage: %s\n", bad.c_str());
        return 2;
    }

    std::string error;
    std::filesystem::path profilePath = o.profile ? std::filesystem::path(*o.profile) : DefaultProfilePath();
    if (o.dumpProfile) {
        // Only reads: a missing profile (or folder) is reported, never created.
        std::unique_ptr<ProfileDatabase> db = ProfileDatabase::OpenForReading(profilePath, &error);
        if (!db) {
            const bool missing = !std::filesystem::exists(profilePath);
            std::fprintf(stderr, "haulage: --dump-profile: %s\n", error.c_str());
            return missing ? 2 : 1;
        }
        return DumpProfile(*db);
    }
    // The campaign plays a first start: without --profile it keeps to a profile of its own in
    // memory, so that the player's saved game is never touched.
    const bool ownProfile = o.play && o.play->rfind("campaign", 0) == 0 && !o.profile;
    std::unique_ptr<ProfileDatabase> db =
        ownProfile ? ProfileDatabase::OpenInMemory() : ProfileDatabase::Open(profilePath, &error);
    if (!db) {
        std::fprintf(stderr, "haulage: cannot open the profile %s: %s\n", profilePath.string().c_str(), error.c_str());
        return 1;
    }
    ProfileStore::Use(db.get());
    ProfileValues::Repair();

    // Events, crash log and service settings live beside the profile: the user's data
    // folder, or the folder of --profile so test runs keep to their own files.
    ServiceSettings::UseDataFolder(profilePath.has_parent_path() ? profilePath.parent_path() : DefaultDataDir());
    if (o.offline) {
        ServiceSettings::SetOffline(true);
        Device::SetOffline(true);
    }
    if (o.noAds) ServiceSettings::SetNoAds(true);
    if (o.events) ServiceSettings::SetEventsPath(*o.events);
    if (o.play) ServiceSettings::SetAdViewer(o.watchAds ? AdViewer::BotWatches : AdViewer::BotDeclines);

    RegisterScenes();
    bool windowed = !o.headless && !o.soak;
    std::string why;
    if (windowed && !Window::DisplayAvailable(&why)) {
        std::fprintf(stderr, "haulage: %s; running the headless demo instead\n", why.c_str());
        windowed = false;
    }
    int rc = windowed ? RunWindowed(o) : RunHeadless(o);
    ServiceSettings::Shutdown();
    ProfileStore::Use(nullptr);
    return rc;
}
