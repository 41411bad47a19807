// The route: points advanced by driving into them, rings passed strictly in order,
// respawning at the last ring with a successor, the level won at the last point, and the
// next level unlocked along the mode chain.
#include "game/career/CareerFixture.h"

#include "scenes/career/CareerTrailers.h"

using namespace haulage;
using haulage::test::CareerTest;

namespace {

// The suite adds no state of its own. Start, ReachPoint, PassRing, Frames and Run come in with the
// fixture, so a change to one of them there reaches the tests of all three career suites.
class RouteTest : public CareerTest {};

// One distance covers all three axes and one angle covers the rotation. Both checks are EXPECTs,
// so a wrong position does not hide a wrong rotation. A failure is reported at these lines rather
// than at the call, which is why the callers set a SCOPED_TRACE naming the ring or the ring count.
void ExpectPose(const Transform& t, const Vec3& p, const Quat& q) {
    EXPECT_NEAR(glm::length(t.position() - p), 0.0f, 1e-3f);
    EXPECT_NEAR(Angle(t.rotation(), q), 0.0f, 0.1f);
}

}  // namespace

TEST_F(RouteTest, DrivingIntoTheActivePointAdvancesOnceAndMovesTheMapMarker) {
    Start(1, 6, {.points = 4});
    // Shown by hand first, or the check further down that the advance hides it could pass without
    // the advance doing anything.
    gm->lineRendController->gameObject().SetActive(true);
    ReachPoint(1);
    EXPECT_EQ(gm->levelPointsIndex, 2);
    EXPECT_FALSE(Shown(&gm->levelPoints[1]->gameObject()));
    EXPECT_TRUE(Shown(&gm->levelPoints[2]->gameObject()));
    EXPECT_FALSE(Shown(&gm->lineRendController->gameObject())) << "the guide line goes with each advance";
    // The marker moved from point 1 to point 2.
    EXPECT_EQ(gm->levelPoints[1]->GetChild(0)->gameObject().GetComponent<MinimapMarker>(), nullptr);
    EXPECT_NE(gm->levelPoints[2]->GetChild(0)->gameObject().GetComponent<MinimapMarker>(), nullptr);
    // The compass aims at the point's first child, the same object that carries the marker, so the
    // two have to move together.
    EXPECT_EQ(gm->minimapCompassScript->target.get(), gm->levelPoints[2]->GetChild(0));

    Frames(10);  // standing in the hidden point 1 does nothing more
    EXPECT_EQ(gm->levelPointsIndex, 2);
}

TEST_F(RouteTest, OnlyThePlayerTagReachesAPoint) {
    Start(1, 6, {.points = 4});
    GameObject* other = GameObject::Create("Traffic Car");
    other->tag = "Traffic";
    // With a body and a collider of its own the car can touch the point as a truck would, which
    // leaves the tag to decide that it does not count.
    other->AddComponent<Rigidbody>();
    other->AddComponent<BoxCollider>()->center = Vec3(0.0f, 0.5f, 0.0f);
    Teleport(other, gm->levelPoints[1]->position() + Vec3(0.0f, 0.2f, 0.0f));
    Frames(3);
    EXPECT_EQ(gm->levelPointsIndex, 1);
}

TEST_F(RouteTest, PointNoticeShowsOnlyWhenThePointSaysSo) {
    Start(1, 6, {.points = 4});
    auto* checker1 = gm->levelPoints[1]->gameObject().GetComponent<PointChecker>();
    auto* checker2 = gm->levelPoints[2]->gameObject().GetComponent<PointChecker>();
    ASSERT_TRUE(checker1 && checker2);
    // Both points carry a text and differ in willPannelCome, so the flag and not an empty text
    // must be what keeps point 1 silent. The pop-up text is emptied afterwards, since a notice
    // from the start of the level would spoil the comparison with "".
    checker1->notifyText = "Silent";
    checker1->willPannelCome = false;
    checker2->notifyText = "Trailer Found";
    checker2->willPannelCome = true;
    gm->popUpText->text = "";
    ReachPoint(1);
    EXPECT_EQ(gm->levelPointsIndex, 2);
    EXPECT_EQ(gm->popUpText->text, "");
    ReachPoint(2);
    EXPECT_EQ(gm->levelPointsIndex, 3);
    EXPECT_EQ(gm->popUpText->text, "Trailer Found");
    EXPECT_TRUE(gm->popUpPannel->GetComponent<Animator>()->IsInState("Popup Move IN"));
}

