// The first level's tutorial (its fixed order whatever calls it, what each step shows,
// the truck put at the gear-step pose) and the trigger volumes of every level: back to
// the last checkpoint, level failed; the builder puts them on the level's volumes.
#include "game/career/CareerFixture.h"

#include "game/career/Level1Tutorial.h"
#include "game/career/LevelFailedTrigger.h"
#include "game/career/SpawnTrigger.h"
#include "game/career/TutorialTrigger.h"
#include "game/career/WeatherChange.h"

using namespace haulage;
using haulage::test::CareerTest;

namespace {

// Makes a trigger box standing on the given point: the centre is raised by half the height, so a
// volume at y 0 spans y 0 to 4 and reaches 3 units to each side. A null parent leaves the object
// at the top of the scene.
GameObject* TriggerVolume(const char* name, Transform* parent, const Vec3& at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(6.0f, 4.0f, 6.0f);
    box->center = Vec3(0.0f, 2.0f, 0.0f);
    return o;
}

// Starts the first level with the tutorial on its second point, plus two triggers the truck can be
// put into. Tests move the tutorial by entering a trigger, by gear-down or by calling the step
// directly.
class TutorialTest : public CareerTest {
protected:
    void StartTutorial() {
        Start(1, 0, {}, [&] {
            // The tutorial sits on the point's own object, so it becomes active together with that
            // point.
            Transform* point1 = levels[0].points[1];
            tutorial = point1->gameObject().AddComponent<Level1Tutorial>();
            tutorial->simulatorUI = gm->simulatorUI;
            auto arrow = [&](const char* name) {
                Button* b = UIFactory::CreateButton(&gm->simulatorUI->transform(), name, "");
                // Three different colour values and full alpha, so a test can tell a change of
                // alpha alone from a replaced colour.
                b->GetComponent<Image>()->color = Vec4(0.2f, 0.4f, 0.6f, 1.0f);
                return &b->gameObject();
            };
            tutorial->leftArrow = arrow("leftArrow");
            tutorial->rightArrow = arrow("rightArrow");
            tutorial->gearBtn = GameObject::Create("gearBtn");
            tutorial->gasHand = GameObject::Create("gasHand");
            tutorial->steeringHand = GameObject::Create("steeringHand");
            tutorial->gearHand = GameObject::Create("gearHand");
            tutorial->rotTruckTransform = GameObject::Create("rotTruckTransform");
            // Far from both triggers, so putting the truck here cannot set one off.
            tutorial->rotTruckTransform->transform().SetPositionAndRotation(Vec3(100.0f, 0.5f, 100.0f),
                                                                            Euler(0.0f, 135.0f, 0.0f));
            // The two boxes span x 27 to 33 and x 57 to 63, so one entry never touches both.
            trigger1 = TriggerVolume("TutorialTrigger1", point1, Vec3(30.0f, 0.0f, 40.0f));
            trigger1->AddComponent<TutorialTrigger>();
            trigger2 = TriggerVolume("TutorialTrigger2", point1, Vec3(60.0f, 0.0f, 40.0f));
            trigger2->AddComponent<TutorialTrigger>();
        });
        // A fatal assertion in a helper ends only the helper, and the calling test goes on. These
        // two state what the tests rely on: point 1 is current and the tutorial is active.
        ASSERT_EQ(gm->levelPointsIndex, 1);
        ASSERT_TRUE(tutorial->gameObject().activeInHierarchy());
    }
    float ArrowAlpha(const Ref<GameObject>& a) const { return a->GetComponent<Image>()->color.a; }
    bool ArrowPressable(const Ref<GameObject>& a) const { return a->GetComponent<Button>()->interactable; }
    // Puts the truck just above the ground inside the volume and runs three frames, so the physics
    // can report the overlap.
    void Enter(GameObject* trigger) {
        Teleport(truck(), trigger->transform().position() + Vec3(0.0f, 0.2f, 0.0f));
        Frames(3);
    }

    // Set anew by each StartTutorial; pointers kept from an earlier start must not be used.
    Level1Tutorial* tutorial = nullptr;
    GameObject* trigger1 = nullptr;
    GameObject* trigger2 = nullptr;
};

}  // namespace

// The hidden arrows keep their objects: they are made transparent and not pressable instead of
// being switched off, so both properties are checked.
TEST_F(TutorialTest, ShownWithOnlyTheGasHint) {
    StartTutorial();
    EXPECT_EQ(tutorial->tutorialIndex, 0);
    EXPECT_EQ(tutorial->currentPlayerTruck.get(), truck());
    EXPECT_FALSE(Shown(gm->simulatorUI));
    EXPECT_TRUE(Shown(tutorial->gasHand));
    EXPECT_FALSE(Shown(tutorial->steeringHand));
    EXPECT_FALSE(Shown(tutorial->gearHand));
    EXPECT_FALSE(Shown(tutorial->gearBtn));
    for (auto* a : {&tutorial->leftArrow, &tutorial->rightArrow}) {
        EXPECT_EQ(ArrowAlpha(*a), 0.0f);
        EXPECT_FALSE(ArrowPressable(*a));
        EXPECT_FLOAT_EQ((*a)->GetComponent<Image>()->color.b, 0.6f) << "only the alpha changes";
    }
}

