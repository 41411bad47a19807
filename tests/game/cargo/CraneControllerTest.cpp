// The crane as the career keeps it, worked through its four held buttons: the boom pitches
// within its range, the body turns and swings back to straight, the hook picks loads up by
// touching them and a drop sets a load free under a body of its own.
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UI.h"
#include "game/cargo/CraneController.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "scenes/career/CareerSceneBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace haulage;

namespace {

constexpr float kFrame = 0.02f;

float Yaw(const Transform& t) {
    Quat q = t.localRotation();
    if (q.w < 0.0f) q = -q;
    return 2.0f * std::atan2(q.y, q.w) * Mathf::Rad2Deg;
}

class CraneTest : public ::testing::Test {
protected:
    CraneTest() {
        engine.AddSubsystem(std::make_unique<PhysicsWorld>());
        UIScreen::Reset();
        UIScreen::SetSize(1280, 720);
        UISystem::Install(engine);
        engine.BuildScene([&] {
            auto* ground = GameObject::Create("Ground")->AddComponent<BoxCollider>();
            ground->size = Vec3(200.0f, 1.0f, 200.0f);
            ground->center = Vec3(0.0f, -0.5f, 0.0f);
            Canvas* canvas = UIFactory::CreateCanvas("HUD");
            RectTransform* panel = UIFactory::CreateRect(&canvas->transform(), "craneControllerBtns");
            panel->Stretch();
            const char* names[4] = {"Left", "Right", "Up", "Down"};
            for (int i = 0; i < 4; ++i) {
                buttons[i] = UIFactory::CreateButton(&panel->transform(), names[i], names[i]);
                buttons[i]->GetComponent<RectTransform>()->Place({0.2f * (i + 1), 0.2f}, {0.0f, 0.0f}, {120.0f, 120.0f});
            }
            GameObject* tpl = career_detail::MakeCraneTemplate();
            GameObject* copy = Instantiate(*tpl, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
            crane = copy->GetComponent<CraneController>();
            crane->craneControllerBtns = &panel->gameObject();
            copy->SetActive(true);
        });
        Run(1.0f);  // settled on its springs
        crane->GetComponent<Rigidbody>()->SetIsKinematic(true);  // frozen, as when it works
    }
    void Run(float seconds) { engine.RunFor(seconds, kFrame); }
    // A finger held on crane button i (left, right, up, down), or lifted.
    void Hold(int i, bool down, int finger = 1) {
        Vec2 p = buttons[i]->GetComponent<RectTransform>()->ScreenCenter();
        if (down)
            EventSystem::InjectPointerDown(finger, p.x, p.y);
        else
            EventSystem::InjectPointerUp(finger, p.x, p.y);
        engine.Step(kFrame);
    }
    Transform& body() { return crane->craneMainBody->transform(); }
    Transform& hook() { return *crane->lineRend_StartPoint; }

    Engine engine;
    Button* buttons[4] = {};
    CraneController* crane = nullptr;
};

TEST_F(CraneTest, TheBoomPitchesWithinItsRangeWhileUpOrDownIsHeldAndUpWinsOverDown) {
    const float start = crane->BoomPitch();
    EXPECT_GE(start, CraneController::kHighestPitch);
    EXPECT_LE(start, CraneController::kLowestPitch) << "the boom starts inside its range";
    ASSERT_EQ(crane->craneBtns.size(), 4u) << "the panel's buttons, left, right, up, down";
    crane->craneHandle = CraneHandle::neck_1;

    const float high = hook().position().y;
    Hold(3, true);  // down
    EXPECT_TRUE(crane->isDownBtnPress);
    ASSERT_TRUE(crane->craneMovementSound);
    EXPECT_TRUE(crane->craneMovementSound->isPlaying());
    Run(1.0f);
    EXPECT_NEAR(crane->BoomPitch(), start + crane->moveSpeed * 1.02f, 0.5f) << "at the crane's rate";
    Run(10.0f);
    EXPECT_NEAR(crane->BoomPitch(), CraneController::kLowestPitch, 1e-3f) << "held long, it stops at its lowest";
    EXPECT_LT(hook().position().y, high - 2.0f);
    Hold(2, true, 2);  // up as well: up wins
    Run(1.0f);
    EXPECT_LT(crane->BoomPitch(), CraneController::kLowestPitch - 5.0f);
    Hold(3, false);
    Run(10.0f);
    EXPECT_NEAR(crane->BoomPitch(), CraneController::kHighestPitch, 1e-3f) << "held long, it stops at its highest";
    Hold(2, false, 2);
    EXPECT_FALSE(crane->isUpBtnPress);
    EXPECT_FALSE(crane->craneMovementSound->isPlaying()) << "the hum stops with the button";
    const float top = crane->BoomPitch();
    Run(1.0f);
    EXPECT_FLOAT_EQ(crane->BoomPitch(), top) << "nothing held, nothing moves";
    // A long frame does not carry the boom past its top round to the other end.
    Hold(2, true);
    engine.Step(0.5f);
    EXPECT_NEAR(crane->BoomPitch(), CraneController::kHighestPitch, 1e-3f);
    Hold(2, false);
}

TEST_F(CraneTest, LeftAndRightTurnTheBodyWhileItIsTheHandledPartAndItSwingsBackToStraight) {
    crane->craneHandle = CraneHandle::mainBody;
    const float pitch = crane->BoomPitch();
    Hold(0, true);
    Run(2.0f);
    Hold(0, false);
    EXPECT_NEAR(Yaw(body()), -2.0f * crane->moveSpeed, 1.0f) << "left turns it anticlockwise seen from above";
    Hold(2, true);  // up does nothing while the body is handled
    Run(1.0f);
    Hold(2, false);
    EXPECT_FLOAT_EQ(crane->BoomPitch(), pitch);
    // The body's turn is not limited.
    Hold(1, true);
    Run(400.0f / crane->moveSpeed);
    Hold(1, false);
    EXPECT_NEAR(std::remainder(Yaw(body()) - 400.0f + 2.0f * crane->moveSpeed, 360.0f), 0.0f, 2.0f);

    // Swinging back to straight, the shorter way, to within the quaternion's band.
    struct Case {
        float from;
        bool moves;
    } cases[] = {{30.0f, true}, {-75.0f, true}, {170.0f, true}, {1.0f, false}, {-1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        body().SetLocalRotation(Euler(0.0f, c.from, 0.0f));
        crane->canResetBody = true;
        float worst = std::fabs(c.from);
        for (int i = 0; i < 1000 && crane->canResetBody; ++i) {
            engine.Step(kFrame);
            worst = std::max(worst, std::fabs(Yaw(body())));
        }
        EXPECT_FALSE(crane->canResetBody);
        EXPECT_LE(std::fabs(Yaw(body())), 1.15f);
        EXPECT_LE(worst, std::fabs(c.from) + 0.5f) << "never the long way round";
        if (!c.moves) {
            EXPECT_NEAR(Yaw(body()), c.from, 1e-3f) << "already inside the band: it stays";
        }
    }
}

// A load standing under the hook: a trigger box tagged as the level tags it, and (a car)
// a first child with its hull, off until it is dropped.
GameObject* Load(const std::string& tag, const Vec3& at, bool car) {
    GameObject* load = GameObject::Create(tag);
    load->tag = tag;
    load->transform().SetPosition(at);
    auto* box = load->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = Vec3(0.0f, 0.65f, 0.0f);
    box->size = Vec3(1.6f, 1.3f, 3.0f);
    if (car) {
        auto* hull = GameObject::Create("Car Body", &load->transform())->AddComponent<MeshCollider>();
        hull->convex = true;
        hull->SetMesh({{-0.8f, 0.0f, -1.5f}, {0.8f, 0.0f, -1.5f}, {0.8f, 0.0f, 1.5f}, {-0.8f, 0.0f, 1.5f},
                       {-0.8f, 1.2f, -1.5f}, {0.8f, 1.2f, -1.5f}, {0.8f, 1.2f, 1.5f}, {-0.8f, 1.2f, 1.5f}},
                      {});
        hull->SetEnabled(false);
    }
    return load;
}

TEST_F(CraneTest, TheHookPicksALoadUpByTouchingItCarriesItAndTheDropSetsItFree) {
    // Where the hook comes down when the boom is lowered all the way.
    crane->craneHandle = CraneHandle::neck_1;
    crane->SetBoomPitch(CraneController::kLowestPitch);
    engine.Step(kFrame);
    const Vec3 low = hook().position();
    crane->SetBoomPitch(CraneController::kHighestPitch);
    engine.Step(kFrame);
    GameObject* other = Load("Untagged", low + Vec3(0.0f, -3.5f, 0.0f), false);  // not a load
    GameObject* car = Load("LoadingCar", Vec3(low.x, low.y - 1.6f, low.z), true);
    engine.Step(kFrame);

    Hold(3, true);  // lower onto it
    for (int i = 0; i < 400 && !crane->currentPickedCarByCrane; ++i) engine.Step(kFrame);
    Hold(3, false);
    ASSERT_EQ(crane->currentPickedCarByCrane.get(), car) << "the hook touched the car";
    EXPECT_TRUE(crane->Carries(car));
    EXPECT_EQ(car->tag, "Untagged") << "it cannot be picked up twice";
    EXPECT_EQ(other->transform().parent(), nullptr);

    // Carried: up with the boom and round with the body.
    const Vec3 picked = car->transform().position();
    Hold(2, true);
    Run(2.0f);
    Hold(2, false);
    EXPECT_GT(car->transform().position().y, picked.y + 1.0f);
    crane->craneHandle = CraneHandle::mainBody;
    const Vec3 before = car->transform().position();
    Hold(0, true);
    Run(3.0f);
    Hold(0, false);
    EXPECT_GT(glm::length(Vec2(car->transform().position().x - before.x, car->transform().position().z - before.z)), 3.0f);

    // The drop: free, with a body and its hull, down onto the ground.
    crane->DropCar();
    EXPECT_EQ(car->transform().parent(), nullptr);
    ASSERT_NE(car->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(car->transform().GetChild(0)->GetComponent<MeshCollider>()->enabled());
    const Vec3 dropped = car->transform().position();
    Run(4.0f);
    EXPECT_LT(car->transform().position().y, 0.3f) << "it fell to the ground";
    EXPECT_LT(glm::length(Vec2(car->transform().position().x - dropped.x, car->transform().position().z - dropped.z)),
              1.5f)
        << "straight down, under where it hung";
    const Vec3 lying = car->transform().position();
    crane->DropCar();  // a second drop: nothing more to drop
    Run(0.5f);
    EXPECT_LT(glm::length(car->transform().position() - lying), 0.05f);
    EXPECT_EQ(car->GetComponents<Rigidbody>().size(), 1u);
}

TEST_F(CraneTest, EachTagIsRememberedAsItsKindAndADroppedCageIsSolid) {
    struct Case {
        const char* tag;
        Ref<GameObject> CraneController::*remembered;
    } cases[] = {{"LoadingCar", &CraneController::currentPickedCarByCrane},
                 {"LoadingCage", &CraneController::currentPickedPrsionCage},
                 {"LoadingWood", &CraneController::currentPickedWood}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GameObject* load = Load(c.tag, Vec3(50.0f, 0.0f, 0.0f), false);
        crane->OnTriggerEnter(*load->GetComponent<BoxCollider>());
        EXPECT_EQ((crane->*c.remembered).get(), load);
        EXPECT_TRUE(crane->Carries(load));
        EXPECT_EQ(load->tag, "Untagged");
    }
    GameObject* cage = crane->currentPickedPrsionCage.get();
    crane->DropPrisonCage();
    EXPECT_FALSE(crane->Carries(cage));
    EXPECT_FALSE(cage->GetComponent<BoxCollider>()->isTrigger) << "dropped, it lies as a solid";
    EXPECT_NE(cage->GetComponent<Rigidbody>(), nullptr);
}

}  // namespace
