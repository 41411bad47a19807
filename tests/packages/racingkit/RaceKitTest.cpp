// The racing kit on a small loop of its own: a rectangle 100 m by 40 m (280 m round) with
// the line at its first point, a grid behind the line, a finish trigger across the track,
// and racers that are plain boxes pushed along the loop at a speed the test chooses.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "packages/racingkit/RaceManager.h"
#include "packages/racingkit/RacePath.h"
#include "packages/racingkit/RaceProgressTracker.h"

#include <string>
#include <vector>

using namespace haulage;

namespace {

constexpr float kStep = 0.02f;

// Drives its box round the race path at `speed` m/s (backwards when negative), or holds
// it on the path when the speed is 0.
class PathRunner : public Component {
public:
    PathRunner() = default;
    PathRunner(const PathRunner&) = default;
    float speed = 0.0f;
    void FixedUpdate() override {
        RaceManager* race = RaceManager::instance;
        Rigidbody* body = GetComponent<Rigidbody>();
        if (!race || !race->path() || !body) return;
        const RacePath& p = *race->path();
        const float s = p.ClosestDistance(transform().position());
        const Vec3 dir = p.DirectionAt(s + (speed >= 0.0f ? 3.0f : -3.0f));
        Vec3 v = dir * speed;
        // Back towards the line it runs along, so it never wanders off.
        const Vec3 on = p.PointAt(s);
        v += (on - transform().position()) * 2.0f;
        v.y = 0.0f;
        body->SetVelocity(v);
        body->SetAngularVelocity(Vec3(0.0f));
        if (glm::length(dir) > 0.5f) transform().SetRotation(LookRotation(Vec3(dir.x, 0.0f, dir.z)));
    }
};

GameObject* Box(const std::string& name, Transform* parent, const Vec3& at, const Vec3& size, bool trigger,
                const std::string& tag) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPosition(at);
    o->tag = tag;
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
}

GameObject* Racer(const std::string& name, bool asTemplate) {
    GameObject* r = GameObject::Create(name);
    if (asTemplate) r->SetActive(false);
    auto* b = r->AddComponent<Rigidbody>();
    b->mass = 1000.0f;
    b->useGravity = false;
    r->AddComponent<BoxCollider>()->size = Vec3(1.8f, 1.4f, 4.0f);
    r->AddComponent<PathRunner>();
    return r;
}

class RaceKitTest : public ::testing::Test {
protected:
    RaceKitTest() { engine.AddSubsystem(std::make_unique<PhysicsWorld>()); }

