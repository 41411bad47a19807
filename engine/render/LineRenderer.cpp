/*
 * Turns a list of points into a ribbon of triangles facing the camera and keeps the list of
 * enabled lines. BuildMesh works on a copy of the stored points: it moves them to world space if
 * needed, closes the loop and gives each point a width and a colour. BuildRibbon then makes the
 * geometry from those arrays alone, so it also serves callers with no LineRenderer. The result
 * depends on the camera position and has to be rebuilt when that moves.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace haulage {
namespace {
std::vector<LineRenderer*>& List() {
    static std::vector<LineRenderer*> l;
    return l;
}
}  // namespace

// Growing adds points at the origin, shrinking keeps the leading ones, and a negative count
// empties the line.
void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<std::size_t>(std::max(0, n)), Vec3(0.0f)); }

void LineRenderer::SetPosition(int index, const Vec3& p) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3(0.0f);
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::vector<Vec3> points) { positions_ = std::move(points); }

void LineRenderer::BuildMesh(const Vec3& cameraPos, MeshBuilder& out) const {
    if (positions_.size() < 2) return;
    std::vector<Vec3> pts = positions_;
    if (!useWorldSpace)
        for (auto& p : pts) p = transform().TransformPoint(p);
    // Done on the copy, so positions() never shows the extra point; 4 stored points give 5 here,
    // and the end width and colour fall back on the first point.
    if (loop) pts.push_back(pts.front());
    std::vector<float> widths(pts.size());
    std::vector<Vec4> colors(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Goes by index, not distance: three points get 0, 0.5 and 1 however they are spaced. The
        // size check above keeps the divisor from being zero.
        float t = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        widths[i] = Mathf::LerpUnclamped(startWidth, endWidth, t) * widthMultiplier;
        colors[i] = glm::mix(startColor, endColor, t);
    }
    BuildRibbon(pts, widths, colors, cameraPos, out);
}

void LineRenderer::BuildRibbon(const std::vector<Vec3>& points, const std::vector<float>& widths,
                               const std::vector<Vec4>& colors, const Vec3& cameraPos, MeshBuilder& out) {
    std::size_t n = points.size();
    if (n < 2) return;
    float total = 0.0f;
    for (std::size_t i = 1; i < n; ++i) total += glm::length(points[i] - points[i - 1]);
    float along = 0.0f;
    std::uint32_t prevA = 0, prevB = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // An inner point takes the direction between its two neighbours, which smooths the bend;
        // the end points have only one segment to use.
        Vec3 dir = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        if (glm::length(dir) < 1e-6f) dir = kForward;
        Vec3 toCam = cameraPos - points[i];
        Vec3 side = glm::cross(dir, toCam);
        // The cross product vanishes when the line runs straight at the camera. Up is tried next,
        // and a vertical line, parallel to that too, falls back to right.
        if (glm::length(side) < 1e-6f) side = glm::cross(dir, kUp);
        if (glm::length(side) < 1e-6f) side = kRight;
        side = glm::normalize(side) * (widths[i] * 0.5f);
        if (i > 0) along += glm::length(points[i] - points[i - 1]);
        // Goes by length, so texture is not stretched on long segments: segments of 1 and 3 give u
        // of 0, 0.25 and 1.
        float u = total > 0.0f ? along / total : 0.0f;
        Vec3 n3 = glm::length(toCam) > 1e-6f ? glm::normalize(toCam) : kUp;
        std::uint32_t a = out.AddVertex(points[i] + side, n3, {u, 0.0f}, colors[i]);
        std::uint32_t b = out.AddVertex(points[i] - side, n3, {u, 1.0f}, colors[i]);
        if (i > 0) {
            // With the line along X and the camera on +Z, side is -Y and both triangles have their
            // face normal towards +Z, at the viewer.
            out.AddTriangle(prevA, a, b);
            out.AddTriangle(prevA, b, prevB);
        }
        prevA = a;
        prevB = b;
    }
}

void LineRenderer::OnEnable() { List().push_back(this); }

void LineRenderer::OnDisable() { std::erase(List(), this); }

const std::vector<LineRenderer*>& LineRenderer::All() { return List(); }

}  // namespace haulage
