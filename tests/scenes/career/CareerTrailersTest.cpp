// The career trailers: every index filled and hidden with what coupling needs, the kingpin
// at the career truck's fifth-wheel height, the filling point and the car slots; and the
// used trailers coupled by a career truck reversing onto them through the real trigger,
// then towed straight and round a bend, level, with the hitch tight and the load aboard.
#include "game/career/CareerFixture.h"

#include "engine/anim/Animator.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Collider.h"
#include "game/cargo/AnimalTrailer.h"
#include "game/cargo/CarTransportTrailer.h"
#include "game/cargo/DessertOilTrailer.h"
#include "game/cargo/EPollTrailer.h"
#include "game/cargo/WoodTrailer.h"
#include "game/career/TrailerAttachCustom.h"
#include "game/career/TrailerLRPoint.h"
#include "game/career/TrailerNew1.h"
#include "packages/vehicle/RigTrailer.h"
#include "packages/vehicle/RigTrailerWheel.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "scenes/career/CareerTrailers.h"

#include <cmath>
#include <functional>

using namespace haulage;
using haulage::test::CareerTest;

namespace {

// Simulated seconds per step, 50 steps to the second, so the 1.5 s run in the filling test takes
// 75 steps.
constexpr float kStep = 0.02f;

// Heading of a direction in degrees. Only x and z count, so a pitched vector gives the same answer
// as a level one: +Z is 0, +X is 90, and the result lies between -180 and 180.
float Yaw(const Vec3& f) { return std::atan2(f.x, f.z) * Mathf::Rad2Deg; }

// Builds the trailers alone, with a controller that never wakes (its object is hidden).
class CareerTrailersBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.AddSubsystem(std::make_unique<PhysicsWorld>());
        engine.BuildScene([&] {
            GameObject* o = GameObject::Create("GameManager");
            // Hidden before the component is added, since the controller must not wake; these
            // tests only read the lists that the builder fills.
            o->SetActive(false);
            gm = o->AddComponent<GameManager>();
            trailers = BuildCareerTrailers(*gm, nullptr);
            // Built only as a yardstick: its coupling point gives the height and place the
            // trailers' kingpins have to meet.
            truck = VehicleTemplates::CareerTruck();
        });
        engine.Step(kStep);
    }
    // GoogleTest makes a new fixture object for each test, so each test builds its own engine and
    // scene, and the pointers below are good for that test alone.
    Engine engine;
    GameManager* gm = nullptr;
    std::vector<GameObject*> trailers;
    VehicleTemplates::TruckParts truck;
};

TEST_F(CareerTrailersBuildTest, EveryIndexHoldsAHiddenUncoupledTrailerReadyToCouple) {
    // Fatal checks, because the loop below indexes both lists from 0 to 11.
    ASSERT_EQ(trailers.size(), 12u);
    ASSERT_EQ(gm->allTrailer_Truck.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        // Adds the trailer index to the message of each check that fails inside the loop.
        SCOPED_TRACE("trailer " + std::to_string(i));
        GameObject* t = gm->allTrailer_Truck[i].get();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t, trailers[i]);
        EXPECT_FALSE(t->activeSelf()) << "hidden until the script places it";
        EXPECT_EQ(t->tag, "Trailer");
        EXPECT_NE(t->GetComponent<Rigidbody>(), nullptr);
        auto* joint = t->GetComponent<ConfigurableJoint>();
        ASSERT_NE(joint, nullptr);
        // The joint exists from the start but holds nothing; coupling is what fills in the truck's
        // body, as the towing test checks.
        EXPECT_EQ(joint->connectedBody.get(), nullptr);
        ASSERT_NE(t->GetComponent<RigTrailer>(), nullptr);
        EXPECT_FALSE(t->GetComponent<RigTrailer>()->enabled());

        Transform* wheels = t->transform().Find("Wheel Colliders");
        ASSERT_NE(wheels, nullptr);
        // With no wheels the loop below would pass without having checked anything.
        ASSERT_GT(wheels->childCount(), 0);
        for (int w = 0; w < wheels->childCount(); ++w) {
            auto* wheel = wheels->GetChild(w)->GetComponent<RigTrailerWheel>();
            ASSERT_NE(wheel, nullptr);
            EXPECT_FALSE(wheel->enabled());
        }

        Transform* attach = t->transform().Find("Trailer Attach Point");
        ASSERT_NE(attach, nullptr);
        auto* trigger = attach->GetComponent<Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        ASSERT_NE(attach->GetComponent<TrailerAttachCustom>(), nullptr);
        // Local z points forward, so the kingpin must sit more than 3 m ahead of the trailer's
        // origin.
        EXPECT_GT(attach->localPosition().z, 3.0f) << "the kingpin is at the front";
        // The kingpin meets the career truck's fifth wheel.
        EXPECT_NEAR(attach->localPosition().y, truck.couplingPoint->localPosition().y, 0.05f);

        auto* lr = t->GetComponent<TrailerLRPoint>();
        ASSERT_NE(lr, nullptr);
        ASSERT_NE(lr->trailerLR.get(), nullptr);
        // The object has to hang under its own trailer so that it moves along with it.
        EXPECT_TRUE(lr->trailerLR->transform().IsChildOf(t->transform()));
    }
}

