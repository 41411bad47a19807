// The loads on the career trailers: how each kind of trailer sets its load up by mode and
// level, and how the crane, the forklift and the mission script move the loads.
#include "game/career/CareerFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/cargo/AnimalTrailer.h"
#include "game/cargo/CarTransportTrailer.h"
#include "game/cargo/CraneController.h"
#include "game/cargo/WoodTrailer.h"
#include "game/career/GameManager.h"
#include "game/frontend/MainMenuHandler.h"

#include <cmath>
#include <string>

using namespace haulage;
using haulage::test::CareerTest;

namespace {

// Fifty steps make one second.
constexpr float kStep = 0.02f;

// The position is relative to the parent; with a null parent it is a world position.
GameObject* At(const std::string& name, Transform* parent, const Vec3& local, bool active = true) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(local);
    o->SetActive(active);
    return o;
}

// Heading in degrees: 0 along +z, 90 along +x. The result wraps at 180, so plain differences work
// only for headings away from there, as the 10 to 70 used below are.
float Yaw(const Transform& t) { return std::atan2(t.forward().x, t.forward().z) * Mathf::Rad2Deg; }

// A scene with a ground and physics; the play selection is set before the loads start.
class CargoTest : public ::testing::Test {
protected:
    // Physics is added before a test builds its scene, so the bodies and colliders have a world to
    // join.
    CargoTest() { engine.AddSubsystem(std::make_unique<PhysicsWorld>()); }
    // The mode and the selected level are static and outlive the fixture, so they are put back for
    // the next test.
    ~CargoTest() override {
        GameManager::modes = Modes::City;
        MainMenuHandler::ResetPlaySelection();
    }
    // Call this before BuildScene: the loads read these values when they start, so a later change
    // would come too late for their set-up.
    void Select(Modes mode, int level) {
        GameManager::modes = mode;
        MainMenuHandler::selectedLevel = level;
    }
    // The box is 1 thick and centred at -0.5, which puts its top at height 0. The landing checks
    // count on that.
    static void Ground() {
        auto* g = GameObject::Create("Ground")->AddComponent<BoxCollider>();
        g->size = Vec3(200.0f, 1.0f, 200.0f);
        g->center = Vec3(0.0f, -0.5f, 0.0f);
    }
    // Builds a bare trailer body to which the load makers add their component and parts. It must
    // be made first, because those makers append children and the deck has to stay the first one.
    static GameObject* Trailer(const char* name) {
        GameObject* t = GameObject::Create(name);
        auto* rb = t->AddComponent<Rigidbody>();
        rb->mass = 3000.0f;
        rb->SetIsKinematic(true);
        GameObject* deck = GameObject::Create("Deck Collider", &t->transform());  // first child: the floor
        auto* box = deck->AddComponent<BoxCollider>();
        box->center = Vec3(0.0f, 1.5f, 0.0f);
        // The deck's top is at 1.5 + 0.15 = 1.65, the height at which the wood and cage slots are
        // placed.
        box->size = Vec3(2.5f, 0.3f, 10.0f);
        return t;
    }
    Engine engine;
};

// --- the car transporter ------------------------------------------------------------------

struct Transporter {
    CarTransportTrailer* c = nullptr;
    // The collider on childCars[1], kept here because the tests follow whether that car is solid.
    BoxCollider* secondCar = nullptr;
};

// Call it inside BuildScene, so that the level and the lists are filled in before the component
// starts. The sceneLevel argument plays the part of the value saved in the scene.
Transporter MakeTransporter(int sceneLevel) {
    Transporter t;
    GameObject* root = GameObject::Create("Car Transporter");
    t.c = root->AddComponent<CarTransportTrailer>();
    t.c->currentLevel = sceneLevel;
    for (int k = 0; k < 3; ++k) {
        GameObject* slot = GameObject::Create("carsPositions" + std::to_string(k), &root->transform());
        GameObject* car = GameObject::Create("childCars" + std::to_string(k), &slot->transform());
        // Cars, cages and wall start hidden while the car slots start shown. Each state the set-up
        // must change therefore differs from what the builder left.
        car->SetActive(false);
        t.c->carsPositions.emplace_back(slot);
        t.c->childCars.emplace_back(car);
    }
    t.secondCar = t.c->childCars[1]->AddComponent<BoxCollider>();
    for (int k = 0; k < 2; ++k) {
        GameObject* cage = GameObject::Create("prisonerPositions" + std::to_string(k), &root->transform());
        cage->SetActive(false);
        t.c->prisonerPositions.emplace_back(cage);
    }
    t.c->boxWallHurdle = GameObject::Create("boxWallHurdle", &root->transform());
    t.c->boxWallHurdle->SetActive(false);
    return t;
}

