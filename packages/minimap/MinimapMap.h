#pragma once
// The minimap: a round or square window (this object, usually clipped by a RectMask2D)
// onto a map of the level with the followed target at its centre, turned so that the
// target's heading points up (unless `rotateWithTarget` is off), and markers for places.
//
// The map is either a picture (`mapImage`, a child covering the world rectangle
// worldMin..worldMax in x/z, north up) that slides and turns under the window, or a live
// view from `mapCamera`, a top-down camera kept above the target that renders into the
// picture shown. Markers sit on the window at their place, pinned to its edge when out
// of range, and stay upright.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace haulage {

class Camera;
class GameObject;
class MinimapMarker;
class RectTransform;
class Transform;
struct Sprite;

class MinimapMap : public Component {
public:
    Ref<Transform> target;
    Ref<RectTransform> mapImage;   // the picture
    Vec2 worldMin{-500.0f, -500.0f};  // x, z the picture's bottom-left shows
    Vec2 worldMax{500.0f, 500.0f};
    Ref<Camera> mapCamera;         // live map instead of a picture's slide
    float cameraHeight = 120.0f;
    bool rotateWithTarget = true;
    Ref<RectTransform> markerLayer;  // parent of the markers' graphics; this object when empty
    Ref<RectTransform> targetArrow;  // the centre icon; turns when the map does not
    float edgeMargin = 12.0f;        // units kept between a pinned marker and the edge

    void SetTarget(Transform* t) { target = t; }
    // A marker at `place` showing a copy of `graphic` whose icon image gets `icon` in
    // `iconColor`. A place has at most one marker: a second call replaces the first.
    MinimapMarker* AddMarker(Transform* place, const GameObject* graphic, std::shared_ptr<const Sprite> icon,
                             const Vec4& iconColor);
    void RemoveMarker(MinimapMarker* marker);
    const std::vector<Ref<MinimapMarker>>& markers() const { return markers_; }

    // Map units (this window's, from its centre) per metre of the world.
    float UnitsPerMetre() const;
    // Where a world point shows on the window, from its centre, before pinning.
    Vec2 WorldToWindow(const Vec3& world) const;
    // The turn of the map (degrees, counter-clockwise on screen).
    float MapAngle() const;

    void Attach(MinimapMarker& marker);
    void Detach(MinimapMarker& marker);

    void LateUpdate() override;

private:
    void PlaceMarker(MinimapMarker& m, float angle);
    std::vector<Ref<MinimapMarker>> markers_;
};

}  // namespace haulage
