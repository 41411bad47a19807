// Coupling the level trailer: only the truck's coupling point couples, once; the coupled
// and uncoupled states; the coupling point untagged for the rest of the level; the
// uncouple button; the guide line; the wood-pack trailer.
#include "game/career/CareerFixture.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/render/LineRenderer.h"
#include "game/career/GearSprite.h"
#include "game/career/TrailerAttachCustom.h"
#include "game/career/TrailerLRPoint.h"
#include "game/career/TrailerNew1.h"
#include "packages/vehicle/RigTrailer.h"
#include "packages/vehicle/RigTrailerWheel.h"
#include "packages/vehicle/VehicleTemplates.h"

using namespace haulage;
using haulage::test::CareerTest;

namespace {

// Behind the truck's body, so the coupling point meets the kingpin with the two bodies
// clear of each other.
const Vec3 kCouplingLocal(0.0f, 1.3f, -5.5f);

// Swaps a real flatbed into the level's trailer slot, places the truck so that its coupling point
// meets the kingpin, and checks what coupling and uncoupling change in the joint, the parenting,
// the wheels, the follow camera and the level point. StartWithTrailer has to run first, since it
// fills flatbed, custom and gear, which the helpers and tests read. BackOnto then causes the
// coupling through a real trigger contact, while a few tests call the controller's methods
// directly. The wood-pack test stands apart and builds a scene for each case.
class CouplingTest : public CareerTest {
protected:
    // City level index 2 (trailer 7), with a real flatbed in place of trailer 7.
    void StartWithTrailer(int level = 2) {
        // The template is changed inside this callback so that the level's truck comes with the
        // moved coupling point and its trigger. BackOnto depends on that, because it works out the
        // truck's position from the same kCouplingLocal.
        Start(1, level, {}, [&] {
            Transform* attach = truckTemplate->transform().Find("Truck Attach Point");
            attach->SetLocalPosition(kCouplingLocal);
            auto* trig = attach->gameObject().AddComponent<BoxCollider>();
            trig->isTrigger = true;
            // The box reaches 0.3 from the coupling point in each direction, so the truck has to
            // stand almost exactly on the kingpin to couple.
            trig->size = Vec3(0.6f);
            VehicleTemplates::TrailerParts parts = VehicleTemplates::FlatbedTrailer();
            flatbed = parts;
            custom = parts.attachPoint->gameObject().AddComponent<TrailerAttachCustom>();
            // These differ from the 12 and 4 expected after uncoupling, so the camera checks can
            // tell the two states apart.
            custom->tps_TrailerDistance = 21.0f;
            custom->tps_TrailerHeight = 7.5f;
            GameObject* end = GameObject::Create("Trailer LR", &parts.root->transform());
            end->transform().SetLocalPosition(Vec3(0.0f, 1.5f, 4.5f));
            parts.root->AddComponent<TrailerLRPoint>()->trailerLR = end;
            gm->allTrailer_Truck[7] = parts.root;
            GameObject* sprite = GameObject::Create("gearSpriteScript");
            gear = sprite->AddComponent<GearSprite>();
            gear->gearUp = GameObject::Create("gearUp", &sprite->transform());
            gear->gearDown = GameObject::Create("gearDown", &sprite->transform());
            gear->gearUp->SetActive(false);
            gm->gearSpriteScript = gear;
            gm->lineRendController->gameObject().AddComponent<LineRenderer>();
        });
        // The flatbed went into slot 7, so every later check depends on this level picking that
        // slot.
        ASSERT_EQ(gm->selectedTrailer, 7);
        ASSERT_EQ(gm->LevelTrailer(), flatbed.root);
    }

    // Puts the truck, facing the trailer's way, with its coupling point `gap` metres
    // ahead of the kingpin.
    void BackOnto(float gap = 0.0f) {
        Transform& tr = flatbed.root->transform();
        Quat q = tr.rotation();
        // The gap is turned by the trailer's rotation, so it runs along the trailer's own forward
        // axis whichever way the trailer stands.
        Vec3 kingpin = flatbed.attachPoint->position() + q * Vec3(0.0f, 0.0f, gap);
        SetKinematic(false);
        // Subtracting the turned offset puts the coupling point, not the truck's origin, on the
        // target. With no rotation and a kingpin at (0, 1.3, 4), the truck goes to (0, 0, 9.5) and
        // its point at z -5.5 lands on z 4.
        truck()->transform().SetPositionAndRotation(kingpin - q * kCouplingLocal, q);
        truckBody()->SetVelocity(Vec3(0.0f));
        // The trigger contact is reported by the physics step, so a few frames have to pass before
        // the result can be checked.
        Frames(3);
    }
    void SetKinematic(bool k) { truckBody()->SetIsKinematic(k); }
    GameObject* truckAttachPoint() { return playerTruck()->truckAttachPoint.get(); }

    // Counts the wheel components that are switched on: 0 for a free trailer and 4 for a coupled
    // one.
    int WheelsOn() const {
        int n = 0;
        for (RigTrailerWheel* w : flatbed.wheels) n += w->enabled() ? 1 : 0;
        return n;
    }

