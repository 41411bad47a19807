#pragma once
// What the drift track builder's parts share (DriftTrackBuilder*.cpp): the materials of
// one build, geometry gathered per material, the baked light of a night track's lamps and
// the lines along the road's edges.
#include "engine/render/MeshBuilder.h"
#include "scenes/career/CareerEnvironment.h"
#include "scenes/drift/DriftTrack.h"

#include <memory>
#include <string>
#include <vector>

namespace haulage {

class GameObject;
class Material;
class MeshRenderer;
class Texture2D;
class Transform;

namespace drift_track_detail {

// Geometry is gathered per material in the career environment's batches.
using career_detail::Batch;
using career_detail::Hash01;
using career_detail::Rgb;

// A ball squashed to `radii`, turned by `yaw` (rocks, crowns of trees).
void Ball(Batch& batch, const Vec3& centre, const Vec3& radii, float yaw, const Vec4& color);

// The materials of one build (shared by every piece of the track).
struct Kit {
    Material* road = nullptr;      // tarmac with its edge lines
    Material* paint = nullptr;     // white paint on the road (grid boxes)
    Material* chequer = nullptr;   // the finish line
    Material* kerb = nullptr;
    Material* grass = nullptr;
    Material* sand = nullptr;
    Material* concrete = nullptr;  // quays, ledges, barriers, pavements
    Material* ground = nullptr;    // the ground round the track
    Material* rock = nullptr;
    Material* tyres = nullptr;
    Material* metal = nullptr;     // rails, posts, cranes, lamp posts
    Material* containers = nullptr;  // ribbed steel, coloured by vertex
    Material* facade = nullptr;    // house fronts with windows (lit at night)
    Material* painted = nullptr;   // plain surfaces coloured by vertex (roofs, hangars, planes)
    Material* leaves = nullptr;    // trees (bark and crowns)
    Material* water = nullptr;
    Material* glow = nullptr;      // additive: lamp heads, light cones, nitro glows
    Material* banner = nullptr;    // sponsor boards and billboards
};
Kit MakeKit(const DriftTrack& track);

// Light on the ground from a night track's lamps: a colour to multiply a surface's own by
// (1 where no lamp reaches; always 1 on other tracks).
class LampLight {
public:
    explicit LampLight(const DriftTrack& track);
    Vec4 At(const Vec3& p) const;
    bool any() const { return !lamps_.empty(); }

private:
    struct Pool {
        Vec3 centre;  // on the ground under the lamp's head
        float range;
        Vec3 colour;
    };
    std::vector<Pool> lamps_;
    std::vector<std::vector<int>> cells_;
    Vec2 origin_{0.0f};
    int cols_ = 0, rows_ = 0;
    static constexpr float kCell = 30.0f;
};

// Where the road's edge stuff stands: a point `out` metres beyond centre point i's edge on
// `side` (0: the edge), at the road's height there.
Vec3 Beyond(const DriftTrack& t, int i, DriftSide side, float out);
// How far beyond the edge what lies there reaches (the run-off, the ledge; 0 at a wall).
float Reach(const DriftEdge& e);
// The outward direction of `side` at centre point i (horizontal, unit).
Vec3 Outward(const DriftTrack& t, int i, DriftSide side);

// Parts of the build, each in its own source file.
void BuildGround(const DriftTrack& t, const Kit& kit, const LampLight& light, Transform* root);
void BuildScenery(const DriftTrack& t, const Kit& kit, const LampLight& light, Transform* root, Transform* solids);
void BuildLamps(const DriftTrack& t, const Kit& kit, Transform* root);
void BuildFinishGantry(const DriftTrack& t, const Kit& kit, const LampLight& light, Transform* root, Transform* solids);

// A solid box collider (a static object on the barrier layer).
GameObject* SolidBox(const std::string& name, Transform* parent, const Vec3& centre, const Vec3& size, float yaw);

}  // namespace drift_track_detail
}  // namespace haulage