TEST_F(RouteTest, LastPointFreezesEverythingAndStartsTheVictoryTwoSecondsLater) {
    Start(1, 6, {.points = 3});
    ReachPoint(1);
    ASSERT_EQ(gm->levelPointsIndex, 2);
    gm->simulatorUI->SetActive(true);
    ReachPoint(2);
    // With 3 points the valid indices are 0 to 2, so the index has to stay at 2 on the last point;
    // one more increment would lead past the end of levelPoints.
    EXPECT_EQ(gm->levelPointsIndex, 2);
    EXPECT_FALSE(Shown(&gm->levelPoints[2]->gameObject()));
    EXPECT_TRUE(truckBody()->isKinematic());
    EXPECT_FALSE(Shown(gm->simulatorUI));
    EXPECT_EQ(DashboardKind(), 3);
    EXPECT_TRUE(Shown(playerTruck()->truckParticleEndPoint));
    EXPECT_EQ(gm->popUpText->text, "Parked Successfully!!");
    EXPECT_TRUE(hud->parkSound->isPlaying());
    // The two runs bracket the delay: at 1.9 s the panel is still hidden, at 2.05 s it is shown.
    Run(1.9f);
    EXPECT_FALSE(Shown(gm->levelCompletePannel));
    Run(0.15f);
    EXPECT_TRUE(Shown(gm->levelCompletePannel));
    EXPECT_TRUE(gm->isGameFinish);
}

TEST_F(RouteTest, ReachingTheLastPointAgainPaysTheLevelOnce) {
    Start(1, 6, {.points = 2});
    const int coins = ProfileStore::GetInt("Coins");
    // With 2 points, point 1 is already the last one, so this first call asks for the victory. The
    // second call comes while the 2 s delay is pending, and the third, after 2.1 s, when the
    // victory has started. Neither may add a payment, an unlock or an event.
    gm->LevelPointIncrementer();
    gm->LevelPointIncrementer();  // a second call while the last point is active
    Run(2.1f);
    gm->LevelPointIncrementer();
    Run(5.0f);
    ASSERT_TRUE(Shown(gm->amazingDriveRewardPannel));
    gm->CloseAmazingRewardUIPannel();
    // Closing the offer twice, as a double tap would, must also leave the reward at 1000 coins and
    // the next level at 7, not 8.
    gm->CloseAmazingRewardUIPannel();
    Run(2.0f);
    EXPECT_EQ(ProfileStore::GetInt("Coins"), coins + 1000);
    EXPECT_EQ(ProfileStore::GetInt("CityLevels"), 7) << "one level unlocked, not two";
    EXPECT_EQ(MainMenuHandler::selectedLevel, 7);
    int completions = 0;
    // The comparison yields 0 or 1, so the loop counts the events whose name contains "Completed".
    for (auto& e : EventNames()) completions += e.find("Completed") != std::string::npos;
    EXPECT_EQ(completions, 2) << "one progression and one named event";
}

