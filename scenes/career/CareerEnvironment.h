#pragma once
// Pieces the two career environments are built from: geometry gathered per material into
// one mesh (one draw call for all the buildings of the City, one for all its trees), solid
// boxes for what a truck must not drive through, and the scatter rules that keep scenery
// off the roads, out of the lots and away from where the levels put the truck.
#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"
#include "scenes/career/CareerRoads.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace haulage {

class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Transform;
class Texture2D;
class AudioClip;

namespace career_detail {

// Geometry for one renderer, gathered before it is written.
class Batch {
public:
    // A box of `size` centred at `centre`, turned by `yaw` degrees, in `color`.
    void Box(const Vec3& centre, const Vec3& size, float yaw, const Vec4& color, int subMesh = 0);
    // A box with its uv in metres (walls, kerbs that carry a texture).
    void TexturedBox(const Vec3& centre, const Vec3& size, float yaw, const Vec4& color, float uvPerMetre,
                     int subMesh = 0);
    void Cylinder(const Vec3& base, float radius, float height, const Vec4& color, int segments = 10,
                  int subMesh = 0);
    void Cone(const Vec3& base, float radius, float height, const Vec4& color, int segments = 8, int subMesh = 0);
    // Any mesh placed by `m`.
    void Append(const Mesh& mesh, const Mat4& m, const Vec4& color = Vec4(1.0f), int subMesh = 0);
    // A flat quad on the ground (y = lift), the rectangle centre +- half extents turned by yaw.
    void GroundQuad(const Vec2& centre, const Vec2& size, float yaw, float lift, const Vec4& color,
                    float uvPerMetre = 0.0f, int subMesh = 0);
    bool empty() const { return builder_.empty(); }
    MeshBuilder& builder() { return builder_; }

    // Writes the geometry into a renderer on a new object under `parent`.
    MeshRenderer* Write(const std::string& name, Transform* parent, std::vector<Material*> materials,
                        bool castShadows = true);

private:
    MeshBuilder builder_;
};

// A solid box collider (a static object) standing on nothing but itself.
GameObject* SolidBox(const std::string& name, Transform* parent, const Vec3& centre, const Vec3& size,
                     float yaw = 0.0f);

// Where scenery may not go: near the roads and the water, in the lots, near the levels'
// start spots and driving lines.
struct ScatterRules {
    const CareerRoadNetwork* roads = nullptr;
    float roadMargin = 6.0f;   // metres from a road's edge
    float placeMargin = 4.0f;  // metres round a lot
    float waterMargin = 6.0f;  // metres from the water's edge
    std::vector<Vec2> keepClear;  // start spots and driving lines
    float keepClearRadius = 14.0f;
    // Sorts the roads, the water and the spots into cells; call once the fields are set.
    void Prepare();
    bool Allowed(Vec2 p, float radius) const;
    // Inside a lot: only the streets and the levels' spots count.
    bool AllowedInLot(Vec2 p, float radius) const;

private:
    struct Segment {
        Vec2 a, b;
        float reach;  // half its width and the margin kept from it
    };
    static constexpr float kCell = 40.0f;
    std::vector<Segment> segments_;
    std::vector<std::vector<int>> segmentCells_, spotCells_;
    Vec2 origin_{0.0f};
    int cols_ = 0, rows_ = 0;
    float widestReach_ = 0.0f;
    bool prepared_ = false;
    int CellOf(Vec2 p) const;
    bool NearSegment(Vec2 p, float radius, bool roadsOnly, float roadReachOverride) const;
    bool NearSpot(Vec2 p, float radius) const;
};

// A deterministic random number in [0, 1) for scatter (it keeps the game's Random alone).
float Hash01(int a, int b, int salt = 0);

// Textures and sounds made in code once per run and shared by every load of the scene
// (making them is the slow part of building it).
Texture2D* CachedTexture(const std::string& key, const std::function<std::unique_ptr<Texture2D>()>& make);
std::shared_ptr<AudioClip> CachedClip(const std::string& key, const std::function<std::shared_ptr<AudioClip>()>& make);

// Colours shared by the builders.
Vec4 Rgb(int r, int g, int b, float a = 1.0f);

// The tree texture: bark on its left half, leaves on its right; green or snowed.
Texture2D* TreeTexture(bool snow);
// A tree (trunk and crown) using the halves of the tree texture.
void Tree(Batch& batch, const Vec3& base, float height, float width, int kind);

}  // namespace career_detail

}  // namespace haulage
