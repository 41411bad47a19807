/*
 * Turns a few waypoints into a line that can be read by distance in metres. Rebuild fills two
 * arrays of equal length, samples_ with positions and cumulative_ with the distance up to each.
 * The queries wrap or clamp a distance, find its segment by binary search and interpolate. They
 * read only these arrays, so Rebuild must run again after the points or closed change.
 */
#include "packages/traffic/TrafficPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace haulage {

namespace {

// Corners are rounded with this radius (less where the sides are short); straights stay straight.
constexpr float kCornerRadius = 8.0f;
constexpr int kCornerSamples = 8;
}  // namespace

void TrafficPath::Awake() { Rebuild(); }

void TrafficPath::Rebuild() {
    std::vector<Vec3> pts = points;
    // Children count only if their name begins with "Waypoint", and they are taken in child order,
    // which therefore sets the direction of travel.
    if (pts.empty())
        for (Transform* c : transform().children())
            if (c->gameObject().name.rfind("Waypoint", 0) == 0) pts.push_back(c->position());
    samples_.clear();
    cumulative_.clear();
    const int n = static_cast<int>(pts.size());
    if (n < 2) {
        // A single point gives a length of 0: PointAt still returns it, and traffic cars on the
        // path stay where they are.
        if (n == 1) samples_ = pts, cumulative_ = {0.0f};
        Log::Warn("traffic: path '{}' needs at least two points", name());
        return;
    }
    auto at = [&](int i) {
        // The remainder of a negative number is negative in C++, hence the second step: with 4
        // points, index -1 becomes 3.
        if (closed) return pts[static_cast<std::size_t>((i % n + n) % n)];
        return pts[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    };
    // A polyline through the points with every corner replaced by a curve from a point on
    // the side coming in to a point on the side going out, bent towards the corner.
    for (int i = 0; i < n; ++i) {
        Vec3 p = at(i);
        bool end = !closed && (i == 0 || i == n - 1);
        Vec3 in = p - at(i - 1), out = at(i + 1) - p;
        float lin = glm::length(in), lout = glm::length(out);
        // The ends of an open line have no corner to round, and a repeated point leaves a side too
        // short to give a direction.
        if (end || lin < 1e-4f || lout < 1e-4f) {
            samples_.push_back(p);
            continue;
        }
        Vec3 d1 = in / lin, d2 = out / lout;
        float turn = std::acos(Mathf::Clamp(glm::dot(d1, d2), -1.0f, 1.0f));
        // The cut is where an arc of this radius would touch the sides: 8 m for a right angle. The
        // 0.45 limit keeps two corners on one side from overlapping: a 10 m side loses at most 4.5
        // m at each end.
        float cut = std::min({kCornerRadius * std::tan(turn * 0.5f), lin * 0.45f, lout * 0.45f});
        if (turn < 1e-3f || cut < 1e-3f) {
            samples_.push_back(p);
            continue;
        }
        Vec3 a = p - d1 * cut, b = p + d2 * cut;
        for (int k = 0; k <= kCornerSamples; ++k) {
            float t = float(k) / kCornerSamples;
            // A quadratic Bezier curve with the corner as control point; it meets both sides along
            // their own direction, so the heading does not jump.
            samples_.push_back((1.0f - t) * (1.0f - t) * a + 2.0f * (1.0f - t) * t * p + t * t * b);
        }
    }
    if (closed) {
        // Distance 0 is where the loop passes its first point (the middle of that corner).
        std::size_t first = 0;
        // Only the first corner's samples, at most nine, are searched, so another part of the loop
        // passing close by cannot be picked.
        float best = 1e30f;
        for (std::size_t i = 0; i < samples_.size() && i <= std::size_t(kCornerSamples); ++i) {
            float d = glm::length(samples_[i] - pts[0]);
            if (d < best) best = d, first = i;
        }
        std::rotate(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(first), samples_.end());
        // Repeating the first sample gives the last side its length. It must follow the rotation,
        // or the copy would end up inside the loop.
        samples_.push_back(samples_.front());
    }
    cumulative_.resize(samples_.size());
    cumulative_[0] = 0.0f;
    for (std::size_t i = 1; i < samples_.size(); ++i)
        cumulative_[i] = cumulative_[i - 1] + glm::length(samples_[i] - samples_[i - 1]);
}

float TrafficPath::Wrap(float d) const {
    float len = length();
    if (len <= 0.0f) return 0.0f;
    if (closed) return Mathf::Repeat(d, len);
    return Mathf::Clamp(d, 0.0f, len);
}

int TrafficPath::Segment(float d) const {
    // With distances 0, 10 and 25, d = 12 gives segment 1. At d = 25 the search runs off the end
    // and the clamp brings it back to 1, so i + 1 stays valid; callers make sure there are two
    // samples.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    int i = static_cast<int>(it - cumulative_.begin()) - 1;
    return std::clamp(i, 0, static_cast<int>(cumulative_.size()) - 2);
}

Vec3 TrafficPath::PointAt(float distance) const {
    if (samples_.size() < 2) return samples_.empty() ? transform().position() : samples_[0];
    float d = Wrap(distance);
    int i = Segment(d);
    float span = cumulative_[i + 1] - cumulative_[i];
    float t = span > 1e-6f ? (d - cumulative_[i]) / span : 0.0f;
    return samples_[i] + (samples_[i + 1] - samples_[i]) * t;
}

Vec3 TrafficPath::DirectionAt(float distance) const {
    if (samples_.size() < 2) return kForward;
    // Measuring across two metres smooths the small kinks between samples. If both points
    // coincide, as on a tight turn back, the segment's own direction is used.
    Vec3 a = PointAt(distance - 1.0f), b = PointAt(distance + 1.0f);
    Vec3 d = b - a;
    float l = glm::length(d);
    if (l < 1e-5f) {
        int i = Segment(Wrap(distance));
        d = samples_[i + 1] - samples_[i];
        l = glm::length(d);
    }
    return l > 1e-5f ? d / l : kForward;
}

float TrafficPath::ClosestDistance(const Vec3& p) const {
    float best = 1e30f, at = 0.0f;
    for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
        Vec3 a = samples_[i], ab = samples_[i + 1] - a;
        float l2 = glm::dot(ab, ab);
        // The nearest point on the segment, held between its ends. Squared distances are enough
        // for comparing, and on a tie the earlier segment wins.
        float t = l2 > 0.0f ? Mathf::Clamp01(glm::dot(p - a, ab) / l2) : 0.0f;
        Vec3 q = a + ab * t;
        float dist = glm::dot(p - q, p - q);
        if (dist < best) {
            best = dist;
            at = cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * t;
        }
    }
    return at;
}

}  // namespace haulage
