// The crane and the forklift under the career controller: handing the controls to them and
// back, the crane's button modes and hints, freezing it on a point, the drop buttons, the
// steps of the crane and forklift levels, the forklift lifting, carrying and setting down
// a cage on the car transporter, and the crane's own point sequence.
#include "game/career/CareerFixture.h"

#include "engine/audio/AudioSource.h"
#include "game/cargo/CarTransportTrailer.h"
#include "game/cargo/CranePointChecker.h"
#include "game/cargo/CraneController.h"
#include "game/cargo/ForkLifterController.h"
#include "game/cargo/WoodTrailer.h"
#include "packages/vehicle/RigRegistry.h"
#include "scenes/career/CareerTrailers.h"

#include <cmath>

using namespace haulage;
using haulage::test::CareerTest;
using haulage::test::LiveLevel;

namespace {

// The colour expected on a crane button that takes no press; a working one is plain white.
const Vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// The fixture builds the HUD parts that the crane and forklift levels need, then lets tests drive
// the machines in three ways: route steps through AdvanceTo, real touches through Hold, and
// pick-ups by calling OnTriggerEnter with a load's box. The controller owns the current crane and
// forklift, so crane() and forks() look them up afresh and give null until a route step has made
// one.
class MachinesTest : public CareerTest {
protected:
    // The career's HUD pieces for the machines: the crane's four buttons with their hints,
    // the drop buttons, the lift panel (raise, lower) with its hint; the real trailers.
    void StartLevel(int level, LiveLevel live, bool realTrailers = false) {
        Start(1, level, live, [&] {
            Canvas* canvas = UIFactory::CreateCanvas("Machines", 5);
            Transform* c = &canvas->transform();
            RectTransform* panel = UIFactory::CreateRect(c, "craneControllerBtns");
            panel->Stretch();
            // The order left, right, up, down is shared by the arrows, the markers, button() and
            // the expected values in the mode test. The buttons are not stored in the controller's
            // fields here although button() reads them from there, so keep the names and the order
            // as they are.
            const char* names[4] = {"OnCrane_LeftBtnPress", "OnCrane_RightBtnPress", "OnCrane_UpBtnPress",
                                    "OnCrane_DownBtnPress"};
            Ref<GameObject>* arrows[4] = {&gm->leftCraneArrow, &gm->rightCraneArrow, &gm->upCraneArrow,
                                          &gm->downCraneArrow};
            for (int i = 0; i < 4; ++i) {
                Button* b = UIFactory::CreateButton(&panel->transform(), names[i], names[i]);
                // The centres lie at 0.15, 0.30, 0.45 and 0.60 of the width, so that a touch on
                // one centre does not land on its neighbour.
                b->GetComponent<RectTransform>()->Place({0.15f * (i + 1), 0.2f}, {0, 0}, {100, 100});
                *arrows[i] = GameObject::Create(std::string("arrow") + std::to_string(i));
                (*arrows[i])->SetActive(false);
                GameObject* hover = GameObject::Create(std::string("hover") + std::to_string(i));
                hover->SetActive(false);
                // Markers are appended in the same order as the arrows, so index i means the same
                // button in both.
                gm->allYellowArrowHover.emplace_back(hover);
            }
            // Hidden until a route step brings the crane into work, so a test that finds the panel
            // shown knows the controller did it.
            panel->gameObject().SetActive(false);
            gm->craneControllerBtns = &panel->gameObject();
            // Plain objects are enough for the drop buttons: the tests look at whether they are
            // shown and call the drop methods themselves.
            Ref<GameObject>* drops[5] = {&gm->dropCarBtn, &gm->dropPrisonCageBtn, &gm->dropWoodBtn,
                                         &gm->dropAnimalCageBtn, &gm->dropPoleBtn};
            for (int i = 0; i < 5; ++i) {
                *drops[i] = GameObject::Create("drop" + std::to_string(i));
                (*drops[i])->SetActive(false);
            }
            RectTransform* lift = UIFactory::CreateRect(c, "lifterControllerBtns");
            lift->Stretch();
            Button* raise = UIFactory::CreateButton(&lift->transform(), "OnLifter_UpBtnPress", "LIFT");
            raise->GetComponent<RectTransform>()->Place({0.9f, 0.6f}, {0, 0}, {100, 100});
            // Raising has a release listener and lowering has none, because letting go of the
            // raise button is what takes the yellow hint away.
            raise->onPointerUp.AddListener(hud, &GameplayUIHandler::OnFLPressUp);
            Button* lower = UIFactory::CreateButton(&lift->transform(), "OnLifter_DownBtnPress", "LOWER");
            lower->GetComponent<RectTransform>()->Place({0.9f, 0.4f}, {0, 0}, {100, 100});
            lift->gameObject().SetActive(false);
            gm->lifterControllerBtns = &lift->gameObject();
            gm->yellowArrow_FL = GameObject::Create("yellowArrow_FL");
            gm->yellowHover_FL = GameObject::Create("yellowHover_FL");
            gm->yellowArrow_FL->SetActive(false);
            gm->yellowHover_FL->SetActive(false);
            gm->levelStuckPannel = Panel("levelStuckPannel");
            gm->levelStuckText = UIFactory::CreateText(&gm->levelStuckPannel->transform(), "levelStuckText", "");
            if (realTrailers) {
                // The fixture's own trailers are switched off before the real ones are built, so
                // that the two sets do not stand in the scene together.
                for (auto& t : gm->allTrailer_Truck) t->SetActive(false);
                BuildCareerTrailers(*gm, nullptr);
            }
        });
    }
    static GameObject* Panel(const char* name) {
        GameObject* o = &UIFactory::CreatePanel(nullptr, name)->gameObject();
        o->SetActive(false);
        return o;
    }
    // Holds a finger on a button (or lifts it).
    void Hold(Button* b, bool down) {
        // The touch goes through the event system at the button's centre on screen, so a button
        // that is covered, hidden or not interactable can refuse it. The frame at the end lets the
        // event be handled. The finger stays down until a second call with false.
        Vec2 p = b->GetComponent<RectTransform>()->ScreenCenter();
        if (down)
            EventSystem::InjectPointerDown(3, p.x, p.y);
        else
            EventSystem::InjectPointerUp(3, p.x, p.y);
        engine.Step(kFrame);
    }
    // Runs the route steps one after the other, so the setup done at points in between is not
    // skipped. No frames pass, and at or beyond the wanted point it does nothing.
    void AdvanceTo(int point) {
        while (gm->levelPointsIndex < point) gm->LevelPointIncrementer();
    }
    // Null as long as the level has no crane, which is why the tests assert on it before use.
    CraneController* crane() const { return gm->currentCrane ? gm->currentCrane->GetComponent<CraneController>() : nullptr; }
    ForkLifterController* forks() const {
        return gm->currentForkLifter ? gm->currentForkLifter->GetComponent<ForkLifterController>() : nullptr;
    }
    Button* button(int i) const {
        Ref<Button> const* b[4] = {&gm->leftCraneBtn, &gm->rightCraneBtn, &gm->upCraneBtn, &gm->downCraneBtn};
        return b[i]->get();
    }
    Button* liftButton(int i) const {
        // Child 0 is the raise button and child 1 the lower button, following the order in which
        // StartLevel creates them.
        return gm->lifterControllerBtns->transform().GetChild(i)->gameObject().GetComponent<Button>();
    }
    // A waiting load's trigger box (the fixture's cars have none of their own).
    static BoxCollider& Box(GameObject* load) {
        // An existing box is used as it is; a new one is made a trigger, so the load does not
        // collide before it is picked up.
        auto* box = load->GetComponent<BoxCollider>();
        if (!box) {
            box = load->AddComponent<BoxCollider>();
            box->isTrigger = true;
        }
        return *box;
    }
    // Heading in degrees from the forward direction: 0 along +z (north), 90 along +x (east), -90
    // along -x (west).
    static float Yaw(const Transform& t) { return std::atan2(t.forward().x, t.forward().z) * Mathf::Rad2Deg; }
};

}  // namespace

