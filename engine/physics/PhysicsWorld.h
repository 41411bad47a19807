#pragma once
// The physics subsystem: a Bullet world stepped in every fixed step.
//   engine.AddSubsystem(std::make_unique<PhysicsWorld>());
// One step: pick up changes made by game code (new and removed bodies and colliders,
// moved transforms, kinematic targets, settings), run `substeps` Bullet steps, each with
// `wheelSubsteps` wheel updates inside, write dynamic bodies' poses to their transforms,
// then deliver trigger and collision callbacks to the components of the objects
// involved (only to active objects).
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>

namespace haulage {

class Collider;
class Rigidbody;
class WheelCollider;
class ConfigurableJoint;

class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world of the current engine, or null.
    static PhysicsWorld* Get();

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g) { gravity_ = g; }
    int substeps = 1;       // Bullet steps per fixed step
    int wheelSubsteps = 4;  // wheel updates per Bullet step: 200 Hz at the 50 Hz step
    int solverIterations = 10;
    bool queriesHitTriggers = true;

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    bool LayersCollide(int layer1, int layer2) const { return (layerMasks_[layer1 & 31] >> (layer2 & 31)) & 1u; }

    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, int layerMask,
                 QueryTriggerInteraction triggers) const;

    // Counts of what is simulated now (after the last step), for tests and tools.
    int bodyCount() const;
    int colliderCount() const;

    void FixedStep(float dt) override;

    // --- Used by the physics components ------------------------------------------
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Add(WheelCollider& w);
    void Remove(WheelCollider& w);
    void Add(ConfigurableJoint& j);
    void Remove(ConfigurableJoint& j);

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint32_t layerMasks_[32];
};

}  // namespace haulage
