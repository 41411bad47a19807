// The drift race scene as a player meets it: the start screen, the cut-scene with its own
// camera and its skip, one count-down after it whose START releases everybody at once, the
// in-race display and the controls; and the whole race played by the bot through the
// on-screen controls, to the finish panel, the keys it writes and the next track.
#include "support/ServicesFixture.h"

#include "engine/render/Camera.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/NameLookup.h"
#include "engine/ui/ScreenNotice.h"
#include "engine/ui/ScriptDriver.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIScreen.h"
#include "game/drift/AIControl.h"
#include "game/drift/AIVehicleDrift.h"
#include "game/drift/DriftManager.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/PlayerDriftTruck.h"
#include "game/drift/VehicleControlDrift.h"
#include "game/frontend/MainMenuHandler.h"
#include "packages/ads/AdNetwork.h"
#include "packages/ads/AdOverlay.h"
#include "packages/racingkit/RaceManager.h"
#include "packages/racingkit/RaceProgressTracker.h"
#include "scenes/Scenes.h"
#include "scenes/drift/DriftBot.h"
#include "scenes/drift/DriftSceneBuilder.h"
#include "scenes/drift/DriftTrackLoader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace haulage;

namespace {

using M = MainMenuHandler;

// Fixture for tests that run the drift scene frame by frame. A test picks a track through the
// menu's static selection, or clicks its way there from the menu, and the scene builds itself from
// that choice. Scripts then press the on-screen controls by name, and the tests read the results
// back through DriftManager::instance, GameUIDrift::manage, the on-screen texts and ProfileStore.
// Much of this state is static and outlives a test, so the constructor and destructor both reset
// the menu selection and the screen.
class DriftRaceSceneTest : public test::ServicesTest {
protected:
    DriftRaceSceneTest() {
        M::ResetPlaySelection();
        UIScreen::Reset();
        UIScreen::SetSize(1920, 1080);
        RegisterScenes();
        AddGameSubsystems(engine, /*windowed=*/false);
    }
    // The scene registry is static as well, so what the constructor registered is taken out again
    // before the next fixture registers its own.
    ~DriftRaceSceneTest() override {
        SceneManager::ClearRegistry();
        UIScreen::Reset();
        M::ResetPlaySelection();
    }
    // The selection has to be set before the load, because the scene takes its track from it.
    // Levels count from 0 here while track files count from 1, so Load(2) races track 3. The
    // single step runs the new scene's first frame before a test looks at it.
    void Load(int level) {
        M::selectedMode = 6;
        M::selectedLevel = level;
        engine.LoadSceneNow(DriftSceneBuilder::buildIndex);
        engine.Step(0.02f);
    }
    // Returns 0 when the whole script went through, including its expect lines, so callers assert
    // on 0. The frame is the same 0.02 s that the tests pass to RunFor and RunUntil.
    int Run(std::string_view script) { return ScriptDriver::RunText(engine, script, "race", 0.02f, 120.0f); }
    static bool Shown(const char* name) { return NameLookup::Find(name) != nullptr; }
    static std::string TextOf(const char* name) {
        GameObject* o = NameLookup::Find(name);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // Trailing newlines go first, otherwise the last newline found would be the one at the very
    // end and the result would be empty. "a\nb\n\n" becomes "a\nb" and gives "b"; a text without a
    // newline is returned whole.
    static std::string LastLine(const std::string& text) {
        std::string t = text;
        while (!t.empty() && t.back() == '\n') t.pop_back();
        return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
    }
};

}  // namespace

TEST_F(DriftRaceSceneTest, TheChosenTrackIsRacedByThePlayerAndItsOpponentsOnTheGrid) {
    // The first track, one from the middle and the last, which are files 1, 6 and 10.
    for (int level : {0, 5, 9}) {
        Load(level);
        // Read again in each round, since Load has just replaced the scene.
        DriftManager* dm = DriftManager::instance;
        ASSERT_NE(dm, nullptr) << level;
        // The file is loaded a second time, apart from the scene, so the scene is compared with
        // the data and not with itself.
        std::optional<DriftTrack> track = DriftTrackLoader::Load(level + 1);
        ASSERT_TRUE(track.has_value());
        EXPECT_EQ(dm->currentDriftLevel, level);
        ASSERT_EQ(dm->driftLevels.size(), 10u);
        // Of the ten level objects just the chosen one may be active.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(dm->driftLevels[static_cast<std::size_t>(i)]->activeSelf(), i == level) << i;
        EXPECT_EQ(dm->totalLevelProgressValue, track->pathLength);

        RaceManager* race = dm->race.get();
        ASSERT_NE(race, nullptr);
        EXPECT_EQ(race->spawnedOpponents().size(), track->opponents.size());
        // The extra racer is the player.
        EXPECT_EQ(race->racerCount(), static_cast<int>(track->opponents.size()) + 1);
        // Every racer stands on its own grid slot, the player's first, facing along the track.
        GameObject* player = dm->currentPlayerTruck.get();
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->CompareTag("Player"));
        EXPECT_EQ(AIControl::CurrentVehicle.get(), player->GetComponent<VehicleControlDrift>());
        // Only x and z are compared, so the height at which the truck rests doesn't matter, and
        // half a metre is allowed along the ground.
        EXPECT_LT(glm::length(Vec2(player->transform().position().x - track->grid[0].position.x,
                                   player->transform().position().z - track->grid[0].position.z)),
                  0.5f);
        for (std::size_t i = 0; i < race->spawnedOpponents().size(); ++i) {
            const Vec3 at = race->spawnedOpponents()[i]->transform().position();
            // Slot 0 is the player's, so opponent i stands on slot i + 1.
            const Vec3 slot = track->grid[i + 1].position;
            EXPECT_LT(glm::length(Vec2(at.x - slot.x, at.z - slot.z)), 0.5f) << "opponent " << i;
            auto* car = race->spawnedOpponents()[i]->GetComponent<VehicleControlDrift>();
            EXPECT_EQ(car->vehicleMode, VehicleMode::AICar);
            EXPECT_FALSE(car->canAITruckMove) << "held on the grid until the start";
            // Paces are handed out in the file's order: opponent i drives with the i-th pace.
            EXPECT_EQ(car->AIVehicle->skill, track->opponents[i].pace);
        }
        // The start screen waits for its button; the race display comes at the start.
        EXPECT_TRUE(Shown("StartBtnPress"));
        EXPECT_FALSE(dm->canvasDriftRace->activeSelf());
        EXPECT_FALSE(GameUIDrift::manage->gameStarted);
    }
}