    VehicleTemplates::TrailerParts flatbed;
    TrailerAttachCustom* custom = nullptr;
    GearSprite* gear = nullptr;
};

}  // namespace

TEST_F(CouplingTest, UncoupledTrailerStandsFreeWithItsPartsOff) {
    StartWithTrailer();
    EXPECT_FALSE(gm->hasTrailerAttached);
    EXPECT_EQ(flatbed.joint->connectedBody.get(), nullptr);
    EXPECT_EQ(flatbed.root->transform().parent(), nullptr);
    EXPECT_EQ(WheelsOn(), 0);
    EXPECT_FALSE(flatbed.trailer->enabled());
}

TEST_F(CouplingTest, CouplingPointReachingTheKingpinCouplesAndAdvancesOnePoint) {
    StartWithTrailer();
    // Makes sure the level starts at point 1, so that the 2 checked after coupling stands for a
    // single step.
    ASSERT_EQ(gm->levelPointsIndex, 1);
    BackOnto();
    ASSERT_TRUE(gm->hasTrailerAttached);
    EXPECT_EQ(flatbed.joint->connectedBody.get(), truckBody());
    EXPECT_EQ(flatbed.root->transform().parent(), &truck()->transform());
    EXPECT_EQ(WheelsOn(), 4);
    EXPECT_TRUE(flatbed.trailer->enabled());
    EXPECT_FALSE(flatbed.body->isKinematic());
    EXPECT_FALSE(truckBody()->isKinematic());
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSDistance, 21.0f);
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSHeight, 7.5f);
    EXPECT_EQ(gm->levelPointsIndex, 2) << "one point further, not two";
    EXPECT_TRUE(Shown(gm->CityTrafficPaths[2])) << "the new point's step ran";
    EXPECT_TRUE(Shown(gm->objectivePannel_Parent));
    EXPECT_EQ(typing->fullText, "Deliver Oil Tanker To Petrol Station");
    // Coupling takes the tag off the point, which is what keeps the same truck from coupling again
    // later in the level.
    EXPECT_EQ(truckAttachPoint()->tag, "Untagged");
    EXPECT_TRUE(Shown(gear->gearUp));
    EXPECT_FALSE(Shown(gear->gearDown));
}

TEST_F(CouplingTest, TheTrucksBodyInTheTriggerDoesNotCouple) {
    StartWithTrailer();
    // With the coupling point switched off, the truck's body is the only part left that can enter
    // the trigger.
    truckAttachPoint()->SetActive(false);
    // The truck's own body (tagged "Player") overlapping the kingpin's trigger.
    Transform& tr = flatbed.root->transform();
    // Puts the truck's origin 1.3 below the kingpin and 2 ahead of it, so that the body itself
    // covers the trigger.
    truck()->transform().SetPositionAndRotation(flatbed.attachPoint->position() + tr.rotation() * Vec3(0, -1.3f, 2.0f),
                                                tr.rotation());
    Frames(3);
    EXPECT_FALSE(gm->hasTrailerAttached);
    EXPECT_EQ(gm->levelPointsIndex, 1);
}

TEST_F(CouplingTest, EnteringTheTriggerAgainWhileCoupledChangesNothing) {
    StartWithTrailer();
    BackOnto();
    ASSERT_TRUE(gm->hasTrailerAttached);
    // Even a coupling point still tagged (a second truck part) is refused while coupled.
    truckAttachPoint()->tag = "TrailerAttachPoint";
    // The values 30 and 9 differ from the trailer's 21 and 7.5, so an accepted call would show in
    // the camera. The tag was put back first, so the refusal can come only from the coupled state.
    gm->AttachTrailer(30.0f, 9.0f, truckAttachPoint());
    EXPECT_EQ(gm->levelPointsIndex, 2);
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSDistance, 21.0f);
    // The tag is still there, so the refused call returned before the step that untags the point.
    EXPECT_EQ(truckAttachPoint()->tag, "TrailerAttachPoint");
}

TEST_F(CouplingTest, UncoupleButtonFreesTheTrailerAndItCannotBeCoupledAgain) {
    StartWithTrailer();
    BackOnto();
    ASSERT_TRUE(gm->hasTrailerAttached);
    // Uncoupling takes two steps: the prompt holds the truck still and swaps the driving controls
    // for the button, then the button's handler frees the trailer and gives the controls back.
    gm->UncouplePrompt();
    EXPECT_TRUE(truckBody()->isKinematic());
    EXPECT_TRUE(Shown(gm->detachTrailerUIBtn));
    EXPECT_FALSE(Shown(gm->simulatorUI));

    gm->DeattachTrailerBtn();
    EXPECT_FALSE(gm->hasTrailerAttached);
    EXPECT_EQ(flatbed.joint->connectedBody.get(), nullptr);
    EXPECT_EQ(flatbed.root->transform().parent(), nullptr);
    EXPECT_EQ(WheelsOn(), 0);
    EXPECT_FALSE(flatbed.trailer->enabled());
    EXPECT_FALSE(flatbed.body->isKinematic()) << "it settles on its own colliders";
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSDistance, 12.0f) << "whatever the trailer's own values";
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSHeight, 4.0f);
    EXPECT_FALSE(truckBody()->isKinematic());
    EXPECT_FALSE(Shown(gm->detachTrailerUIBtn));
    EXPECT_TRUE(Shown(gm->simulatorUI));
    EXPECT_EQ(DashboardKind(), 0);
    EXPECT_EQ(gm->popUpText->text, "Trailer Removed Successfully");

    // Drive off and back onto the kingpin: the untagged coupling point does nothing.
    BackOnto(6.0f);
    // The move 6 m ahead ended the overlap, so this is a fresh entry into the trigger. Without it,
    // a missing second coupling could simply mean that no new contact was reported.
    BackOnto();
    EXPECT_FALSE(gm->hasTrailerAttached);
    EXPECT_EQ(gm->levelPointsIndex, 2);
}