    // The loop (anticlockwise from above: up +Z, across to -X, down, back), the grid of
    // `gridPlaces` spots in two rows behind the line, the finish line across the start.
    void Build(int opponents, int playerPlace = -1, int gridPlaces = 6) {
        engine.BuildScene([&] {
            Transform* pathC = &GameObject::Create("pathContainer")->transform();
            const Vec3 corners[] = {{0, 1, 0}, {0, 1, 60}, {-40, 1, 60}, {-40, 1, -40}, {0, 1, -40}};
            for (int i = 0; i < 5; ++i) GameObject::Create("Point" + std::to_string(i), pathC)->transform().SetPosition(corners[i]);
            Transform* grid = &GameObject::Create("spawnContainer")->transform();
            for (int i = 0; i < gridPlaces; ++i) {
                GameObject* s = GameObject::Create("Spot" + std::to_string(i), grid);
                s->transform().SetPosition(Vec3(i % 2 == 0 ? 2.5f : -2.5f, 1.0f, -6.0f - 7.0f * static_cast<float>(i / 2)));
            }
            Box("FinishLine", nullptr, Vec3(0, 1, 1), Vec3(16, 4, 1), true, "FinishLine");
            GameObject* w = Box("NitroWhite", nullptr, Vec3(0, 1, 30), Vec3(8, 3, 2), true, "NItros");
            GameObject* y = Box("NitroYellow", nullptr, Vec3(-20, 1, 60), Vec3(2, 3, 8), true, "NItros");
            GameObject::Create("Glow", &y->transform())->tag = "NitroYellow";
            GameObject::Create("Glow", &w->transform())->tag = "Untagged";

            player = Racer("Player Truck", false);
            player->tag = "Player";
            race = GameObject::Create("Race")->AddComponent<RaceManager>();
            race->playerObject = player;
            race->playerGridPlace = playerPlace;
            for (int i = 0; i < opponents; ++i) race->opponentTemplates.emplace_back(Racer("Rival", true));
            race->SetPathContainer(pathC);
            race->SetSpawnContainer(grid);
            race->onRacersPlaced.AddListener([this](GameObject* p) { placed.push_back(p); });
            race->onPlayerTracker.AddListener([this](RaceProgressTracker* t) { playerTracker = t; });
            race->onCountdown.AddListener([this](int n) { calls.push_back(std::to_string(n)); });
            race->onStartSignal.AddListener([this] { calls.push_back("GO"); });
            race->onLapCompleted.AddListener([this](RaceProgressTracker* t) { laps.push_back(t->gameObject().name); });
            race->onPlayerFinish.AddListener([this] {
                calls.push_back("player finish");
                playerFinishedFlagAtCall = race->PlayerTracker()->finished;
            });
            race->onRacerFinished.AddListener([this](RaceProgressTracker* t) { finished.push_back(t->gameObject().name); });
            race->onNitroPickUp.AddListener([this](int i) { nitros.push_back(i); });
            race->onRespawned.AddListener([this](RaceProgressTracker* t) { respawned.push_back(t->gameObject().name); });
        });
        engine.Step(kStep);
    }
    void Run(float seconds) { engine.RunFor(seconds, kStep); }
    void Go() {
        race->StartCountdown(0.0f);
        Run(3.1f);
    }
    PathRunner& RunnerOf(GameObject* o) { return *o->GetComponent<PathRunner>(); }
    void AllRun(float playerSpeed, float rivalSpeed) {
        RunnerOf(player).speed = playerSpeed;
        for (auto& o : race->spawnedOpponents()) RunnerOf(o.get()).speed = rivalSpeed;
    }

    Engine engine;
    RaceManager* race = nullptr;
    GameObject* player = nullptr;
    RaceProgressTracker* playerTracker = nullptr;
    std::vector<GameObject*> placed;
    std::vector<std::string> calls, laps, finished, respawned;
    std::vector<int> nitros;
    bool playerFinishedFlagAtCall = true;
};

}  // namespace

TEST_F(RaceKitTest, ThePathFollowsItsRacerAlongTheLegItIsOnWhereTheLoopPassesCloseToItself) {
    RacePath* path = nullptr;
    engine.BuildScene([&] {
        // A hairpin: up x = 0, round, and back down x = 6, only 6 m away.
        GameObject* c = GameObject::Create("Hairpin");
        for (Vec3 p : {Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(6, 0, 100), Vec3(6, 0, 0)})
            GameObject::Create("P", &c->transform())->transform().SetPosition(p);
        path = c->AddComponent<RacePath>();
    });
    ASSERT_GT(path->Length(), 200.0f);
    // Going up at z = 50 it stays on the way up even though the way down is only 6 m off,
    // and a point beside the way down is found 3 m from the up leg, not jumped to.
    const float up = path->Follow(Vec3(0.5f, 0, 50), 48.0f, 6.0f, 30.0f);
    EXPECT_NEAR(up, 50.0f, 1.0f);
    const float stay = path->Follow(Vec3(5.0f, 0, 52), 50.0f, 6.0f, 30.0f);
    EXPECT_LT(stay, 60.0f) << "no jump to the other leg";
    // Behind the line on the grid reads as a little below 0, not nearly a lap.
    EXPECT_NEAR(path->StartDistance(Vec3(3.0f, 0, -2.0f)), -2.0f, 1.5f);
    // Unwrapped: a lap on is the same place.
    EXPECT_LT(glm::length(path->PointAt(path->Length() + 10.0f) - path->PointAt(10.0f)), 1e-3f);
}