TEST_F(CareerTrailersBuildTest, EachLevelTrailerCarriesItsLoadComponent) {
    auto* cars = gm->allTrailer_Truck[4]->GetComponent<CarTransportTrailer>();
    ASSERT_NE(cars, nullptr);
    EXPECT_EQ(cars->carsPositions.size(), cars->childCars.size());
    // Fatal, because the next line reads the car at index 1.
    ASSERT_GE(cars->childCars.size(), 2u);
    EXPECT_NE(cars->childCars[1]->GetComponent<BoxCollider>(), nullptr);
    EXPECT_FALSE(cars->prisonerPositions.empty());
    EXPECT_NE(cars->boxWallHurdle.get(), nullptr);

    auto* wood = gm->allTrailer_Truck[8]->GetComponent<WoodTrailer>();
    ASSERT_NE(wood, nullptr);
    // The three lists of places must each be as long as the list of packs, so that an index valid
    // for a pack is valid in all of them.
    EXPECT_EQ(wood->woodPack.size(), wood->woodPos.size());
    EXPECT_EQ(wood->level2WoodPos.size(), wood->woodPack.size());
    EXPECT_EQ(wood->level5WoodPos.size(), wood->woodPack.size());
    for (const Ref<GameObject>& p : wood->woodPack) EXPECT_NE(p->GetComponent<BoxCollider>(), nullptr);
    auto* pile = gm->allTrailer_Truck[8]->GetComponent<TrailerNew1>();
    ASSERT_NE(pile, nullptr);
    ASSERT_NE(pile->woodPack.get(), nullptr);
    EXPECT_FALSE(pile->woodPack->activeSelf());

    GameObject* pipes = gm->allTrailer_Truck[9].get();
    ASSERT_NE(pipes->GetComponent<EPollTrailer>(), nullptr);
    // Trailer 9 carries two load components on the same object, the ePoll one and the animal one,
    // so both have to be there.
    auto* animals = pipes->GetComponent<AnimalTrailer>();
    ASSERT_NE(animals, nullptr);
    EXPECT_EQ(animals->animalCagePos.size(), animals->animalAllCages.size());
    EXPECT_NE(animals->LoadingFloor(), nullptr) << "the first child carries the loading floor";
    EXPECT_NE(animals->backDoor.get(), nullptr);

    auto* desert = gm->allTrailer_Truck[10]->GetComponent<DessertOilTrailer>();
    ASSERT_NE(desert, nullptr);
    EXPECT_EQ(desert->trailerAttachPoint->name, "Trailer Attach Point");

    // The long, tall rigs pull the follow camera further back than a plain flatbed.
    auto camDistance = [&](int i) {
        // Nothing is checked for null on this path; the test of every index above asserts each of
        // these links for all twelve trailers.
        return gm->allTrailer_Truck[i]->transform().Find("Trailer Attach Point")->GetComponent<TrailerAttachCustom>()
            ->tps_TrailerDistance;
    };
    EXPECT_GT(camDistance(4), camDistance(0));
    EXPECT_GT(camDistance(7), camDistance(0));
}

