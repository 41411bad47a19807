#pragma once
// The scene's tyre marks: one mesh in world space, fed from a ring buffer of mark
// sections. Each sliding wheel (WheelSkidmarksDrift) adds a section every physics step,
// chained to its previous one, so that consecutive sections form a strip of quads; the
// mesh is rebuilt after the frame's movement whenever sections were added. Drawn with a
// material that takes the darkness from the vertex alpha.
#include "engine/core/Core.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace haulage {

class SkidmarksDrift : public Component {
public:
    SkidmarksDrift() = default;
    SkidmarksDrift(const SkidmarksDrift&) = default;

    struct markSection {
        Vec3 pos{0.0f};      // centre, lifted along the normal
        Vec3 normal{0.0f};
        Vec4 tangent{0.0f};  // (sideways direction, 1)
        Vec3 posl{0.0f}, posr{0.0f};
        float intensity = 0.0f;  // darkness 0..1
        int lastIndex = 0;       // previous mark of the same strip, -1 at a strip's start
    };

    int maxMarks = 1024;
    float markWidth = 0.275f;
    float groundOffset = 0.02f;
    int numMarks = 0;  // marks added so far; mark k lives in slot k % maxMarks
    std::vector<markSection> skidmarks;
    bool updated = false;
    bool skidmake = false;

    // Adds a section; its mark number, or -1 when nothing was added.
    int AddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex);

    // The mesh the marks are written into (null before set-up).
    Mesh* mesh() const { return mesh_.get(); }
    // Segments in the mesh after the last rebuild.
    int segmentCount() const { return segments_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Rebuild();
    Ref<Mesh> mesh_;
    int segments_ = 0;
};

}  // namespace haulage
