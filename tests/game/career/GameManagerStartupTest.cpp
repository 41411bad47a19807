// Start-up of a career level: the play selection picks the mode, level, truck and trailer;
// the level is left with the truck at point 0, point 1 active, the first ring shown and
// the minimap on point 1.
#include "game/career/CareerFixture.h"

using namespace haulage;
using haulage::test::CareerTest;

namespace {

// No state is added here either. Many tests call Start several times in one body, so whatever is
// static, such as the stored settings, the sky or the event log, has to be reset by the test
// itself between two starts.
class StartupTest : public CareerTest {};

}  // namespace

TEST_F(StartupTest, FirstCityLevelStartsWithTruckFiveAtPointZeroAndPointOneActive) {
    MainMenuHandler::selectedGameplayTruck = 2;  // the garage's choice does not count here
    Start(1, 0);

    EXPECT_EQ(MainMenuHandler::selectedGameplayTruck, 5);
    EXPECT_EQ(gm->selectedPlayer, 5);
    ASSERT_NE(truck(), nullptr);
    EXPECT_NE(truck(), truckTemplate) << "the truck is a copy of template 5";
    EXPECT_TRUE(truck()->activeSelf());
    EXPECT_TRUE(Shown(truckTemplate) == false);
    EXPECT_NEAR(glm::length(truck()->transform().position() - gm->levelPoints[0]->position()), 0.0f, 0.3f);
    EXPECT_EQ(gm->currentTruckRb.get(), truckBody());
    EXPECT_FALSE(truckRig()->engineRunning());

    // The route: point 0 hidden, point 1 the only point shown.
    ASSERT_EQ(gm->levelPoints.size(), 4u);
    // Start was given no options, so the 4 points and 3 rings are the fixture's defaults. The size
    // checks are ASSERTs because the loops after them index up to those sizes.
    EXPECT_EQ(gm->levelPointsIndex, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(&gm->levelPoints[i]->gameObject()), i == 1) << "point " << i;
    // The rings: the first one shown.
    ASSERT_EQ(gm->currentLevelCheckPoints.size(), 3u);
    EXPECT_EQ(gm->totalBlueCircle, 3);
    EXPECT_EQ(gm->checkPointIndex, 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Shown(gm->currentLevelCheckPoints[k]), k == 0) << "ring " << k;
    // The route markers: only this level's group.
    for (int L = 0; L < 10; ++L) EXPECT_EQ(Shown(gm->allLevelPointsWithArrowCityMode[L]), L == 0);
    EXPECT_FALSE(Shown(gm->allLevelPointsWithArrowOffroadMode[0]));
    EXPECT_EQ(gm->levelText->text, "LEVEL 1");

    // The minimap: following the truck, marker and compass on point 1's first child.
    Transform* marker = gm->levelPoints[1]->GetChild(0);
    ASSERT_NE(gm->minimap_Script.get(), nullptr);
    EXPECT_EQ(gm->minimap_Script->target.get(), &truck()->transform());
    EXPECT_EQ(gm->minimapCompassScript->target.get(), marker);
    ASSERT_NE(gm->minimapItemScript.get(), nullptr);
    // The component is compared by the object it sits on, so this proves that the marker was put
    // on point 1's child and not on the point itself.
    EXPECT_EQ(&gm->minimapItemScript->gameObject(), &marker->gameObject());
    EXPECT_FALSE(gm->isMinimapTargetAssignFirstTime);

    // The truck's parts.
    EXPECT_EQ(gm->allCameras.size(), 5u);
    // The order of allCameras carries meaning: entry 1 is the interior camera, 2 the left one and
    // 4 the front one. Code that picks a camera by number depends on it.
    EXPECT_EQ(gm->allCameras[1].get(), &truck()->transform().Find("Interior Cam")->gameObject());
    EXPECT_EQ(gm->interiorCam.get(), gm->allCameras[1].get());
    EXPECT_EQ(gm->allCameras[2].get(), playerTruck()->leftCam.get());
    EXPECT_EQ(gm->allCameras[4].get(), playerTruck()->frontCam.get());
    EXPECT_EQ(gm->backMirrorTransform.get(), truck()->transform().Find("Mirror Transform")->GetChild(2));
    EXPECT_FALSE(Shown(gm->cloneTruckAudioSource)) << "engine sounds wait for the engine start";
    EXPECT_TRUE(Shown(gm->start_OffbtnMain));

    // City level 1's trailer (7) stands at point 0's parking pose, heavy for truck 5,
    // and the controls are off until the engine starts.
    EXPECT_EQ(gm->selectedTrailer, 7);
    Transform* parking = gm->levelPoints[0]->GetChild(0);
    EXPECT_NEAR(glm::length(trailer(7)->transform().position() - parking->position()), 0.0f, 0.3f);
    // The extra mass goes to the level's own trailer: 7 weighs 3000 while trailer 4, which this
    // level does not use, stays at 1000.
    EXPECT_FLOAT_EQ(trailer(7)->GetComponent<Rigidbody>()->mass, 3000.0f);
    EXPECT_FLOAT_EQ(trailer(4)->GetComponent<Rigidbody>()->mass, 1000.0f);
    EXPECT_FALSE(Shown(gm->simulatorUI));
    EXPECT_EQ(DashboardKind(), 3);

    EXPECT_EQ(gm->gameCoins, 0);
    EXPECT_FALSE(gm->isGameFinish);
    EXPECT_EQ(GameManager::instance.get(), gm);
    EXPECT_EQ(TrafficManager::player(), &truck()->transform());
}

