// The ready-made vehicles: a truck kept as a template and copied, the slow crane and
// forklift with the parts their games move.
#include "VehicleFixture.h"

#include "engine/physics/WheelCollider.h"
#include "packages/vehicle/RigWheel.h"

#include <cmath>

using namespace haulage;
using namespace haulage::test;

// Checks that vehicles built by VehicleTemplates can be driven: one test copies a hidden truck,
// the other runs a crane and a forklift through the same table of cases. Each vehicle stands for
// 1.5 s to settle before it is inspected or given throttle. Both tests watch the static
// RigRegistry, which tells whose vehicle the player has.
TEST_F(VehicleTest, ATruckKeptAsATemplateIsCopiedIntoADrivableTruck) {
    VehicleTemplates::TruckParts tpl;
    engine.BuildScene([&] {
        Road();
        tpl = VehicleTemplates::CareerTruck();
        tpl.root->SetActive(false);
    });
    // Half a second of frames gives the hidden truck every chance to register before the check
    // that it did not.
    Run(0.5f);
    EXPECT_EQ(RigRegistry::activePlayerVehicle(), nullptr) << "a hidden template does not register";

    GameObject* copy = Instantiate(*tpl.root, Vec3(10.0f, 0.0f, 0.0f), Euler(0.0f, 0.0f, 0.0f));
    copy->SetActive(true);
    Run(1.5f);
    auto* rig = copy->GetComponent<VehicleRig>();
    ASSERT_NE(rig, nullptr);
    EXPECT_NE(rig, tpl.rig);
    EXPECT_EQ(RigRegistry::activePlayerVehicle(), rig);
    ASSERT_EQ(rig->wheels().size(), 6u);
    // The copy's pointers must lead to its own parts. One still aimed at the template would lie
    // outside the copy's hierarchy, and driving the copy would move the template's wheels.
    for (const auto& w : rig->wheels()) {
        EXPECT_TRUE(w->transform().IsChildOf(copy->transform())) << "the copy drives its own wheels";
        EXPECT_TRUE(w->wheelModel->IsChildOf(copy->transform()));
        EXPECT_TRUE(w->collider()->isGrounded());
    }
    ASSERT_TRUE(rig->couplingPoint);
    EXPECT_TRUE(rig->couplingPoint->IsChildOf(copy->transform()));
    EXPECT_EQ(rig->couplingPoint->gameObject().tag, "TrailerAttachPoint");
    EXPECT_EQ(copy->tag, "Player");

    rig->StartEngine();
    rig->input.throttle = 1.0f;
    Run(4.0f);
    EXPECT_GT(rig->speed(), 20.0f);
    EXPECT_EQ(tpl.root->transform().position(), Vec3(0.0f)) << "the template stays where it is";
}

TEST_F(VehicleTest, CraneAndForkliftDriveSlowlyWithTheirWorkingParts) {
    // One row for each vehicle. make builds it and fills the vector with its working parts, which
    // must come in the same order as partNames because the two are compared index by index.
    struct Case {
        const char* name;
        std::function<VehicleRig*(std::vector<Transform*>&)> make;
        float topSpeed;
        std::vector<std::string> partNames;
    };
    const Case cases[] = {
        {"crane",
         [](std::vector<Transform*>& parts) {
             auto c = VehicleTemplates::MobileCrane();
             parts = {c.mainBody, c.neck, c.boomTip};
             return c.rig;
         },
         25.0f,
         {"Crane Main Body", "Crane Neck", "Boom Tip"}},
        {"forklift",
         [](std::vector<Transform*>& parts) {
             auto f = VehicleTemplates::Forklift();
             parts = {f.lifter, f.loadPoint, f.forkBody, f.forkFront};
             return f.rig;
         },
         15.0f,
         {"Front Hood Lifter", "Loaded Car Point", "Fork Body", "Fork Front"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleRig* rig = nullptr;
        std::vector<Transform*> parts;
        engine.BuildScene([&] {
            Road();
            rig = c.make(parts);
        });
        Run(1.5f);
        // Stops the test on a mismatch, so the loop's index is valid in both lists.
        ASSERT_EQ(parts.size(), c.partNames.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            ASSERT_NE(parts[i], nullptr);
            EXPECT_EQ(parts[i]->gameObject().name, c.partNames[i]);
            EXPECT_TRUE(parts[i]->IsChildOf(rig->transform()));
        }
        EXPECT_TRUE(rig->engineRunning()) << "ready to drive once handed over";
        // In the second round this also requires that the crane registered in the first round no
        // longer counts.
        EXPECT_EQ(RigRegistry::activePlayerVehicle(), nullptr) << "handed over only by registering";
        RigRegistry::RegisterPlayerVehicle(rig);
        EXPECT_GT(rig->transform().up().y, 0.99f) << "stands level on its springs";
        rig->input.throttle = 1.0f;
        Run(20.0f);
        // With the floor of 80 percent below, the crane must end between 20 and 26 and the
        // forklift between 12 and 16, so a vehicle that barely moves fails as well as one that
        // runs too fast.
        EXPECT_LE(rig->speed(), c.topSpeed + 1.0f);
        EXPECT_GE(rig->speed(), c.topSpeed * 0.8f);
        // Steering right turns it right, whichever axle steers.
        rig->input.steer = 1.0f;
        // The vehicle has been driving along +Z, so a right turn shows as a growing x. The
        // throttle is still down, which keeps it moving while it steers.
        float x = rig->transform().position().x;
        Run(3.0f);
        EXPECT_GT(rig->transform().position().x, x + 1.0f);
        EXPECT_GT(rig->transform().up().y, 0.95f);
    }
}