TEST_F(RaceKitTest, TheRacersStandOnTheGridAndTheGameHearsOfThePlayerAndItsTracker) {
    Build(3);
    ASSERT_EQ(race->spawnedOpponents().size(), 3u);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0], player);
    ASSERT_NE(playerTracker, nullptr);
    EXPECT_EQ(&playerTracker->gameObject(), player);
    // Opponents on places 0..2, the player behind them on place 3 (second row, right).
    EXPECT_NEAR(player->transform().position().z, -13.0f, 0.3f);
    EXPECT_NEAR(player->transform().position().x, -2.5f, 0.3f);
    for (auto& o : race->spawnedOpponents()) {
        EXPECT_TRUE(o->activeInHierarchy());
        EXPECT_NE(o->GetComponent<RaceProgressTracker>(), nullptr);
        EXPECT_LT(o->GetComponent<RaceProgressTracker>()->distance, 0.0f) << "behind the line";
    }
    EXPECT_EQ(race->PlayerPlace(), 4) << "last on the grid";

    // A grid given later (before the start) moves everyone there; nobody is made twice.
    Transform* grid2 = &GameObject::Create("spawnContainer2")->transform();
    for (int i = 0; i < 4; ++i)
        GameObject::Create("S", grid2)->transform().SetPosition(Vec3(0.0f, 1.0f, -30.0f - 8.0f * static_cast<float>(i)));
    race->SetSpawnContainer(grid2);
    EXPECT_EQ(race->spawnedOpponents().size(), 3u);
    EXPECT_NEAR(player->transform().position().z, -54.0f, 0.3f);
    EXPECT_EQ(placed.size(), 2u);
}

TEST_F(RaceKitTest, TheCountdownCallsThreeTwoOneAndThenTheStartASecondApart) {
    Build(1);
    race->StartCountdown(0.5f);
    Run(0.4f);
    EXPECT_TRUE(calls.empty());
    Run(0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"3"}));
    EXPECT_FALSE(race->raceStarted());
    Run(2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"3", "2", "1"}));
    Run(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"3", "2", "1", "GO"}));
    EXPECT_TRUE(race->raceStarted());
    race->StartCountdown(0.0f);  // once only
    Run(4.0f);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(RaceKitTest, ALapCountsOnceAtTheLineAfterALapAndTheStartCrossingIsNoLap) {
    Build(2);
    Go();
    AllRun(20.0f, 16.0f);
    Run(3.0f);  // over the line from the grid
    EXPECT_TRUE(laps.empty()) << "crossing the line from the grid is the start";
    EXPECT_TRUE(calls.back() == "GO");
    // 280 m at 20 m/s: the player is round in about 14 s, the others at 16 m/s in 18 s.
    ASSERT_TRUE(engine.RunUntil([&] { return !laps.empty(); }, 20.0f, kStep))
        << "player at " << playerTracker->distance << " (" << player->transform().position().x << ", "
        << player->transform().position().z << ")";
    EXPECT_EQ(laps, (std::vector<std::string>{"Player Truck"}));
    EXPECT_EQ(calls.back(), "player finish");
    EXPECT_FALSE(playerFinishedFlagAtCall) << "the game hears of the finish before the race ends for the player";
    EXPECT_TRUE(playerTracker->finished);
    EXPECT_EQ(race->PlayerPlace(), 1);
    ASSERT_TRUE(engine.RunUntil([&] { return finished.size() == 3; }, 10.0f, kStep));
    EXPECT_EQ(finished[0], "Player Truck");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "player finish"), 1) << "an opponent's finish is not the player's";
    EXPECT_EQ(race->PlayerPlace(), 1) << "places stay by the order of finishing";
    for (auto& o : race->spawnedOpponents()) EXPECT_GE(race->PlaceOf(*o), 2);
}

TEST_F(RaceKitTest, RockingBackAndForthOverTheLineNeverCountsALap) {
    Build(0);
    Go();
    for (int i = 0; i < 6; ++i) {
        AllRun(8.0f, 0.0f);
        Run(1.5f);
        AllRun(-8.0f, 0.0f);
        Run(1.5f);
    }
    EXPECT_TRUE(laps.empty());
    EXPECT_LT(std::fabs(playerTracker->distance), 15.0f);
}

