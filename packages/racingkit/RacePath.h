#pragma once
// The race path: a closed loop through the world positions of its container's children,
// in driving order (any names). Distance 0 is the first child, where the start and finish
// line stands; distances wrap around the loop. On top of the curve it can follow a racer:
// the place nearest to the racer within a window about where it was, so that a loop that
// passes close to itself (hairpins, a crossing) never makes a racer jump to the other leg.
#include "packages/traffic/TrafficPath.h"

namespace haulage {

class RacePath : public TrafficPath {
public:
    RacePath() { closed = true; }
    RacePath(const RacePath&) = default;

    // The loop through the children's positions (or `points` when set).
    void Rebuild();
    void Awake() override;

    // Distance (unwrapped: it may be below 0 or beyond the length) of the place on the loop
    // nearest `p`, looked for from `back` metres behind `from` to `ahead` metres past it.
    float Follow(const Vec3& p, float from, float back, float ahead) const;
    // Where a racer standing at `p` is at the start, unwrapped so that a place behind the
    // line reads as a small negative distance rather than nearly a whole lap.
    float StartDistance(const Vec3& p) const;
    // The loop's length (0 before it was built).
    float Length() const { return length(); }
};

}  // namespace haulage
