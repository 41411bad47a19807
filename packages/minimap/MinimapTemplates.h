#pragma once
// A ready-made minimap for a canvas: a square window in a corner with the map picture (or a
// live top-down view), an arrow for the followed target at its centre, a compass needle
// on its rim, and a marker graphic to give markers (inactive, a ring with an "Icon").
#include "engine/core/Math.h"

namespace haulage {

class Camera;
class GameObject;
class MinimapCompass;
class MinimapMap;
class RenderTexture;
class Texture2D;
class Transform;

class MinimapTemplates {
public:
    struct Parts {
        GameObject* root = nullptr;  // "Minimap": carries the map and the compass
        MinimapMap* map = nullptr;
        MinimapCompass* compass = nullptr;
        GameObject* markerGraphic = nullptr;  // "Minimap Item": the template for markers
        Camera* mapCamera = nullptr;          // the live view's camera, when there is no picture
    };
    // `picture` covers the world rectangle worldMin..worldMax (x, z), north up. Without a
    // picture a top-down camera renders the map live into a texture of its own.
    static Parts Create(Transform* parent, Texture2D* picture, Vec2 worldMin, Vec2 worldMax, float size = 300.0f);
};

}  // namespace haulage