TEST_F(DriftRaceSceneTest, OneCountDownAfterTheCutSceneStartsTheClockThePlayerAndTheOpponentsTogether) {
    Load(0);
    DriftManager* dm = DriftManager::instance;
    ASSERT_NE(dm, nullptr);
    GameObject* cutScene = dm->currentPlayerTruck->GetComponent<PlayerDriftTruck>()->startingCutScene.get();
    ASSERT_NE(cutScene, nullptr);
    // Waiting on the start screen runs no count-down.
    ASSERT_EQ(Run("wait 6\n"), 0);
    EXPECT_EQ(TextOf("startTimeUI"), "");
    ASSERT_EQ(Run("click StartBtnPress\nwait 1\n"), 0);
    EXPECT_FALSE(GameUIDrift::manage->gameStarted);
    // The cut-scene's own camera is the view; the race cameras and canvas are away.
    EXPECT_TRUE(cutScene->activeInHierarchy());
    EXPECT_FALSE(dm->mainCamera->activeSelf());
    EXPECT_FALSE(dm->canvasRace->activeSelf());
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_EQ(Camera::main()->gameObject().name, "CutSceneCamera");
    const Vec3 camAt = Camera::main()->transform().position();
    engine.RunFor(2.0f, 0.02f);
    // The camera's place was noted before the two seconds ran, so this measures its movement over
    // that time.
    EXPECT_GT(glm::length(Camera::main()->transform().position() - camAt), 1.0f) << "the cut-scene camera glides";

    // Skipped, the race camera comes back and the race's count-down runs: 3, 2, 1, START.
    ASSERT_EQ(Run("click DisableStartingCamCS\nwait 0.1\nexpect-text startTimeUI 3\n"), 0);
    EXPECT_FALSE(cutScene->activeInHierarchy());
    EXPECT_TRUE(dm->mainCamera->activeSelf());
    auto* playerPath = dm->currentPlayerTruck->GetComponent<AIVehicleDrift>();
    // Exactly zero, as neither the start screen, the cut-scene nor the count-down may add to the
    // lap clock.
    EXPECT_EQ(playerPath->playerCurrentTime, 0.0f);
    ASSERT_EQ(Run("wait 1\nexpect-text startTimeUI 2\nwait 1\nexpect-text startTimeUI 1\n"), 0);
    RaceManager* race = dm->race.get();
    for (const auto& o : race->spawnedOpponents()) EXPECT_FALSE(o->GetComponent<VehicleControlDrift>()->canAITruckMove);
    // The frame START shows, everybody goes.
    ASSERT_TRUE(engine.RunUntil([] { return GameUIDrift::manage->gameStarted; }, 1.5f, 0.02f));
    EXPECT_EQ(TextOf("startTimeUI"), "START");
    EXPECT_TRUE(race->raceStarted());
    for (const auto& o : race->spawnedOpponents()) EXPECT_TRUE(o->GetComponent<VehicleControlDrift>()->canAITruckMove);
    EXPECT_TRUE(dm->canvasDriftRace->activeSelf());
    // One frame of 0.02 s plus a little for rounding, because the clock may already have counted
    // the frame in which START appeared.
    EXPECT_LE(playerPath->playerCurrentTime, 0.021f) << "the lap clock starts at START";

    // Racing: the opponents pull away from the grid; the clock and the progress run.
    std::vector<float> from;
    // Each opponent's distance is kept by its index, so the later check compares every car with
    // its own start. Gaining more than 20 in 4 s means an average above 5 per second, which a car
    // stuck on the grid can't reach.
    for (const auto& o : race->spawnedOpponents()) from.push_back(race->TrackerOf(*o)->distance);
    engine.RunFor(4.0f, 0.02f);
    for (std::size_t i = 0; i < from.size(); ++i)
        EXPECT_GT(race->TrackerOf(*race->spawnedOpponents()[i])->distance, from[i] + 20.0f)
            << "opponent " << i << " from " << from[i];
    // The tolerance of 0.1 s is five frames.
    EXPECT_NEAR(playerPath->playerCurrentTime, 4.0f, 0.1f);
    // The display shows the clock as the frame began.
    const std::string shown = TextOf("currentTime");
    const float clock = playerPath->playerCurrentTime;
    // With the clock at 4.02 the text for 4.02 or for 4.00 passes, so the check doesn't hang on
    // one frame's delay.
    EXPECT_TRUE(shown == "Time: " + GameUIDrift::FormatSeconds(clock) || shown == "Time: " + GameUIDrift::FormatSeconds(clock - 0.02f))
        << shown << " at " << clock;
}

