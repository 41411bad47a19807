// The forty levels: read from the level files, turned into points, rings, arrows and volumes,
// and given their looks: blue hoops for the rings, floating yellow arrows along the route,
// a glowing bay at every point the truck drives into, and the reverse marker at City 3's
// staging spot. Weather zones and the spawn and failure volumes stay unseen.
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "game/career/AlwaysFaceCam.h"
#include "game/career/CareerLevelBuilder.h"
#include "game/career/CareerLevelData.h"
#include "game/career/CareerLevelLoader.h"
#include "game/career/GameManager.h"
#include "game/career/ReverseTruckTrigger.h"
#include "scenes/career/CareerEnvironment.h"
#include "scenes/career/CareerSceneBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <map>

namespace haulage::career_detail {

namespace {

// A hoop standing up across the road: a torus in the local x/y plane, its foot at the origin.
Mesh* Hoop(float radius) {
    MeshBuilder b;
    const int segs = 40, sides = 8;
    const float tube = 0.35f;
    for (int i = 0; i <= segs; ++i) {
        float a = 2.0f * Mathf::PI * i / segs;
        Vec3 centre(std::cos(a) * radius, radius + std::sin(a) * radius, 0.0f);
        Vec3 out(std::cos(a), std::sin(a), 0.0f);
        for (int j = 0; j <= sides; ++j) {
            float c = 2.0f * Mathf::PI * j / sides;
            Vec3 n = out * std::cos(c) + Vec3(0.0f, 0.0f, std::sin(c));
            b.AddVertex(centre + n * tube, n, Vec2(static_cast<float>(i) / segs, static_cast<float>(j) / sides));
        }
    }
    for (int i = 0; i < segs; ++i)
        for (int j = 0; j < sides; ++j) {
            std::uint32_t a = i * (sides + 1) + j, bb = (i + 1) * (sides + 1) + j;
            b.AddTriangle(a, a + 1, bb);
            b.AddTriangle(a + 1, bb + 1, bb);
        }
    Mesh* m = Assets::Create<Mesh>("Ring Hoop");
    b.WriteTo(*m);
    m->RecalculateNormals();
    return m;
}

// A flat arrow head (triangle prism) built by hand: two triangles and the sides.
Mesh* ArrowHead() {
    MeshBuilder b;
    const float w = 1.2f, len = 1.6f, t = 0.25f;
    // The head lies in the local y/z plane like the shaft: upright, pointing +Z.
    Vec3 A(0.0f, 0.0f, len), B(0.0f, w, 0.0f), C(0.0f, -w, 0.0f);
    for (float x : {-t, t}) {
        Vec3 o(x, 0.0f, 0.0f);
        std::uint32_t a = b.AddVertex(A + o, Vec3(x > 0 ? 1.0f : -1.0f, 0, 0), {0, 0});
        std::uint32_t bb = b.AddVertex(B + o, Vec3(x > 0 ? 1.0f : -1.0f, 0, 0), {0, 1});
        std::uint32_t c = b.AddVertex(C + o, Vec3(x > 0 ? 1.0f : -1.0f, 0, 0), {1, 0});
        if (x > 0) b.AddTriangle(a, c, bb);
        else b.AddTriangle(a, bb, c);
    }
    b.AddQuad(A + Vec3(-t, 0, 0), B + Vec3(-t, 0, 0), B + Vec3(t, 0, 0), A + Vec3(t, 0, 0));
    b.AddQuad(C + Vec3(-t, 0, 0), A + Vec3(-t, 0, 0), A + Vec3(t, 0, 0), C + Vec3(t, 0, 0));
    b.AddQuad(B + Vec3(-t, 0, 0), C + Vec3(-t, 0, 0), C + Vec3(t, 0, 0), B + Vec3(t, 0, 0));
    Mesh* mesh = Assets::Create<Mesh>("Route Arrow Head");
    b.WriteTo(*mesh);
    mesh->RecalculateNormals();
    return mesh;
}

struct Dressing {
    Material* ring;
    Material* arrow;
    Material* bayGlow;
    Material* bayLines;
    Material* reverseGlow;
    Material* reverseSign;
    Mesh* cube;
    Mesh* arrowHead;
    Mesh* arrowMesh;
    std::map<int, Mesh*> hoops;  // by radius in decimetres
};

void DressRing(Dressing& d, GameObject* ring, float radius) {
    int key = static_cast<int>(std::lround(radius * 10.0f));
    Mesh*& mesh = d.hoops[key];
    if (!mesh) mesh = Hoop(radius);
    GameObject* hoop = GameObject::Create("Hoop", &ring->transform());
    hoop->AddComponent<MeshRenderer>(mesh, d.ring)->castShadows = false;
}

// An arrow floating over the road, made of two crossed fins so that it reads from the side
// and from behind: one standing up, one lying flat; tilted, its tail raised toward a camera
// following the truck. One mesh for all of them.
Mesh* CrossedArrow(const Mesh& cube, const Mesh& head) {
    MeshBuilder b;
    for (float roll : {0.0f, 90.0f}) {
        Mat4 fin = glm::mat4_cast(Euler(15.0f, 0.0f, 0.0f)) * glm::mat4_cast(Euler(0.0f, 0.0f, roll));
        b.Append(cube, fin * glm::scale(glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, -0.8f)), Vec3(0.3f, 0.9f, 2.2f)));
        b.Append(head, fin * glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, 0.3f)));
    }
    Mesh* mesh = Assets::Create<Mesh>("Route Arrow");
    b.WriteTo(*mesh);
    return mesh;
}