TEST_F(CareerTrailersBuildTest, FillingPointAndCarSlots) {
    ASSERT_NE(gm->oilTrailerFake.get(), nullptr);
    EXPECT_FALSE(gm->oilTrailerFake->activeSelf());
    EXPECT_EQ(gm->oilTrailerFake->GetComponentInChildren<Rigidbody>(), nullptr) << "display only";

    Animator* pipe = gm->oilSmallPipeAnim.get();
    ASSERT_NE(pipe, nullptr);
    Transform* hose = pipe->transform().Find("Pipe");
    ASSERT_NE(hose, nullptr);
    // The rest height, read before the pour starts, serves both as the mark the pipe must drop
    // below and as the height it must come back to.
    float up = hose->position().y;
    pipe->SetBool("oilYes", true);
    // Time for the animation to lower the pipe by more than 0.3 m; the stream has to be showing by
    // then as well.
    engine.RunFor(1.5f, kStep);
    EXPECT_LT(hose->position().y, up - 0.3f) << "pouring lowers the pipe into the filler";
    EXPECT_TRUE(pipe->transform().Find("Oil Stream")->gameObject().activeSelf());
    pipe->SetBool("oilYes", false);
    // One second must be enough to bring the pipe back to within 1 cm of rest and to hide the
    // stream.
    engine.RunFor(1.0f, kStep);
    EXPECT_NEAR(hose->position().y, up, 0.01f);
    EXPECT_FALSE(pipe->transform().Find("Oil Stream")->gameObject().activeSelf());

    ASSERT_EQ(gm->loadingCars.size(), 3u);
    ASSERT_EQ(gm->transportTruckPos.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(gm->loadingCars[k]->activeSelf()) << "a car to load stands shown";
        Transform* slot = gm->transportTruckPos[k].get();
        ASSERT_GT(slot->childCount(), 0) << "slot " << k << " has its placeholder";
        // The slots belong to trailer 4, the car transporter, so they follow it wherever it is
        // placed.
        EXPECT_TRUE(slot->IsChildOf(gm->allTrailer_Truck[4]->transform()));
    }
}

TEST_F(CareerTrailersBuildTest, DisplayTankerStandsBehindATruckAtTheFillingPose) {
    Transform* pose = &GameObject::Create("Filling Pose")->transform();
    // Off the origin and turned by 90 degrees on purpose: a placement that ignored the position or
    // the rotation would miss the truck by metres.
    pose->SetPositionAndRotation(Vec3(40.0f, 0.0f, -20.0f), Euler(0.0f, 90.0f, 0.0f));
    PlaceOilFillingPoint(*gm, *pose);
    truck.root->transform().SetPositionAndRotation(pose->position(), pose->rotation());
    Transform& fake = gm->oilTrailerFake->transform();
    // The kingpin in the display trailer's own space, 1.3 m up and 4 m forward. With the 90 degree
    // turn those 4 m lie along world +X, and the point must land within 5 cm of the truck's
    // coupling point.
    Vec3 kingpin = fake.TransformPoint(Vec3(0.0f, 1.3f, 4.0f));
    EXPECT_LT(glm::length(kingpin - truck.couplingPoint->position()), 0.05f);
    EXPECT_NEAR(Yaw(fake.forward()), 90.0f, 0.1f);
}

// --- Coupling and towing in the career ---------------------------------------------------

struct TowCase {
    // Index into the controller's list of trailers.
    int trailer;
    const char* load;  // a load object that must ride along
};
// GoogleTest finds this by its signature and uses it to name the case in failure messages;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const TowCase& c, std::ostream* os) { *os << "trailer " << c.trailer << " with " << c.load; }

// Runs the career with a complete truck. StartWithRealRig comes first, because it sets the trailer
// that the other helpers work on; then ReverseOnto couples the truck, and Follow tows the trailer
// along a line of points.
class CareerTrailersTowTest : public CareerTest, public ::testing::WithParamInterface<TowCase> {
protected:
    // City level index 2: the script stands the level's trailer at its parking pose.
    void StartWithRealRig(int trailerIndex) {
        // The callback puts the truck and trailers into the controller. Beyond the rig itself, the
        // player's truck refers to cameras, mirrors, lights and effects, so plain empty objects
        // stand in for them.
        Start(1, 2, {}, [&] {
            VehicleTemplates::TruckParts t = VehicleTemplates::CareerTruck();
            GameObject* root = t.root;
            auto* pt = root->AddComponent<PlayerTruck>();
            Transform* r = &root->transform();
            auto child = [&](const char* name, Transform* parent, bool active) {
                GameObject* o = GameObject::Create(name, parent);
                o->SetActive(active);
                return o;
            };
            child("Interior Cam", r, false);
            GameObject* mirrors = child("Mirror Transform", r, true);
            for (const char* m : {"Left Mirror", "Right Mirror", "Straight"}) child(m, &mirrors->transform(), true);
            child("All Audio Sources", r, true)->AddComponent<AudioSource>();
            pt->leftCam = child("Left Cam", r, false);
            pt->upCam = child("Up Cam", r, false);
            pt->frontCam = child("Front Cam", r, false);
            // The truck's attach point is the rig's own coupling point, so the script and the
            // physics work from the same place.
            pt->truckAttachPoint = &t.couplingPoint->gameObject();
            pt->truckParticleEndPoint = child("Finish Effect", r, false);
            pt->headLigt_Mesh = child("Head Lights", r, true);
            pt->mirrors_Parent = child("Mirrors", r, true);
            pt->reverse_Cam_Parent = child("Reverse Cam", r, false);
            pt->truckLR = child("Truck LR", r, true);
            // Hidden only after all its children and references are in place, then stored as a
            // truck template.
            root->SetActive(false);
            gm->allPlayer_TruckTemplate[5] = root;
            BuildCareerTrailers(*gm, nullptr);
        });
        // The level comes with a trailer of its own. For any other case that one is hidden while
        // it is still the selected one, then the index is changed and the script is run again to
        // place the new choice.
        if (trailerIndex != gm->selectedTrailer) {
            gm->LevelTrailer()->SetActive(false);
            gm->selectedTrailer = trailerIndex;
            gm->TruckWithTrailor();
        }
        Frames(10);
        // Read after the switch, so it is the trailer under test and not the one the level started
        // with.
        level = gm->LevelTrailer();
    }

