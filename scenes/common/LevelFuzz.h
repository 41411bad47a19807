#pragma once
// The level files' fuzz harness: seeded mutations of every level file the game ships (career
// levels, road networks, parking courses, drift tracks), and one mutated file's run through
// everything that reads it: its loader and checker, its --map picture and a short start of the
// scene that plays it. A run either ends (the file refused with a message, or accepted and its
// scene started) or it does not: a crash, a sanitizer report or a hang is what the harness is for.
//
// Used by the fixed-seed run of the test suite and by tools/fuzz_levels.py (through the
// haulage_fuzz_levels executable), which runs as many inputs as asked in parallel processes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class Engine;

namespace level_fuzz {

enum class Kind { CareerLevel, Roads, ParkingCourse, DriftTrack };

// The drift race's build index: its tracks start it once the game registers it.
constexpr int kDriftRaceScene = 3;

struct Target {
    Kind kind = Kind::CareerLevel;
    std::string relative;  // under the assets folder: "levels/career/city_03.json"
    int mode = 0;          // career levels: 1 City .. 4 Dessert; road networks: 1 City, 2 off-road
    int number = 0;        // level, course or track number (1-based)
    std::string Name() const { return std::filesystem::path(relative).filename().string(); }
};

// Every level file the game ships, in a fixed order.
std::vector<Target> AllTargets();
// The shipped text of a target (as the game finds it).
std::string OriginalText(const Target& target);

// How deep lists and objects nest in a JSON text (brackets in strings counted too: an upper bound).
int NestingDepth(std::string_view text);

struct Mutation {
    std::string text;
    std::string what;  // the steps taken, for reports ("truncate at 812; remove points[2].via")
};
// One to three seeded steps among: truncation, byte flips, a removed key, a value of another
// type, huge, tiny and scaled numbers, NaN, infinity and out-of-range number tokens, invalid
// UTF-8, empty lists and objects, huge lists, deep nesting, shuffled lists and swapped words.
// The same text and seed always give the same mutation.
Mutation Mutate(std::string_view original, std::uint64_t seed);

struct Result {
    bool accepted = false;      // the loader took the file
    bool mapDrawn = false;      // its --map picture was written (for the kinds that have one)
    bool sceneStarted = false;  // its scene was built and ran a few frames
    std::string message;        // the first problem the loader named, when refused
};

// Runs mutated files in a scratch assets folder (every shipped file linked, the mutated one
// written in its place), which HAULAGE_ASSETS points at while the runner lives.
class Runner {
public:
    explicit Runner(std::filesystem::path scratch);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // What a run goes through beyond the loader and checker.
    struct Stages {
        bool map = true;    // the --map picture (career levels, road networks, drift tracks)
        bool scene = true;  // a short start of the level's scene, when the loader took the file
    };
    // `engine` must have the game's scenes registered and subsystems added.
    Result Run(const Target& target, const std::string& text, Stages stages, Engine& engine);

private:
    std::filesystem::path scratch_, assets_;
    std::string savedAssets_;
    bool hadAssets_ = false;
};

}  // namespace level_fuzz
}  // namespace haulage