TEST_F(CargoTest, CarTransporterSetsItselfUpForItsLevel) {
    // Shown states after start-up: carsPositions 0..2, childCars 0..2, prison slots, wall;
    // and whether the second car is solid.
    struct Case {
        Modes mode;
        int selected, sceneValue;
        // One character per index, '1' for shown: "100" means that only the first slot is on.
        const char* slots;
        const char* cars;
        bool prison, wall, secondSolid;
    };
    // The first four City rows carry a scene value of -1, so their results must come from the
    // selected level. Row five reverses this: selected level 0 wins over a scene value of 4, which
    // would have shown the cars. In Jungle, selected 4 loses to scene value 8 and the prison slots
    // appear.
    const Case cases[] = {
        {Modes::City, 3, -1, "100", "111", false, false, true},
        {Modes::City, 4, -1, "111", "111", false, false, true},
        {Modes::City, 5, -1, "111", "111", false, true, false},
        {Modes::City, 8, -1, "000", "000", true, false, true},
        {Modes::City, 0, 4, "111", "000", false, false, true},   // City takes the selected level
        {Modes::Jungle, 4, 8, "000", "000", true, false, true},  // elsewhere the scene's value holds
        {Modes::Snow, 8, -1, "111", "000", false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("selected level " + std::to_string(k.selected) + ", scene value " + std::to_string(k.sceneValue));
        Select(k.mode, k.selected);
        Transporter t;
        engine.BuildScene([&] { t = MakeTransporter(k.sceneValue); });
        // Start-up has to run before the states are read, hence one step first.
        engine.Step(kStep);
        std::string slots, cars;
        for (int i = 0; i < 3; ++i) {
            // activeSelf is the object's own flag, so a car's state is read apart from that of the
            // slot it hangs under.
            slots += t.c->carsPositions[i]->activeSelf() ? '1' : '0';
            cars += t.c->childCars[i]->activeSelf() ? '1' : '0';
        }
        EXPECT_EQ(slots, k.slots);
        EXPECT_EQ(cars, k.cars);
        for (const Ref<GameObject>& p : t.c->prisonerPositions) EXPECT_EQ(p->activeSelf(), k.prison);
        EXPECT_EQ(t.c->boxWallHurdle->activeSelf(), k.wall);
        EXPECT_EQ(t.secondCar->enabled(), k.secondSolid);
    }
}

TEST_F(CargoTest, SecondCarIsSolidAgainOnceTheFirstCarIsDropped) {
    Select(Modes::City, 5);
    Transporter t;
    engine.BuildScene([&] { t = MakeTransporter(-1); });
    engine.Step(kStep);
    ASSERT_FALSE(t.secondCar->enabled());
    // A second of running shows that the car does not turn solid on a timer.
    engine.RunFor(1.0f, kStep);
    EXPECT_FALSE(t.secondCar->enabled()) << "off until the drop";
    // The collider is checked straight after the call, without another step: the change must
    // happen within it.
    t.c->HasFirstCarDropped();
    EXPECT_TRUE(t.secondCar->enabled());
}

TEST_F(CargoTest, LoadingTheTransporterPutsEachCarOnItsSlotFacingItsWay) {
    GameManager* gm = nullptr;
    std::vector<GameObject*> placeholders;
    engine.BuildScene([&] {
        GameObject* o = GameObject::Create("GameManager");
        o->SetActive(false);  // its data only
        // The component's lists can be filled and its method called directly although its object
        // is inactive.
        gm = o->AddComponent<GameManager>();
        GameObject* deck = GameObject::Create("Transporter");
        // The deck is moved and turned, so mixing up local and world poses would put the cars in
        // visibly wrong places.
        deck->transform().SetPositionAndRotation(Vec3(30.0f, 0.0f, -12.0f), Euler(0.0f, 35.0f, 0.0f));
        for (int k = 0; k < 3; ++k) {
            // The slots lie at z = 3.2, 0 and -3.2 along the deck.
            GameObject* slot = At("transportTruckPos" + std::to_string(k), &deck->transform(),
                                  Vec3(0.0f, 1.7f, 3.2f - 3.2f * k));
            // The last slot faces backwards, so its car has to follow the slot's direction and not
            // the deck's.
            slot->transform().SetLocalEulerAngles(Vec3(0.0f, k == 2 ? 180.0f : 0.0f, 0.0f));
            placeholders.push_back(At("Placeholder", &slot->transform(), Vec3(0.0f)));
            gm->transportTruckPos.emplace_back(&slot->transform());
            GameObject* car = At("loadingCars" + std::to_string(k), nullptr, Vec3(-40.0f + 5.0f * k, 0.0f, 60.0f));
            // The cars start at headings 0, 90 and 180, none of which matches its slot on the
            // turned deck.
            car->transform().SetEulerAngles(Vec3(0.0f, 90.0f * k, 0.0f));
            gm->loadingCars.emplace_back(car);
        }
    });
    engine.Step(kStep);
    gm->CarsLoadingOnTransportTruckAuto();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("car " + std::to_string(k));
        Transform& car = gm->loadingCars[k]->transform();
        Transform* slot = gm->transportTruckPos[k].get();
        EXPECT_EQ(car.parent(), slot);
        EXPECT_LT(glm::length(car.position() - slot->position()), 1e-4f);
        // A dot product above 0.9999 allows less than one degree between the two directions.
        EXPECT_GT(glm::dot(car.forward(), slot->forward()), 0.9999f);
        EXPECT_FALSE(placeholders[k]->activeSelf());
        // Tested through the hierarchy, because hiding the slot together with its placeholder
        // would hide the car too.
        EXPECT_TRUE(gm->loadingCars[k]->activeInHierarchy());
    }
}

