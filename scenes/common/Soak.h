#pragma once
// `haulage --soak N` (tools/soak.sh): a long session's scene changes, for finding what a scene leaves
// behind when it goes. The game goes round a fixed tour (the splash, the menu, every career level
// from the menu, the parking list and every course, the drift scenes), staying a moment in each
// stop, first once round as a warm-up (every level's shared caches filled), then for N more scene
// changes. It prints the memory in use (the heap's live bytes and the resident size) at the start
// of every round and at the end, and the growth over the N changes.
#include <iosfwd>

namespace haulage {

class Engine;

struct SoakSettings {
    long long changes = 1000;    // scene changes after the warm-up
    int warmUpRounds = 1;        // rounds of the tour before the first measurement
    float dwellSeconds = 0.5f;   // game time spent in each stop
};

struct SoakResult {
    long long changes = 0;       // scene changes made after the warm-up
    long long tourLength = 0;    // stops in one round of the tour
    double heapStartMb = 0, heapEndMb = 0;
    double residentStartMb = 0, residentEndMb = 0;
};

// Runs the tour on `engine` (the game's scenes registered, its subsystems added), writing one
// line a round to `out`.
SoakResult RunSoak(Engine& engine, const SoakSettings& settings, std::ostream& out);

}  // namespace haulage
