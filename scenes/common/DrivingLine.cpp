/*
 * Measures a polyline by running arc length, lengths_[i] being the distance from the first point
 * to points_[i]. Lookups by distance walk these sums to find the leg and interpolate on it. The
 * projections go the other way, testing legs against a position and returning a distance.
 */
#include "scenes/common/DrivingLine.h"

#include <algorithm>
#include <cmath>

namespace haulage {

DrivingLine::DrivingLine(std::vector<Vec2> points) : points_(std::move(points)) {
    if (points_.empty()) return;
    lengths_.assign(1, 0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i)
        lengths_.push_back(lengths_.back() + glm::length(points_[i] - points_[i - 1]));
}

Vec2 DrivingLine::PointAt(float s) const {
    if (points_.empty()) return Vec2(0.0f);
    if (s <= 0.0f) return points_.front();
    for (std::size_t i = 1; i < points_.size(); ++i)
        if (s <= lengths_[i]) {
            float seg = lengths_[i] - lengths_[i - 1];
            // With points (0,0), (0,10), (10,10) and s = 15, the second leg gives t = 0.5 and the
            // point (5,10). A zero-length leg takes t = 0 instead of dividing by zero.
            float t = seg > 0.0f ? (s - lengths_[i - 1]) / seg : 0.0f;
            return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
        }
    return points_.back() + DirectionAt(Length()) * (s - Length());
}

Vec2 DrivingLine::DirectionAt(float s) const {
    if (points_.size() < 2) return Vec2(0.0f, 1.0f);
    std::size_t i = 1;
    while (i + 1 < points_.size() && s > lengths_[i]) ++i;
    Vec2 d = points_[i] - points_[i - 1];
    float n = glm::length(d);
    return n > 1e-4f ? d / n : Vec2(0.0f, 1.0f);
}

float DrivingLine::Project(Vec2 p, float from, float window) const {
    float best = from, bestDist = 1e30f;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        if (lengths_[i] < from - 1.0f) continue;
        if (lengths_[i - 1] > from + window) break;
        Vec2 a = points_[i - 1], d = points_[i] - a;
        float len2 = std::max(glm::dot(d, d), 1e-6f);
        float t = glm::dot(p - a, d) / len2;
        // Only the last leg leaves t uncapped, so the result can exceed Length(), while the
        // distance below is still measured to the end point.
        t = i + 1 == points_.size() ? std::max(t, 0.0f) : Mathf::Clamp01(t);  // past the end too
        float dist = glm::length(p - (a + d * std::min(t, 1.0f)));
        float s = lengths_[i - 1] + t * std::sqrt(len2);
        if (dist < bestDist && s >= from - 1.0f) {
            bestDist = dist;
            best = s;
        }
    }
    return std::max(from, best);
}

float DrivingLine::Nearest(Vec2 p) const {
    float best = 0.0f, bestDist = 1e30f;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        Vec2 a = points_[i - 1], d = points_[i] - a;
        float len2 = std::max(glm::dot(d, d), 1e-6f);
        float u = Mathf::Clamp01(glm::dot(p - a, d) / len2);
        float dist = glm::length(p - (a + d * u));
        // After a leg 3.0 m away, one at 2.7 m changes nothing, but one at 2.4 m takes over.
        if (dist < bestDist - 0.5f) {
            bestDist = dist;
            best = lengths_[i - 1] + u * std::sqrt(len2);
        }
    }
    return best;
}

}  // namespace haulage