TEST_F(MachinesTest, TheCraneLevelHandsTheControlsToTheCraneAtItsPose) {
    StartLevel(5, {.points = 14, .poses = 4}, true);
    // The crane exists right after the start, with no route step taken, because this level makes
    // it at its first point.
    CraneController* c = crane();
    ASSERT_NE(c, nullptr) << "City level 6 makes its crane at point 1";
    EXPECT_TRUE(Shown(gm->currentCrane));
    // Half a metre of slack is allowed here, while the frozen positions further down are held to a
    // millimetre.
    EXPECT_LT(glm::length(gm->currentCrane->transform().position() - gm->levelPoints[0]->GetChild(0)->position()), 0.5f);
    EXPECT_EQ(&RigRegistry::activePlayerVehicle()->gameObject(), gm->currentCrane.get()) << "the controls drive it";
    EXPECT_FALSE(Shown(truck())) << "the truck is hidden";
    EXPECT_FALSE(Shown(gm->craneControllerBtns)) << "the crane is driven to its stand first";
    EXPECT_EQ(gm->lrCraneStartPoint.get(), c->lineRend_StartPoint.get());
    EXPECT_EQ(c->craneBtns.size(), 4u);
    // A raised boom has the smaller pitch, so the highest position is the lower limit of the
    // range.
    EXPECT_GE(c->BoomPitch(), CraneController::kHighestPitch);
    EXPECT_LE(c->BoomPitch(), CraneController::kLowestPitch);
    // Its cars are loaded onto the transporter, moved to pose 1.
    for (std::size_t i = 0; i < gm->loadingCars.size(); ++i)
        EXPECT_EQ(gm->loadingCars[i]->transform().parent(), gm->transportTruckPos[i].get());

    // Point 1 reached: frozen facing east on it, the panel shown, the left and right buttons
    // working with the left hint, the follow camera pulled back, the controls off.
    gm->LevelPointIncrementer();
    // A kinematic body is not moved by forces, so the crane stays on its point while the boom and
    // the load swing.
    EXPECT_TRUE(gm->currentCrane->GetComponent<Rigidbody>()->isKinematic());
    const Vec3 at = gm->currentCrane->transform().position(), p1 = gm->levelPoints[1]->position();
    // Height is left out of the comparison; just x and z have to match the point.
    EXPECT_NEAR(at.x, p1.x, 1e-3f);
    EXPECT_NEAR(at.z, p1.z, 1e-3f);
    EXPECT_NEAR(Yaw(gm->currentCrane->transform()), 90.0f, 0.01f);
    EXPECT_TRUE(Shown(gm->craneControllerBtns));
    EXPECT_TRUE(Shown(gm->leftCraneArrow));
    EXPECT_EQ(DashboardKind(), 3);
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSDistance, 20.0f);
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSHeight, 8.5f);
    EXPECT_TRUE(Shown(gm->lineRendController.get() ? &gm->lineRendController->gameObject() : nullptr));
    // The guide line ends at the next point of the route, so its last entry is compared.
    EXPECT_EQ(gm->lineRendController->points.back().get(), gm->levelPoints[2].get()) << "the guide line to point 2";
    // Point 2: the boom is worked, down only.
    gm->LevelPointIncrementer();
    // The handle says which part the buttons move. Here it changes from the body to the boom, and
    // the down button alone is meant to work.
    EXPECT_EQ(c->craneHandle, CraneHandle::neck_1);
    EXPECT_TRUE(button(3)->interactable);
    EXPECT_FALSE(button(0)->interactable);
    // Point 4: driven on, the body swinging back.
    AdvanceTo(5);
    // Driving on needs the body released again, the panel closed and the dashboard back, all
    // undone from the frozen state above.
    EXPECT_FALSE(gm->currentCrane->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(c->craneHandle, CraneHandle::mainBody);
    EXPECT_TRUE(c->canResetBody);
    EXPECT_FALSE(Shown(gm->craneControllerBtns));
    EXPECT_EQ(DashboardKind(), 0);
    // Point 7: the drop button; the second car's step makes the transporter's middle car solid
    // again (off while the first car is lifted over it).
    auto* transporter = gm->LevelTrailer()->GetComponent<CarTransportTrailer>();
    // Present because the level was started with the real trailers.
    ASSERT_NE(transporter, nullptr) << "the real car transporter";
    ASSERT_GE(transporter->childCars.size(), 2u);
    // Index 1 is the middle car, which the first car has to pass over.
    BoxCollider* middle = transporter->childCars[1]->GetComponent<BoxCollider>();
    ASSERT_NE(middle, nullptr);
    AdvanceTo(7);
    EXPECT_TRUE(Shown(gm->dropCarBtn));
    // Its box is off here so that the hanging load cannot catch on it.
    EXPECT_FALSE(middle->enabled());
    AdvanceTo(8);
    EXPECT_TRUE(middle->enabled());
    EXPECT_TRUE(Shown(gm->craneControllerBtns));
    // Frozen again, now facing west, the opposite way from the first stand.
    EXPECT_NEAR(Yaw(gm->currentCrane->transform()), -90.0f, 0.01f);
}

