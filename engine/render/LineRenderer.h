#pragma once
// A polyline drawn as a ribbon that turns to face the camera (guide lines, routes).
// Without a material it is drawn unlit in its vertex colours.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"

#include <vector>

namespace haulage {

class LineRenderer : public Component {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Vec4 startColor{1.0f};
    Vec4 endColor{1.0f};
    bool useWorldSpace = true;  // else the points are in the object's local space
    bool loop = false;          // joins the last point back to the first
    Ref<Material> material;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n);
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points);
    const std::vector<Vec3>& positions() const { return positions_; }

    // Ribbon in world space facing `cameraPos`; nothing for fewer than two points.
    void BuildMesh(const Vec3& cameraPos, MeshBuilder& out) const;
    // Shared by lines and trails: widths and colours per point.
    static void BuildRibbon(const std::vector<Vec3>& points, const std::vector<float>& widths,
                            const std::vector<Vec4>& colors, const Vec3& cameraPos, MeshBuilder& out);

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<LineRenderer*>& All();

private:
    std::vector<Vec3> positions_;
};

}  // namespace haulage
