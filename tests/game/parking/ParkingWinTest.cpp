// Reaching the bay: the truck stops, 200 coins at once, the next course, the win screen
// four seconds later (after the unlock panel when the fifth course was won).
#include "tests/game/parking/ParkingSceneFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/parking/ParkingHandler.h"
#include "packages/vehicle/RigCamera.h"
#include "packages/vehicle/RigDashboard.h"
#include <limits>

using namespace haulage;
using namespace haulage::test;

namespace {

// The tests play out the end of a parking course by calling the truck's ParkingHandler callbacks
// directly, with the course's own bay trigger or one of its obstacles, so no driving is needed.
// Load has to run first, because the helpers reach through the live ParkingManager. They also
// follow MainMenuHandler's selectedLevel, which a win moves on. What the callback does at once is
// checked straight away, and what comes later is checked after RunFor has carried the engine past
// the four-second delay.
class ParkingWinTest : public ParkingSceneTest {
protected:
    static ParkingHandler& Handler() { return *Manager().SelectedTruck()->GetComponent<ParkingHandler>(); }
    // The lookup uses the selected level at the moment of the call, so after a win it yields the
    // next course's bay, not the one just reached.
    static Collider& Bay() {
        int level = M::selectedLevel;
        Transform* bay = Manager().allParkingLevels[static_cast<std::size_t>(level)]->transform().Find("Parking Bay");
        return *bay->Find("ParkComplete")->GetComponent<Collider>();
    }
    void ReachBay() { Handler().OnTriggerEnter(Bay()); }
    // Fills in just the struck object and its collider. The index counts children of "Obstacles"
    // in the selected course and is not range-checked, so that course needs more than i of them.
    void Knock(int i) {
        GameObject* o = Obstacles()[static_cast<std::size_t>(i)];
        Collision c;
        c.gameObject = o;
        c.collider = o->GetComponent<Collider>();
        Handler().OnCollisionEnter(c);
    }
    int Coins() const { return ProfileStore::GetInt("Coins"); }
};

TEST_F(ParkingWinTest, TheBayPaysAtOnceStopsTheTruckAndOpensTheNextCourse) {
    Load(2);
    // Held from before the win: selectedLevel goes from 2 to 3 in ReachBay, and a later Bay()
    // would miss the trigger whose tag is checked below.
    Collider& bay = Bay();
    ReachBay();
    EXPECT_EQ(Coins(), 1200) << "paid the moment the bay is reached";
    EXPECT_EQ(M::selectedLevel, 3);
    EXPECT_TRUE(Manager().SelectedTruck()->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(Shown(Manager().fireworksParticles));
    EXPECT_FALSE(Manager().rig_Cam->GetComponent<RigCamera>()->enabled());
    EXPECT_TRUE(Manager().canCamLerpAtEnd);
    EXPECT_EQ(RigDashboard::Find()->displayTypeIndex(), 3);
    EXPECT_EQ(bay.gameObject().tag, "Untagged");
    // Event names count from one, so course index 2 is reported as level 3.
    EXPECT_EQ(Count(Sent("progression"), "Parking Mode Level3Completed"), 1) << "the same number as the start";
    EXPECT_EQ(Count(Sent("named"), "Parking_Mode_Level_3_Completed"), 1);
    EXPECT_EQ(ProfileStore::GetInt("ParkingLevels"), 0) << "stored when the screen shows";

    // By now Bay() returns the bay of course index 3, whose own tag the win did not clear, so the
    // handler itself must ignore a second arrival.
    ReachBay();  // the bay counts once
    EXPECT_EQ(Coins(), 1200);
    // 3.9 s and then 0.2 s more lie on either side of the four-second delay, which pins the moment
    // the panel appears.
    engine.RunFor(3.9f);
    EXPECT_FALSE(Shown(Manager().levelCompletePannel));
    engine.RunFor(0.2f);
    EXPECT_TRUE(Shown(Manager().levelCompletePannel));
    EXPECT_FALSE(Shown(Manager().playerUnlockPannel));
    EXPECT_FALSE(Manager().SelectedTruck()->activeSelf()) << "the win screen hides the truck";
    EXPECT_EQ(Coins(), 1200);
}

TEST_F(ParkingWinTest, OneWinOpensAtMostOneFurtherCourse) {
    struct Case {
        int stored;
        int level;  // index won
        int after;
    };
    // The stored value grows by one when the index won is at least that value, and otherwise
    // stays. With 0 stored, winning index 6 gives 1, not 7; with 5 stored, replaying index 2
    // leaves 5.
    const Case cases[] = {{0, 0, 1}, {2, 2, 3}, {0, 6, 1}, {5, 2, 5}, {3, 2, 3}, {9, 9, 10}};
    for (const Case& c : cases) {
        ProfileStore::SetInt("ParkingLevels", c.stored);
        Load(c.level);
        ReachBay();
        engine.RunFor(4.1f);
        if (Shown(Manager().playerUnlockPannel)) Manager().OnClaimUnlockPlayer();
        EXPECT_EQ(ProfileStore::GetInt("ParkingLevels"), c.after) << "stored " << c.stored << ", won " << c.level + 1;
    }
}

TEST_F(ParkingWinTest, TheFifthCourseOffersTruck1BeforeTheScreen) {
    Load(4);
    ReachBay();
    engine.RunFor(4.1f);
    EXPECT_TRUE(Shown(Manager().playerUnlockPannel));
    EXPECT_FALSE(Shown(Manager().levelCompletePannel));
    EXPECT_EQ(ProfileStore::GetInt("UnlockTruck1"), 0);
    // A real tap rather than a direct call, so the claim button must also be on screen and wired
    // to the manager.
    Tap("OnClaimUnlockPlayer");
    EXPECT_FALSE(Shown(Manager().playerUnlockPannel));
    EXPECT_TRUE(Shown(Manager().levelCompletePannel));
    EXPECT_EQ(ProfileStore::GetInt("UnlockTruck1"), 1);
    EXPECT_EQ(M::selectedGameplayTruck, 1) << "the new truck drives the next course";
    EXPECT_EQ(ProfileStore::GetInt("ParkingLevels"), 1);
    // The truck hidden under the screen is the one that drove, not the one just given.
    EXPECT_FALSE(Manager().allTruckPlayers[0]->activeSelf());
    EXPECT_FALSE(Manager().allTruckPlayers[1]->activeSelf());
}

TEST_F(ParkingWinTest, TheTenthCourseGivesTruck2WithoutAPanel) {
    Load(9);
    ReachBay();
    engine.RunFor(4.1f);
    EXPECT_FALSE(Shown(Manager().playerUnlockPannel));
    EXPECT_TRUE(Shown(Manager().levelCompletePannel));
    EXPECT_EQ(ProfileStore::GetInt("UnlockTruck2"), 1);
    EXPECT_EQ(ProfileStore::GetInt("UnlockTruck1"), 0);
    EXPECT_EQ(M::selectedGameplayTruck, 2);
}

TEST_F(ParkingWinTest, OtherCoursesGiveNoTruck) {
    // Indices 3, 5 and 8 border on the two courses that give a truck, 4 and 9. Load selects truck
    // 0 again on each pass, while the profile carries over, so the two checks after the loop cover
    // all four wins.
    for (int level : {0, 3, 5, 8}) {
        Load(level);
        ReachBay();
        engine.RunFor(4.1f);
        EXPECT_FALSE(Shown(Manager().playerUnlockPannel)) << level;
        EXPECT_TRUE(Shown(Manager().levelCompletePannel)) << level;
        EXPECT_EQ(M::selectedGameplayTruck, 0) << level;
    }
    EXPECT_EQ(ProfileStore::GetInt("UnlockTruck1"), 0);
    EXPECT_EQ(ProfileStore::GetInt("UnlockTruck2"), 0);
}

// Once lost, a truck that rolls on into the bay wins nothing; once won, nothing more is lost.
TEST_F(ParkingWinTest, ALostCourseCannotBeWonNorAWonOneLost) {
    Load(1);
    // Three hits lose the course, so this needs three different obstacles on course index 1.
    for (int i = 0; i < 3; ++i) Knock(i);
    ReachBay();
    engine.RunFor(4.5f);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(M::selectedLevel, 1);
    EXPECT_TRUE(Shown(Manager().levelFailPannel));
    EXPECT_FALSE(Shown(Manager().levelCompletePannel));
    EXPECT_EQ(Count(Sent("progression"), "Parking Mode Level2Completed"), 0);

    // Drops the events of the lost run, so the failure count at the end covers the second run
    // alone.
    EventLog::ClearEvents();
    Load(1);
    ReachBay();
    // Hits after the win still raise currentHit to 3, the number that lost the first run, yet no
    // fail panel or event may follow.
    for (int i = 0; i < 3; ++i) Knock(i);
    EXPECT_EQ(Manager().currentHit, 3);
    engine.RunFor(4.5f);
    EXPECT_TRUE(Shown(Manager().levelCompletePannel));
    EXPECT_FALSE(Shown(Manager().levelFailPannel));
    EXPECT_EQ(Count(Sent("progression"), "Parking Mode Level2Failed"), 0);
}

}  // namespace

TEST_F(ParkingWinTest, AWinOnCoinsNearTheIntLimitStaysAtTheLimit) {
    Load(2);
    // The reward of 200 would pass the limit by 150, so the sum has to saturate instead of
    // wrapping to a negative purse.
    ProfileStore::SetInt("Coins", std::numeric_limits<int>::max() - 50);
    ReachBay();
    EXPECT_EQ(Coins(), std::numeric_limits<int>::max());
}