TEST_F(MachinesTest, ButtonModesChooseTheWorkingButtonsAndTheHintAndReleaseWhatIsHeld) {
    StartLevel(5, {.points = 14, .poses = 4});
    CraneController* c = crane();
    ASSERT_NE(c, nullptr);
    // Reaching point 1 makes left and right work and shows the left arrow, which is the state the
    // first round starts from.
    gm->LevelPointIncrementer();  // working
    struct Case {
        int mode;
        bool works[4];
        int hint;  // -1 none, -2 unchanged
    } cases[] = {
        {1, {true, true, false, false}, 0}, {2, {true, true, false, false}, 1}, {3, {false, false, true, false}, 2},
        {4, {false, false, false, true}, 3}, {5, {true, true, true, true}, -1}, {7, {false, false, false, false}, -2},
    };
    // Starts at 0 because the left arrow is already showing.
    int lastHint = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE("mode " + std::to_string(k.mode));
        // A held button first: the mode change lets it go.
        c->craneHandle = CraneHandle::mainBody;
        Hold(button(0), true);
        // Whether the press took depends on the mode set in the round before. After modes 3 and 4
        // the left button is off, so nothing is held and the sound check is skipped.
        const bool held = c->isLeftBtnPress;
        gm->CraneUIBtnsInteractableORNot(k.mode);
        EXPECT_FALSE(c->isLeftBtnPress || c->isRightBtnPress || c->isUpBtnPress || c->isDownBtnPress);
        if (held) {
            EXPECT_FALSE(c->craneMovementSound->isPlaying()) << "the hum stops at once";
        }
        // The finger is lifted after the mode change, so the next round begins with a fresh press.
        Hold(button(0), false);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(button(i)->interactable, k.works[i]) << i;
            const Vec4 color = button(i)->GetComponent<Image>()->color;
            EXPECT_EQ(color, k.works[i] ? Vec4(1.0f) : kBlack) << i;
        }
        // For mode 7 the hint carried over is that of mode 5, which is none, so no arrow and no
        // marker may show.
        const int hint = k.hint == -2 ? lastHint : k.hint;
        const Ref<GameObject>* arrows[4] = {&gm->leftCraneArrow, &gm->rightCraneArrow, &gm->upCraneArrow, &gm->downCraneArrow};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Shown(*arrows[i]), i == hint) << "arrow " << i;
            EXPECT_EQ(Shown(gm->allYellowArrowHover[i]), i == hint) << "marker " << i;
        }
        lastHint = hint;
    }
    // A button that does not work takes no press.
    gm->CraneUIBtnsInteractableORNot(3);
    // The touch lands on the button but mode 3 allows up alone, so the left flag has to stay
    // false.
    Hold(button(0), true);
    EXPECT_FALSE(c->isLeftBtnPress);
    Hold(button(0), false);
    Hold(button(2), true);
    EXPECT_TRUE(c->isUpBtnPress);
    Hold(button(2), false);
}