TEST_F(StartupTest, TrailerAndStormFollowTheLevelTable) {
    struct Row {
        int city;
        bool storm;
        int offroad;
    };
    // The row is the level index. Modes 2 to 4 share the last column, and the storm counts in City
    // alone: index 7 gives trailer 10 with a storm in mode 1, but trailer 10 without one in mode
    // 2.
    const Row table[10] = {{7, false, 8}, {7, true, 8},   {7, false, 8},  {4, false, 7}, {4, true, 7},
                           {4, false, 9}, {10, false, 9}, {10, true, 10}, {4, false, 11}, {7, false, 11}};
    for (int mode = 1; mode <= 4; ++mode) {
        for (int L = 0; L < 10; ++L) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " level index " + std::to_string(L));
            // The skybox is global and outlives a level. Without this reset the storm sky of City
            // index 1 could still be set when index 2, which has no storm, is checked.
            RenderSettings::skybox = nullptr;
            Start(mode, L);
            const bool city = mode == 1;
            EXPECT_EQ(gm->selectedTrailer, city ? table[L].city : table[L].offroad);
            const bool storm = city && table[L].storm;
            EXPECT_EQ(RenderSettings::skybox.get() == stormSky.get(), storm);
            EXPECT_EQ(Shown(gm->thunderStorm), storm);
        }
    }
}

TEST_F(StartupTest, OffroadIndexAboveNineKeepsTrailerFour) {
    Start(2, 10);  // no level root there: start-up stops, but the trailer choice is made first
    EXPECT_EQ(gm->selectedTrailer, 4);
    EXPECT_EQ(truck(), nullptr);
}

TEST_F(StartupTest, ModeOutsideTheCareerKeepsModeAndLookAndSendsNoEvents) {
    // modes is static and keeps its value from one level to the next. Setting it to Snow
    // beforehand shows that mode 5, being outside 1 to 4, leaves it alone instead of falling back
    // to some default.
    GameManager::modes = Modes::Snow;  // left from an earlier level of this run
    Start(5, 0);
    EXPECT_EQ(GameManager::modes, Modes::Snow);
    EXPECT_TRUE(Shown(gm->cityEnvironment)) << "the scene's look is left as it is";
    EXPECT_FALSE(Shown(gm->offroadEnvironment));
    EXPECT_EQ(gm->baseMeshesAll[0]->material()->name, "cityGround");
    EXPECT_TRUE(EventNames().empty());
    EXPECT_NE(truck(), nullptr) << "the level itself starts, in the mode kept";
    EXPECT_EQ(gm->nowOffroadLevel, 0);
}

TEST_F(StartupTest, LevelStartEventsNameTheModeAndNumber) {
    struct Case {
        int mode, level;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {1, 0, {"progression:start City Mode Level1Started", "named City_Mode_Level_1_Started"}},
        {2, 9, {"progression:start Jungle Mode Level10Started", "named Jungle_Mode_Level_10_Started"}},
        {3, 4, {"progression:start Snow Mode Level5Started", "named Snow_Mode_Level_5_Started"}},
        {4, 1, {"progression:start Dessert Mode Level2Started", "named Dessert_Mode_Level_2_Started"}},
    };
    for (const Case& c : cases) {
        // The whole list is compared, so the order and the number of events count as well as the
        // names, and events of an earlier row would break the match. The names count levels from
        // 1: index 9 becomes Level10.
        EventLog::ClearEvents();
        Start(c.mode, c.level);
        EXPECT_EQ(EventNames(), c.events);
    }
}