void DressArrow(Dressing& d, GameObject* arrow) {
    GameObject* body = GameObject::Create("Arrow", &arrow->transform());
    body->transform().SetLocalPosition(Vec3(0.0f, 3.4f, 0.0f));
    body->AddComponent<MeshRenderer>(d.arrowMesh, d.arrow)->castShadows = false;
}

// The bay of a point the truck drives into: a glowing box and painted corners.
void DressTriggerPoint(Dressing& d, Transform* point, const Vec3& size) {
    GameObject* glow = GameObject::Create("Point Glow", point);
    const float h = std::min(size.y, 3.0f);
    glow->transform().SetLocalPosition(Vec3(0.0f, h * 0.5f + 0.05f, 0.0f));
    glow->transform().SetLocalScale(Vec3(size.x, h, size.z));
    glow->AddComponent<MeshRenderer>(d.cube, d.bayGlow)->castShadows = false;
    Batch lines;
    const float hx = size.x * 0.5f, hz = size.z * 0.5f, w = 0.3f;
    lines.Box(Vec3(0.0f, 0.06f, hz), Vec3(size.x, 0.04f, w), 0.0f, Vec4(1.0f));
    lines.Box(Vec3(0.0f, 0.06f, -hz), Vec3(size.x, 0.04f, w), 0.0f, Vec4(1.0f));
    lines.Box(Vec3(hx, 0.06f, 0.0f), Vec3(w, 0.04f, size.z), 0.0f, Vec4(1.0f));
    lines.Box(Vec3(-hx, 0.06f, 0.0f), Vec3(w, 0.04f, size.z), 0.0f, Vec4(1.0f));
    MeshRenderer* r = lines.Write("Bay Lines", point, {d.bayLines}, false);
    r->transform().SetLocalPosition(Vec3(0.0f));
    r->transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// The reverse marker on a coupling point: a bay over the staging spot ahead of the trailer,
// its arrow pointing back at the trailer, and under it the trigger that starts the assisted
// reverse (the truck is put on the spot and backs onto the hitch by itself). The trigger
// hides the marker when it fires; the marker goes with its point.
GameObject* ReverseMarker(Dressing& d, Transform* point) {
    Transform* spot = point->childCount() > 0 ? point->GetChild(0) : nullptr;  // the point's Marker
    GameObject* marker = GameObject::Create("level2ReverseTrigger", point);
    if (spot) marker->transform().SetPositionAndRotation(spot->position(), spot->rotation());
    const Vec3 size(4.5f, 3.0f, 7.0f);
    GameObject* glow = GameObject::Create("Reverse Glow", &marker->transform());
    glow->transform().SetLocalPosition(Vec3(0.0f, size.y * 0.5f + 0.05f, 0.0f));
    glow->transform().SetLocalScale(size);
    glow->AddComponent<MeshRenderer>(d.cube, d.reverseGlow)->castShadows = false;
    GameObject* arrow = GameObject::Create("Reverse Arrow", &marker->transform());
    arrow->transform().SetLocalPosition(Vec3(0.0f, 0.0f, -1.0f));
    arrow->transform().SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));
    DressArrow(d, arrow);
    // A sign over the bay, turned to whoever looks at it: a board with an arrow pointing down
    // at the spot.
    GameObject* sign = GameObject::Create("Reverse Sign", &marker->transform());
    sign->transform().SetLocalPosition(Vec3(0.0f, 5.2f, 0.0f));
    sign->AddComponent<AlwaysFaceCam>();
    GameObject* board = GameObject::Create("Board", &sign->transform());
    board->transform().SetLocalScale(Vec3(2.0f, 2.0f, 0.12f));
    board->AddComponent<MeshRenderer>(d.cube, d.reverseSign)->castShadows = false;
    GameObject* head = GameObject::Create("Arrow Head", &sign->transform());
    // The head lies in its y/z plane pointing +Z: turned to lie on the board pointing down.
    head->transform().SetLocalPosition(Vec3(0.0f, -0.35f, 0.1f));
    head->transform().SetLocalRotation(glm::quat_cast(glm::mat3(Vec3(0.0f, 0.0f, 1.0f), Vec3(-1.0f, 0.0f, 0.0f),
                                                                Vec3(0.0f, -1.0f, 0.0f))));
    head->transform().SetLocalScale(Vec3(0.2f, 0.45f, 0.45f));
    head->AddComponent<MeshRenderer>(d.arrowHead, d.arrow)->castShadows = false;
    GameObject* shaft = GameObject::Create("Arrow Shaft", &sign->transform());
    shaft->transform().SetLocalPosition(Vec3(0.0f, 0.35f, 0.1f));
    shaft->transform().SetLocalScale(Vec3(0.35f, 0.8f, 0.05f));
    shaft->AddComponent<MeshRenderer>(d.cube, d.arrow)->castShadows = false;

    GameObject* trigger = GameObject::Create("ReverseTruckTrigger", &marker->transform());
    auto* box = trigger->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = Vec3(0.0f, size.y * 0.5f, 0.0f);
    box->size = size;
    trigger->AddComponent<ReverseTruckTrigger>();
    return marker;
}

}  // namespace