// --- the wood trailer -----------------------------------------------------------------------

struct Wood {
    GameObject* root = nullptr;
    WoodTrailer* w = nullptr;
};

// The caller supplies the root: one from Trailer with body and deck when physics matters, or a
// plain object when only the hierarchy does. Packs go behind the origin at z = -1, -2.6 and -4.2,
// slots in front at 1, 2.6 and 4.2, so a moved pack is easy to tell.
Wood MakeWoodTrailer(GameObject* root) {
    Wood out;
    out.root = root;
    out.w = root->AddComponent<WoodTrailer>();
    for (int k = 0; k < 3; ++k) {
        GameObject* pack = GameObject::Create("woodPack" + std::to_string(k), &root->transform());
        pack->transform().SetLocalPosition(Vec3(0.0f, 1.65f, -1.0f - 1.6f * k));
        // Layer 8 and the trigger flag are what DropWoodPack must undo; starting from other values
        // makes that change visible.
        pack->layer = 8;
        auto* box = pack->AddComponent<BoxCollider>();
        // The centre is half the height, so the pack's origin lies at its underside. A pack at
        // rest on the ground thus has its origin at height 0.
        box->center = Vec3(0.0f, 0.4f, 0.0f);
        box->size = Vec3(2.2f, 0.8f, 1.5f);
        box->isTrigger = true;
        pack->SetActive(false);
        out.w->woodPack.emplace_back(pack);
        GameObject* slot = GameObject::Create("woodPos" + std::to_string(k), &root->transform());
        slot->transform().SetLocalPosition(Vec3(0.0f, 1.65f, 1.0f + 1.6f * k));
        out.w->woodPos.emplace_back(slot);
        // The two lists differ in the sign of x, and z carries the pack's index. A position read
        // back therefore tells both which list was used and which entry.
        out.w->level2WoodPos.push_back(Vec3(5.0f, 0.0f, float(k)));
        out.w->level5WoodPos.push_back(Vec3(-5.0f, 0.0f, float(k)));
    }
    return out;
}

