/*
 * Gives the physics tests a shared engine, scene-building helpers and a way to observe the
 * outcome. PhysicsTest owns the engine and adds the physics world in its constructor, before a
 * test builds its scene. Tests then call Ground, Box, Trigger or Truck::Make inside
 * engine.BuildScene, advance time with Run or Steps, and read transforms, bodies or ContactProbe
 * records. The object and component pointers handed out are bare and give no ownership.
 */
#pragma once
// Small scenes for the physics tests: an engine with a physics world, a ground box,
// boxes, probes that record callbacks, and an 8 t four-wheel truck.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

#include <string>
#include <vector>

namespace haulage::test {

// Tests that move things by hand once per frame rely on this: a shift of 2.0f * kStep before each
// step is a speed of 2 m/s.
constexpr float kStep = 0.02f;  // one frame = one fixed step

// Records the physics callbacks its object receives.
struct ContactProbe : Component {
    // Holds "enter", "exit" and "hit" entries in the order they arrive, so a test can compare the
    // whole sequence and not just the counts.
    std::vector<std::string> events;
    int triggerEnters = 0, triggerExits = 0, collisionEnters = 0, collisionStays = 0;
    Vec3 lastRelativeVelocity{0.0f};
    Vec3 lastNormal{0.0f};
    // Overwritten by all four callbacks, so it names the other side of the latest one.
    Collider* lastOther = nullptr;
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnters;
        lastOther = &other;
        events.push_back("enter " + other.name());
    }
    void OnTriggerExit(Collider& other) override {
        ++triggerExits;
        lastOther = &other;
        events.push_back("exit " + other.name());
    }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnters;
        lastOther = c.collider;
        lastRelativeVelocity = c.relativeVelocity;
        // A collision may come without contact points; lastNormal then keeps its previous value.
        if (!c.contacts.empty()) lastNormal = c.contacts[0].normal;
        events.push_back("hit " + c.collider->name());
    }
    void OnCollisionStay(const Collision& c) override {
        // Stays are counted but not logged, and the velocity and normal of the impact are left as
        // they were on enter.
        ++collisionStays;
        lastOther = c.collider;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // The engine takes over the unique_ptr; world is a plain pointer for tests that ask the world
    // directly.
    PhysicsTest() { world = engine.AddSubsystem(std::make_unique<PhysicsWorld>()); }

    void Run(float seconds) { engine.RunFor(seconds, kStep); }
    // Gives an exact number of steps, for tests where a single one matters.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }

    // A 2 km ground box whose top is at y = 0.
    GameObject* Ground(const std::string& name = "Ground") {
        GameObject* g = GameObject::Create(name);
        auto* box = g->AddComponent<BoxCollider>();
        box->size = Vec3(2000.0f, 1.0f, 2000.0f);
        // Centre -0.5 with height 1 spans y from -1 to 0, so the object itself can stay at the
        // origin.
        box->center = Vec3(0.0f, -0.5f, 0.0f);
        return g;
    }

    GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size, float mass = -1.0f,
                    Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        // Set after parenting and in world space, so callers give world positions for children
        // too.
        o->transform().SetPosition(pos);
        o->AddComponent<BoxCollider>()->size = size;
        // With the default mass of -1 no Rigidbody is added: the box is static, or part of the
        // body of an ancestor.
        if (mass > 0.0f) o->AddComponent<Rigidbody>()->mass = mass;
        return o;
    }

    GameObject* Trigger(const std::string& name, const Vec3& pos, const Vec3& size) {
        GameObject* o = Box(name, pos, size);
        o->GetComponent<BoxCollider>()->isTrigger = true;
        return o;
    }

    Engine engine;
    PhysicsWorld* world = nullptr;
};

// The 8 t truck of the wheel tests: a 2.4 × 1 × 6 m chassis, four wheels of radius
// 0.5 on a 4 m wheelbase, springs that hold it mid-travel.
struct Truck {
    GameObject* body = nullptr;
    Rigidbody* rb = nullptr;
    WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right

    static constexpr float kMass = 8000.0f;
    static constexpr float kSpring = 130000.0f;
    static constexpr float kRadius = 0.5f;
    static constexpr float kTravel = 0.3f;

    static Truck Make(const Vec3& position, float yawDegrees = 0.0f, const std::string& name = "Truck") {
        Truck t;
        t.body = GameObject::Create(name);
        t.body->transform().SetPositionAndRotation(position, Euler(0.0f, yawDegrees, 0.0f));
        t.body->AddComponent<BoxCollider>()->size = Vec3(2.4f, 1.0f, 6.0f);
        t.rb = t.body->AddComponent<Rigidbody>();
        t.rb->mass = kMass;
        t.rb->angularDrag = 0.05f;
        // Offsets are local to the body, so the wheels follow its yaw. The order must match names
        // and wheels, because Steer relies on the front pair being 0 and 1.
        const Vec3 mounts[4] = {{-1.1f, -0.3f, 2.0f}, {1.1f, -0.3f, 2.0f}, {-1.1f, -0.3f, -2.0f}, {1.1f, -0.3f, -2.0f}};
        const char* names[4] = {"FL", "FR", "RL", "RR"};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = GameObject::Create(names[i], &t.body->transform());
            w->transform().SetLocalPosition(mounts[i]);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = kRadius;
            wc->suspensionDistance = kTravel;
            wc->suspensionSpring = JointSpring{kSpring, 12000.0f, 0.0f};
            wc->mass = 100.0f;
            t.wheels[i] = wc;
        }
        return t;
    }
    // Height of the body's origin when it rests on flat ground at y = 0.
    static float RestHeight() {
        // 8000 * 9.81 / (4 * 130000) is about 0.151 m, half of the 0.3 m travel.
        float compression = kMass * 9.81f / (4.0f * kSpring);
        // The last 0.3 is how far the mounts sit below the body's origin; change it together with
        // them. The sum is 0.5 + 0.3 - 0.151 + 0.3, about 0.949 m.
        return kRadius + kTravel - compression + 0.3f;
    }
    void Motor(float perWheel) {
        for (auto* w : wheels) w->motorTorque = perWheel;
    }
    void Brake(float perWheel) {
        for (auto* w : wheels) w->brakeTorque = perWheel;
    }
    void Steer(float degrees) {
        wheels[0]->steerAngle = wheels[1]->steerAngle = degrees;
    }
    float Speed() const { return glm::length(rb->velocity()); }
    // Signed, unlike Speed: negative when rolling backwards, and sideways sliding does not count.
    float ForwardSpeed() const { return glm::dot(rb->velocity(), body->transform().forward()); }
};

}  // namespace haulage::test