    Transform* Kingpin() const { return level->transform().Find("Trailer Attach Point"); }
    Transform* FifthWheel() const { return truckRig()->couplingPoint.get(); }

    // Stages the truck 22 m in front of the trailer on its axis, facing its way, and
    // backs it straight up at walking pace until it couples.
    bool ReverseOnto() {
        Transform& tr = level->transform();
        // Only the heading is taken from the trailer; any pitch or roll it has must not tilt the
        // truck.
        Quat q = Euler(0.0f, Yaw(tr.forward()), 0.0f);
        // Set 0.3 m up so that the wheels drop onto the ground instead of starting inside it; the
        // 50 frames below let the truck settle.
        Teleport(truck(), tr.position() + q * Vec3(0.0f, 0.3f, 22.0f));
        truck()->transform().SetRotation(q);
        truckRig()->StartEngine();
        Frames(50);
        // The frame limit turns a missed kingpin into a failed test instead of an endless loop.
        for (int i = 0; i < 2500 && !gm->hasTrailerAttached; ++i) {
            VehicleRig& rig = *truckRig();
            rig.input = VehicleInput{};
            // 1.3 m/s times 3.6 is 4.68 km/h. Below that the pedal is held at 0.6, above it is let
            // go and the truck coasts.
            rig.input.brake = rig.speed() < 1.3f * 3.6f ? 0.6f : 0.0f;  // the brake backs up from a stand
            maxReverseKmh = std::max(maxReverseKmh, rig.speed());
            Frames(1);
        }
        // Pedals released whether it coupled or ran out of frames, so the truck does not go on
        // pushing backwards.
        truckRig()->input = VehicleInput{};
        return gm->hasTrailerAttached;
    }

    // Follows a driving line (pure pursuit) at a speed, checking the rig every step.
    void Follow(const std::vector<Vec3>& line, float kmh, const std::function<void()>& check) {
        // The next point to steer for. It only ever moves forward, so a point once passed is not
        // driven to again.
        std::size_t target = 0;
        for (int i = 0; i < 6000 && target < line.size(); ++i) {
            Vec3 p = truck()->transform().position();
            // Points closer than 7 m over the ground count as reached, and several can go in one
            // frame. The truck therefore aims at least 7 m ahead, which smooths the steering
            // between closely spaced points.
            while (target < line.size() && glm::length(Vec2(line[target].x - p.x, line[target].z - p.z)) < 7.0f)
                ++target;
            if (target >= line.size()) break;
            Vec3 f = truck()->transform().forward();
            Vec3 to = line[target] - p;
            // Heights are dropped from both directions, so the angle is the pure heading error
            // seen from above.
            float angle = SignedAngle(Vec3(f.x, 0.0f, f.z), Vec3(to.x, 0.0f, to.z), kUp);
            VehicleRig& rig = *truckRig();
            // Steering grows with the error up to full lock at 20 degrees: an error of 10 degrees
            // gives 0.5.
            rig.input.steer = Mathf::Clamp(angle / 20.0f, -1.0f, 1.0f);
            float v = rig.speed();
            // Between the wanted speed and 4 km/h over it neither pedal is used, which keeps
            // throttle and brake from alternating. At 15 km/h the truck coasts from 15 to 19.
            rig.input.throttle = v < kmh ? 0.7f : 0.0f;
            rig.input.brake = v > kmh + 4.0f ? 0.3f : 0.0f;
            Frames(1);
            check();
        }
        // Reached on success and after 6000 frames alike. A fatal check ends only this helper, so
        // the caller still goes on to its own checks.
        ASSERT_GE(target, line.size()) << "the rig did not get round the line";
    }

