// Cost of one 50 Hz game step for 1, 8 and 32 trucks (8 t, four wheels) driving in
// circles on a plane, never touching: our engine (PhysicsWorld with its WheelCollider,
// tyre curves and 4 wheel sub-steps, driven through the whole engine frame) against a
// plain Bullet program with btRaycastVehicle stepped once per game step. The Bullet
// peer's wheel rays start just below its chassis, so they never test their own body
// (the naive set-up, rays from inside the chassis, is measured too, for reference).
// Twice: on a box for the ground, and on a gently rolling triangle mesh of 20,000
// triangles (as drift tracks and parking decks are). Targets: on the mesh at most 0.5x
// the plain-Bullet vehicle on the same mesh.
// bench/run_physics_peers.sh runs this pinned to one core, adds Godot, prints ratios.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace haulage;

namespace {

constexpr float kStep = 0.02f;
constexpr float kMass = 8000.0f;
constexpr float kRadius = 0.5f;
constexpr float kTravel = 0.3f;
// At rest each wheel bears 8000 kg × 9.81 / 4 = 19,620 N, which compresses the spring by 19,620 /
// 130,000 = 0.151 m, half of kTravel.
constexpr float kSpring = 130000.0f;  // N/m per wheel: mid-travel under 8 t
constexpr float kDamper = 12000.0f;
// With the axles 4 m apart (mounts at z = ±2), the turning radius is about 4 / tan 8° = 28.5 m.
constexpr float kSteerDegrees = 8.0f;  // a circle of about 30 m
constexpr float kSpeed = 30.0f / 3.6f;
// A circle of 28.5 m radius is about 57 m across, so starts 100 m apart keep the trucks from
// meeting.
constexpr float kSpacing = 100.0f;

// The rolling ground: a grid of 100 x 100 squares (20,000 triangles) over 1000 m, a few
// centimetres of swell so that no two neighbouring triangles are level.
constexpr int kCells = 100;
constexpr float kGroundSize = 1000.0f;
// The mesh runs from -200 to 800 m on both axes. The 32 slots reach 500 m, so a whole circle
// around any of them stays on the ground.
constexpr float kGroundOrigin = -200.0f;
// At most 12 cm up or down, in waves about 146 m long in x and 103 m in z.
float Swell(float x, float z) { return 0.12f * std::sin(x * 0.043f) * std::cos(z * 0.061f); }
struct GroundMesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    GroundMesh() {
        const float cell = kGroundSize / kCells;
        // One more vertex than squares along each side: 101 × 101 vertices, stored row by row with
        // x running fastest. The index arithmetic below relies on that order.
        for (int j = 0; j <= kCells; ++j)
            for (int i = 0; i <= kCells; ++i) {
                float x = kGroundOrigin + cell * float(i), z = kGroundOrigin + cell * float(j);
                vertices.emplace_back(x, Swell(x, z), z);
            }
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) {
                // Corners of one square: a and b on row j, c and d on the next row. For i = j = 0
                // they are 0, 1, 101 and 102, giving triangles (0, 101, 1) and (1, 101, 102). Both
                // wind so that the cross product of their edges points up; swapping two indices
                // would turn a face over.
                int a = j * (kCells + 1) + i, b = a + 1, c = a + kCells + 1, d = c + 1;
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
    }
};
// Built on the first call and then kept for the whole run. Both engines read the same mesh, and
// Bullet's vertex array holds pointers into these vectors, so they must not be changed or moved
// afterwards.
const GroundMesh& Ground() {
    static const GroundMesh g;
    return g;
}

// Start position of truck i in rows of six: 7 gives (100, 0, 100) and 31 gives (100, 0, 500). Both
// scenes place their trucks through this, so the layouts match.
Vec3 Slot(int i) {
    int side = 6;
    return Vec3(static_cast<float>(i % side) * kSpacing, 0.0f, static_cast<float>(i / side) * kSpacing);
}

// --- Ours --------------------------------------------------------------------------

struct CircleDriver : Component {
    // Neither pointer is owned. OurScene fills in the body and all four wheels while building,
    // before the first step; FixedUpdate uses them without a check. Wheels 0 and 1 are the front
    // pair, 2 and 3 the rear.
    Rigidbody* rb = nullptr;
    WheelCollider* wheels[4] = {};
    void FixedUpdate() override {
        float v = glm::dot(rb->velocity(), transform().forward());
        // Proportional speed control that saturates once the error reaches 1 m/s: at 7.83 m/s the
        // torque is 0.5 × 4000 = 2000, and above kSpeed it turns negative and slows the truck. On
        // a 0.5 m wheel 4000 N·m is 8000 N at the ground, the limit used in BulletScene::Step.
        float torque = std::clamp((kSpeed - v) * 4000.0f, -4000.0f, 4000.0f);
        wheels[0]->steerAngle = wheels[1]->steerAngle = kSteerDegrees;
        wheels[2]->motorTorque = wheels[3]->motorTorque = torque;
    }
};

