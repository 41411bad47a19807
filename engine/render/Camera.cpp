/*
 * Converts points between world, viewport and screen, and keeps the list of enabled cameras from
 * which main() picks. World to screen goes through the view matrix, the projection and then the
 * camera's rect; the reverse path undoes these in the opposite order. Both directions use
 * AspectFor and the same matrices, so they must change together.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace haulage {
namespace {
std::vector<Camera*>& List() {
    static std::vector<Camera*> l;
    return l;
}
}  // namespace

Mat4 Camera::worldToCameraMatrix() const {
    // Position and rotation only: a scaled camera object must not scale the view.
    Mat4 pose = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // The limits keep near above zero and far beyond near, since the projection divides by their
    // difference.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    aspect = std::max(aspect, 1e-4f);
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    float fov = Mathf::Clamp(fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad;
    return glm::perspectiveLH_NO(fov, aspect, n, f);
}

float Camera::AspectFor(int screenWidth, int screenHeight) const {
    float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    if (RenderTexture* t = targetTexture.get()) {
        w = static_cast<float>(t->width);
        h = static_cast<float>(t->height);
    }
    // rect holds fractions of the target: 1280x720 with a rect half as wide gives 640 / 720, about
    // 0.89.
    w *= rect.z;
    h *= rect.w;
    return h > 0.0f ? w / h : 1.0f;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, float aspect) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix(aspect) * view;
    // Keeps the division finite for a point level with a perspective camera, where clip.w is 0.
    float w = std::fabs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    Vec2 ndc = Vec2(clip) / w;
    // z is the view-space depth, not the projected one, so it is negative behind the camera and
    // can be fed back to ViewportToWorldPoint.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport, float aspect) const {
    Vec2 ndc = Vec2(viewport) * 2.0f - 1.0f;
    Mat4 invProj = glm::inverse(projectionMatrix(aspect));
    // A point on the near plane under the pixel, then along its ray to depth z.
    Vec4 nearPt = invProj * Vec4(ndc, -1.0f, 1.0f);
    nearPt /= nearPt.w;
    Vec3 viewPos;
    if (orthographic) {
        // Orthographic rays are parallel, so x and y hold at every depth.
        viewPos = Vec3(nearPt.x, nearPt.y, viewport.z);
    } else {
        // Scaled to z == 1, the ray reaches the wanted depth when multiplied by it.
        Vec3 dir = Vec3(nearPt) / std::max(nearPt.z, 1e-9f);  // z == 1
        viewPos = dir * viewport.z;
    }
    Mat4 camToWorld = glm::inverse(worldToCameraMatrix());
    return Vec3(camToWorld * Vec4(viewPos, 1.0f));
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, int screenWidth, int screenHeight) const {
    Vec3 v = WorldToViewportPoint(world, AspectFor(screenWidth, screenHeight));
    float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    // With rect.x and rect.z both 0.5 on 1280 pixels, a viewport x of 0.5 lands at 0.75 * 1280 =
    // 960.
    return {(rect.x + v.x * rect.z) * w, (rect.y + v.y * rect.w) * h, v.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen, int screenWidth, int screenHeight) const {
    float w = static_cast<float>(std::max(1, screenWidth)), h = static_cast<float>(std::max(1, screenHeight));
    Vec3 v((screen.x / w - rect.x) / std::max(rect.z, 1e-6f), (screen.y / h - rect.y) / std::max(rect.w, 1e-6f), screen.z);
    return ViewportToWorldPoint(v, AspectFor(screenWidth, screenHeight));
}

void Camera::OnEnable() { List().push_back(this); }

void Camera::OnDisable() { std::erase(List(), this); }

// The live list, not a copy: enabling or disabling a camera during a loop over it changes the list
// being walked.
const std::vector<Camera*>& Camera::allCameras() { return List(); }

Camera* Camera::main() {
    Camera* best = nullptr;
    // A tagged camera wins whatever its depth or target. Otherwise equal depths keep the one
    // enabled first, and with no candidate the result is null.
    for (Camera* c : List())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    for (Camera* c : List())
        if (!c->targetTexture && (!best || c->depth > best->depth)) best = c;
    return best;
}

}  // namespace haulage
