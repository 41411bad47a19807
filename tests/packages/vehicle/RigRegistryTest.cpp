// The registry hands the controls, the dashboard and the follow camera from one vehicle
// to another, as the career does for the crane and the forklift and back.
#include "VehicleUIFixture.h"

#include "engine/ui/Text.h"

#include <cmath>
#include <string>

using namespace haulage;
using namespace haulage::test;

namespace {

// Measures distance on the ground plane, leaving out the camera's height, for tests that pass the
// player's role between vehicles. Registering a vehicle points the controls, the dashboard and the
// follow camera at it, and the one before loses its throttle. The tests switch between two trucks
// under a held pedal, then check that a new scene, a late arrival and a destroyed vehicle leave
// the registry as expected.
float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

TEST_F(VehicleUITest, RegisteringAVehicleMovesControlsDashboardAndCameraToItAndBack) {
    VehicleTemplates::TruckParts a, b;
    engine.BuildScene([&] {
        Road();
        a = VehicleTemplates::CareerTruck();
        b = VehicleTemplates::CareerTruck(Vec4(0.2f, 0.6f, 0.2f, 1.0f));
        b.root->name = "Second Truck";
        // The 25 m sideways gap is what lets the distance checks tell which truck the camera
        // follows.
        b.root->transform().SetPosition(Vec3(25.0f, 0.0f, 0.0f));
        Rig();
    });
    Run(1.5f);
    a.rig->StartEngine();
    b.rig->StartEngine();
    ASSERT_EQ(RigRegistry::activePlayerVehicle(), a.rig) << "the first truck registers itself";
    ASSERT_EQ(RigRegistry::activePlayerCamera(), cam.rigCamera);
    EXPECT_EQ(cam.rigCamera->target.get(), &a.root->transform());

    // A finger holds the on-screen gas pedal throughout.
    Press(*hud.gas);
    Run(3.0f);
    Vec3 aAt = a.root->transform().position(), bAt = b.root->transform().position();
    EXPECT_GT(aAt.z, 3.0f);
    EXPECT_NEAR(bAt.z, 0.0f, 0.05f);
    EXPECT_EQ(hud.dashboard->speedText->text, std::to_string(int(std::lround(a.rig->speed()))));
    // The camera trails by about 12 m, so 16 leaves slack. With the trucks level it would be about
    // 28 m from the other one, the root of 12 squared plus 25 squared.
    EXPECT_LT(FlatDistance(cam.pivot->position(), aAt), 16.0f);

    struct Step {
        VehicleTemplates::TruckParts* now;
        VehicleTemplates::TruckParts* before;
    };
    // Over to the second truck and back again, so the first must also take up a role it has
    // already lost once.
    for (Step s : {Step{&b, &a}, Step{&a, &b}}) {
        SCOPED_TRACE(s.now->root->name);
        RigRegistry::RegisterPlayerVehicle(s.now->rig);
        EXPECT_EQ(RigRegistry::activePlayerVehicle(), s.now->rig);
        // Checked with no step in between: registration itself clears the old vehicle's input,
        // which would otherwise keep its last throttle and drive on unattended.
        EXPECT_EQ(s.before->rig->input.throttle, 0.0f) << "the vehicle left behind lets go of the gas";
        float nowZ = s.now->root->transform().position().z;
        Run(4.0f);
        EXPECT_GT(s.now->root->transform().position().z, nowZ + 3.0f) << "the held pedal drives the new vehicle";
        // The input was cleared at once; after four seconds the throttle the rig really applies
        // must have died away too.
        EXPECT_LT(s.before->rig->appliedThrottle(), 0.01f);
        EXPECT_EQ(cam.rigCamera->target.get(), &s.now->root->transform());
        EXPECT_LT(FlatDistance(cam.pivot->position(), s.now->root->transform().position()), 16.0f);
        EXPECT_GT(FlatDistance(cam.pivot->position(), s.before->root->transform().position()), 18.0f);
        EXPECT_EQ(hud.dashboard->speedText->text, std::to_string(int(std::lround(s.now->rig->speed()))));
    }
    Release(*hud.gas);
}

TEST_F(VehicleUITest, AVehicleThatStartsLaterDoesNotTakeOverTheControls) {
    VehicleTemplates::TruckParts a;
    VehicleTemplates::CraneParts crane;
    engine.BuildScene([&] {
        Road();
        a = VehicleTemplates::CareerTruck();
        Rig();
    });
    Run(0.5f);
    engine.BuildScene([] {}, "Empty");
    EXPECT_EQ(RigRegistry::activePlayerVehicle(), nullptr) << "a new scene starts with an empty registry";

    engine.BuildScene([&] {
        Road();
        a = VehicleTemplates::CareerTruck();
        Rig();
    });
    Run(0.5f);
    // Created in the running scene, after the truck has taken the player's role, so that its start
    // meets an occupied registry.
    crane = VehicleTemplates::MobileCrane();
    crane.root->transform().SetPosition(Vec3(-20.0f, 0.0f, 0.0f));
    Run(0.5f);
    EXPECT_EQ(RigRegistry::activePlayerVehicle(), a.rig) << "the crane waits to be registered";
    Destroy(a.root);
    // Gives the destruction time to go through. From here on the truck's pointers must not be
    // followed, and the test uses only the crane's.
    Run(0.1f);
    EXPECT_EQ(RigRegistry::activePlayerVehicle(), nullptr) << "a destroyed vehicle is no longer the player's";
    RigRegistry::RegisterPlayerVehicle(crane.rig);
    // The camera is retargeted inside the registration call, even though the registry was empty
    // just before; no step is needed.
    EXPECT_EQ(cam.rigCamera->target.get(), &crane.root->transform());
}