// Builds the trucks in our engine and brings them to a steady state inside the constructor, so
// that a caller's timed loop sees neither set-up nor acceleration.
struct OurScene {
    Engine engine;
    std::vector<Rigidbody*> bodies;
    OurScene(int n, bool mesh) {
        engine.AddSubsystem(std::make_unique<PhysicsWorld>());
        engine.BuildScene([&] {
            GameObject* g = GameObject::Create("Ground");
            if (mesh) {
                g->AddComponent<MeshCollider>()->SetMesh(Ground().vertices, Ground().triangles);
            } else {
                auto* box = g->AddComponent<BoxCollider>();
                box->size = Vec3(2000.0f, 1.0f, 2000.0f);
                // Half the 1 m thickness below zero puts the top face at y = 0, the level around
                // which the mesh swells.
                box->center = Vec3(0.0f, -0.5f, 0.0f);
            }
            for (int i = 0; i < n; ++i) {
                GameObject* t = GameObject::Create("Truck");
                // The wheel mounts end up at 0.95 - 0.3 = 0.65 m. That is 0.15 m short of travel
                // plus radius (0.8 m), so the truck starts near its resting compression instead of
                // dropping.
                t->transform().SetPosition(Slot(i) + Vec3(0, 0.95f, 0));
                t->AddComponent<BoxCollider>()->size = Vec3(2.4f, 1.0f, 6.0f);
                auto* rb = t->AddComponent<Rigidbody>();
                rb->mass = kMass;
                auto* d = t->AddComponent<CircleDriver>();
                d->rb = rb;
                const Vec3 mounts[4] = {{-1.1f, -0.3f, 2.0f}, {1.1f, -0.3f, 2.0f}, {-1.1f, -0.3f, -2.0f}, {1.1f, -0.3f, -2.0f}};
                for (int k = 0; k < 4; ++k) {
                    GameObject* w = GameObject::Create("Wheel", &t->transform());
                    w->transform().SetLocalPosition(mounts[k]);
                    auto* wc = w->AddComponent<WheelCollider>();
                    wc->radius = kRadius;
                    wc->suspensionDistance = kTravel;
                    wc->suspensionSpring = JointSpring{kSpring, kDamper, 0.0f};
                    wc->mass = 100.0f;
                    d->wheels[k] = wc;
                }
                bodies.push_back(rb);
            }
        });
        for (int i = 0; i < 250; ++i) engine.Step(kStep);  // 5 s: up to speed, in the circle
    }
    // Reported next to the timings, so one can see that both engines' trucks really drive at a
    // similar speed. Needs at least one truck, as it divides by their number.
    float MeanSpeed() const {
        float s = 0.0f;
        for (auto* b : bodies) s += glm::length(b->velocity());
        return s / static_cast<float>(bodies.size());
    }
};

// --- Plain Bullet --------------------------------------------------------------------

// The naive set-up: rays from inside the chassis, its own body tested and then thrown away.
struct NaiveRaycaster final : btVehicleRaycaster {
    NaiveRaycaster(btDynamicsWorld* w, const btCollisionObject* own) : world(w), self(own) {}
    btDynamicsWorld* world;
    const btCollisionObject* self;
    // Closest-hit callback that passes over one given body.
    struct NotMe final : btCollisionWorld::ClosestRayResultCallback {
        NotMe(const btVector3& a, const btVector3& b, const btCollisionObject* own)
            : ClosestRayResultCallback(a, b), self(own) {}
        const btCollisionObject* self;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // Returning before the base class runs leaves the closest hit as it was, so the ground
            // beyond the chassis can still be recorded.
            if (r.m_collisionObject == self) return 1.0f;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    };
    // A null return tells the vehicle that this wheel touches nothing; otherwise the result holds
    // the contact point, a unit normal and the fraction of the ray travelled.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        NotMe cb(from, to, self);
        world->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
        if (!body || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }
};