TEST_F(CargoTest, WoodTrailerSetsItsPacksUpOnlyInTheJungleWoodLevels) {
    struct Case {
        Modes mode;
        int level;
        bool shown;
        const char* tag;
        float x;  // local x of the packs afterwards (they start at 0)
    };
    // Levels count from 0 here: level 1 takes its places from level2WoodPos (x = 5) and level 4
    // from level5WoodPos (x = -5). Levels 2 and 3 leave the packs in place but tag them for
    // lifting as a bundle. Levels 0 and 5 and the other modes keep them hidden.
    const Case cases[] = {
        {Modes::Jungle, 1, true, "Untagged", 5.0f},
        {Modes::Jungle, 2, true, "LoadingWoodCombine", 0.0f},
        {Modes::Jungle, 3, true, "LoadingWoodCombine", 0.0f},
        {Modes::Jungle, 4, true, "Untagged", -5.0f},
        {Modes::Jungle, 0, false, "Untagged", 0.0f},
        {Modes::Jungle, 5, false, "Untagged", 0.0f},
        {Modes::City, 2, false, "Untagged", 0.0f},
        {Modes::Snow, 1, false, "Untagged", 0.0f},
        {Modes::Dessert, 4, false, "Untagged", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(int(c.mode)) + " level " + std::to_string(c.level));
        Select(c.mode, c.level);
        Wood t;
        engine.BuildScene([&] {
            t = MakeWoodTrailer(Trailer("Wood Trailer"));
            t.w->woodPosIndex = 2;  // a scene value the Jungle start-up resets
        });
        engine.Step(kStep);
        // Outside Jungle the component must leave its index alone, so the 2 set above survives.
        EXPECT_EQ(t.w->woodPosIndex, c.mode == Modes::Jungle ? 0 : 2);
        for (int k = 0; k < 3; ++k) {
            GameObject* p = t.w->woodPack[k].get();
            EXPECT_EQ(p->activeSelf(), c.shown);
            EXPECT_EQ(p->tag, c.tag);
            EXPECT_FLOAT_EQ(p->transform().localPosition().x, c.x);
            // Packs that were not moved keep the builder's z, so the index is checked only when a
            // list was applied.
            if (c.x != 0.0f) {
                EXPECT_FLOAT_EQ(p->transform().localPosition().z, float(k)) << "pack " << k << "'s own place";
            }
        }
    }
}

TEST_F(CargoTest, DroppedWoodPacksFallAndLandAsSolids) {
    Select(Modes::Jungle, 2);
    Wood t;
    engine.BuildScene([&] {
        Ground();
        GameObject* boom = GameObject::Create("Boom Tip");
        boom->transform().SetPosition(Vec3(0.0f, 6.0f, 0.0f));
        t = MakeWoodTrailer(Trailer("Wood Trailer"));
        // The packs start at 4 + 1.65 = 5.65 above the ground.
        t.root->transform().SetPosition(Vec3(0.0f, 4.0f, 0.0f));  // high up: the packs have a way to fall
    });
    engine.Step(kStep);
    std::vector<float> heights;
    // Taken before the drop, as the fall is measured from here.
    for (const Ref<GameObject>& p : t.w->woodPack) heights.push_back(p->transform().position().y);
    t.w->DropWoodPack();
    for (const Ref<GameObject>& p : t.w->woodPack) {
        // Free of the trailer, the packs stay active when it is hidden below.
        EXPECT_EQ(p->transform().parent(), nullptr);
        EXPECT_EQ(p->layer, 0);
        EXPECT_FALSE(p->GetComponent<BoxCollider>()->isTrigger);
        // The body is needed for the speed check at the end, so the test stops here if it is
        // absent.
        ASSERT_NE(p->GetComponent<Rigidbody>(), nullptr);
    }
    // The trailer is kinematic and in the way; move it off so the packs fall to the ground.
    t.root->SetActive(false);
    // Free fall covers about 0.44 in 0.3 seconds under normal gravity, well over the 0.2 asked
    // for.
    engine.RunFor(0.3f, kStep);
    EXPECT_LT(t.w->woodPack[0]->transform().position().y, heights[0] - 0.2f) << "falling under gravity";
    // Falling from 5.65 takes a little over one second; the rest of the time lets the packs
    // settle.
    engine.RunFor(3.0f, kStep);
    for (const Ref<GameObject>& p : t.w->woodPack) {
        EXPECT_NEAR(p->transform().position().y, 0.0f, 0.05f) << p->name << " rests on the ground, not through it";
        EXPECT_LT(glm::length(p->GetComponent<Rigidbody>()->velocity()), 0.05f);
    }
}