// The step shown depends only on how many calls came before, not on which event made them. The
// three orders each begin with a different event, and all must pass through the same states 1, 2
// and 3.
TEST_F(TutorialTest, StepsRunInTheirFixedOrderWhateverCallsThem) {
    enum Event { T1, T2, Gear };
    for (std::vector<Event> order : {std::vector{T1, T2, Gear}, {Gear, T2, T1}, {T2, Gear, T1}}) {
        StartTutorial();
        auto fire = [&](Event e) {
            if (e == Gear)
                gm->GearDownHappen();
            else
                Enter(e == T1 ? trigger1 : trigger2);
        };
        // The order as digits, with T1 0, T2 1 and Gear 2: {Gear, T2, T1} gives 210, and {T1, T2,
        // Gear} gives 12.
        SCOPED_TRACE(order[0] * 100 + order[1] * 10 + order[2]);
        fire(order[0]);
        EXPECT_EQ(tutorial->tutorialIndex, 1);
        EXPECT_FALSE(Shown(tutorial->gasHand));
        EXPECT_TRUE(Shown(tutorial->steeringHand));
        EXPECT_FALSE(Shown(tutorial->gearBtn));
        EXPECT_EQ(ArrowAlpha(tutorial->leftArrow), 1.0f);
        EXPECT_TRUE(ArrowPressable(tutorial->rightArrow));
        EXPECT_TRUE(Shown(gm->objectivePannel_Parent));
        EXPECT_EQ(typing->fullText, "Turn Right...");

        fire(order[1]);
        EXPECT_EQ(tutorial->tutorialIndex, 2);
        EXPECT_FALSE(Shown(tutorial->steeringHand));
        EXPECT_TRUE(Shown(tutorial->gearHand));
        EXPECT_TRUE(Shown(tutorial->gearBtn));
        // In the order {T2, Gear, T1} the second event is the gear call, so the position is not
        // checked there.
        if (order[1] != Gear) {  // a trigger moves the truck only after the step
            const Transform& pose = tutorial->rotTruckTransform->transform();
            EXPECT_LT(glm::distance(truck()->transform().position(), pose.position()), 0.05f);
        }

        // Closes the objective that the steps opened before the third event is fired.
        gm->ObjectiveOKBtnPress();
        fire(order[2]);
        // The third step returns to the gas hint while the normal controls are still hidden.
        EXPECT_EQ(tutorial->tutorialIndex, 3);
        EXPECT_FALSE(Shown(tutorial->gearHand));
        EXPECT_TRUE(Shown(tutorial->gasHand));
        EXPECT_FALSE(Shown(gm->simulatorUI));
        // Further calls only count.
        tutorial->TutorialStep();
        EXPECT_EQ(tutorial->tutorialIndex, 4);
        EXPECT_TRUE(Shown(tutorial->gasHand));
    }
}

// Calls the step directly and runs no frame, so the position can be compared exactly; the test
// above needs a tolerance because frames pass after the trigger. The body must be left dynamic, or
// the truck could not be driven on.
TEST_F(TutorialTest, GearStepPutsTheTruckExactlyAtItsPoseAndDynamic) {
    StartTutorial();
    tutorial->TutorialStep();
    tutorial->TutorialStep();
    const Transform& pose = tutorial->rotTruckTransform->transform();
    EXPECT_EQ(truck()->transform().position(), pose.position());
    EXPECT_LT(Angle(truck()->transform().rotation(), pose.rotation()), 1e-3f);
    EXPECT_FALSE(truckBody()->isKinematic());
}

// The car overlaps the volume as a full physics body, so only the check of who entered keeps the
// counter at 0 and the trigger armed.
TEST_F(TutorialTest, ATriggerIgnoresBodiesThatAreNotThePlayer) {
    StartTutorial();
    GameObject* car = GameObject::Create("Traffic Car");
    car->tag = "Traffic";
    car->AddComponent<Rigidbody>();
    car->AddComponent<BoxCollider>()->size = Vec3(2.0f);
    Teleport(car, trigger1->transform().position() + Vec3(0.0f, 1.0f, 0.0f));
    Frames(3);
    EXPECT_EQ(tutorial->tutorialIndex, 0);
    EXPECT_TRUE(trigger1->activeSelf());
    Enter(trigger1);
    EXPECT_EQ(tutorial->tutorialIndex, 1);
    EXPECT_FALSE(trigger1->activeSelf()) << "each trigger fires once";
    Enter(trigger2);
    // The first trigger is already off, so entering it again leaves the counter at 2.
    Enter(trigger1);
    EXPECT_EQ(tutorial->tutorialIndex, 2);
}

