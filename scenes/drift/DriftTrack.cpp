/*
 * Gives the track's enumerators their names, converts between yaws and directions, and answers
 * geometric questions about the closed loop of centre points. Forward is the base: Right is its
 * quarter turn, the edge and racing line points step sideways along Right, and IdealLapTime
 * measures between those racing line points. Distances are horizontal; Locate interpolates the
 * height separately. Nothing is cached, so Locate and CentreLength walk the whole loop on each
 * call. The point methods index `centre` unchecked, so i has to be in range.
 */
#include "scenes/drift/DriftTrack.h"

#include <cmath>
#include <limits>

namespace haulage {

namespace {

Vec2 XZ(const Vec3& v) { return {v.x, v.z}; }

}  // namespace

const char* DriftPlaceName(DriftPlace p) {
    switch (p) {
        case DriftPlace::Airfield: return "airfield";
        case DriftPlace::Harbour: return "harbour";
        case DriftPlace::City: return "city";
        case DriftPlace::Mountain: return "mountain";
    }
    // Only a value outside the enumerators gets here.
    return "?";
}

const char* DriftLightingName(DriftLighting l) {
    switch (l) {
        case DriftLighting::Day: return "day";
        case DriftLighting::Dusk: return "dusk";
        case DriftLighting::Night: return "night";
    }
    return "?";
}

const char* DriftEdgeKindName(DriftEdgeKind k) {
    switch (k) {
        case DriftEdgeKind::Wall: return "wall";
        case DriftEdgeKind::Grass: return "grass";
        case DriftEdgeKind::Sand: return "sand";
        case DriftEdgeKind::Drop: return "drop";
    }
    return "?";
}

const char* DriftWallStyleName(DriftWallStyle s) {
    switch (s) {
        case DriftWallStyle::Concrete: return "concrete";
        case DriftWallStyle::Tyres: return "tyres";
        case DriftWallStyle::Armco: return "armco";
        case DriftWallStyle::Fence: return "fence";
        case DriftWallStyle::Building: return "building";
        case DriftWallStyle::Containers: return "containers";
        case DriftWallStyle::Rock: return "rock";
    }
    return "?";
}

const char* DriftNitroKindName(DriftNitroKind k) { return k == DriftNitroKind::White ? "white" : "yellow"; }

const char* DriftSceneryKindName(DriftSceneryKind k) {
    switch (k) {
        case DriftSceneryKind::Hangar: return "hangar";
        case DriftSceneryKind::Tower: return "tower";
        case DriftSceneryKind::Plane: return "plane";
        case DriftSceneryKind::Tank: return "tank";
        case DriftSceneryKind::Crane: return "crane";
        case DriftSceneryKind::Containers: return "containers";
        case DriftSceneryKind::Warehouse: return "warehouse";
        case DriftSceneryKind::Ship: return "ship";
        case DriftSceneryKind::Building: return "building";
        case DriftSceneryKind::Tree: return "tree";
        case DriftSceneryKind::Pine: return "pine";
        case DriftSceneryKind::Rock: return "rock";
        case DriftSceneryKind::Grandstand: return "grandstand";
        case DriftSceneryKind::Billboard: return "billboard";
        case DriftSceneryKind::Marking: return "marking";
    }
    return "?";
}

// The arguments are x, then z, so the angle grows from +Z towards +X: (1, 1) gives 45 and (-1, 0)
// gives -90. Results lie between -180 and 180.
float DriftYawOf(Vec2 d) { return std::atan2(d.x, d.y) * Mathf::Rad2Deg; }

Vec2 DriftDirectionOf(float yaw) {
    const float r = yaw * Mathf::Deg2Rad;
    return {std::sin(r), std::cos(r)};
}

Vec3 DriftTrack::Forward(int i) const {
    if (Count() < 2) return Vec3(0.0f, 0.0f, 1.0f);
    Vec2 a = XZ(centre[Prev(i)].position), b = XZ(centre[i].position), c = XZ(centre[Next(i)].position);
    Vec2 d1 = b - a, d2 = c - b;
    const float l1 = glm::length(d1), l2 = glm::length(d2);
    // Both segments count as unit directions, so a long one does not outweigh a short one:
    // arriving along +Z and leaving along +X gives (1, 1), a yaw of 45. A segment of no length
    // adds nothing.
    Vec2 d = (l1 > 1e-6f ? d1 / l1 : Vec2(0.0f)) + (l2 > 1e-6f ? d2 / l2 : Vec2(0.0f));
    const float l = glm::length(d);
    // The two directions cancel where the road doubles back, as on a loop of two points. The
    // outgoing segment then decides, or +Z if it has no length.
    if (l < 1e-6f) d = l2 > 1e-6f ? d2 / l2 : Vec2(0.0f, 1.0f);
    else d /= l;
    return {d.x, 0.0f, d.y};
}

Vec3 DriftTrack::Right(int i) const {
    const Vec3 f = Forward(i);
    return {f.z, 0.0f, -f.x};
}

Vec3 DriftTrack::LeftEdgePoint(int i) const { return centre[i].position - Right(i) * centre[i].left; }
Vec3 DriftTrack::RightEdgePoint(int i) const { return centre[i].position + Right(i) * centre[i].right; }
Vec3 DriftTrack::RacingLinePoint(int i) const { return centre[i].position + Right(i) * centre[i].lineOffset; }

std::vector<float> DriftTrack::ArcLengths() const {
    std::vector<float> s(centre.size(), 0.0f);
    // The segment from the last point back to point 0 is not in this list; CentreLength includes
    // it.
    for (int i = 1; i < Count(); ++i)
        s[i] = s[i - 1] + glm::length(XZ(centre[i].position) - XZ(centre[i - 1].position));
    return s;
}

float DriftTrack::CentreLength() const {
    if (Count() < 2) return 0.0f;
    float total = 0.0f;
    for (int i = 0; i < Count(); ++i) total += glm::length(XZ(centre[Next(i)].position) - XZ(centre[i].position));
    return total;
}

const DriftEdge& DriftTrack::EdgeAt(DriftSide side, int i) const {
    // Static, so that the reference returned for an empty list stays valid.
    static const DriftEdge kNone;
    const std::vector<DriftEdge>& list = side == DriftSide::Left ? leftEdges : rightEdges;
    if (list.empty()) return kNone;
    const DriftEdge* found = &list.back();  // points before the first stretch belong to the last
    // Relies on the list being sorted: the last stretch starting at or before i wins. With
    // stretches from 0, 40 and 90, point 50 gets the one from 40.
    for (const DriftEdge& e : list)
        if (e.from <= i) found = &e;
    return *found;
}

DriftTrackSpot DriftTrack::Locate(Vec2 p) const {
    DriftTrackSpot best;
    best.distance = std::numeric_limits<float>::max();
    if (Count() < 2) return best;
    float arc = 0.0f;
    for (int i = 0; i < Count(); ++i) {
        const Vec3& A = centre[i].position;
        const Vec3& B = centre[Next(i)].position;
        const Vec2 a = XZ(A), b = XZ(B), d = b - a;
        const float len2 = glm::dot(d, d), len = std::sqrt(len2);
        // For a segment from (0, 0) to (0, 8) and p = (3, 2), t is 16 / 64 = 0.25, q is (0, 2),
        // and both distance and lateral are 3. The clamp keeps q on the segment.
        const float t = len2 > 1e-12f ? Mathf::Clamp01(glm::dot(p - a, d) / len2) : 0.0f;
        const Vec2 q = a + d * t;
        const float dist = glm::length(p - q);
        // Strictly less, so on a tie the earlier segment stays.
        if (dist < best.distance) {
            best.segment = i;
            best.t = t;
            best.arc = arc + len * t;
            best.distance = dist;
            best.height = A.y + (B.y - A.y) * t;
            // Right of the driving direction is (dz, -dx).
            const Vec2 right = len > 1e-6f ? Vec2(d.y, -d.x) / len : Vec2(1.0f, 0.0f);
            best.lateral = glm::dot(p - q, right);
        }
        arc += len;
    }
    return best;
}

DriftPose DriftTrack::FinishPose() const {
    if (centre.empty()) return {};
    const Vec3 f = Forward(0);
    return {centre[0].position, DriftYawOf({f.x, f.z})};
}

float DriftTrack::NodeYaw(int i) const {
    const int n = static_cast<int>(nodes.size());
    if (n < 2 || i < 0 || i >= n) return 0.0f;
    // The last node faces node 0.
    const Vec3 d = nodes[(i + 1) % n].position - nodes[i].position;
    return DriftYawOf({d.x, d.z});
}

float DriftTrack::IdealLapTime() const {
    float t = 0.0f;
    for (int i = 0; i < Count(); ++i) {
        const int j = Next(i);
        const float ds = glm::length(XZ(RacingLinePoint(j)) - XZ(RacingLinePoint(i)));
        const float v = 0.5f * (centre[i].lineSpeed + centre[j].lineSpeed);
        // Eight metres between speeds of 10 and 30 m/s take 8 / 20 = 0.4 s. The test avoids a
        // division by zero.
        if (v > 0.0f) t += ds / v;
    }
    return t;
}

}  // namespace haulage
