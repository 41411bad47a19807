// The wheels' ground cast on triangle meshes (drift tracks, parking decks, roads).
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>

using namespace haulage;
using namespace haulage::test;

namespace {

// Drives a truck over a bumpy triangle mesh and checks the ground contacts its wheels report
// against an independent downward ray. Cruise sets the drive torque in FixedUpdate, so the truck
// keeps moving while the test steps the engine and compares the contacts after each step. The
// whole run is repeated with the mesh turned and unevenly scaled.
class WheelGroundTest : public PhysicsTest {};

struct Cruise : Component {
    Truck* truck = nullptr;
    float target = 12.0f;
    void FixedUpdate() override {
        // Proportional control with a limit: at rest the error of 12 asks for 12000 and is clamped
        // to 1500, while at 11 it gives 1000.
        float torque = std::clamp((target - truck->ForwardSpeed()) * 1000.0f, -1500.0f, 1500.0f);
        truck->wheels[2]->motorTorque = truck->wheels[3]->motorTorque = torque;
    }
};

}  // namespace

TEST_F(WheelGroundTest, OnARollingMeshEveryContactLiesWhereARayFindsTheSurface) {
    // The wheels meet a mesh through the triangles gathered under the truck for each step;
    // a ray through the whole mesh must find the same point and the same slope.
    struct Case {
        const char* name;
        Vec3 scale;
        float yaw;
    };
    const Case cases[] = {{"as built", Vec3(1), 0.0f}, {"scaled and turned", Vec3(2, 1, 1.5f), 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Truck t;
        engine.BuildScene([&] {
            std::vector<Vec3> v;
            std::vector<int> tri;
            const int n = 60;
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i) {
                    float x = -60.0f + 2.0f * float(i), z = -60.0f + 2.0f * float(j);
                    v.emplace_back(x, 0.25f * std::sin(x * 0.7f) * std::cos(z * 0.5f), z);
                }
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    // Corners of one grid cell: b is one step along x, d one row along z. In the
                    // order a, d, b the cross product of (d - a) and (b - a) points up.
                    int a = j * (n + 1) + i, b = a + 1, d = a + n + 1, e = d + 1;
                    tri.insert(tri.end(), {a, d, b, b, d, e});
                }
            GameObject* holder = GameObject::Create("Holder");
            holder->transform().SetRotation(Euler(0, c.yaw, 0));
            GameObject* g = GameObject::Create("Bumps", &holder->transform());
            g->transform().SetLocalScale(c.scale);
            g->AddComponent<MeshCollider>()->SetMesh(v, tri);
            t = Truck::Make(Vec3(0, Truck::RestHeight() + 0.4f, -30.0f));
        });
        // Cruise keeps the address of the local t, so t has to outlive every step below.
        t.body->AddComponent<Cruise>()->truck = &t;
        t.Steer(2.0f);
        int samples = 0, sameSlope = 0;
        for (int step = 0; step < 400; ++step) {
            engine.Step(kStep);
            for (WheelCollider* w : t.wheels) {
                WheelHit hit;
                // A wheel in the air has nothing to compare; the sample count after the loop keeps
                // such skips from hollowing out the test.
                if (!w->GetGroundHit(hit)) continue;
                RaycastHit ray;
                // Starts 1 above the reported point and reaches 1 below it, so an error in either
                // direction still finds the surface.
                ASSERT_TRUE(Physics::Raycast(hit.point + Vec3(0, 1, 0), Vec3(0, -1, 0), ray, 2.0f));
                ASSERT_EQ(ray.collider->name(), "Bumps");
                ASSERT_LT(glm::distance(ray.point, hit.point), 2e-3f) << "step " << step << " " << w->name();
                ++samples;
                sameSlope += glm::dot(ray.normal, hit.normal) > std::cos(0.2f * Mathf::Deg2Rad) ? 1 : 0;
            }
        }
        // Over 400 steps this means more than three wheels touching per step on average.
        EXPECT_GT(samples, 1200) << "the wheels kept to the ground";
        EXPECT_GT(sameSlope, samples * 95 / 100) << "the same triangles, but where two meet";
        EXPECT_GT(t.Speed(), 4.0f) << "and it drove over the bumps";
    }
}
