/*
 * Records where the object has been and turns those points into a camera-facing ribbon. LateUpdate
 * ages and adds points, BuildMesh hands them to LineRenderer, and enabled trails are found through
 * a shared list kept by OnEnable and OnDisable.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>

namespace haulage {
namespace {
std::vector<TrailRenderer*>& List() {
    static std::vector<TrailRenderer*> l;
    return l;
}
}  // namespace

// Points are added in time order, so expired ones are always at the front. Expiry runs before the
// emitting check, which lets a stopped trail still shrink away.
void TrailRenderer::LateUpdate() {
    float now = Time::time;
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    if (!emitting) return;
    Vec3 p = transform().position();
    if (points_.empty() || glm::length(p - points_.back().position) >= minVertexDistance)
        points_.push_back({p, now});
}

void TrailRenderer::BuildMesh(const Vec3& cameraPos, MeshBuilder& out) const {
    if (points_.empty()) return;
    std::vector<Vec3> pts;
    std::vector<float> widths;
    std::vector<Vec4> colors;
    float now = Time::time;
    auto add = [&](const Vec3& p, float age) {
        // With the defaults, a point 0.25 s old gets t = 0.25 and a width of 0.225. A zero time
        // gives 1 instead of dividing by zero.
        float t = time > 0.0f ? Mathf::Clamp01(age / time) : 1.0f;  // 0 at the object
        pts.push_back(p);
        widths.push_back(Mathf::LerpUnclamped(startWidth, endWidth, t));
        colors.push_back(glm::mix(startColor, endColor, t));
    };
    for (const Point& p : points_) add(p.position, now - p.born);
    // The head follows the object between recorded points.
    if (emitting && glm::length(transform().position() - points_.back().position) > 1e-4f) add(transform().position(), 0.0f);
    LineRenderer::BuildRibbon(pts, widths, colors, cameraPos, out);
}

void TrailRenderer::OnEnable() { List().push_back(this); }

void TrailRenderer::OnDisable() { std::erase(List(), this); }

const std::vector<TrailRenderer*>& TrailRenderer::All() { return List(); }

}  // namespace haulage
