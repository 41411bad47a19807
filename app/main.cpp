// haulage: the game's one front door (window, headless runs, bots, scripts, tools).
#include "app/Options.h"
#include "engine/core/Core.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "game/services/ServiceSettings.h"
#include "engine/ui/ScriptDriver.h"
#include "scenes/Scenes.h"

#include <cstdio>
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

int RunHeadless(const Options& o) {
    Engine engine;
    AddGameSubsystems(engine, /*windowed=*/false);
    int start = o.scene.value_or(0);
    if (!SceneManager::IsRegistered(start)) {
        std::fprintf(stderr, "haulage: --scene %d: no scene has that build index\n", start);
        return 2;
    }
    ScriptDriver* script = nullptr;
    if (o.script) {
        script = engine.AddSubsystem(std::make_unique<ScriptDriver>());
        if (!script->Load(*o.script)) {
            std::fprintf(stderr, "haulage: --script %s: %s\n", o.script->c_str(), script->failure().c_str());
            return 2;
        }
    }
    engine.LoadSceneNow(start);
    // A script runs to its end; otherwise --frames (default ten seconds of frames).
    long long frames = o.frames.value_or(script ? -1 : 600);
    for (long long i = 0; (frames < 0 || i < frames) && !engine.quitRequested; ++i) engine.Step(1.0f / 60.0f);
    Log::Info("headless run finished after {} frames in scene {}", Time::frameCount,
              SceneManager::GetActiveScene().name());
    if (script) {
        if (!script->done()) {
            std::fprintf(stderr, "haulage: --script %s: stopped before its end\n", o.script->c_str());
            return 1;
        }
        return script->exitCode();
    }
    return 0;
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

    std::string error;
    std::filesystem::path profilePath = o.profile ? std::filesystem::path(*o.profile) : DefaultProfilePath();
    std::unique_ptr<ProfileDatabase> db = ProfileDatabase::Open(profilePath, &error);
    if (!db) {
        std::fprintf(stderr, "haulage: cannot open the profile %s: %s\n", profilePath.string().c_str(), error.c_str());
        return 1;
    }
    ProfileStore::Use(db.get());
    if (o.dumpProfile) return DumpProfile(*db);

    // Events, crash log and service settings live beside the profile: the user's data
    // folder, or the folder of --profile so test runs keep to their own files.
    ServiceSettings::UseDataFolder(profilePath.has_parent_path() ? profilePath.parent_path() : DefaultDataDir());
    if (o.offline) ServiceSettings::SetOffline(true);
    if (o.noAds) ServiceSettings::SetNoAds(true);
    if (o.events) ServiceSettings::SetEventsPath(*o.events);
    if (o.play) ServiceSettings::SetAdViewer(o.watchAds ? AdViewer::BotWatches : AdViewer::BotDeclines);

    RegisterScenes();
    int rc = RunHeadless(o);
    ServiceSettings::Shutdown();
    ProfileStore::Use(nullptr);
    return rc;
}