    GameObject* level = nullptr;
    float maxReverseKmh = 0.0f;
};

TEST_P(CareerTrailersTowTest, TruckReversesOntoItCouplesAndTowsItStraightAndRoundABend) {
    const TowCase c = GetParam();
    StartWithRealRig(c.trailer);
    ASSERT_EQ(gm->selectedTrailer, c.trailer);
    ASSERT_TRUE(Shown(level));
    // Find gives null for a name that is not there, so the object is taken only when found and the
    // check below reports the rest.
    GameObject* load = level->transform().Find(c.load) ? &level->transform().Find(c.load)->gameObject() : nullptr;
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(Shown(load)) << "the load rides visibly";

    ASSERT_TRUE(ReverseOnto()) << "the fifth wheel reached the kingpin's trigger";
    EXPECT_LT(maxReverseKmh, 7.0f) << "backed up at walking pace";
    EXPECT_EQ(level->GetComponent<ConfigurableJoint>()->connectedBody.get(), truckBody());
    // Lets the jolt of coupling die down before the load's place is recorded.
    Run(2.0f);
    // Measured in the trailer's own space, so driving and turning cancel out and only slipping of
    // the load shows.
    const Vec3 loadLocal = level->transform().InverseTransformPoint(load->transform().position());

    // Each starts at its best possible value: no gap, no slip, and 1 for the height of an upright
    // unit vector. The check can then only make them worse.
    float worstGap = 0.0f, lowestUp = 1.0f, worstLoad = 0.0f;
    auto check = [&] {
        worstGap = std::max(worstGap, glm::length(Kingpin()->position() - FifthWheel()->position()));
        lowestUp = std::min(lowestUp, level->transform().up().y);
        Vec3 now = level->transform().InverseTransformPoint(load->transform().position());
        worstLoad = std::max(worstLoad, glm::length(now - loadLocal));
    };
    // 100 m straight on, then a quarter turn to the right round a 20 m radius, then on.
    const Vec3 start = truck()->transform().position();
    // Directions are copied once, before driving, so the course stays fixed while the truck turns.
    const Vec3 f = truck()->transform().forward(), right = truck()->transform().right();
    std::vector<Vec3> line;
    for (float d = 10.0f; d <= 100.0f; d += 5.0f) line.push_back(start + f * d);
    // Centre of the bend, 20 m to the right of the point where the straight ends.
    const Vec3 centre = start + f * 100.0f + right * 20.0f;
    // Starts at 10 degrees because 0 would repeat the last point of the straight: centre minus 20
    // m to the right. At 90 degrees the point is 20 m ahead of the centre, where the last stretch
    // begins. Steps on the arc are about 3.5 m.
    for (int k = 1; k <= 9; ++k) {
        float a = 10.0f * k * Mathf::Deg2Rad;
        line.push_back(centre - right * (20.0f * std::cos(a)) + f * (20.0f * std::sin(a)));
    }
    for (float d = 5.0f; d <= 30.0f; d += 5.0f) line.push_back(centre + f * 20.0f + right * d);

    Follow(line, 15.0f, check);
    // A dot product over 0.9 means within about 26 degrees of the new direction. The trailer,
    // which lags behind in a bend, is allowed about 37.
    EXPECT_GT(glm::dot(truck()->transform().forward(), right), 0.9f) << "the rig came round the bend";
    EXPECT_GT(glm::dot(level->transform().forward(), right), 0.8f) << "the trailer followed it round";
    EXPECT_LT(worstGap, 0.05f) << "the kingpin stayed on the fifth wheel";
    // An up height of 0.97 is a lean of about 14 degrees, taken at the worst frame of the drive.
    EXPECT_GT(lowestUp, 0.97f) << "the trailer stayed level";
    EXPECT_LT(worstLoad, 0.01f) << "the load stayed where it rides";
    EXPECT_TRUE(gm->hasTrailerAttached);
}

INSTANTIATE_TEST_SUITE_P(UsedTrailers, CareerTrailersTowTest,
                         ::testing::Values(TowCase{7, "Tanker Body"}, TowCase{8, "woodPack"}, TowCase{10, "Tanker Body"},
                                           TowCase{4, "Upper Deck"}, TowCase{9, "ePoll"}, TowCase{11, "Wood Logs"}),
                         [](const ::testing::TestParamInfo<TowCase>& p) {
                             // GoogleTest needs unique names of letters, digits or underscores, so
                             // a trailer index can appear only once in the list above.
                             return "Trailer" + std::to_string(p.param.trailer);
                         });

}  // namespace
