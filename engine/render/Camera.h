#pragma once
// A view of the scene. Cameras without a target texture draw onto the screen in order of
// `depth` (the highest on top, so with a full-screen rect it is the view); cameras with
// a target texture draw into it first (minimap, top-camera picture). The camera looks
// along its transform's +Z with +Y up; view space is left-handed like the world.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"

#include <cstdint>
#include <vector>

namespace haulage {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera&) = default;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, metres
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    Ref<RenderTexture> targetTexture;
    // Normalised viewport (x, y, width, height), origin bottom-left of the target.
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::uint32_t cullingMask = 0xffffffffu;  // bit per object layer
    // Fog and sky follow RenderSettings unless turned off for this camera (a map view).
    bool allowFog = true;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // Width over height of what the camera draws into, given the screen size in pixels.
    float AspectFor(int screenWidth, int screenHeight) const;
    // (x, y) in 0..1 from the bottom-left of the viewport, z = distance in front (metres).
    Vec3 WorldToViewportPoint(const Vec3& world, float aspect) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport, float aspect) const;
    // The same in pixels of a target of the given size (origin bottom-left).
    Vec3 WorldToScreenPoint(const Vec3& world, int screenWidth, int screenHeight) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen, int screenWidth, int screenHeight) const;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Camera*>& allCameras();
    // The enabled camera tagged "MainCamera", else the highest-depth one drawing to the screen.
    static Camera* main();
};

}  // namespace haulage