// --- loads moved by the crane and the forklift (the career controller runs) ---------------------

class CargoCareerTest : public CareerTest {};

TEST_F(CargoCareerTest, CranePicksUpAllWoodAsOneBundleAndTheRouteMovesOn) {
    Wood t;
    GameObject* boom = nullptr;
    Start(2, 2, {}, [&] {
        t = MakeWoodTrailer(GameObject::Create("Wood Trailer"));
        t.root->transform().SetPosition(Vec3(20.0f, 0.0f, 0.0f));
        boom = GameObject::Create("Boom Tip");
        // The boom is turned and stands away from the trailer, so packs that kept their local pose
        // instead of their world pose would jump when attached.
        boom->transform().SetPositionAndRotation(Vec3(18.0f, 7.0f, 3.0f), Euler(0.0f, 30.0f, 0.0f));
    });
    // Confirms that the trailer's start-up tagged the packs, as the pickup is expected to clear
    // that tag.
    ASSERT_EQ(t.w->woodPack[0]->tag, "LoadingWoodCombine");
    std::vector<Vec3> world;
    for (const Ref<GameObject>& p : t.w->woodPack) world.push_back(p->transform().position());
    // Read after Start and compared as a difference, so the test does not depend on where the
    // route begins.
    const int point = gm->levelPointsIndex;
    t.w->PickAllWoodPack(&boom->transform());
    EXPECT_EQ(gm->levelPointsIndex, point + 1);
    for (int k = 0; k < 3; ++k) {
        GameObject* p = t.w->woodPack[k].get();
        EXPECT_EQ(p->transform().parent(), &boom->transform());
        EXPECT_EQ(p->tag, "Untagged");
        EXPECT_LT(glm::length(p->transform().position() - world[k]), 1e-4f) << "picked up where it lay";
    }
    // Carried: the packs go where the boom goes.
    boom->transform().SetPosition(boom->transform().position() + Vec3(0.0f, 2.0f, 0.0f));
    // Raising the boom by 2 must raise the pack by 2, which shows it truly hangs from the boom.
    EXPECT_NEAR(t.w->woodPack[0]->transform().position().y, world[0].y + 2.0f, 1e-4f);
}

TEST_F(CargoCareerTest, CraneSetsSinglePacksIntoTheSlotsInOrder) {
    Wood t;
    CraneController* crane = nullptr;
    BoxCollider* wood[2] = {};
    Start(2, 1, {}, [&] {
        t = MakeWoodTrailer(GameObject::Create("Wood Trailer"));
        GameObject* root = GameObject::Create("Mobile Crane");
        crane = root->AddComponent<CraneController>();
        crane->craneNeck1 = At("Crane Neck", &root->transform(), Vec3(0.0f, 3.0f, 0.0f));
        for (int k = 0; k < 2; ++k) {
            GameObject* pack = At("Wood " + std::to_string(k), nullptr, Vec3(float(k), 0.0f, 30.0f));
            // The packs lie tilted and turned, so the later checks show that placing lines them up
            // with the slot.
            pack->transform().SetEulerAngles(Vec3(10.0f, 70.0f, 0.0f));
            pack->tag = "LoadingWood";
            wood[k] = pack->AddComponent<BoxCollider>();
            wood[k]->isTrigger = true;
        }
    });
    // PlaceWoodOnTrailer takes no crane, so the game manager's currentCrane is the link between
    // crane and trailer that the test sets up.
    gm->currentCrane = &crane->gameObject();

    t.w->PlaceWoodOnTrailer();  // nothing hangs from the boom yet
    // A call with nothing on the hook must not use up a slot.
    EXPECT_EQ(t.w->woodPosIndex, 0);
    // Pack 0 goes to slot 0 and moves the index to 1; pack 1 goes to slot 1 and moves it to 2.
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE("pack " + std::to_string(k));
        GameObject* pack = &wood[k]->gameObject();
        // The trigger handler is called directly, so no physics overlap has to be arranged.
        crane->OnTriggerEnter(*wood[k]);  // the hook touches it
        ASSERT_EQ(crane->currentPickedWood.get(), pack);
        EXPECT_EQ(pack->tag, "Untagged");
        t.w->PlaceWoodOnTrailer();
        EXPECT_EQ(t.w->currentSelectedWood.get(), pack);
        EXPECT_EQ(pack->transform().parent(), &t.w->woodPos[k]->transform());
        EXPECT_LT(glm::length(pack->transform().localPosition()), 1e-5f);
        EXPECT_GT(glm::dot(pack->transform().forward(), t.w->woodPos[k]->transform().forward()), 0.9999f);
        EXPECT_EQ(t.w->woodPosIndex, k + 1);
        t.w->PlaceWoodOnTrailer();  // placed already: the crane holds nothing more
        EXPECT_EQ(t.w->woodPosIndex, k + 1);
    }
    // Both packs must have left the neck when they were placed.
    EXPECT_EQ(crane->craneNeck1->transform().childCount(), 0);
}