std::vector<CareerLevelData> LoadLevels() {
    std::vector<CareerLevelData> levels;
    std::vector<std::string> errors;
    const auto folder = CareerLevelLoader::DefaultFolder();
    if (!CareerLevelLoader::LoadAll(folder, levels, errors)) {
        Log::Error("career scene: the level files in {} could not all be read ({} messages)", folder.string(),
                   errors.size());
        for (const std::string& e : errors) Log::Error("career scene: {}", e);
    }
    return levels;
}

std::vector<Vec2> KeepClearSpots(const std::vector<CareerLevelData>& levels, int modeFrom, int modeTo,
                                 bool withDrivingLines) {
    std::vector<Vec2> out;
    for (const CareerLevelData& l : levels) {
        if (l.mode < modeFrom || l.mode > modeTo) continue;
        for (const CareerPoint& p : l.points) {
            out.emplace_back(p.position.x, p.position.z);
            for (const CareerPose& q : p.poses) {
                out.emplace_back(q.position.x, q.position.z);
                // The clear ground in front of a trailer's pose.
                Vec3 ahead = q.position + Euler(0.0f, q.yaw, 0.0f) * Vec3(0.0f, 0.0f, 22.0f);
                out.emplace_back(ahead.x, ahead.z);
            }
            if (!withDrivingLines) continue;
            for (std::size_t i = 0; i + 1 < p.via.size(); ++i) {
                Vec2 a = p.via[i], b = p.via[i + 1];
                // Every 8 m, and at most a thousand spots a stretch whatever its length.
                int n = static_cast<int>(std::clamp(glm::length(b - a) / 8.0f, 1.0f, 1000.0f));
                for (int k = 0; k <= n; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / n));
            }
        }
        for (const CareerRing& r : l.rings) out.emplace_back(r.position.x, r.position.z);
    }
    return out;
}

GameObject* BuildLevels(GameManager& gm, const std::vector<CareerLevelData>& levels, const Kit& kit) {
    GameObject* holder = GameObject::Create("Career Levels");
    std::vector<CareerLevelObjects> built = CareerLevelBuilder::BuildAll(levels, gm, &holder->transform());

    Dressing d{};
    d.ring = Assets::Create<Material>(ShaderKind::Unlit, Vec4(0.15f, 0.55f, 1.0f, 1.0f), nullptr, "Ring Blue");
    d.arrow = Assets::Create<Material>(ShaderKind::Unlit, Vec4(1.0f, 0.85f, 0.1f, 1.0f), nullptr, "Route Arrow Yellow");
    d.arrow->doubleSided = true;
    d.bayGlow = Assets::Create<Material>(ShaderKind::Additive, Vec4(0.10f, 0.38f, 0.12f, 1.0f), nullptr, "Point Glow");
    d.bayGlow->doubleSided = true;
    d.bayLines = Assets::Create<Material>(ShaderKind::Unlit, Vec4(1.0f, 0.9f, 0.2f, 1.0f), nullptr, "Bay Lines");
    d.reverseGlow = Assets::Create<Material>(ShaderKind::Additive, Vec4(0.10f, 0.22f, 0.45f, 1.0f), nullptr, "Reverse Glow");
    d.reverseGlow->doubleSided = true;
    d.reverseSign = Assets::Create<Material>(ShaderKind::Unlit, Vec4(0.12f, 0.32f, 0.75f, 1.0f), nullptr, "Reverse Sign Blue");
    d.cube = kit.cube;
    d.arrowHead = ArrowHead();
    d.arrowMesh = CrossedArrow(*d.cube, *d.arrowHead);

    for (std::size_t i = 0; i < built.size() && i < levels.size(); ++i) {
        const CareerLevelData& data = levels[i];
        const CareerLevelObjects& o = built[i];
        for (std::size_t k = 0; k < o.rings.size() && k < data.rings.size(); ++k) DressRing(d, o.rings[k], data.rings[k].radius);
        for (GameObject* a : o.routeArrows) DressArrow(d, a);
        for (std::size_t k = 1; k < o.points.size() && k < data.points.size(); ++k)
            if (data.points[k].reachedBy == PointReach::Trigger) DressTriggerPoint(d, o.points[k], data.points[k].size);
        // City 3 (level index 2) couples its tanker with the assisted reverse. (City 2 cannot:
        // its truck hides its coupling point whenever it is shown again, as the reverse does.)
        if (data.mode == 1 && data.levelIndex == 2 && o.points.size() > 1 && data.points.size() > 1 &&
            data.points[1].reachedBy == PointReach::Coupling)
            gm.level2ReverseTrigger = ReverseMarker(d, o.points[1]);
    }
    return holder;
}

}  // namespace haulage::career_detail
