/*
 * Forwards static queries and settings to the PhysicsWorld of the current engine, looked up anew
 * on each call. The Raycast overloads all end in the first one, and Linecast turns a segment into
 * such a ray. Without a world, casts return false and SetGravity does nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace haulage {

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w && w->Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The caller wants only yes or no, so the hit details are dropped.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    Vec3 d = end - start;
    float len = glm::length(d);
    // Coincident end points give no direction to divide out, so they count as a miss.
    if (len < 1e-9f) return false;
    // From (0,0,0) to (0,0,5) this casts along (0,0,1) with a maximum distance of 5.
    return Raycast(start, d / len, hit, len, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Get())
        w->IgnoreLayerCollision(layer1, layer2, ignore);
    else
        Log::Warn("IgnoreLayerCollision({}, {}): no physics world", layer1, layer2);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* w = PhysicsWorld::Get();
    return w && w->GetIgnoreLayerCollision(layer1, layer2);
}

Vec3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Get();
    // The same value a new PhysicsWorld starts with.
    return w ? w->gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vec3& g) {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->SetGravity(g);
}

}  // namespace haulage