TEST_F(StartupTest, ModeLookRedressesTheOffroadEnvironment) {
    struct Case {
        int mode;
        const char *ground, *road, *mountain, *platform;
        const char* tree;
        int mapImage;
    };
    const Case cases[] = {
        {2, "jungleMat", "jungleRoad", "jungleMountain", "junglePlatform", "greenTree", 0},
        {3, "snowMat", "snowRoad", "snowMountain", "snowPlatform", "snowTree", 1},
        {4, "dessertMat", "dessertRoad", "dessertMountain", "dessertPlatform", "greenTree", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        Start(c.mode, 0);
        // The enum counts from 0 while the selected mode counts from 1, so mode 2 has to give 1
        // and mode 4 has to give 3.
        EXPECT_EQ(static_cast<int>(GameManager::modes), c.mode - 1);
        EXPECT_FALSE(Shown(gm->cityEnvironment));
        EXPECT_TRUE(Shown(gm->offroadEnvironment));
        EXPECT_EQ(gm->startingBase->materials[0]->name, "cityGround") << "only its second material changes";
        EXPECT_EQ(gm->startingBase->materials[1]->name, c.ground);
        for (auto& r : gm->baseMeshesAll) EXPECT_EQ(r->material()->name, c.ground);
        EXPECT_EQ(gm->roadMeshesAll[0]->material()->name, c.road);
        EXPECT_EQ(gm->mountainMeshesAll[0]->material()->name, c.mountain);
        // Like the starting base, the platform takes the mode's material in its second slot,
        // whereas the ground, road and mountain meshes are checked through their single material.
        EXPECT_EQ(gm->platformMeshesAll[0]->materials[1]->name, c.platform);
        EXPECT_EQ(gm->treeAllMat->GetTexture("_MainTex")->name, c.tree);
        EXPECT_EQ(gm->treeAllMat->GetTexture("_EmissionMap")->name, c.tree);
        // This one road mesh changes in mode 4 alone; in modes 2 and 3 it has to keep the material
        // it came with.
        EXPECT_EQ(gm->dessertRoad3Mesh->material()->name, c.mode == 4 ? "dessertRoad2" : "cityGround");
        // Exactly one of the three map images may be shown, for example image 1 in mode 3 with
        // images 0 and 2 hidden.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(gm->offroadMapImages[i]), i == c.mapImage);
    }
}

TEST_F(StartupTest, CityShowsItsOwnEnvironmentAndKeepsTheMaterials) {
    Start(1, 6);
    EXPECT_TRUE(Shown(gm->cityEnvironment));
    EXPECT_FALSE(Shown(gm->offroadEnvironment));
    EXPECT_EQ(gm->startingBase->materials[1]->name, "cityGround");
    EXPECT_EQ(gm->treeAllMat->GetTexture("_MainTex"), nullptr);
}

TEST_F(StartupTest, MusicAndSoundSettings) {
    struct Case {
        int music, sound;
        bool musicOn;
        float volume;
        bool musicIgnoresVolume;
    };
    const Case cases[] = {{1, 1, true, 1.0f, false}, {1, 0, true, 0.0f, true}, {0, 1, false, 1.0f, false},
                          {0, 0, false, 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Music " + std::to_string(c.music) + " Sound " + std::to_string(c.sound));
        ProfileStore::SetInt("Music", c.music);
        ProfileStore::SetInt("Sound", c.sound);
        // The listener volume is static, and a case with Sound 0 leaves it at 0, so it is put back
        // to 1 to keep the cases independent. Both settings are stored before Start, which is when
        // they are read.
        AudioListener::volume = 1.0f;
        Start(1, 0);
        EXPECT_EQ(gm->bgmSound->enabled(), c.musicOn);
        EXPECT_EQ(gm->mountainAmbienceSound->enabled(), c.musicOn);
        EXPECT_FLOAT_EQ(AudioListener::volume, c.volume);
        // Sound 0 works by turning the listener's volume to 0, which would silence the music too.
        // The music therefore ignores that volume whenever Sound is 0, so with Music 1 and Sound 0
        // it can still be heard. The flag follows Sound even when the music itself is off.
        EXPECT_EQ(gm->bgmSound->ignoreListenerVolume, c.musicIgnoresVolume);
        EXPECT_EQ(gm->mountainAmbienceSound->ignoreListenerVolume, c.musicIgnoresVolume);
    }
}

TEST_F(StartupTest, MissingTruckTemplateStopsStartUpWithAMessage) {
    LogCapture log;
    // Five entries leave indices 0 to 4, and the first City level asks for template 5, so the copy
    // cannot be made. The frames run at the end make sure that the per-frame code copes with
    // having no truck.
    Start(1, 0, {}, [&] { gm->allPlayer_TruckTemplate.resize(5); });
    EXPECT_EQ(truck(), nullptr);
    EXPECT_TRUE(log.Contains("allPlayer_TruckTemplate has no entry 5"));
    Frames(10);  // and the level keeps running without a truck
}

TEST_F(StartupTest, LevelWithOnePointIsRefusedAtStart) {
    LogCapture log;
    // The level starts with point 1 active, and with a single point that index is already past the
    // end. The 3 s run is longer than the 2 s between a last point and its victory, so a delayed
    // win would show.
    Start(1, 0, {.points = 1, .rings = 0});
    EXPECT_EQ(truck(), nullptr);
    EXPECT_TRUE(log.Contains("a level needs point 0 and a goal"));
    EXPECT_FALSE(Shown(gm->levelCompletePannel));
    Run(3.0f);
    EXPECT_FALSE(Shown(gm->levelCompletePannel)) << "a one-point level is not won at once";
}

// --- PlayerTruck ---------------------------------------------------------------------------

TEST_F(StartupTest, TruckStartsWithLightsAndMirrorsOff) {
    Start(1, 6);
    EXPECT_FALSE(Shown(playerTruck()->headLigt_Mesh));
    EXPECT_FALSE(Shown(playerTruck()->mirrors_Parent));
    EXPECT_TRUE(Shown(playerTruck()->truckAttachPoint));
    playerTruck()->EnableHeadlights();
    EXPECT_TRUE(Shown(playerTruck()->headLigt_Mesh));
    playerTruck()->DisableHeadlights();
    EXPECT_FALSE(Shown(playerTruck()->headLigt_Mesh));
}

TEST_F(StartupTest, SecondCityLevelStartsWithoutTheCouplingPoint) {
    Start(1, 1);
    EXPECT_FALSE(Shown(playerTruck()->truckAttachPoint));
    // The engine start brings the coupling point back, so on this level the truck cannot couple
    // before it. Other levels, such as index 6 in the test above, have the point from the
    // beginning.
    gm->EngineStartMainCall();
    EXPECT_TRUE(Shown(playerTruck()->truckAttachPoint));
}

TEST_F(StartupTest, FallingTruckShowsTheRespawnPanelOnceUntilRespawned) {
    Start(1, 6);
    Run(0.5f);
    EXPECT_FALSE(Shown(hud->respawnPannel));
    truckBody()->SetVelocity(Vec3(0.0f, -9.5f, 0.0f));  // falling, but not fast
    // A single frame only, because gravity goes on adding to the 9.5 and would soon make this a
    // fast fall. The speed at which the panel opens lies between this value and the 12 used below.
    Frames(1);
    EXPECT_FALSE(Shown(hud->respawnPannel));
    // At a height of 500 the ground cannot stop the truck during the frames that follow.
    Teleport(truck(), Vec3(0.0f, 500.0f, 0.0f));
    truckBody()->SetVelocity(Vec3(0.0f, -12.0f, 0.0f));
    Frames(2);
    EXPECT_TRUE(Shown(hud->respawnPannel));
    EXPECT_TRUE(playerTruck()->isFalling);
    hud->RespawnUIDisable();  // the player closes the panel: the same fall does not reopen it
    Frames(5);
    EXPECT_FALSE(Shown(hud->respawnPannel));

    // The respawn clears isFalling, and after that the same speed opens the panel again. Without
    // it, a player who had closed the panel once would get no offer to respawn on the next fall.
    gm->SpawnAtCheckpoint();
    EXPECT_FALSE(playerTruck()->isFalling);
    Teleport(truck(), Vec3(0.0f, 500.0f, 0.0f));
    truckBody()->SetVelocity(Vec3(0.0f, -12.0f, 0.0f));
    Frames(2);
    EXPECT_TRUE(Shown(hud->respawnPannel)) << "a new fall after the respawn";
}
