/*
 * Packs the sphere's current centre and radius, unscaled, into a shape returned by value.
 */
#include "engine/physics/SphereCollider.h"

namespace haulage {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace haulage
