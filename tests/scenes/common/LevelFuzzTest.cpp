// A small fixed-seed run of the level files' fuzz harness: mutated career levels, road networks,
// parking courses and drift tracks through their loaders, checkers, --map pictures and a short
// scene start. Every input must end cleanly (a refusal that names the file, or an accepted file
// whose map is drawn and whose scene starts); a crash, sanitizer report or hang fails the run.
// tools/fuzz_levels.py runs the same harness on as many inputs as asked.
#include "support/ServicesFixture.h"

#include "engine/core/Log.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/Scenes.h"
#include "scenes/common/LevelFuzz.h"

#include <map>
#include <set>

using namespace haulage;
namespace lf = haulage::level_fuzz;

namespace {

class LevelFuzzTest : public test::ServicesTest, public ::testing::WithParamInterface<lf::Kind> {
protected:
    LevelFuzzTest() {
        RegisterScenes();
        AddGameSubsystems(engine, false);
    }
    ~LevelFuzzTest() override { MainMenuHandler::ResetPlaySelection(); }
};

const char* KindName(lf::Kind k) {
    switch (k) {
        case lf::Kind::CareerLevel: return "CareerLevels";
        case lf::Kind::Roads: return "RoadNetworks";
        case lf::Kind::ParkingCourse: return "ParkingCourses";
        case lf::Kind::DriftTrack: return "DriftTracks";
    }
    return "?";
}

}  // namespace

TEST_P(LevelFuzzTest, FixedSeedMutationsEndCleanly) {
    std::vector<lf::Target> targets;
    for (const lf::Target& t : lf::AllTargets())
        if (t.kind == GetParam()) targets.push_back(t);
    ASSERT_FALSE(targets.empty());
    const bool hasMap = GetParam() != lf::Kind::ParkingCourse;
    // Every file at least once through its loader and checker, a few maps and one scene start
    // (the long runs of tools/fuzz_levels.py do them all): few enough for the sanitizer build.
    const std::size_t inputs = std::max<std::size_t>(targets.size(), 16);
    constexpr std::size_t kMaps = 1, kScenes = 1;
    Log::SetLevel(LogLevel::Off);
    lf::Runner runner(dir / "fuzz");
    std::size_t accepted = 0, maps = 0, started = 0;
    for (std::size_t i = 0; i < inputs; ++i) {
        const lf::Target& target = targets[i % targets.size()];
        const lf::Mutation m = lf::Mutate(lf::OriginalText(target), 1000 + i);
        SCOPED_TRACE(target.Name() + ": " + m.what);
        const lf::Runner::Stages stages{.map = maps < kMaps, .scene = started < kScenes};
        const lf::Result r = runner.Run(target, m.text, stages, engine);
        if (r.accepted) {
            ++accepted;
            if (stages.map && hasMap) {
                EXPECT_TRUE(r.mapDrawn) << "an accepted file has its map";
            }
            maps += r.mapDrawn;
            started += r.sceneStarted;
        } else {
            EXPECT_EQ(r.message.rfind(target.Name() + ": ", 0), 0u) << "a refusal names the file: " << r.message;
            EXPECT_FALSE(r.mapDrawn) << "the map refuses what the loader refuses";
            EXPECT_FALSE(r.sceneStarted);
        }
    }
    // The shipped files themselves go through the same run unharmed, map and all, and start
    // their scene when no mutated file did.
    const lf::Result shipped =
        runner.Run(targets.front(), lf::OriginalText(targets.front()), {.map = true, .scene = started == 0}, engine);
    EXPECT_TRUE(shipped.accepted) << shipped.message;
    EXPECT_EQ(shipped.mapDrawn, hasMap);
    // Every kind's scene started once (the drift race's once the game has it).
    const bool hasScene = GetParam() != lf::Kind::DriftTrack || SceneManager::IsRegistered(lf::kDriftRaceScene);
    EXPECT_EQ(started + shipped.sceneStarted, hasScene ? 1u : 0u);
    Log::SetLevel(LogLevel::Info);
    EXPECT_LT(accepted, inputs) << "the mutations reach the checks";
    RecordProperty("accepted", static_cast<int>(accepted));
    RecordProperty("maps", static_cast<int>(maps));
    RecordProperty("scenes", static_cast<int>(started));
}

INSTANTIATE_TEST_SUITE_P(Files, LevelFuzzTest,
                         ::testing::Values(lf::Kind::CareerLevel, lf::Kind::Roads, lf::Kind::ParkingCourse,
                                           lf::Kind::DriftTrack),
                         [](const ::testing::TestParamInfo<lf::Kind>& p) { return KindName(p.param); });

// The same text and seed give the same input, and the seeds cover every kind of step.
TEST(LevelFuzzMutations, AreSeededAndCoverEveryKindOfStep) {
    const std::string text =
        R"({"mode": "city", "level": 3, "points": [{"position": [0, 0, 0], "poses": [{"position": [5, 0, 0]}]},
            {"position": [0, 0, 50], "reachedBy": "trigger", "size": [8, 4, 8], "via": [[1, 2], [3, 4]]}],
            "rings": [{"position": [0, 0, 20], "radius": 6}], "notes": "text"})";
    EXPECT_EQ(lf::Mutate(text, 7).text, lf::Mutate(text, 7).text);
    EXPECT_NE(lf::Mutate(text, 7).text, lf::Mutate(text, 8).text);
    std::set<std::string> kinds;
    for (std::uint64_t seed = 0; seed < 600; ++seed) {
        const lf::Mutation m = lf::Mutate(text, seed);
        EXPECT_FALSE(m.what.empty());
        for (const char* k : {"truncate", "flip", "number token", "bad UTF-8", "copy", "remove", "retype", "huge number",
                              "tiny number", "scaled number", "empty", "grow", "shuffle", "word", "nest", "nudge"})
            if (m.what.find(k) != std::string::npos) kinds.insert(k);
    }
    EXPECT_EQ(kinds.size(), 16u);
    EXPECT_EQ(lf::NestingDepth("{\"a\": [[1], [[2]]]}"), 4);
}