TEST_F(RouteTest, RingsArePassedInOrderAndTheRespawnTargetIsTheLastRingWithASuccessor) {
    Start(1, 6, {.points = 4, .rings = 3});
    std::vector<Transform*> rings;
    for (auto& r : gm->currentLevelCheckPoints) rings.push_back(&r->transform());
    const Vec3 up(0.0f, 3.0f, 0.0f);

    // Ring 1 is hidden: driving through it does nothing.
    Teleport(truck(), rings[1]->position() + Vec3(0.0f, 0.2f, 0.0f));
    Frames(3);
    EXPECT_EQ(gm->checkPointIndex, 0);
    EXPECT_EQ(gm->collectedBlueCircle, 0);

    struct Step {
        int ring;
        int indexAfter;
        int respawnRing;  // -1: point 0
    };
    // Ring 0 has a successor, so the index goes to 1 and ring 0 becomes the respawn target; ring 1
    // gives index 2 and target 1 in the same way. Ring 2 has no successor: the collected count
    // still rises to 3, but the index stays at 2 and the truck still respawns at ring 1.
    const Step steps[] = {{0, 1, 0}, {1, 2, 1}, {2, 2, 1}};  // the last ring keeps the target
    for (const Step& s : steps) {
        SCOPED_TRACE("ring " + std::to_string(s.ring));
        PassRing(s.ring);
        EXPECT_FALSE(Shown(gm->currentLevelCheckPoints[s.ring]));
        EXPECT_EQ(gm->checkPointIndex, s.indexAfter);
        EXPECT_EQ(gm->collectedBlueCircle, s.ring + 1);
        if (s.ring < 2) {
            EXPECT_TRUE(Shown(gm->currentLevelCheckPoints[s.ring + 1]));
        }
        // The pose is checked before another frame runs, because gravity would soon move the freed
        // truck out of the 1e-3 tolerance. The frames after it let the truck stay near the passed
        // ring, and the next step's count shows that this added nothing.
        gm->SpawnAtCheckpoint();
        ExpectPose(truck()->transform(), rings[s.respawnRing]->position() + up, rings[s.respawnRing]->rotation());
        Frames(2);
    }
}

TEST_F(RouteTest, RespawnWithoutRingsOrBeforeTheFirstRingGoesAbovePointZero) {
    for (int rings : {0, 1}) {
        SCOPED_TRACE(rings);
        Start(1, 6, {.points = 4, .rings = rings});
        // A turned point 0 proves that the respawn copies the point's rotation; with an unturned
        // one, a truck simply reset to no rotation would pass too.
        gm->levelPoints[0]->SetRotation(Euler(0.0f, 30.0f, 0.0f));
        if (rings == 1) PassRing(0);  // the only ring is the last: no target
        Teleport(truck(), Vec3(50.0f, 0.0f, 50.0f));
        Frames(2);
        gm->SpawnAtCheckpoint();
        ExpectPose(truck()->transform(), gm->levelPoints[0]->position() + Vec3(0.0f, 3.0f, 0.0f),
                   gm->levelPoints[0]->rotation());
        EXPECT_FALSE(truckBody()->isKinematic()) << "released after the move";
        EXPECT_FALSE(Shown(hud->respawnPannel));
    }
}

TEST_F(RouteTest, TheTrailerAlonePassingARingCountsAndTruckWithTrailerCountOnce) {
    Start(1, 6, {.points = 4, .rings = 3});
    // Level index 6 selects trailer 10, so passing trailer 7 shows that a ring does not ask for
    // the level's own trailer.
    PassRing(0, trailer(7));
    EXPECT_EQ(gm->collectedBlueCircle, 1);
    EXPECT_EQ(gm->checkPointIndex, 1);

    // Truck and trailer in the ring in the same step: one pass, not two.
    Transform* ring = &gm->currentLevelCheckPoints[1]->transform();
    Teleport(truck(), ring->position() + Vec3(0.0f, 0.2f, 0.0f));
    Teleport(trailer(7), ring->position() + Vec3(0.0f, 0.3f, 0.0f));
    Frames(3);
    EXPECT_EQ(gm->collectedBlueCircle, 2);
    EXPECT_EQ(gm->checkPointIndex, 2);
    EXPECT_TRUE(Shown(gm->currentLevelCheckPoints[2]));
}

