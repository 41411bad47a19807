/*
 * Builds the race loop and turns world positions into distances along it. Follow searches near a
 * known distance for a moving racer, while StartDistance searches the whole loop once for the
 * grid. Both need Rebuild to have run first.
 */
#include "packages/racingkit/RacePath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace haulage {

void RacePath::Awake() { Rebuild(); }

void RacePath::Rebuild() {
    const std::vector<Vec3> given = points;
    // The children's positions fill `points` only for the base build; restoring the empty list
    // lets the next Rebuild read them anew.
    if (given.empty())
        for (Transform* c : transform().children()) points.push_back(c->position());
    TrafficPath::Rebuild();
    points = given;
}

float RacePath::Follow(const Vec3& p, float from, float back, float ahead) const {
    const float len = Length();
    if (len <= 0.0f) return from;
    // Samples a metre apart, then the best one refined on its two neighbouring legs.
    const float step = 1.0f;
    float best = from, bestDist = 1e30f;
    for (float s = from - back; s <= from + ahead; s += step) {
        const Vec3 q = PointAt(s);
        const float d = glm::dot(p - q, p - q);
        if (d < bestDist) bestDist = d, best = s;
    }
    float lo = best - step, hi = best + step;
    for (int i = 0; i < 12; ++i) {
        const float a = lo + (hi - lo) / 3.0f, b = hi - (hi - lo) / 3.0f;
        const Vec3 qa = PointAt(a), qb = PointAt(b);
        if (glm::dot(p - qa, p - qa) < glm::dot(p - qb, p - qb))
            hi = b;
        else
            lo = a;
    }
    // Twelve cuts by a third shrink the 2 m bracket to under 2 cm; the clamp keeps it inside the
    // window.
    return Mathf::Clamp((lo + hi) * 0.5f, from - back, from + ahead);
}

float RacePath::StartDistance(const Vec3& p) const {
    const float len = Length();
    if (len <= 0.0f) return 0.0f;
    const float s = ClosestDistance(p);
    // On a 1000 m loop, 990 becomes -10.
    return s > len * 0.5f ? s - len : s;
}

}  // namespace haulage
