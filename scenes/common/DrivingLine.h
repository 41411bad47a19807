#pragma once
// A line a bot drives along: points (x, z) in order, measured by arc length. Past its end
// it runs on along its last leg.
#include "engine/core/Math.h"

#include <cstddef>
#include <vector>

namespace haulage {

class DrivingLine {
public:
    DrivingLine() = default;
    explicit DrivingLine(std::vector<Vec2> points);

    const std::vector<Vec2>& points() const { return points_; }
    std::size_t size() const { return points_.size(); }
    float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    // Arc length at point i.
    float LengthAt(std::size_t i) const { return lengths_[i]; }

    Vec2 PointAt(float s) const;
    Vec2 DirectionAt(float s) const;
    // Arc length of the line's place nearest p, looked for from 1 m behind `from` to
    // `window` metres ahead of it (so the line is not cut short across its own bends), and
    // never behind `from`. Past the end counts along the last leg.
    float Project(Vec2 p, float from, float window) const;
    // Arc length of the place nearest p anywhere on the line; of stretches within half a
    // metre of each other the earlier one wins.
    float Nearest(Vec2 p) const;

private:
    std::vector<Vec2> points_;
    std::vector<float> lengths_;
};

}  // namespace haulage
