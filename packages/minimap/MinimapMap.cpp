/*
 * Each LateUpdate reads the target's position and yaw, moves either the camera or the picture to
 * match, and then places the markers with the same scale and turn through WorldToWindow. MapAngle
 * and UnitsPerMetre are the shared source of that turn and scale, so a change to either shifts
 * markers against the map. Markers are held as Refs, and those whose object is gone are dropped
 * before placing.
 */
#include "packages/minimap/MinimapMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "packages/minimap/MinimapMarker.h"

#include <algorithm>
#include <cmath>

namespace haulage {

namespace {
float YawOf(const Transform& t) {
    // Measured clockwise from north (+z): facing east (+x) gives 90.
    Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
Vec2 Rotate(Vec2 v, float degrees) {
    float a = degrees * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
Vec2 WindowSize(const RectTransform* rt) {
    if (!rt) return Vec2(0.0f);
    Vec2 s = rt->rect().size();
    // Falls back to the set size while the rectangle has no area.
    return (s.x > 0.0f && s.y > 0.0f) ? s : rt->sizeDelta;
}
}  // namespace

float MinimapMap::MapAngle() const {
    const Transform* t = target.get();
    // The clockwise yaw is used unchanged as a counter-clockwise turn, which brings the heading to
    // the top: facing east, the map turns by 90 and east points up.
    return (rotateWithTarget && t) ? YawOf(*t) : 0.0f;
}

float MinimapMap::UnitsPerMetre() const {
    if (const Camera* cam = mapCamera.get(); cam && cam->orthographic && cam->orthographicSize > 0.0f)
        return WindowSize(GetComponent<RectTransform>()).y / (2.0f * cam->orthographicSize);
    const RectTransform* img = mapImage.get();
    float span = worldMax.x - worldMin.x;
    return (img && span > 0.0f) ? img->sizeDelta.x / span : 1.0f;
}

Vec2 MinimapMap::WorldToWindow(const Vec3& world) const {
    const Transform* t = target.get();
    Vec3 centre = t ? t->position() : Vec3(0.0f);
    // World x to the right and z up on the map; the map turns by the target's yaw.
    Vec2 d(world.x - centre.x, world.z - centre.z);
    return Rotate(d * UnitsPerMetre(), MapAngle());
}

MinimapMarker* MinimapMap::AddMarker(Transform* place, const GameObject* graphic, std::shared_ptr<const Sprite> icon,
                                     const Vec4& iconColor) {
    if (!place) return nullptr;
    // The old marker goes first, along with its graphic, to keep one marker per place.
    if (MinimapMarker* old = place->gameObject().GetComponent<MinimapMarker>()) RemoveMarker(old);
    auto* m = place->gameObject().AddComponent<MinimapMarker>();
    m->graphic = const_cast<GameObject*>(graphic);
    m->icon = std::move(icon);
    m->iconColor = iconColor;
    // The fields are filled in before Show, which is called last.
    m->map = this;
    Attach(*m);
    m->Show();
    return m;
}

void MinimapMap::RemoveMarker(MinimapMarker* marker) {
    if (!marker) return;
    Detach(*marker);
    if (GameObject* g = marker->shown_.get()) Destroy(g);
    marker->shown_ = nullptr;
    Destroy(marker);
}

void MinimapMap::Attach(MinimapMarker& marker) {
    // Attaching a marker twice leaves a single entry.
    for (auto& m : markers_)
        if (m.get() == &marker) return;
    markers_.emplace_back(&marker);
}

void MinimapMap::Detach(MinimapMarker& marker) {
    // Empty Refs are swept out along with the marker.
    std::erase_if(markers_, [&](const Ref<MinimapMarker>& m) { return !m || m.get() == &marker; });
}

void MinimapMap::PlaceMarker(MinimapMarker& m, float angle) {
    GameObject* g = m.shown_.get();
    if (!g) return;
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt) return;
    Vec2 p = WorldToWindow(m.transform().position());
    // Out of range: pinned to the window's edge in its direction.
    Vec2 half = WindowSize(GetComponent<RectTransform>()) * 0.5f - Vec2(edgeMargin);
    if (half.x > 0.0f && half.y > 0.0f) {
        // Dividing both axes by the larger overshoot keeps the direction: with half (88, 88), a
        // point at (176, 44) gives k = 2 and lands at (88, 22). If the margin uses up the window,
        // no pinning is done.
        float k = std::max(std::fabs(p.x) / half.x, std::fabs(p.y) / half.y);
        if (k > 1.0f) p /= k;
    }
    rt->anchoredPosition = p;
    rt->transform().SetLocalEulerAngles(Vec3(0.0f));
}

void MinimapMap::LateUpdate() {
    std::erase_if(markers_, [](const Ref<MinimapMarker>& m) { return !m; });
    const Transform* t = target.get();
    float angle = MapAngle();
    if (t) {
        Vec3 p = t->position();
        // A camera takes precedence; the picture is moved only when there is none.
        if (Camera* cam = mapCamera.get()) {
            // The live map looks straight down from above the target, turned with it.
            cam->transform().SetPositionAndRotation(Vec3(p.x, p.y + cameraHeight, p.z),
                                                    Euler(90.0f, rotateWithTarget ? YawOf(*t) : 0.0f, 0.0f));
        } else if (RectTransform* img = mapImage.get()) {
            Vec2 span = worldMax - worldMin;
            if (span.x > 0.0f && span.y > 0.0f) {
                Vec2 uv((p.x - worldMin.x) / span.x, (p.z - worldMin.y) / span.y);
                // With bounds of -500..500 and a picture 1000 wide, a target at x = 250 has u =
                // 0.75 and an offset of 250.
                Vec2 offset = (uv - Vec2(0.5f)) * img->sizeDelta;  // target seen from the picture's centre
                // Centring anchors and pivot makes the position count from the window's centre and
                // the turn go around the picture's centre.
                img->anchorMin = img->anchorMax = img->pivot = Vec2(0.5f);
                // The offset is turned with the picture, then negated to bring the target's spot
                // to the window's centre.
                img->anchoredPosition = -Rotate(offset, angle);
                img->transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, angle));
            }
        }
        // On a fixed map the arrow shows the heading instead; the minus converts clockwise yaw to
        // the counter-clockwise screen angle.
        if (RectTransform* arrow = targetArrow.get())
            arrow->transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, rotateWithTarget ? 0.0f : -YawOf(*t)));
    }
    for (auto& m : markers_)
        if (MinimapMarker* mk = m.get()) PlaceMarker(*mk, angle);
}

}  // namespace haulage
