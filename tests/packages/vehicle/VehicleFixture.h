#pragma once
// Scenes for the vehicle tests: an engine with physics, a flat road (top at y = 0), the
// package's vehicles, and helpers that drive time and measure.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/RigRegistry.h"
#include "packages/vehicle/RigTrailer.h"
#include "packages/vehicle/RigTrailerWheel.h"
#include "packages/vehicle/VehicleRig.h"
#include "packages/vehicle/VehicleTemplates.h"

#include <functional>
#include <string>

namespace haulage::test {

constexpr float kVehicleStep = 0.02f;  // one frame = one 50 Hz physics step
constexpr float kKmh = 1.0f / 3.6f;

// Stands a trailer, uncoupled, with its kingpin over the truck's fifth wheel.
inline void PlaceTrailerBehind(const VehicleTemplates::TruckParts& t, const VehicleTemplates::TrailerParts& tr) {
    Transform& root = tr.root->transform();
    root.SetRotation(t.root->transform().rotation());
    Vec3 kingpin = root.TransformPoint(tr.joint->anchor);
    Vec3 seat = t.couplingPoint->position();
    root.SetPosition(root.position() + Vec3(seat.x - kingpin.x, 0.0f, seat.z - kingpin.z));
}

// Couples as the career does: both frozen and released, the joint bound to the truck,
// the trailer under the truck, its wheels and trailer component on, dynamic.
inline void CoupleTrailer(const VehicleTemplates::TruckParts& t, const VehicleTemplates::TrailerParts& tr) {
    t.body->SetIsKinematic(true);
    tr.body->SetIsKinematic(true);
    tr.body->SetIsKinematic(false);
    t.body->SetIsKinematic(false);
    tr.joint->connectedBody = t.body;
    tr.root->transform().SetParent(&t.root->transform());
    for (RigTrailerWheel* w : tr.wheels) w->SetEnabled(true);
    tr.trailer->SetEnabled(true);
    tr.body->SetIsKinematic(false);
}

inline void UncoupleTrailer(const VehicleTemplates::TruckParts&, const VehicleTemplates::TrailerParts& tr) {
    tr.joint->connectedBody = nullptr;
    tr.root->transform().SetParent(nullptr);
    for (RigTrailerWheel* w : tr.wheels) w->SetEnabled(false);
    tr.trailer->SetEnabled(false);
}

class VehicleTest : public ::testing::Test {
protected:
    VehicleTest() { world = engine.AddSubsystem(std::make_unique<PhysicsWorld>()); }

    void Run(float seconds) { engine.RunFor(seconds, kVehicleStep); }
    // Seconds until pred() holds, or -1 after `limit` seconds.
    float TimeUntil(const std::function<bool()>& pred, float limit) {
        float t = 0.0f;
        while (t < limit) {
            if (pred()) return t;
            engine.Step(kVehicleStep);
            t += kVehicleStep;
        }
        return pred() ? t : -1.0f;
    }

    // A straight road along +Z: 40 m wide, `length` long, starting 50 m behind the origin.
    GameObject* Road(float length = 3000.0f, const std::string& name = "Road") {
        GameObject* g = GameObject::Create(name);
        auto* box = g->AddComponent<BoxCollider>();
        box->size = Vec3(400.0f, 1.0f, length);
        box->center = Vec3(0.0f, -0.5f, length * 0.5f - 50.0f);
        return g;
    }

    // The career truck standing on the road at `pos`, settled on its springs, engine running.
    VehicleTemplates::TruckParts Truck(const Vec3& pos = Vec3(0.0f), float yaw = 0.0f, bool startEngine = true) {
        VehicleTemplates::TruckParts t;
        engine.BuildScene([&] {
            Road();
            t = VehicleTemplates::CareerTruck();
            t.root->transform().SetPositionAndRotation(pos, Euler(0.0f, yaw, 0.0f));
        });
        Run(1.5f);
        if (startEngine) t.rig->StartEngine();
        return t;
    }

    static float Kmh(const VehicleRig& rig) { return rig.forwardSpeed() / kKmh; }

    VehicleTemplates::TrailerParts TrailerBehind(const VehicleTemplates::TruckParts& t) {
        VehicleTemplates::TrailerParts tr = VehicleTemplates::FlatbedTrailer();
        PlaceTrailerBehind(t, tr);
        return tr;
    }
    static void Couple(const VehicleTemplates::TruckParts& t, const VehicleTemplates::TrailerParts& tr) {
        CoupleTrailer(t, tr);
    }
    static void Uncouple(const VehicleTemplates::TruckParts& t, const VehicleTemplates::TrailerParts& tr) {
        UncoupleTrailer(t, tr);
    }

    Engine engine;
    PhysicsWorld* world = nullptr;
};

}  // namespace haulage::test