// The career's own trailers: their solid colliders are children of the trailer's object, and
// each of them counts for the rig, so a ring the truck swings wide of still counts.
TEST_F(RouteTest, TheCareersOwnTrailerAlonePassingARingCounts) {
    Start(1, 6, {.points = 4, .rings = 3}, [&] {
        // This hook runs before the level starts. The fixture's trailers are switched off so that
        // the one LevelTrailer returns, checked below to be shown, comes from BuildCareerTrailers.
        for (auto& t : gm->allTrailer_Truck) t->SetActive(false);
        BuildCareerTrailers(*gm, nullptr);
    });
    GameObject* t = gm->LevelTrailer();
    ASSERT_TRUE(Shown(t));
    ASSERT_EQ(t->GetComponent<Collider>(), nullptr) << "the fixture above covers a trailer with its own collider";
    PassRing(0, t);
    EXPECT_EQ(gm->collectedBlueCircle, 1);
    EXPECT_EQ(gm->checkPointIndex, 1);
    EXPECT_FALSE(Shown(gm->currentLevelCheckPoints[0]));
}

TEST_F(RouteTest, RespawnStraightensACoupledTrailerAndLeavesAStandingOneAlone) {
    Start(1, 6, {.points = 4});
    GameObject* t = trailer(gm->selectedTrailer);
    const Quat standing = Euler(0.0f, 45.0f, 0.0f);
    t->transform().SetRotation(standing);
    gm->SpawnAtCheckpoint();
    EXPECT_NEAR(Angle(t->transform().rotation(), standing), 0.0f, 0.1f) << "an uncoupled trailer stays as it stands";

    // Coupled: a child of the truck, turned; the respawn lines it up behind the truck.
    t->transform().SetParent(&truck()->transform());
    t->transform().SetLocalRotation(Euler(0.0f, 25.0f, 0.0f));
    // The coupling is put together by hand from two parts, the parent link and this flag. The 25
    // degrees set above are local to the truck, so a local rotation of none afterwards means the
    // trailer points the way the truck does, whatever ring or point the truck went to.
    gm->hasTrailerAttached = true;
    gm->SpawnAtCheckpoint();
    EXPECT_NEAR(Angle(t->transform().localRotation(), Quat(1, 0, 0, 0)), 0.0f, 0.1f);
    EXPECT_FALSE(t->GetComponent<Rigidbody>()->isKinematic());
}

TEST_F(RouteTest, LevelProgressFollowsTheModeChainAndNeverFalls) {
    struct Case {
        int mode, level, stored;
        int nextMode, nextLevel, storedAfter;
        const char* key;
    };
    // Within a mode the stored value becomes the larger of itself and the next level: finishing 3
    // with 6 stored keeps 6, with 2 stored gives 4. Finishing index 9 moves to level 0 of the next
    // mode, from 4 back to 1, and leaves the stored 9 alone.
    const Case cases[] = {
        {1, 0, 0, 1, 1, 1, "CityLevels"},      {1, 3, 6, 1, 4, 6, "CityLevels"},
        {1, 3, 2, 1, 4, 4, "CityLevels"},      {1, 9, 9, 2, 0, 9, "CityLevels"},
        {2, 9, 9, 3, 0, 9, "JungleLevels"},    {3, 9, 9, 4, 0, 9, "SnowLevels"},
        {4, 9, 9, 1, 0, 9, "DessertLevels"},   {4, 4, 4, 4, 5, 5, "DessertLevels"},
        {3, 8, 9, 3, 9, 9, "SnowLevels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " level index " + std::to_string(c.level));
        // Each row needs a store without the earlier rows' keys: the row that goes from mode 4 to
        // mode 1 expects no CityLevels key, which the first rows have written.
        ProfileStore::Use(nullptr);
        ProfileStore::SetInt(c.key, c.stored);
        Start(c.mode, c.level);
        gm->IncrementNextLevel();
        EXPECT_EQ(MainMenuHandler::selectedMode, c.nextMode);
        EXPECT_EQ(MainMenuHandler::selectedLevel, c.nextLevel);
        EXPECT_EQ(ProfileStore::GetInt(c.key), c.storedAfter);
        if (c.nextMode != c.mode) {
            const char* nextKey = c.nextMode == 1 ? "CityLevels" : c.nextMode == 2 ? "JungleLevels"
                                                              : c.nextMode == 3 ? "SnowLevels" : "DessertLevels";
            EXPECT_FALSE(ProfileStore::HasKey(nextKey)) << "the next mode's key is not touched";
        }
    }
}