// The same trucks, ground and driving as OurScene, built on Bullet's own vehicle. The world is
// given the addresses of the four members declared above it, so they must stay declared before it.
struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet takes half extents: this is the 2000 × 1 × 2000 box of OurScene, and chassisShape is
    // its 2.4 × 1 × 6 one.
    btBoxShape groundShape{btVector3(1000.0f, 0.5f, 1000.0f)};
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    btBoxShape chassisShape{btVector3(1.2f, 0.5f, 3.0f)};
    std::unique_ptr<btRigidBody> ground;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    // One per truck, since each has to ignore a different chassis; the default raycaster is shared
    // by all vehicles.
    std::vector<std::unique_ptr<NaiveRaycaster>> naiveRaycasters;
    std::vector<std::unique_ptr<btRigidBody>> chassis;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    btRaycastVehicle::btVehicleTuning tuning;

    BulletScene(int n, bool raysFromInside, bool mesh) {
        world.setGravity(btVector3(0, -9.81f, 0));
        btTransform g;
        g.setIdentity();
        btCollisionShape* groundWith = &groundShape;
        if (mesh) {
            const GroundMesh& m = Ground();
            // Nothing is copied here: Bullet reads Ground()'s vectors in place, stepping by
            // sizeof(Vec3) from vertex to vertex. The casts are there because the constructor
            // takes non-const pointers.
            meshData = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(m.triangles.size() / 3), const_cast<int*>(m.triangles.data()), 3 * sizeof(int),
                static_cast<int>(m.vertices.size()), const_cast<float*>(&m.vertices[0].x), sizeof(Vec3));
            meshShape = std::make_unique<btBvhTriangleMeshShape>(meshData.get(), true);
            groundWith = meshShape.get();
        } else {
            g.setOrigin(btVector3(0, -0.5f, 0));
        }
        // Zero mass makes the body static.
        ground = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, groundWith));
        ground->setWorldTransform(g);
        world.addRigidBody(ground.get());
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        // Bullet's suspension numbers are per kilogram of chassis.
        tuning.m_suspensionStiffness = kSpring / kMass;
        // 12,000 / 8000 = 1.5, which Bullet multiplies by the chassis mass again, giving the same
        // 12,000 N·s/m in compression and in rebound.
        tuning.m_suspensionCompression = kDamper / kMass;
        tuning.m_suspensionDamping = kDamper / kMass;
        tuning.m_frictionSlip = 1.0f;
        tuning.m_maxSuspensionTravelCm = kTravel * 100.0f;
        // Far above the resting load of about 19,600 N a wheel, so the cap doesn't shape normal
        // driving.
        tuning.m_maxSuspensionForce = 1.0e6f;
        // Clear of the chassis: its box ends at -0.5, its bounds (margin and contact
        // threshold) at -0.56, so rays from -0.6 never meet it. The chassis rides 0.3 m
        // higher for it, which costs nothing.
        float mountY = raysFromInside ? -0.3f : -0.6f;
        // Makes up for the lower mounts: 0.95 - 0.3 and 1.25 - 0.6 both put them 0.65 m above the
        // ground, so the suspension starts equally compressed in both set-ups.
        float lift = raysFromInside ? 0.0f : 0.3f;
        for (int i = 0; i < n; ++i) {
            btVector3 inertia;
            chassisShape.calculateLocalInertia(kMass, inertia);
            auto body = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, &chassisShape, inertia));
            btTransform t;
            t.setIdentity();
            Vec3 p = Slot(i) + Vec3(0, 0.95f + lift, 0);
            t.setOrigin(btVector3(p.x, p.y, p.z));
            body->setWorldTransform(t);
            // Keeps Bullet from putting the chassis to sleep, which would make steps cheaper and
            // spoil the comparison.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            btVehicleRaycaster* caster = raycaster.get();
            if (raysFromInside) {
                naiveRaycasters.push_back(std::make_unique<NaiveRaycaster>(&world, body.get()));
                caster = naiveRaycasters.back().get();
            }
            auto v = std::make_unique<btRaycastVehicle>(tuning, body.get(), caster);
            // Axis indices for right, up and forward: x, y and z, matching the mounts with the
            // front wheels at +z.
            v->setCoordinateSystem(0, 1, 2);
            // As an action, the vehicle is updated by the world within stepSimulation, so Step
            // doesn't call it directly.
            world.addAction(v.get());
            const btVector3 mounts[4] = {{-1.1f, mountY, 2.0f}, {1.1f, mountY, 2.0f}, {-1.1f, mountY, -2.0f},
                                         {1.1f, mountY, -2.0f}};
            for (int k = 0; k < 4; ++k)
                v->addWheel(mounts[k], btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kRadius, tuning, k < 2);
            chassis.push_back(std::move(body));
            vehicles.push_back(std::move(v));
        }
        for (int i = 0; i < 250; ++i) Step();
    }
    void Step() {
        for (auto& v : vehicles) {
            float speed = v->getCurrentSpeedKmHour() / 3.6f;
            // The same control as CircleDriver, but as a force in newtons: 4000 N·m on a 0.5 m
            // wheel is 8000 N.
            float force = std::clamp((kSpeed - speed) * 8000.0f, -8000.0f, 8000.0f);
            v->setSteeringValue(-kSteerDegrees * Mathf::Deg2Rad, 0);
            v->setSteeringValue(-kSteerDegrees * Mathf::Deg2Rad, 1);
            v->applyEngineForce(force, 2);
            v->applyEngineForce(force, 3);
        }
        // At most one sub-step, of exactly kStep, so each call advances the world by one 0.02 s
        // step.
        world.stepSimulation(kStep, 1, kStep);
    }
    float MeanSpeed() const {
        float s = 0.0f;
        for (auto& b : chassis) s += b->getLinearVelocity().length();
        return s / static_cast<float>(chassis.size());
    }
};