TEST_F(RaceKitTest, PlacesFollowProgressAlongThePath) {
    Build(2);
    Go();
    RunnerOf(player).speed = 22.0f;
    RunnerOf(race->spawnedOpponents()[0].get()).speed = 12.0f;
    RunnerOf(race->spawnedOpponents()[1].get()).speed = 17.0f;
    Run(6.0f);
    EXPECT_EQ(race->PlayerPlace(), 1);
    EXPECT_EQ(race->PlaceOf(*race->spawnedOpponents()[1]), 2);
    EXPECT_EQ(race->PlaceOf(*race->spawnedOpponents()[0]), 3);
    EXPECT_GT(playerTracker->RaceFraction(1), 0.3f);
}

TEST_F(RaceKitTest, OnlyThePlayerPicksUpNitroWhiteOrYellowAndThePickUpIsGone) {
    Build(1, 0);
    Go();
    // The opponent goes first through both pick-ups: nothing for it.
    RunnerOf(race->spawnedOpponents()[0].get()).speed = 20.0f;
    Run(1.0f);
    RunnerOf(player).speed = 0.0f;
    Run(2.0f);
    EXPECT_TRUE(nitros.empty());
    RunnerOf(player).speed = 15.0f;
    Run(7.0f);
    EXPECT_EQ(nitros, (std::vector<int>{1, 2}));
    EXPECT_FALSE(GameObject::Find("NitroWhite")) << "hidden once taken";
}

TEST_F(RaceKitTest, ADropZonePutsTheRacerBackTwoSecondsLaterOnThePathFacingAlongIt) {
    Build(0);
    Box("Drop", nullptr, Vec3(-40, 1, 10), Vec3(12, 3, 4), true, "Drop");
    Go();
    AllRun(20.0f, 0.0f);
    // Up the first side, across the top and down the far side into the drop zone.
    ASSERT_TRUE(engine.RunUntil([&] { return player->transform().position().z < 10.0f &&
                                             player->transform().position().x < -30.0f; }, 15.0f, kStep));
    AllRun(0.0f, 0.0f);
    EXPECT_TRUE(respawned.empty());
    Run(1.5f);
    EXPECT_TRUE(respawned.empty()) << "not before 2 s";
    Run(1.0f);
    ASSERT_EQ(respawned, (std::vector<std::string>{"Player Truck"}));
    const Vec3 along = player->transform().forward();
    EXPECT_LT(along.z, -0.95f) << "facing down the far side, the way the path goes";
    EXPECT_NEAR(player->transform().position().y, 2.0f, 0.1f) << "1 m above the path";
    EXPECT_GT(player->transform().position().z, 12.0f) << "before the drop, not in it";
}

TEST_F(RaceKitTest, AStuckOpponentIsPutBackButThePlayerIsLeftToTheResetButton) {
    Build(1, 0);
    Go();
    AllRun(0.0f, 0.0f);  // nobody moves
    Run(3.0f);
    EXPECT_TRUE(respawned.empty());
    Run(2.0f);
    ASSERT_EQ(respawned.size(), 1u);
    EXPECT_NE(respawned[0], "Player Truck");
    EXPECT_EQ(race->spawnedOpponents()[0]->GetComponent<RaceProgressTracker>()->respawns, 1);
    race->RespawnPlayer();
    EXPECT_EQ(respawned.back(), "Player Truck");
    // Both stood on the same stretch: the player is put back clear of the opponent.
    EXPECT_GT(glm::length(player->transform().position() - race->spawnedOpponents()[0]->transform().position()), 4.9f);
}

TEST_F(RaceKitTest, ALapDrivenPastTheLineWithoutTouchingItStillCounts) {
    Build(0);
    GameObject::Find("FinishLine")->SetActive(false);
    Go();
    AllRun(20.0f, 0.0f);
    ASSERT_TRUE(engine.RunUntil([&] { return !laps.empty(); }, 20.0f, kStep));
    EXPECT_GT(Mathf::Repeat(playerTracker->distance, race->path()->Length()), 10.0f) << "counted a little past the line";
    EXPECT_EQ(finished.size(), 1u);
}