// Hiding happens after one step, so the steering hint is the one showing; all three hints must go
// off, whichever step was reached.
TEST_F(TutorialTest, HidingTheTutorialGivesTheControlsBack) {
    StartTutorial();
    tutorial->TutorialStep();
    tutorial->gameObject().SetActive(false);
    EXPECT_TRUE(Shown(gm->simulatorUI));
    // Reads each hint's own flag, which shows that the hint itself was switched off and not merely
    // hidden by a parent.
    EXPECT_FALSE(tutorial->gasHand->activeSelf());
    EXPECT_FALSE(tutorial->steeringHand->activeSelf());
    EXPECT_FALSE(tutorial->gearHand->activeSelf());
    tutorial->gameObject().SetActive(true);  // shown again: the hints start over, the counter does not
    EXPECT_TRUE(Shown(tutorial->gasHand));
    EXPECT_EQ(tutorial->tutorialIndex, 1);
}

// Gear-down moves the tutorial on only while point 1 is the current one. With the index at 2 the
// same call leaves the counter at 0.
TEST_F(TutorialTest, GearDownPastTheSecondPointLeavesTheTutorial) {
    StartTutorial();
    gm->levelPointsIndex = 2;
    gm->GearDownHappen();
    EXPECT_EQ(tutorial->tutorialIndex, 0);
}

// --- Volumes ------------------------------------------------------------------------------------

TEST_F(CareerTest, SpawnVolumePutsTheTruckBackEveryTimeAndFailureVolumeFailsTheLevel) {
    GameObject* spawn = nullptr;
    GameObject* fail = nullptr;
    Start(1, 6, {}, [&] {
        spawn = TriggerVolume("SpawnVolume", nullptr, Vec3(-60.0f, 0.0f, 0.0f));
        spawn->AddComponent<SpawnTrigger>();
        fail = TriggerVolume("FailureVolume", nullptr, Vec3(60.0f, 0.0f, 0.0f));
        fail->AddComponent<LevelFailedTrigger>();
    });
    // Passing the first ring makes it the last checkpoint, so the truck must return there and not
    // to the level's start.
    PassRing(0);
    const Vec3 respawn = gm->currentLevelCheckPoints[0]->transform().position() + Vec3(0.0f, 3.0f, 0.0f);
    // Entered twice, because this volume must stay armed, unlike the tutorial triggers, which
    // switch off after one use.
    for (int entry = 0; entry < 2; ++entry) {
        Teleport(truck(), Vec3(-60.0f, 0.2f, 0.0f));
        Frames(2);
        // The truck starts 3 units up and may already be falling when this is read, so the
        // tolerance is wider than for a plain placement.
        EXPECT_LT(glm::distance(truck()->transform().position(), respawn), 0.5f) << "entry " << entry;
        EXPECT_TRUE(spawn->activeSelf());
    }
    GameObject* car = GameObject::Create("Traffic Car");
    car->tag = "Traffic";
    car->AddComponent<Rigidbody>();
    car->AddComponent<BoxCollider>()->size = Vec3(2.0f);
    Teleport(car, Vec3(60.0f, 1.0f, 0.0f));
    Frames(3);
    EXPECT_FALSE(gm->levelFailed()) << "only the player fails the level";
    Teleport(truck(), Vec3(60.0f, 0.2f, 0.0f));
    Frames(2);
    EXPECT_TRUE(gm->levelFailed());
    // Failing the level does not switch the volume off either.
    EXPECT_TRUE(fail->activeSelf());
}

// Checks the builder alone, with its own engine and no career fixture. The level data holds one
// start point and one volume of each kind, so every list in the result has a single known entry.
TEST(CareerLevelBuilderVolumes, LevelVolumesCarryTheirComponents) {
    Engine engine;
    CareerLevelData d;
    d.file = "volumes";
    d.points.push_back({});
    d.points[0].reachedBy = PointReach::Start;
    d.weatherZones.push_back({Vec3(0, 0, 10), 0.0f, Vec3(10.0f)});
    d.spawnVolumes.push_back({Vec3(0, 0, 20), 0.0f, Vec3(10.0f)});
    d.failureVolumes.push_back({Vec3(0, 0, 30), 0.0f, Vec3(10.0f)});
    CareerLevelObjects o;
    engine.BuildScene([&] { o = CareerLevelBuilder::Build(d); });
    ASSERT_EQ(o.weatherZones.size(), 1u);
    // The weather component sits on a named child of the zone, whereas the spawn and failure
    // components are on the volume object itself.
    EXPECT_NE(o.weatherZones[0]->transform().Find("WeatherChangeVolume")->gameObject().GetComponent<WeatherChange>(),
              nullptr);
    EXPECT_NE(o.spawnVolumes[0]->GetComponent<SpawnTrigger>(), nullptr);
    EXPECT_NE(o.failureVolumes[0]->GetComponent<LevelFailedTrigger>(), nullptr);
}