void Ours(benchmark::State& state, bool mesh) {
    Log::SetLevel(LogLevel::Warn);
    OurScene scene(static_cast<int>(state.range(0)), mesh);
    // Scene building and its 5 s warm-up are already done here; the loop times whole engine frames
    // alone.
    for (auto _ : state) scene.engine.Step(kStep);
    state.counters["speed_mps"] = scene.MeanSpeed();
}

void Peer(benchmark::State& state, bool naive, bool mesh) {
    BulletScene scene(static_cast<int>(state.range(0)), naive, mesh);
    for (auto _ : state) scene.Step();
    state.counters["speed_mps"] = scene.MeanSpeed();
}

// These function names become the benchmark names under which main looks up the results, so
// renaming one means changing its lookup too.
void Haulage(benchmark::State& state) { Ours(state, false); }
void BulletRaycastVehicle(benchmark::State& state) { Peer(state, false, false); }
void BulletRaycastVehicleNaive(benchmark::State& state) { Peer(state, true, false); }
void HaulageOnMesh(benchmark::State& state) { Ours(state, true); }
void BulletRaycastVehicleOnMesh(benchmark::State& state) { Peer(state, false, true); }

// The sizes and the minimum time are part of the reported name. Changing either here without
// changing main's loops and its "/min_time:2.000" suffix would leave the ratio lines out.
BENCHMARK(Haulage)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BulletRaycastVehicle)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BulletRaycastVehicleNaive)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(HaulageOnMesh)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BulletRaycastVehicleOnMesh)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Keeps the per-step times (µs) to print the ratios after the table.
class Collect final : public benchmark::ConsoleReporter {
public:
    Collect() : ConsoleReporter(OO_Tabular) {}  // plain text: the runner script reads it
    std::map<std::string, double> us;
    // Prints the usual table first, then stores the times of plain runs, leaving out aggregates
    // such as means. The values are in microseconds because that is the unit each benchmark is
    // registered with.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) us[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int n : {1, 8, 32}) {
        auto get = [&](const char* name) {
            // Builds the full name, such as "Haulage/8/min_time:2.000". A benchmark that didn't
            // run, for instance because of a filter, yields -1, and the check below then skips
            // that size.
            auto it = reporter.us.find(std::string(name) + "/" + std::to_string(n) + "/min_time:2.000");
            return it == reporter.us.end() ? -1.0 : it->second;
        };
        double ours = get("Haulage"), bullet = get("BulletRaycastVehicle"), naive = get("BulletRaycastVehicleNaive");
        if (ours < 0 || bullet < 0) continue;
        // One line per N for the runner script: figures in µs per game step.
        std::printf("peer N=%d haulage_us=%.2f bullet_us=%.2f bullet_naive_us=%.2f ratio_vs_bullet=%.2f\n", n, ours,
                    bullet, naive, ours / bullet);
    }
    // The same for the mesh ground, where there is no naive variant. A ratio below 1 means our
    // engine takes less time than Bullet.
    for (int n : {1, 8, 32}) {
        auto get = [&](const char* name) {
            auto it = reporter.us.find(std::string(name) + "/" + std::to_string(n) + "/min_time:2.000");
            return it == reporter.us.end() ? -1.0 : it->second;
        };
        double ours = get("HaulageOnMesh"), bullet = get("BulletRaycastVehicleOnMesh");
        if (ours < 0 || bullet < 0) continue;
        std::printf("mesh N=%d haulage_us=%.2f bullet_us=%.2f ratio_vs_bullet=%.2f (target 0.5)\n", n, ours, bullet,
                    ours / bullet);
    }
    return 0;
}