TEST_F(DriftRaceSceneTest, TheOnScreenPedalsAndArrowsDriveThePlayersTruck) {
    Load(0);
    // The last wait covers the three seconds of the count-down with 0.2 s to spare; the controls
    // are tried only once the race has started.
    ASSERT_EQ(Run("click StartBtnPress\nwait 0.5\nclick DisableStartingCamCS\nwait 3.2\n"), 0);
    ASSERT_TRUE(GameUIDrift::manage->gameStarted);
    VehicleControlDrift* car = AIControl::CurrentVehicle.get();
    ASSERT_NE(car, nullptr);
    const Vec3 from = car->transform().position();
    // Taken before the straight run, so the turn measured at the end includes any drift in heading
    // during it.
    const float yaw = car->transform().eulerAngles().y;
    ASSERT_EQ(Run("press CarAccelForwardBtn\nwait 2\nrelease CarAccelForwardBtn\n"), 0);
    EXPECT_GT(car->speed, 20.0f);
    EXPECT_GT(glm::length(car->transform().position() - from), 10.0f);
    // The progress reads the distance along the track.
    EXPECT_NE(TextOf("percText"), "0%");
    // Both buttons are held together, so the truck is under power while it steers. Each press
    // lasts until its own release line.
    ASSERT_EQ(Run("press CarAccelForwardBtn\npress CarSteerRightBtn\nwait 1\nrelease CarSteerRightBtn\nrelease CarAccelForwardBtn\n"), 0);
    // Euler angles wrap round, so the plain difference can be a full turn off. From 350 to 10
    // degrees it is -340, and adding 360 gives the real turn of 20 to the right.
    float turned = car->transform().eulerAngles().y - yaw;
    while (turned > 180.0f) turned -= 360.0f;
    while (turned < -180.0f) turned += 360.0f;
    EXPECT_GT(turned, 5.0f) << "the right arrow turns the truck right";
}

