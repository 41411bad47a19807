#pragma once
// A closed loop (or an open line) that traffic cars drive along, through the world
// positions of its "Waypoint" children (or `points` when set): straight from point to
// point, the corners rounded. Distances along it wrap around a closed loop.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace haulage {

class TrafficPath : public Component {
public:
    std::vector<Vec3> points;  // world positions; taken from the children when empty
    bool closed = true;

    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    Vec3 PointAt(float distance) const;
    // Unit heading along the path at a distance.
    Vec3 DirectionAt(float distance) const;
    // Distance along the path of the point nearest to `p`.
    float ClosestDistance(const Vec3& p) const;
    // Builds the curve from `points` (or the children); done at Awake.
    void Rebuild();

    void Awake() override;

private:
    float Wrap(float d) const;
    int Segment(float d) const;
    std::vector<Vec3> samples_;
    std::vector<float> cumulative_;
};

}  // namespace haulage
