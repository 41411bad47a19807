// Knocking obstacles: one hit per obstacle, the third loses the course, the failure screen
// three seconds later with its events, the marks on what was hit.
#include "tests/game/parking/ParkingSceneFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/parking/ParkingCar.h"
#include "game/parking/ParkingHandler.h"
#include "packages/vehicle/RigCamera.h"
#include "packages/vehicle/RigDashboard.h"

using namespace haulage;
using namespace haulage::test;

namespace {

class ParkingHitsTest : public ParkingSceneTest {
protected:
    // What the physics step hands the truck when it touches `obstacle`.
    static void Knock(GameObject* obstacle) {
        Collision c;
        c.gameObject = obstacle;
        c.collider = obstacle->GetComponent<Collider>();
        c.transform = &obstacle->transform();
        Manager().SelectedTruck()->GetComponent<ParkingHandler>()->OnCollisionEnter(c);
    }
    static int Marks(GameObject* obstacle) {
        int n = 0;
        for (Transform* t : obstacle->transform().children()) n += t->gameObject().name.rfind("hit_logo_Template", 0) == 0;
        return n;
    }
    static std::string Counter() { return Manager().hitCounterText->text; }
};

// Counts the truck's real contacts with one object.
struct ContactCounter : Component {
    Ref<GameObject> with;
    int touches = 0;
    void OnCollisionEnter(const Collision& c) override { touches += c.gameObject == with.get(); }
};

// Throws the truck sideways against a wall with real contacts, backs it off, throws it again.
TEST_F(ParkingHitsTest, TouchingTheSameObstacleTwiceCostsOneHit) {
    Load(2);
    engine.RunFor(1.0f);
    GameObject* wall = nullptr;
    for (GameObject* o : Obstacles()) {
        Vec3 p = o->transform().position();
        if (o->name.rfind("Wall", 0) == 0 && std::fabs(p.x - 6.5f) < 0.01f && std::fabs(p.z - 29.0f) < 0.01f) wall = o;
    }
    ASSERT_NE(wall, nullptr);
    GameObject* truck = Manager().SelectedTruck();
    auto* counter = truck->AddComponent<ContactCounter>();
    counter->with = wall;
    Rigidbody* body = truck->GetComponent<Rigidbody>();
    auto throwAtWall = [&] {
        // The nose is 3.45 m ahead of the truck's origin: start under a metre short of the wall.
        truck->transform().SetPositionAndRotation(Vec3(2.0f, 0.05f, 29.0f), Euler(0.0f, 90.0f, 0.0f));
        body->SetVelocity(Vec3(2.0f, 0.0f, 0.0f));
        engine.RunFor(1.5f);
    };
    throwAtWall();
    const int first = counter->touches;
    EXPECT_GE(first, 1);  // a bounce or two: each is a new touch
    EXPECT_EQ(Manager().currentHit, 2);
    EXPECT_EQ(wall->tag, "Untagged");
    throwAtWall();
    ASSERT_GT(counter->touches, first) << "the truck did touch the wall again";
    EXPECT_EQ(Manager().currentHit, 2) << "the second touch of the same wall is free";
    EXPECT_EQ(Counter(), "2");
    EXPECT_EQ(Marks(wall), 1);
}

TEST_F(ParkingHitsTest, ThreeObstaclesLoseTheCourseAndTheScreenComesThreeSecondsLater) {
    Load(2);  // the third course: the events say 3
    std::vector<GameObject*> obstacles = Obstacles();
    ASSERT_GE(obstacles.size(), 3u);
    Knock(obstacles[0]);
    Knock(obstacles[0]);
    Knock(obstacles[1]);
    EXPECT_EQ(Manager().currentHit, 1);
    EXPECT_TRUE(Manager().SelectedTruck()->activeSelf());
    Knock(obstacles[2]);
    EXPECT_EQ(Counter(), "0");
    EXPECT_TRUE(Manager().canCamLerpAtEnd);
    EXPECT_FALSE(Manager().rig_Cam->GetComponent<RigCamera>()->enabled()) << "the camera stops following";
    EXPECT_EQ(Manager().lastCamPosOffset, Vec3(0.0f, 5.0f, -5.0f));
    EXPECT_EQ(RigDashboard::Find()->displayTypeIndex(), 3) << "no more driving controls";

    engine.RunFor(2.9f);
    EXPECT_FALSE(Shown(Manager().levelFailPannel));
    EXPECT_EQ(Count(Sent("progression"), "Parking Mode Level3Failed"), 0);
    engine.RunFor(0.2f);
    EXPECT_TRUE(Shown(Manager().levelFailPannel));
    EXPECT_EQ(Count(Sent("progression"), "Parking Mode Level3Failed"), 1);
    EXPECT_EQ(Count(Sent("named"), "Parking_Mode_Level_3_Failed"), 1);
    EXPECT_EQ(Count(Sent("progression"), "Parking Mode Level3Started"), 1);
    EXPECT_FALSE(Manager().SelectedTruck()->activeSelf()) << "the failure screen hides the truck";
}

// A truck still rolling after the third hit knocks more things over: the course was lost
// once, so there is one failure screen and one pair of Fail events.
TEST_F(ParkingHitsTest, KnocksAfterTheLossNeitherCountNorFailAgain) {
    Load(2);
    std::vector<GameObject*> obstacles = Obstacles();
    for (int i = 0; i < 3; ++i) Knock(obstacles[static_cast<std::size_t>(i)]);
    engine.RunFor(1.0f);
    Knock(obstacles[3]);
    EXPECT_EQ(Manager().currentHit, 0) << "never below zero";
    EXPECT_TRUE(Manager().hitParkingSound->isPlaying()) << "the knock is still heard";
    EXPECT_EQ(Marks(obstacles[3]), 1);
    engine.RunFor(6.0f);
    EXPECT_EQ(Count(Sent("progression"), "Parking Mode Level3Failed"), 1);
    EXPECT_EQ(Count(Sent("named"), "Parking_Mode_Level_3_Failed"), 1);
}

TEST_F(ParkingHitsTest, TheMarkSitsByTheObstaclesLayer) {
    Load(0);
    struct Case {
        int layer;
        Vec3 position;
        Vec3 scale;
    };
    const Vec3 own = Manager().hit_logo_Template->transform().localScale();
    const Case cases[] = {{14, {0.0f, 1.5f, 0.0f}, Vec3(2.0f)}, {15, {0.0f, 1.0f, 0.0f}, own},
                          {16, {0.0f, 2.0f, 0.0f}, Vec3(2.0f)}, {17, {3.3f, 1.7f, 0.0f}, Vec3(2.0f)},
                          {0, {0.0f, 0.5f, 0.0f}, own},         {9, {0.0f, 0.5f, 0.0f}, own}};
    for (const Case& c : cases) {
        GameObject* target = GameObject::Create("Target");
        target->layer = c.layer;
        target->transform().SetPosition(Vec3(10.0f, 0.0f, 10.0f));
        Manager().HitLogoAppear(target);
        ASSERT_EQ(target->transform().childCount(), 1) << "layer " << c.layer;
        Transform* mark = target->transform().GetChild(0);
        EXPECT_EQ(mark->localPosition(), c.position) << "layer " << c.layer;
        EXPECT_EQ(mark->localScale(), c.scale) << "layer " << c.layer;
        EXPECT_TRUE(mark->gameObject().activeInHierarchy()) << "layer " << c.layer;
    }
}

TEST_F(ParkingHitsTest, ObstacleVolumesShowTheTopCameraUntilTheLastOneIsLeft) {
    Load(2);
    GameObject* truck = Manager().SelectedTruck();
    auto* handler = truck->GetComponent<ParkingHandler>();
    GameObject* topCam = truck->GetComponent<ParkingCar>()->topCam.get();
    Transform* volumes =
        Manager().allParkingLevels[2]->transform().Find("Hurdle Volumes");
    Collider* a = volumes->GetChild(0)->GetComponent<Collider>();
    Collider* b = volumes->GetChild(1)->GetComponent<Collider>();
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(topCam->activeSelf());
    EXPECT_FALSE(Shown(Manager().renderCamImage));
    handler->OnTriggerEnter(*a);
    EXPECT_TRUE(topCam->activeSelf());
    EXPECT_TRUE(Shown(Manager().renderCamImage));
    handler->OnTriggerEnter(*b);  // a neighbour's volume, or a second collider of the truck
    handler->OnTriggerExit(*a);
    EXPECT_TRUE(topCam->activeSelf()) << "still beside an obstacle";
    handler->OnTriggerExit(*b);
    EXPECT_FALSE(topCam->activeSelf());
    EXPECT_FALSE(Shown(Manager().renderCamImage));
}

}  // namespace
