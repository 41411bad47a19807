// What a course sets up when it starts, the follow camera's tilt and end glide, the
// bridge of the seventh course, and the gear indicator.
#include "tests/game/parking/ParkingSceneFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "game/parking/ParkingHandler.h"
#include "game/parking/ParkingLevel6.h"

using namespace haulage;
using namespace haulage::test;

namespace {

// These tests check the state of a course right after Load and how a few parts of it react later.
// The first compares every course with a table of ground, torque and drive; the others look at the
// truck and counters at the start, the camera's tilt and end glide, the bridge trigger and the
// gear button. Load rebuilds the scene on each call, so references to the manager or the rig are
// taken again after it.
class ParkingSetupTest : public ParkingSceneTest {};

TEST_F(ParkingSetupTest, EachCourseHasItsGroundAndTruckTuning) {
    struct Case {
        int level;
        int ground;
        float torque;  // 0: the truck's own
        bool allWheel;
    };
    // Just two courses change the truck: index 1 sets the torque to 8000 and index 5 switches to
    // all-wheel drive. The others keep the truck's own values.
    const Case cases[] = {{0, 0, 0, false}, {1, 3, 8000, false}, {2, 5, 0, false}, {3, 0, 0, false},
                          {4, 1, 0, false}, {5, 2, 0, true},     {6, 4, 0, false}, {7, 6, 0, false},
                          {8, 2, 0, false}, {9, 0, 0, false}};
    // Two different trucks show that the overrides belong to the course and not to one truck.
    for (int truck : {0, 3}) {
        // The template's tuning, as the truck has it on an ordinary course.
        Load(0, truck);
        // Course index 0 overrides nothing, so it gives the reference values. They are copied
        // because the loop below replaces the rig with every Load.
        const float ownTorque = Rig().maxEngineTorque;
        const DriveType ownDrive = Rig().driveType;
        // If a truck already had the override values, the table could not tell an applied override
        // from a missing one, so the test stops here.
        ASSERT_NE(ownTorque, 8000.0f);
        ASSERT_NE(ownDrive, DriveType::AllWheelDrive);
        for (const Case& c : cases) {
            ParkingManager& live = Load(c.level, truck);
            EXPECT_EQ(live.selectedGroundTextureIndex, c.ground) << "course " << c.level + 1;
            EXPECT_EQ(live.groundMat->GetTexture("_MainTex"), live.allGroundTexture[static_cast<std::size_t>(c.ground)].get())
                << "course " << c.level + 1;
            // The courses are loaded in turn, so this also shows that the 8000 of index 1 does not
            // carry over to index 2.
            EXPECT_EQ(Rig().maxEngineTorque, c.torque > 0 ? c.torque : ownTorque) << "course " << c.level + 1;
            EXPECT_EQ(Rig().driveType, c.allWheel ? DriveType::AllWheelDrive : ownDrive) << "course " << c.level + 1;
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(live.allParkingLevels[static_cast<std::size_t>(i)]->activeSelf(), i == c.level)
                    << "course " << c.level + 1 << " shows layout " << i;
        }
    }
    // The argument is an index from 0, so 9 is the last course and 10 gives an empty result.
    EXPECT_FALSE(ParkingManager::SetupFor(10).has_value()) << "there is no eleventh course";
}

TEST_F(ParkingSetupTest, TheStartShowsTheChosenTruckWithItsEngineRunning) {
    ParkingManager& m = Load(6, 3);
    for (int t = 0; t < 5; ++t) EXPECT_EQ(m.allTruckPlayers[static_cast<std::size_t>(t)]->activeSelf(), t == 3) << t;
    EXPECT_TRUE(Rig().engineRunning());
    EXPECT_EQ(m.currentHit, 3);
    EXPECT_EQ(m.maxHitCount, 3);
    EXPECT_EQ(m.hitCounterText->text, "3");
    EXPECT_FALSE(m.canCamLerpAtEnd);
    EXPECT_EQ(M::selectedMode, 4) << "what the next scene sees";
    // The whole list is compared, so the start must be reported exactly once. Index 6 is sent as
    // Level7.
    EXPECT_EQ(Sent("progression"), std::vector<std::string>{"Parking Mode Level7Started"});
    EXPECT_EQ(Sent("named"), std::vector<std::string>{"Parking_Mode_Level_7_Started"});
    EXPECT_FALSE(Shown(m.levelCompletePannel));
    EXPECT_FALSE(Shown(m.levelFailPannel));
    EXPECT_FALSE(Shown(m.playerUnlockPannel));
    EXPECT_FALSE(Shown(m.fireworksParticles));
    EXPECT_FALSE(Shown(m.renderCamImage));
}

TEST_F(ParkingSetupTest, TheCameraLooksDown26DegreesWheneverItsTiltIsLevel) {
    ParkingManager& m = Load(0);
    Transform& tilt = m.pivot_Rig_Cam->transform();
    EXPECT_NEAR(tilt.localEulerAngles().x, 26.0f, 1e-3f) << "set on the first frame";
    // This is the identity rotation, with w first; a level tilt like this is brought back to 26
    // degrees on the next frame.
    tilt.SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine.Step();
    EXPECT_NEAR(tilt.localEulerAngles().x, 26.0f, 1e-3f);
    // A tilt that is not level is left alone.
    tilt.SetLocalRotation(Euler(10.0f, 0.0f, 0.0f));
    engine.Step();
    EXPECT_NEAR(tilt.localEulerAngles().x, 10.0f, 1e-3f);
}

TEST_F(ParkingSetupTest, AtTheEndTheCameraGlidesToItsOffset) {
    ParkingManager& m = Load(0);
    engine.RunFor(0.5f);
    Transform& pivot = *m.rig_MainCam_Pivot;
    for (int i = 0; i < 3; ++i) m.CarHitWithCollider();  // lost: the camera stops and glides
    ASSERT_EQ(m.lastCamPosOffset, Vec3(0.0f, 5.0f, -5.0f));
    float before = glm::length(pivot.localPosition() - m.lastCamPosOffset);
    // A long frame of 0.1 s makes the step large enough to measure. At a rate of 1 it would leave
    // 0.9 of the distance.
    engine.Step(0.1f);
    // One frame takes a share of the distance equal to the frame time (times the rate).
    float after = glm::length(pivot.localPosition() - m.lastCamPosOffset);
    EXPECT_NEAR(after / before, 1.0f - 0.1f * m.camLerpSpeed, 0.02f);
    // Each frame takes a share of what remains, so the pivot closes in on the offset without
    // having to land on it, and the check allows a small rest.
    engine.RunFor(8.0f);
    EXPECT_LT(glm::length(pivot.localPosition() - m.lastCamPosOffset), 0.01f);
}

TEST_F(ParkingSetupTest, TheBridgeIsSolidOnlyAfterItsTrigger) {
    ParkingManager& m = Load(6);
    auto* bridge = Scene::FindObjectOfType<ParkingLevel6>();
    ASSERT_NE(bridge, nullptr);
    // The bridge has two solid parts, its own mesh collider and a separate collider object. Both
    // start off and both must come on with the trigger.
    EXPECT_FALSE(bridge->bridge->GetComponent<MeshCollider>()->enabled());
    EXPECT_FALSE(bridge->bridgeCollider->activeSelf());
    Transform* trigger = m.allParkingLevels[6]->transform().Find("BridgeOffTrigger");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->gameObject().tag, "BridgeOffTrigger");
    // The handler is called directly with the trigger's collider, so the truck need not be driven
    // there.
    m.SelectedTruck()->GetComponent<ParkingHandler>()->OnTriggerEnter(*trigger->GetComponent<Collider>());
    EXPECT_FALSE(trigger->gameObject().activeSelf());
    EXPECT_TRUE(bridge->bridge->GetComponent<MeshCollider>()->enabled());
    EXPECT_TRUE(bridge->bridgeCollider->activeSelf());
    EXPECT_EQ(m.currentHit, 3) << "the trigger is no obstacle";
}

TEST_F(ParkingSetupTest, TheGearButtonSwapsTheIndicator) {
    Load(0);
    ParkingUIManager& ui = UI();
    EXPECT_TRUE(ui.gearUp->activeSelf());
    EXPECT_FALSE(ui.gearDown->activeSelf());
    Tap("GearButton");
    EXPECT_FALSE(ui.gearUp->activeSelf());
    EXPECT_TRUE(ui.gearDown->activeSelf());
    // The indicator is checked right after the tap, but the rig gets half a second before its gear
    // is read.
    engine.RunFor(0.5f);
    EXPECT_EQ(Rig().currentGear, -1) << "the truck is in reverse as the indicator says";
    Tap("GearButton");
    EXPECT_TRUE(ui.gearUp->activeSelf());
    EXPECT_FALSE(ui.gearDown->activeSelf());
    engine.RunFor(0.5f);
    EXPECT_EQ(Rig().currentGear, 0);
}

}  // namespace