TEST_F(MachinesTest, DropButtonsDropOnceAndLetTheCraneDriveOn) {
    StartLevel(5, {.points = 14, .poses = 4});
    CraneController* c = crane();
    ASSERT_NE(c, nullptr);
    AdvanceTo(7);  // the car hangs over the quay, the drop button shows
    GameObject* car = gm->loadingCars[0].get();
    car->tag = "LoadingCar";
    // The pick-up is triggered by hand with the car's box; the tag set above marks the car as a
    // load for the crane.
    c->OnTriggerEnter(Box(car));
    ASSERT_TRUE(c->Carries(car));
    ASSERT_TRUE(Shown(gm->dropCarBtn));
    // Set to the boom on purpose, so that finding the body selected after the drop proves the drop
    // changed it.
    c->craneHandle = CraneHandle::neck_1;
    gm->DropCarFromCrane();
    EXPECT_FALSE(c->Carries(car));
    // A dropped car needs a rigid body of its own to fall once it no longer hangs on the crane.
    EXPECT_NE(car->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(c->craneHandle, CraneHandle::mainBody);
    EXPECT_FALSE(gm->currentCrane->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(Shown(gm->dropCarBtn)) << "one drop per press: the button goes";
    EXPECT_FALSE(Shown(gm->craneControllerBtns));
    EXPECT_EQ(DashboardKind(), 0);
    EXPECT_TRUE(c->canResetBody);

    // The animal cage's drop ends the crane's work only at point 10; the pole's asks to park.
    struct Case {
        int point;
        bool parks;
    } cases[] = {{9, false}, {10, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.point);
        AdvanceTo(k.point);
        // Cleared so that a message left from an earlier step cannot pass for the one from this
        // drop.
        gm->popUpText->text.clear();
        // Hidden first, so that the panel being shown afterwards is the work of the drop at point
        // 9; at point 10 it has to stay hidden.
        gm->craneControllerBtns->SetActive(false);
        gm->dropAnimalCageBtn->SetActive(true);
        GameObject* cage = GameObject::Create("animal cage");
        cage->tag = "LoadingAnimalCage";
        auto* box = cage->AddComponent<BoxCollider>();
        // Starts as a trigger so that it can be picked up; the drop has to make it solid.
        box->isTrigger = true;
        const int before = gm->levelPointsIndex;
        c->OnTriggerEnter(*box);
        EXPECT_EQ(gm->levelPointsIndex, before + 1) << "picking an animal cage moves the route on";
        // The pick-up moved the index to 10 or 11. It is put back because the drop chooses between
        // going on and parking by the current point: 9 shows the panel, 10 asks to park.
        gm->levelPointsIndex = k.point;
        gm->DropAnimalCageFromCrane();
        EXPECT_FALSE(c->Carries(cage));
        EXPECT_FALSE(box->isTrigger);
        EXPECT_FALSE(Shown(gm->dropAnimalCageBtn));
        EXPECT_EQ(Shown(gm->craneControllerBtns), !k.parks);
        EXPECT_EQ(gm->popUpText->text, k.parks ? "Park The Crane Now!!!" : "");
    }
    gm->dropPoleBtn->SetActive(true);
    gm->DropPoleFromCrane();
    EXPECT_FALSE(Shown(gm->dropPoleBtn));
    EXPECT_TRUE(Shown(gm->objectivePannel_Parent));
    // The objective panel opens at once, but its text is checked after 2 s because it is not
    // expected to be complete straight away.
    Run(2.0f);
    EXPECT_EQ(objectiveText->text, "Now Park the Crane!!!");
}

TEST_F(MachinesTest, ThePrisonLevelGivesTheForkliftThenTheTruckThenTheCrane) {
    StartLevel(8, {.points = 25, .poses = 4});
    // This level is started without the real trailers, so the test supplies the cages. They are
    // hidden to show that point 3 brings them in.
    gm->cage1 = GameObject::Create("cage1");
    gm->cage2 = GameObject::Create("cage2");
    gm->cage1->SetActive(false);
    gm->cage2->SetActive(false);
    AdvanceTo(3);
    ASSERT_NE(forks(), nullptr);
    // The truck is held still while the forklift works and let go at point 8.
    EXPECT_TRUE(truckBody()->isKinematic());
    EXPECT_TRUE(Shown(gm->cage1) && Shown(gm->cage2)) << "the cages appear with the forklift";
    EXPECT_FALSE(Shown(gm->lifterControllerBtns));
    EXPECT_TRUE(gm->currentForkLifter->GetComponent<VehicleRig>()->engineRunning());
    EXPECT_EQ(&RigRegistry::activePlayerVehicle()->gameObject(), gm->currentForkLifter.get());
    AdvanceTo(4);
    EXPECT_TRUE(Shown(gm->lifterControllerBtns));
    // Steps 5 to 8 run with no real loading; what counts is the hand-over at the end of them.
    AdvanceTo(8);
    EXPECT_FALSE(Shown(gm->lifterControllerBtns));
    // The roles swap: the forklift is now the one held and the truck is free and driven.
    EXPECT_TRUE(gm->currentForkLifter->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(truckBody()->isKinematic());
    EXPECT_EQ(&RigRegistry::activePlayerVehicle()->gameObject(), truck()) << "control is back with the truck";
    AdvanceTo(9);
    EXPECT_TRUE(Shown(gm->detachTrailerUIBtn)) << "the uncouple prompt";
    AdvanceTo(10);
    // The crane is made at point 10, so looking it up earlier would give null.
    ASSERT_NE(crane(), nullptr);
    EXPECT_NEAR(crane()->BoomPitch(), CraneController::kHighestPitch, 1e-3f) << "this crane starts at the top";
    EXPECT_TRUE(gm->currentCrane->GetComponent<VehicleRig>()->engineRunning());
    // The trailer is put on the fourth pose under the first level point, where the crane is to
    // load from or onto it.
    EXPECT_LT(glm::length(gm->LevelTrailer()->transform().position() - gm->levelPoints[0]->GetChild(3)->position()), 1e-3f);
    AdvanceTo(11);
    // The cages get the tag that the crane's pick-up goes by, which they are not given by this
    // test.
    EXPECT_EQ(gm->cage1->tag, "LoadingCage");
    EXPECT_EQ(gm->cage2->tag, "LoadingCage");
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSDistance, 24.0f);
    // Points 15 and 22: frozen facing north with the body put straight.
    AdvanceTo(14);
    // The body is turned 35 degrees off first; without that, the check for a straight body at
    // point 15 would pass even if nothing reset it.
    crane()->craneMainBody->transform().SetLocalEulerAngles(Vec3(0.0f, 35.0f, 0.0f));
    AdvanceTo(15);
    EXPECT_NEAR(Yaw(gm->currentCrane->transform()), 0.0f, 0.01f);
    // Yaw is taken in world space, so it is zero only when the crane faces north and its body is
    // in line with it.
    EXPECT_NEAR(Yaw(crane()->craneMainBody->transform()), 0.0f, 0.01f);
    AdvanceTo(17);
    EXPECT_TRUE(Shown(gm->dropPrisonCageBtn));
    EXPECT_EQ(DashboardKind(), 0);
}

TEST_F(MachinesTest, TheCarLoadingLevelHandsTheForkliftBackToTheTruckShownWhereItWaited) {
    StartLevel(3, {.points = 11, .poses = 2}, true);
    // The forklift is there from the start in this level, unlike the prison level where it comes
    // at point 3.
    ASSERT_NE(forks(), nullptr);
    EXPECT_FALSE(Shown(truck())) << "the truck waits hidden";
    EXPECT_EQ(gm->popUpText->text, "Load Cars On Transport Truck");
    EXPECT_LT(glm::length(gm->currentForkLifter->transform().position() - gm->levelPoints[0]->GetChild(0)->position()), 0.5f);
    // Read while the truck is hidden, to prove below that it comes back at the same spot and is
    // not moved by the hand-over.
    const Vec3 waited = truck()->transform().position();
    AdvanceTo(2);
    EXPECT_TRUE(Shown(gm->lifterControllerBtns));
    // The loading steps are skipped through to the last one, after which the forklift is no longer
    // needed.
    AdvanceTo(9);
    EXPECT_TRUE(Shown(truck()));
    EXPECT_LT(glm::length(truck()->transform().position() - waited), 1e-3f);
    EXPECT_FALSE(truckBody()->isKinematic());
    EXPECT_EQ(&RigRegistry::activePlayerVehicle()->gameObject(), truck());
}

TEST_F(MachinesTest, TheForkliftLiftsCarriesAndSetsDownACageOnTheTransporter) {
    // The real trailers are needed here for the cage and for the slots it is set into.
    StartLevel(8, {.points = 25, .poses = 4}, true);
    GameObject* transporter = gm->LevelTrailer();
    ASSERT_NE(transporter->GetComponent<CarTransportTrailer>(), nullptr) << "the real car transporter";
    AdvanceTo(3);
    ForkLifterController* f = forks();
    ASSERT_NE(f, nullptr);
    GameObject* lifter = gm->currentForkLifter.get();
    // Lets the forklift come to rest on its wheels, because the cage is placed relative to its
    // position and heading.
    Run(1.0f);  // settled
    // The cage stands 4 m ahead of the forks; the forklift drives into it.
    GameObject* cage = gm->cage1.get();
    ASSERT_TRUE(Shown(cage));
    const Transform& lt = lifter->transform();
    // The 6 m are measured from the forklift's origin, not from the fork tips, and the cage gets
    // the same heading so that the forks meet it squarely.
    cage->transform().SetPositionAndRotation(lt.position() + lt.forward() * 6.0f, lt.rotation());
    auto* rig = lifter->GetComponent<VehicleRig>();
    rig->input.throttle = 0.4f;
    // Drives until the forks report a load. The limit of 500 frames keeps a miss from running on
    // for ever; the assertion then reports it.
    for (int i = 0; i < 500 && !f->loadedCar; ++i) engine.Step(kFrame);
    rig->input.throttle = 0.0f;
    ASSERT_EQ(f->loadedCar.get(), cage) << "the forks touched it";
    EXPECT_EQ(gm->levelPointsIndex, 4) << "the pick-up moves the route on";
    EXPECT_TRUE(Shown(gm->lifterControllerBtns));
    EXPECT_TRUE(Shown(gm->yellowArrow_FL) && Shown(gm->yellowHover_FL)) << "the hint to raise the forks";
    // Forklift and fork body both change layer while carrying, and the forklift's returns to 0
    // after the cage is set down.
    EXPECT_EQ(lifter->layer, ForkLifterController::kCarryingLayer);
    EXPECT_EQ(f->forkBody->layer, ForkLifterController::kCarryingLayer);
    EXPECT_EQ(cage->transform().parent(), f->loaded_Car_Point.get());
    // The cage is centred on the carrying point sideways and lengthwise; its height there is left
    // open.
    EXPECT_LT(std::fabs(cage->transform().localPosition().x) + std::fabs(cage->transform().localPosition().z), 1e-4f);

    // Raised with the held button, to the top and no further.
    Hold(liftButton(0), true);
    Run(1.0f);
    EXPECT_NEAR(f->LifterHeight(), 1.0f, 0.1f) << "a metre a second";
    // That makes 5 s of raising in all. The height stops exactly at the upper limit, so the
    // comparison needs no tolerance.
    Run(4.0f);
    EXPECT_FLOAT_EQ(f->LifterHeight(), ForkLifterController::kHighest);
    Hold(liftButton(0), false);
    EXPECT_FALSE(Shown(gm->yellowArrow_FL)) << "letting go of the raise button takes the hint away";
    const float cageY = cage->transform().position().y;
    // World height is measured here, because the cage keeps its local place on the forks and would
    // show no change there.
    EXPECT_GT(cageY, 2.0f) << "carried up with the forks";

    // A slot's volume touched with the other cage's slot: the cage goes into the slot it touches.
    auto* slots = &transporter->GetComponent<CarTransportTrailer>()->prisonerPositions;
    // The slots belong to the transporter, and a slot takes a load through its LoadingPoint child,
    // which carries the trigger box.
    ASSERT_TRUE(Shown((*slots)[0]));
    GameObject* point = (*slots)[0]->transform().Find("LoadingPoint") ? &(*slots)[0]->transform().Find("LoadingPoint")->gameObject() : nullptr;
    ASSERT_NE(point, nullptr);
    // The contact is made by hand, so the forklift does not have to be steered to the slot.
    f->OnTriggerEnter(*point->GetComponent<BoxCollider>());
    EXPECT_EQ(cage->transform().parent(), &(*slots)[0]->transform());
    // Zero local position means that the cage sits exactly on the slot it was given to.
    EXPECT_LT(glm::length(cage->transform().localPosition()), 1e-4f);
    EXPECT_FALSE(Shown(point)) << "a slot takes one load";
    EXPECT_EQ(gm->levelPointsIndex, 5);
    EXPECT_EQ(f->currentCarLoaded, 1);
    EXPECT_FALSE(Shown(gm->lifterControllerBtns));
    EXPECT_EQ(lifter->layer, 0);
    // The forks sink by themselves to the bottom.
    EXPECT_TRUE(f->isFrontLifterAbove);
    // No button is held now. From the top the forks reach exactly 0 within these 3 s, and the flag
    // saying they are raised clears with it.
    Run(3.0f);
    EXPECT_FLOAT_EQ(f->LifterHeight(), 0.0f);
    EXPECT_FALSE(f->isFrontLifterAbove);
    // The other slot's volume touched with nothing on the forks: nothing moves, nothing counts.
    GameObject* other = &(*slots)[1]->transform().Find("LoadingPoint")->gameObject();
    // The slot must stay open for the second cage, so an empty visit may neither use it up nor
    // advance the route.
    f->OnTriggerEnter(*other->GetComponent<BoxCollider>());
    EXPECT_EQ(gm->levelPointsIndex, 5);
    EXPECT_EQ(cage->transform().parent(), &(*slots)[0]->transform());
    EXPECT_TRUE(Shown(other));
}

TEST_F(MachinesTest, ThirdCarPickedUpShowsNoLiftPanel) {
    StartLevel(3, {.points = 11, .poses = 2}, true);
    ForkLifterController* f = forks();
    ASSERT_NE(f, nullptr);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Hidden before each pick-up, so that a panel left open by the last car cannot be taken
        // for a new one.
        gm->lifterControllerBtns->SetActive(false);
        GameObject* car = gm->loadingCars[k].get();
        car->tag = "LoadingCar";
        f->OnTriggerEnter(Box(car));
        EXPECT_EQ(f->totalLoadingObjects, k + 1);
        // The first two cars (k = 0 and 1) bring up the lift panel; the third (k = 2) does not.
        EXPECT_EQ(Shown(gm->lifterControllerBtns), k < 2);
        // The remainder brings the difference into the range from -180 to 180, so a yaw of 90 and
        // one of -270 both give 0.
        EXPECT_NEAR(std::remainder(EulerAngles(car->transform().localRotation()).y - 90.0f, 360.0f), 0.0f, 0.01f)
            << "carried across the forks";
    }
}

TEST_F(MachinesTest, TheCranesOwnPointsAreReachedInOrder) {
    StartLevel(5, {.points = 14, .poses = 4});
    CraneController* c = crane();
    ASSERT_NE(c, nullptr);
    GameObject* parent = GameObject::Create("Crane Points");
    for (int i = 0; i < 3; ++i) {
        GameObject* p = GameObject::Create("CranePoint" + std::to_string(i), &parent->transform());
        auto* box = p->AddComponent<BoxCollider>();
        box->isTrigger = true;
        p->AddComponent<CranePointChecker>();
        // Just the first point starts active; reaching a point hides it and shows the next.
        p->SetActive(i == 0);
    }
    c->lineRendControl = GameObject::Create("guide");
    c->lineRendControl->SetActive(false);
    // The points are taken from the children of this object, so the order in which they were
    // created is the order of the sequence.
    c->CraneLevelPointAssigner(&parent->transform());
    // Starts on the body, so that the change to the boom at the first point can be seen.
    c->craneHandle = CraneHandle::mainBody;
    gm->lineRendController->gameObject().SetActive(true);  // the guide line shown, as while the crane works
    ASSERT_EQ(c->allCraneLevelPoint.size(), 3u);
    // The hook (tagged "Player") touching the shown point moves the crane on to the next.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameObject* p = &c->allCraneLevelPoint[i]->gameObject();
        ASSERT_TRUE(Shown(p));
        // The hook is moved onto the point first, so its place agrees with the contact that is
        // then made by hand.
        Teleport(&c->lineRend_StartPoint->gameObject(), p->transform().position());
        p->GetComponent<CranePointChecker>()->OnTriggerEnter(*c->lineRend_StartPoint->GetComponent<Collider>());
        EXPECT_FALSE(Shown(p));
        if (i < 2) {
            EXPECT_TRUE(Shown(c->allCraneLevelPoint[i + 1].get() ? &c->allCraneLevelPoint[i + 1]->gameObject() : nullptr));
            EXPECT_EQ(c->cranePointIndex, i + 1);
            // Point 1 hands the buttons to the boom; later points leave the handle as it is.
            EXPECT_EQ(c->craneHandle, CraneHandle::neck_1);
            ASSERT_FALSE(gm->lineRendController->points.empty());
            // The guide line has to lead to the point just shown, not to the one just reached.
            EXPECT_EQ(gm->lineRendController->points.back().get(), c->allCraneLevelPoint[i + 1].get());
        } else {
            // After the third point the index stays at 2 and does not run past the end of the
            // list.
            EXPECT_EQ(c->cranePointIndex, 2) << "the last point ends the sequence";
        }
    }
    // It was hidden before the sequence began, so reaching the points is what showed it.
    EXPECT_TRUE(Shown(c->lineRendControl)) << "the guide line's object shows from the first point";
}
