#include "scenes/common/Soak.h"

#include "engine/core/Core.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/career/CareerSceneBuilder.h"
#include "scenes/drift_test/DriftTestScene.h"
#include "scenes/menu/MenuSceneBuilder.h"
#include "scenes/parking/ParkingSceneBuilder.h"
#include "scenes/splash/SplashSceneBuilder.h"

#include <fmt/format.h>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace haulage {
namespace {

constexpr int kDriftRace = 3;  // the drift race's build index, once the game has it

struct Stop {
    int scene;
    int mode = 0;   // play selection for the stop (career and drift), 0 to leave it
    int level = 0;
};

std::vector<Stop> Tour() {
    std::vector<Stop> tour{{SplashSceneBuilder::buildIndex}};
    for (int mode = 1; mode <= 4; ++mode)
        for (int level = 0; level < 10; ++level) {
            tour.push_back({MenuSceneBuilder::buildIndex});
            tour.push_back({CareerSceneBuilder::buildIndex, mode, level});
        }
    for (int course = 0; course < 10; ++course) {
        // From the menu the parking scene is the course list; from the list, the course.
        tour.push_back({MenuSceneBuilder::buildIndex});
        tour.push_back({ParkingSceneBuilder::buildIndex, 0, course});
        tour.push_back({ParkingSceneBuilder::buildIndex, 0, course});
    }
    if (SceneManager::IsRegistered(kDriftRace))
        for (int track = 0; track < 10; ++track) {
            tour.push_back({MenuSceneBuilder::buildIndex});
            tour.push_back({kDriftRace, 6, track});
        }
    tour.push_back({DriftTestScene::kBuildIndex});
    tour.push_back({MenuSceneBuilder::buildIndex});
    return tour;
}

// The bytes the program's allocations hold now (the sanitizer's allocator replaces malloc's).
double HeapMb() {
#if defined(__SANITIZE_ADDRESS__)
    const double bytes = static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = ::mallinfo2();
    const double bytes = static_cast<double>(m.uordblks + m.hblkhd);
#endif
    return bytes / (1024.0 * 1024.0);
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

SoakResult RunSoak(Engine& engine, const SoakSettings& settings, std::ostream& out) {
    const std::vector<Stop> tour = Tour();
    SoakResult result;
    result.tourLength = static_cast<long long>(tour.size());
    const int dwellFrames = std::max(1, static_cast<int>(std::lround(settings.dwellSeconds * 60.0f)));
    auto visit = [&](const Stop& stop) {
        MainMenuHandler::ResetPlaySelection();
        if (stop.mode) MainMenuHandler::selectedMode = stop.mode;
        MainMenuHandler::selectedLevel = stop.level;
        Time::timeScale = 1.0f;
        SceneManager::LoadScene(stop.scene);
        for (int f = 0; f < dwellFrames; ++f) engine.Step(1.0f / 60.0f);
    };
    auto report = [&](long long changes, const std::string& note) {
        out << fmt::format("soak: {} changes{}: heap {:.2f} MB, resident {:.1f} MB", changes, note, HeapMb(),
                           ResidentMb())
            << std::endl;
    };

    engine.LoadSceneNow(MenuSceneBuilder::buildIndex);
    report(0, fmt::format(" (warm-up: {} round(s) of the tour)", settings.warmUpRounds));
    for (int round = 0; round < settings.warmUpRounds; ++round)
        for (const Stop& stop : tour) visit(stop);
    // Every measurement is taken with the menu shown, as at the end of a round.
    result.heapStartMb = HeapMb();
    result.residentStartMb = ResidentMb();
    report(0, " after the warm-up");
    std::size_t at = 0;
    while (result.changes < settings.changes || tour[(at + tour.size() - 1) % tour.size()].scene != MenuSceneBuilder::buildIndex) {
        visit(tour[at]);
        at = (at + 1) % tour.size();
        ++result.changes;
        if (at == 0) report(result.changes, "");
    }
    result.heapEndMb = HeapMb();
    result.residentEndMb = ResidentMb();
    out << fmt::format("soak: {} scene changes after a warm-up of {}: heap {:.2f} -> {:.2f} MB ({:+.0f} KB), "
                       "resident {:.1f} -> {:.1f} MB ({:+.0f} KB)",
                       result.changes, result.tourLength, result.heapStartMb, result.heapEndMb,
                       (result.heapEndMb - result.heapStartMb) * 1024.0, result.residentStartMb, result.residentEndMb,
                       (result.residentEndMb - result.residentStartMb) * 1024.0)
        << std::endl;
    return result;
}

}  // namespace haulage
