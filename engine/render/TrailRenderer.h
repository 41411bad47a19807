#pragma once
// Leaves a fading ribbon behind a moving object (light trails of a racing truck): the
// object's positions of the last `time` seconds, widest and most opaque at the object.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"

#include <deque>
#include <vector>

namespace haulage {

class TrailRenderer : public Component {
public:
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer&) = default;

    float time = 1.0f;
    float startWidth = 0.3f;  // at the object
    float endWidth = 0.0f;    // at the oldest point
    Vec4 startColor{1.0f};
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    Ref<Material> material;

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void BuildMesh(const Vec3& cameraPos, MeshBuilder& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    static const std::vector<TrailRenderer*>& All();

private:
    struct Point {
        Vec3 position;
        float born;
    };
    std::deque<Point> points_;  // oldest first
};

}  // namespace haulage
