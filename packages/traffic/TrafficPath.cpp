#include "packages/traffic/TrafficPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace haulage {

namespace {
constexpr int kSamplesPerSegment = 8;

Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
}  // namespace

void TrafficPath::Awake() { Rebuild(); }

void TrafficPath::Rebuild() {
    std::vector<Vec3> pts = points;
    if (pts.empty())
        for (Transform* c : transform().children())
            if (c->gameObject().name.rfind("Waypoint", 0) == 0) pts.push_back(c->position());
    samples_.clear();
    cumulative_.clear();
    const int n = static_cast<int>(pts.size());
    if (n < 2) {
        if (n == 1) samples_ = pts, cumulative_ = {0.0f};
        Log::Warn("traffic: path '{}' needs at least two points", name());
        return;
    }
    auto at = [&](int i) {
        if (closed) return pts[static_cast<std::size_t>((i % n + n) % n)];
        return pts[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    };
    const int segments = closed ? n : n - 1;
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < kSamplesPerSegment; ++k)
            samples_.push_back(CatmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), float(k) / kSamplesPerSegment));
    samples_.push_back(closed ? pts.front() : pts.back());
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
