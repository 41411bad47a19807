// haulage_fuzz_levels: runs seeded mutations of the shipped level files through their loaders,
// checkers, --map pictures and a short start of their scenes, one line per input, so that a
// supervisor (tools/fuzz_levels.py) can tell crashes and hangs from clean refusals:
//
//   start SEED FILE
//   done SEED FILE accepted|refused map=0|1 scene=0|1 | STEPS | MESSAGE
//
// Input SEED mutates target SEED % (number of targets) with seed SEED. With --scene-every K only
// the accepted inputs whose seed is a multiple of K start their scene; --map-every K the same
// for the map picture.
#include "engine/core/Core.h"
#include "engine/store/ProfileStore.h"
#include "scenes/Scenes.h"
#include "scenes/common/LevelFuzz.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <unistd.h>

using namespace haulage;

namespace {

bool Number(const char* s, long long& out) {
    const std::string_view v(s);
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && end == v.data() + v.size() && out >= 0;
}

int Usage(const char* why) {
    std::fprintf(stderr,
                 "haulage_fuzz_levels: %s\n"
                 "usage: haulage_fuzz_levels --from SEED --count N [--only NAME] [--no-scene] [--scene-every K] [--map-every K] "
                 "[--scratch DIR] [--log-level L]\n",
                 why);
    return 2;
}

// One line, whatever a message holds.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s.size() > 300 ? s.substr(0, 300) + "..." : s;
}

}  // namespace

int main(int argc, char** argv) {
    long long from = 0, count = 1, sceneEvery = 1, mapEvery = 1;
    bool scenes = true;
    std::string only, logLevel = "off";
    std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("haulage-fuzz-" + std::to_string(::getpid()));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--from" && more) {
            if (!Number(argv[++i], from)) return Usage("--from expects a whole number");
        } else if (a == "--count" && more) {
            if (!Number(argv[++i], count)) return Usage("--count expects a whole number");
        } else if (a == "--scene-every" && more) {
            if (!Number(argv[++i], sceneEvery) || sceneEvery < 1) return Usage("--scene-every expects a whole number 1 or more");
        } else if (a == "--map-every" && more) {
            if (!Number(argv[++i], mapEvery) || mapEvery < 1) return Usage("--map-every expects a whole number 1 or more");
        } else if (a == "--only" && more) {
            only = argv[++i];
        } else if (a == "--scratch" && more) {
            scratch = argv[++i];
        } else if (a == "--log-level" && more) {
            logLevel = argv[++i];
        } else if (a == "--no-scene") {
            scenes = false;
        } else {
            return Usage(("unknown argument '" + a + "'").c_str());
        }
    }
    LogLevel level = LogLevel::Off;
    if (!Log::ParseLevel(logLevel, level)) return Usage("--log-level expects trace, debug, info, warn, error or off");
    Log::SetLevel(level);

    std::vector<level_fuzz::Target> targets = level_fuzz::AllTargets();
    if (!only.empty()) {
        std::erase_if(targets, [&](const level_fuzz::Target& t) { return t.Name() != only; });
        if (targets.empty()) return Usage(("no level file named '" + only + "'").c_str());
    }
    std::vector<std::string> originals;
    for (const auto& t : targets) originals.push_back(level_fuzz::OriginalText(t));

    Random::InitState(1);
    ProfileStore::Use(nullptr);
    RegisterScenes();
    Engine engine;
    AddGameSubsystems(engine, /*windowed=*/false);
    level_fuzz::Runner runner(scratch);
    // Inputs that read as the same data as an earlier one start the same scene: started once.
    std::set<std::size_t> started;

    for (long long seed = from; seed < from + count; ++seed) {
        const std::size_t which = static_cast<std::size_t>(seed) % targets.size();
        const level_fuzz::Target& target = targets[which];
        std::cout << "start " << seed << ' ' << target.Name() << std::endl;
        const level_fuzz::Mutation m = level_fuzz::Mutate(originals[which], static_cast<std::uint64_t>(seed));
        // Scene starts and map pictures are the slow steps: a long run may sample them (inputs
        // whose seed is a multiple of --scene-every, --map-every); loaders and checkers run for all.
        bool startScene = scenes && seed % sceneEvery == 0;
        if (startScene) {
            // The same document written another way (spacing, key order) counts as the same; a
            // deeply nested one is compared as text (writing it out again would recurse as deep).
            const nlohmann::json doc = level_fuzz::NestingDepth(m.text) <= 64 ? nlohmann::json::parse(m.text, nullptr, false)
                                                           : nlohmann::json(nlohmann::json::value_t::discarded);
            const std::string canonical =
                doc.is_discarded() ? m.text : doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            startScene = started.insert(std::hash<std::string>{}(target.Name() + '\n' + canonical)).second;
        }
        const level_fuzz::Result r = runner.Run(target, m.text, {.map = seed % mapEvery == 0, .scene = startScene}, engine);
        std::cout << "done " << seed << ' ' << target.Name() << ' ' << (r.accepted ? "accepted" : "refused")
                  << " map=" << r.mapDrawn << " scene=" << r.sceneStarted << " | " << OneLine(m.what) << " | "
                  << OneLine(r.message) << std::endl;
    }
    ProfileStore::Use(nullptr);
    return 0;
}
