/*
 * Runs particle systems on fixed time steps and checks how many particles are alive, when emission
 * stops, which space they move in and how their quads are built. Make builds a scene with one
 * emitter at known settings: 20 particles a second, each living 1 s, with no randomness. Expected
 * counts then follow from rate x time, with a tolerance of one for rounding at step boundaries.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"

using namespace haulage;

namespace {
struct ParticleSystemTest : ::testing::Test {
    Engine engine;
    ParticleSystem* ps = nullptr;
    void Make(const std::function<void(ParticleSystem&)>& setup) {
        engine.BuildScene([&] {
            ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
            ps->main.randomness = 0.0f;
            ps->main.startLifetime = 1.0f;
            ps->emission.rateOverTime = 20.0f;
            // Runs last, so a test can override the defaults above.
            setup(*ps);
        });
    }
};
}  // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    Make([](ParticleSystem&) {});
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    engine.RunFor(0.5f, 0.01f);
    // 20 per second x 0.5 s = 10, and none has reached its 1 s lifetime yet.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    engine.RunFor(2.0f, 0.01f);
    // Steady state: rate x lifetime alive at once.
    EXPECT_NEAR(ps->particleCount(), 20, 1);
    for (const auto& p : ps->particles()) EXPECT_LT(p.age, p.lifetime);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheLastParticlesFade) {
    Make([](ParticleSystem&) {});
    engine.RunFor(0.5f, 0.01f);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive()) << "particles in flight";
    int before = ps->particleCount();
    engine.RunFor(0.2f, 0.01f);
    EXPECT_LE(ps->particleCount(), before);
    // Together with the 0.2 s above this is 1.2 s since Stop, longer than the lifetime of even the
    // newest particle.
    engine.RunFor(1.0f, 0.01f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    engine.RunFor(0.25f, 0.01f);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, EmissionOffStillAllowsBursts) {
    Make([](ParticleSystem& p) {
        p.emission.enabled = false;
        p.main.maxParticles = 30;
    });
    engine.RunFor(0.5f, 0.01f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isEmitting());
    // Emit works at once, without an engine step, and ignores the emission switch but not the cap:
    // 12 + 100 is cut to 30.
    ps->Emit(12);
    EXPECT_EQ(ps->particleCount(), 12);
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 30) << "capped at maxParticles";
    // The game turns emission on with a rate in the middle of play.
    ps->Stop(true);
    ps->Play();
    ps->emission.enabled = true;
    ps->emission.rateOverTime = 100.0f;
    engine.RunFor(0.1f, 0.01f);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
}

TEST_F(ParticleSystemTest, AOneShotStopsAfterItsDurationAndPausedTimeStandsStill) {
    Make([](ParticleSystem& p) {
        p.main.loop = false;
        p.main.duration = 0.3f;
    });
    engine.RunFor(0.5f, 0.01f);
    EXPECT_FALSE(ps->isPlaying());
    // Emission ran for 0.3 s of the 0.5 s: 20 x 0.3 = 6, all still within their lifetime.
    EXPECT_NEAR(ps->particleCount(), 6, 1);
    int n = ps->particleCount();
    Time::timeScale = 0.0f;  // the game's pause freezes effects too
    // Longer than the 1 s lifetime, so the count could only hold because the particles did not
    // age.
    engine.RunFor(2.0f, 0.01f);
    EXPECT_EQ(ps->particleCount(), n);
    Time::timeScale = 1.0f;
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAMovingEmitterLocalOnesMoveWithIt) {
    for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        Make([&](ParticleSystem& p) {
            p.main.simulationSpace = space;
            // With no speed and no radius the particle starts exactly at the emitter and stays
            // put, so any offset comes from the simulation space alone.
            p.main.startSpeed = 0.0f;
            p.shape.radius = 0.0f;
            p.emission.enabled = false;
        });
        ps->Emit(1);
        ps->transform().SetPosition({10, 0, 0});
        engine.Step(0.01f);
        Vec3 p = ps->particles().front().position;
        if (space == ParticleSimulationSpace::World)
            EXPECT_NEAR(p.x, 0.0f, 1e-4f);
        else
            EXPECT_NEAR(ps->transform().TransformPoint(p).x, 10.0f, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, QuadsFaceTheCameraBackToFront) {
    Make([](ParticleSystem& p) {
        p.emission.enabled = false;
        p.main.startSpeed = 0.0f;
        p.shape.shape = ParticleShape::Box;
        // Spreads the particles along Z only, the camera's line of sight, so that they differ in
        // depth.
        p.shape.boxSize = {0, 0, 20};
    });
    ps->Emit(5);
    MeshBuilder b;
    Vec3 cam(0, 0, -30);
    ps->BuildMesh(cam, kUp, b);
    Mesh m;
    b.WriteTo(m);
    // Four vertices for each of the 5 quads.
    ASSERT_EQ(m.vertexCount(), 20);
    float lastDist = 1e9f;
    for (int q = 0; q < 5; ++q) {
        const auto& v = m.vertices();
        // Corners 0 and 2 are opposite each other, so their midpoint is the centre of the quad.
        Vec3 c = (v[q * 4] + v[q * 4 + 2]) * 0.5f;
        float d = glm::length(c - cam);
        EXPECT_LE(d, lastDist + 1e-4f) << "farthest first";
        lastDist = d;
        EXPECT_GT(glm::dot(m.normals()[q * 4], cam - c), 0.0f) << "facing the camera";
    }
}