TEST_F(DriftRaceSceneTest, PauseHoldsTheRaceAndTheCameraButtonCyclesTheViews) {
    Load(0);
    ASSERT_EQ(Run("click StartBtnPress\nwait 0.5\nclick DisableStartingCamCS\nwait 3.2\n"), 0);
    DriftManager* dm = DriftManager::instance;
    ASSERT_EQ(dm->playerCamera.size(), 2u);
    EXPECT_TRUE(dm->playerCamera[0]->activeSelf());
    EXPECT_FALSE(dm->playerCamera[1]->activeSelf());
    // With two views the first click moves to the second camera and the next click wraps round to
    // the first.
    ASSERT_EQ(Run("click SwitchCamBtnPress\n"), 0);
    EXPECT_FALSE(dm->playerCamera[0]->activeSelf());
    EXPECT_TRUE(dm->playerCamera[1]->activeSelf());
    // The main camera follows the switch, so the view itself changes and not just the active
    // flags.
    EXPECT_EQ(Camera::main()->gameObject().name, "ChaseCamera");
    ASSERT_EQ(Run("click SwitchCamBtnPress\n"), 0);
    EXPECT_TRUE(dm->playerCamera[0]->activeSelf());

    ASSERT_EQ(Run("click PauseGame\nexpect-active pausePannel true\n"), 0);
    EXPECT_EQ(Time::timeScale, 0.0f);
    const float clock = dm->currentPlayerTruck->GetComponent<AIVehicleDrift>()->playerCurrentTime;
    // Fifty frames still run, but with a time scale of 0 no game time passes, so the lap clock
    // must come out exactly equal and not merely close.
    engine.RunFor(1.0f, 0.02f);
    EXPECT_EQ(dm->currentPlayerTruck->GetComponent<AIVehicleDrift>()->playerCurrentTime, clock);
    ASSERT_EQ(Run("click ResumeGame\nexpect-active pausePannel false\n"), 0);
    // The time scale is global, so resuming has to put it back to 1 for anything that runs
    // afterwards.
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(DriftRaceSceneTest, ATrackThatDoesNotLoadSendsThePlayerBackToTheMenuWithANotice) {
    // An assets folder whose third track is damaged (the game looks there first).
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "haulage-drift-scene-test";
    std::filesystem::create_directories(dir / "levels/drift");
    // The text breaks off inside the centre array, so it can't be parsed as JSON.
    std::ofstream(dir / "levels/drift/track_03.json") << R"({"track": 3, "name": "Broken", "centre": [[0, 0)";
    ::setenv("HAULAGE_ASSETS", dir.c_str(), 1);
    // Level 2 counted from 0 is track 3, the damaged file.
    M::selectedMode = 6;
    M::selectedLevel = 2;
    // The file is read during this call, while the variable points at the temporary folder. That
    // is why the variable can be unset and the folder removed straight after it.
    engine.LoadSceneNow(DriftSceneBuilder::buildIndex);
    ::unsetenv("HAULAGE_ASSETS");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(DriftManager::instance, nullptr);
    // The way back to the menu isn't taken within the load call's checks but given half a second
    // of frames to happen.
    engine.RunFor(0.5f, 0.02f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1) << "back to the menu";
    EXPECT_NE(ScreenNotice::Current().find("track_03.json"), std::string::npos) << ScreenNotice::Current();
}

// --- The whole race, played ----------------------------------------------------------------

class DriftBotRaceTest : public DriftRaceSceneTest, public ::testing::WithParamInterface<int> {};

// Plays one whole race, then holds the bot's own account of it against the display, the saved keys
// and the star limits in the track file. n counts from 1, but the keys for each track count from
// 0, so track 10 is saved under DriftBestTime9.
TEST_P(DriftBotRaceTest, TheBotFinishesInTheFirstTwoWithDriftCoinsAndTheKeysThatFollow) {
    const int n = GetParam();
    std::ostringstream out;
    const int rc = PlayDriftLevel(engine, n, out);
    EXPECT_EQ(rc, 0) << out.str();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // last line begins with the text.
    EXPECT_EQ(LastLine(out.str()).rfind("result: completed drift:" + std::to_string(n) + " place ", 0), 0u) << out.str();
    // The bot is still a subsystem of the engine after the race, which is how its figures can be
    // read here.
    DriftBot* bot = engine.GetSubsystem<DriftBot>();
    ASSERT_NE(bot, nullptr);
    ASSERT_EQ(bot->outcome(), DriftBot::Outcome::Finished) << out.str();
    EXPECT_GE(bot->place(), 1);
    EXPECT_LE(bot->place(), 2);
    EXPECT_GE(bot->scoredDrifts(), 1) << "the drift counter passed 100 in the lap";
    EXPECT_GT(bot->driftCoins(), 0);
    // The place was checked to be 1 or 2, so two texts are enough.
    EXPECT_EQ(TextOf("playerPosRankUI"), bot->place() == 1 ? "1ST" : "2ND");

    // What the finish writes: the lap as the scene's and the track's best, stars, score, unlocks.
    const float lap = bot->lapTime();
    EXPECT_GT(lap, 20.0f);
    EXPECT_FLOAT_EQ(ProfileStore::GetFloat("BestTime3"), lap);
    EXPECT_FLOAT_EQ(ProfileStore::GetFloat("DriftBestTime" + std::to_string(n - 1)), lap);
    EXPECT_EQ(ProfileStore::GetInt("LevelStar3"), bot->stars());
    EXPECT_EQ(ProfileStore::GetInt("DriftLevelStar" + std::to_string(n - 1)), bot->stars());
    // The score must equal this race's prize alone, which holds only when the store had no score
    // before.
    EXPECT_EQ(ProfileStore::GetInt("GameScore"), bot->totalPrize());
    EXPECT_EQ(ProfileStore::GetInt("CurrentLevelUnlocked"), 3);
    // The key holds an index from 0, so n is already the track after track n: winning track 3
    // gives 3, the fourth track. Track 10 has none after it and gives 0.
    EXPECT_EQ(ProfileStore::GetInt("DriftLevels"), n < 10 ? n : 0) << "the next track unlocked";
    EXPECT_EQ(M::selectedLevel, n < 10 ? n : 0);
    std::optional<DriftTrack> track = DriftTrackLoader::Load(n);
    ASSERT_TRUE(track.has_value());
    const float p = GameUIDrift::manage->penaltyTime;
    // The stars are worked out again from the file. The penalty is taken off each limit and the
    // lap must be strictly below it: with a penalty of 2 s, a limit of 60 s becomes 58 s and a lap
    // of exactly 58 s misses it.
    const int stars = lap < track->star3Time - p ? 3 : lap < track->star2Time - p ? 2 : lap < track->star1Time - p ? 1 : 0;
    EXPECT_EQ(bot->stars(), stars);
}

// The last track, whose win leads back to the first (the first is raced from the menu below);
// tools/drift_races.sh races all ten, one after the other through the unlocks.
INSTANTIATE_TEST_SUITE_P(Tracks, DriftBotRaceTest, ::testing::Values(10));

TEST_F(DriftRaceSceneTest, FromTheMenusDriftCardToTheFinishPanelAndOnToTheNextTrack) {
    // A returning player with the first track open.
    test::WriteReturningPlayer();
    // Index 0 is the highest track open, so the menu can lead only to the first one.
    ProfileStore::SetInt("DriftLevels", 0);
    engine.LoadSceneNow(1);
    ASSERT_EQ(Run("wait 0.2\nclick MainMenuNextBtn\nclick nextBtn\nclick DriftModeBtnPress\nclick LevelNextBtn\n"), 0);
    // The race scene comes after a loading screen, so the test waits for its manager to appear,
    // for at most 15 s.
    ASSERT_TRUE(engine.RunUntil([] { return DriftManager::instance != nullptr; }, 15.0f, 0.02f)) << "the loading screen hangs";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Drift");
    EXPECT_EQ(DriftManager::instance->currentDriftLevel, 0);

    // The bot races it through the on-screen controls, as a player would.
    DriftBot* bot = engine.AddSubsystem(std::make_unique<DriftBot>());
    // Waits for any end of the race, good or bad, so that a lost race fails in the next check with
    // the bot's reason and not as a timeout.
    ASSERT_TRUE(engine.RunUntil([bot] { return bot->outcome() != DriftBot::Outcome::Running; }, 200.0f, 0.02f));
    ASSERT_EQ(bot->outcome(), DriftBot::Outcome::Finished) << bot->reason();
    EXPECT_TRUE(Shown("gameFinish"));
    EXPECT_LE(bot->place(), 2);
    EXPECT_EQ(ProfileStore::GetInt("DriftLevels"), 1);

    // The interstitial advert after the race, the reward offer closed, and NEXT races track 2.
    ASSERT_TRUE(engine.RunUntil([] { return AdNetwork::Overlay() && AdNetwork::Overlay()->showing(); }, 4.0f, 0.02f));
    ASSERT_TRUE(engine.RunUntil([] { return !AdNetwork::Overlay()->showing(); }, 8.0f, 0.02f));
    ASSERT_EQ(Run("expect-active amazingDriveRewardPannel true\nclick CloseAmazingRewardUIPannel\nclick nextBtn\n"), 0);
    engine.RunFor(0.2f, 0.02f);
    ASSERT_NE(DriftManager::instance, nullptr);
    // Index 1 is track 2, and its start screen is up again, so NEXT led to a fresh race and not
    // into a running one.
    EXPECT_EQ(DriftManager::instance->currentDriftLevel, 1);
    EXPECT_TRUE(Shown("StartBtnPress"));
}