// --- the animal trailer -----------------------------------------------------------------------

struct Animals {
    GameObject* root = nullptr;
    AnimalTrailer* a = nullptr;
};

// Both cages get a slot, at z = -1 and -3.4, and start outside the trailer. With a root from
// Trailer the deck is already the first child; with a plain root the door is.
Animals MakeAnimalTrailer(GameObject* root) {
    Animals out;
    out.root = root;
    out.a = root->AddComponent<AnimalTrailer>();
    out.a->backDoor = GameObject::Create("backDoor", &root->transform());
    out.a->animalsLoadingColliders_Parent = GameObject::Create("animalsLoadingColliders_Parent", &root->transform());
    out.a->animalsLoadingColliders_Parent->SetActive(false);
    for (int k = 0; k < 2; ++k) {
        GameObject* slot = GameObject::Create("animalCagePos" + std::to_string(k), &root->transform());
        slot->transform().SetLocalPosition(Vec3(0.0f, 1.65f, -1.0f - 2.4f * k));
        out.a->animalCagePos.emplace_back(&slot->transform());
        // Cages wait tilted on the ground, hidden.
        GameObject* cage = GameObject::Create("animalAllCages" + std::to_string(k));
        // The headings are 50 and 70 so that the cages can be told apart, and the tilt lets the
        // tests see that loading stands them upright but keeps the heading.
        cage->transform().SetPositionAndRotation(Vec3(-6.0f, 0.3f, float(k)), Euler(12.0f, 50.0f + 20.0f * k, -8.0f));
        cage->SetActive(false);
        out.a->animalAllCages.emplace_back(cage);
    }
    return out;
}