TEST_F(CouplingTest, CouplingEndsTheAssistedReverse) {
    StartWithTrailer();
    // The assisted reverse turns on its own camera and constant gas. Both have to be seen on
    // first, or the checks after coupling would pass without anything having been switched off.
    gm->TimeToReverseTruck();
    ASSERT_TRUE(Shown(playerTruck()->reverse_Cam_Parent));
    ASSERT_TRUE(truckRig()->permanentGas);
    BackOnto();
    ASSERT_TRUE(gm->hasTrailerAttached);
    EXPECT_FALSE(Shown(playerTruck()->reverse_Cam_Parent));
    EXPECT_TRUE(Shown(gm->rig_Camera));
    EXPECT_FALSE(truckRig()->permanentGas);
    EXPECT_FALSE(truckRig()->semiAutomatic);
}

TEST_F(CouplingTest, FollowCameraTakesTheLevelTrailersDistanceAndHeight) {
    StartWithTrailer();
    // No coupling happens here: the values come from the trailer chosen for the level, even while
    // it stands free.
    gm->SetRigCamDistanceAndHeight();
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSDistance, 21.0f);
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSHeight, 7.5f);
}

TEST_F(CouplingTest, GuideLineRunsFromTheTruckToTheTrailerAndFollowsThem) {
    StartWithTrailer();
    auto* lr = gm->lineRendController->GetComponent<LineRenderer>();
    ASSERT_NE(lr, nullptr);
    EXPECT_EQ(lr->positionCount(), 0) << "nothing drawn before points are given";
    gm->GearDownHappen();
    ASSERT_TRUE(Shown(&gm->lineRendController->gameObject()));
    Frames(1);
    ASSERT_EQ(lr->positionCount(), 2);
    auto* end = flatbed.root->GetComponent<TrailerLRPoint>()->trailerLR.get();
    // Position 0 is the truck's end of the line and position 1 the trailer's.
    EXPECT_LT(glm::distance(lr->GetPosition(0), playerTruck()->truckLR->transform().position()), 1e-3f);
    EXPECT_LT(glm::distance(lr->GetPosition(1), end->transform().position()), 1e-3f);
    truck()->transform().SetPosition(truck()->transform().position() + Vec3(3.0f, 0.0f, 0.0f));
    Frames(1);
    // The limit is looser than before because the truck may move a little within the frame. A line
    // that did not follow would be about 3 off.
    EXPECT_LT(glm::distance(lr->GetPosition(0), playerTruck()->truckLR->transform().position()), 0.05f)
        << "the line follows a moving end";
    gm->GearUpHappen();
    EXPECT_FALSE(Shown(&gm->lineRendController->gameObject()));
}

TEST_F(CouplingTest, NoGuideLinePastTheSecondPoint) {
    StartWithTrailer();
    // The index is set directly, so nothing else of the level changes. The same call showed the
    // line at point 1.
    gm->levelPointsIndex = 2;
    gm->GearDownHappen();
    EXPECT_FALSE(Shown(&gm->lineRendController->gameObject()));
}

TEST_F(CareerTest, WoodPackTrailerShowsItsLoadInTheThirdLevelOfEveryMode) {
    struct Case {
        int mode, level;
        bool shown;
    };
    for (Case c : {Case{1, 2, true}, Case{2, 2, true}, Case{3, 2, true}, Case{4, 2, true}, Case{1, 0, false},
                   Case{2, 1, false}, Case{3, 3, false}, Case{4, 9, false}}) {
        // The selection is static and has to be set before the scene is built, so that the trailer
        // finds it when it starts.
        MainMenuHandler::selectedMode = c.mode;
        MainMenuHandler::selectedLevel = c.level;
        GameObject* wood = nullptr;
        engine.BuildScene([&] {
            auto* t = GameObject::Create("Trailer")->AddComponent<TrailerNew1>();
            wood = GameObject::Create("woodPack", &t->transform());
            // The load starts hidden, so it can be seen only if the component switched it on.
            wood->SetActive(false);
            t->woodPack = wood;
        });
        engine.Step(kFrame);
        EXPECT_EQ(wood->activeSelf(), c.shown) << "mode " << c.mode << " level index " << c.level;
    }
}