TEST_F(CargoTest, AnimalTrailerSetsItselfUpOnlyInTheJungleAnimalLevels) {
    struct Case {
        Modes mode;
        int level;
        // In order: body kinematic, guide colliders shown, door open, cages loaded, floor collider
        // enabled, floor a trigger, trailer turned to world rotation zero.
        bool kinematic, guides, doorOpen, cagesIn, floorOn, floorTrigger, levelled;
    };
    // Level 5 waits for loading with the door open and the cages still hidden. Level 6 has them
    // aboard behind a closed door on a solid floor. Level 7 has them aboard with the door open and
    // the floor collider off. The last three rows expect the builder's state.
    const Case cases[] = {
        {Modes::Jungle, 5, true, true, true, false, true, true, false},
        {Modes::Jungle, 6, false, false, false, true, true, false, true},
        {Modes::Jungle, 7, true, false, true, true, false, true, false},
        {Modes::Jungle, 4, false, false, false, false, true, false, false},
        {Modes::City, 6, false, false, false, false, true, false, false},
        {Modes::Dessert, 7, false, false, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(int(c.mode)) + " level " + std::to_string(c.level));
        Select(c.mode, c.level);
        Animals t;
        engine.BuildScene([&] {
            Ground();
            t = MakeAnimalTrailer(Trailer("Animal Trailer"));
            // Trailer makes the body kinematic, so it is released here; a kinematic body after the
            // step then comes from the set-up.
            t.root->GetComponent<Rigidbody>()->SetIsKinematic(false);
            t.root->transform().SetPositionAndRotation(Vec3(0.0f, 0.3f, 0.0f), Euler(0.0f, 40.0f, 0.0f));
            t.a->posIndex = 1;
        });
        engine.Step(kStep);
        // The index returns to 0 in every row, also outside Jungle, unlike the wood trailer's.
        EXPECT_EQ(t.a->posIndex, 0);
        EXPECT_EQ(t.root->GetComponent<Rigidbody>()->isKinematic(), c.kinematic);
        EXPECT_EQ(t.a->animalsLoadingColliders_Parent->activeSelf(), c.guides);
        const Transform& door = t.a->backDoor->transform();
        // Together the two limits hold the door's up direction between 30 and about 41 degrees
        // below the horizontal, pointing to the rear.
        if (c.doorOpen) {
            EXPECT_LT(glm::dot(door.up(), t.root->transform().forward()), -0.75f) << "the ramp lies out behind";
            EXPECT_LT(door.up().y, -0.5f) << "sloping down to the ground";
        } else {
            EXPECT_GT(glm::dot(door.up(), t.root->transform().up()), 0.9999f) << "closed";
        }
        // The floor is fetched through the component's own lookup, which has to find a collider
        // even while it is disabled, as in level 7.
        BoxCollider* floor = t.a->LoadingFloor();
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->enabled(), c.floorOn);
        EXPECT_EQ(floor->isTrigger, c.floorTrigger);
        for (int k = 0; k < 2; ++k) {
            GameObject* cage = t.a->animalAllCages[k].get();
            EXPECT_EQ(cage->activeSelf(), c.cagesIn);
            // Cages not loaded still wait on the ground, so the slot checks do not apply to them.
            if (!c.cagesIn) continue;
            EXPECT_EQ(cage->transform().parent(), t.a->animalCagePos[k].get());
            EXPECT_LT(glm::length(cage->transform().localPosition()), 1e-4f);
            EXPECT_GT(cage->transform().up().y, 0.9999f) << "standing level";
            // It kept its heading as it went in; a trailer turned square afterwards turns it along.
            EXPECT_NEAR(Yaw(cage->transform()), 50.0f + 20.0f * k - (c.levelled ? 40.0f : 0.0f), 0.1f);
        }
        // Turning the trailer from 40 to 0 takes the loaded cages along: headings 50 and 70 become
        // 10 and 30 in level 6. In level 7 the trailer keeps its heading and they stay at 50 and
        // 70.
        if (c.levelled) {
            EXPECT_GT(glm::dot(t.root->transform().forward(), kForward), 0.9999f) << "world rotation zero";
        }
    }
}

TEST_F(CargoCareerTest, ForkliftSetsEachCageIntoTheNextSlotAndIsFreeAgain) {
    Animals t;
    GameObject* forklift = nullptr;
    Start(2, 5, {}, [&] {
        t = MakeAnimalTrailer(GameObject::Create("Animal Trailer"));
        t.root->transform().SetPosition(Vec3(25.0f, 0.0f, 0.0f));
        forklift = GameObject::Create("Forklift");
        forklift->transform().SetPosition(Vec3(25.0f, 0.0f, -15.0f));
        forklift->AddComponent<Rigidbody>()->mass = 2500.0f;
    });
    // SetAnimalCagePos takes no arguments; it is given the forklift through the game manager and
    // the cage through currentLoadedCage, so both must be set before the call.
    gm->currentForkLifter = forklift;
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE("cage " + std::to_string(k));
        GameObject* cage = t.a->animalAllCages[k].get();
        cage->SetActive(true);
        cage->transform().SetParent(&forklift->transform());  // on the forks, tilted
        // Stands for a forklift held still while it carries; placing the cage has to release it,
        // as checked below.
        forklift->GetComponent<Rigidbody>()->SetIsKinematic(true);
        t.a->currentLoadedCage = cage;
        t.a->SetAnimalCagePos();
        EXPECT_EQ(cage->transform().parent(), t.a->animalCagePos[k].get());
        EXPECT_LT(glm::length(cage->transform().localPosition()), 1e-4f);
        EXPECT_GT(cage->transform().up().y, 0.9999f);
        // Neither forklift nor trailer is turned, so the heading must come through unchanged: 50
        // for the first cage, 70 for the second.
        EXPECT_NEAR(Yaw(cage->transform()), 50.0f + 20.0f * k, 0.1f);
        EXPECT_FALSE(forklift->GetComponent<Rigidbody>()->isKinematic());
        // Cage 0 fills slot 0 and leaves the index at 1, which is the slot cage 1 then takes.
        EXPECT_EQ(t.a->posIndex, k + 1);
    }
}

}  // namespace
