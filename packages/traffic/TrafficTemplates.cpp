/*
 * Builds cars and whole traffic groups from generated boxes and cylinders. Car makes the body, its
 * collider and a TrafficCar whose settings match the shapes. PathGroup makes a path for each loop,
 * builds its curve and only then adds the cars, since their spacing comes from the path's length.
 * Cars are children of their path and paths of the group, so the group's active state governs them
 * all.
 */
#include "packages/traffic/TrafficTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficPath.h"

namespace haulage {

namespace {
// PathGroup takes these in turn with a modulo of 6, which must change with the number of entries.
const Vec4 kPalette[] = {{0.9f, 0.9f, 0.88f, 1.0f}, {0.15f, 0.3f, 0.7f, 1.0f}, {0.75f, 0.1f, 0.1f, 1.0f},
                         {0.2f, 0.2f, 0.22f, 1.0f}, {0.95f, 0.75f, 0.1f, 1.0f}, {0.2f, 0.55f, 0.3f, 1.0f}};

// The shared cube is stretched by the local scale, and `pos` is the block's centre. Blocks get no
// collider; the car's single box stands for them all.
GameObject* Block(Mesh* cube, const char* name, Transform* parent, const Vec3& pos, const Vec3& size, Material* m) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalScale(size);
    o->AddComponent<MeshRenderer>(cube, m);
    return o;
}
}  // namespace

TrafficCar* TrafficTemplates::Car(const Vec4& paint, Transform* parent, const std::string& name) {
    // One set of shapes per scene would do; cars are few, so each keeps its own.
    Mesh* cube = Assets::Adopt(ProceduralMesh::Box(Vec3(1.0f)));
    // The axle lies along x because TrafficCar::Place spins wheels about their local x. The radius
    // also appears as the wheel centres' height, which rests them on the ground, and as
    // wheelRadius below; change them together.
    Mesh* wheel = Assets::Adopt(ProceduralMesh::Cylinder(0.33f, 0.22f, 12, kRight, true));
    Material* body = Assets::Create<Material>(ShaderKind::Lit, paint);
    Material* glass = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.12f, 0.18f, 0.25f, 1.0f));
    Material* tyre = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.07f, 0.07f, 0.07f, 1.0f));
    Material* lamp = Assets::Create<Material>(ShaderKind::Unlit, Vec4(1.0f, 0.95f, 0.75f, 1.0f));

    GameObject* car = GameObject::Create(name, parent);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1200.0f;
    // Kinematic is what makes TrafficCar::Place move the car through the physics body after the
    // first placement.
    rb->SetIsKinematic(true);
    auto* col = car->AddComponent<BoxCollider>();
    // The box reaches from 0.15 to 1.45 m above the ground, so the default ray height of 1 m meets
    // it and cars notice each other.
    col->center = Vec3(0.0f, 0.8f, 0.0f);
    col->size = Vec3(1.8f, 1.3f, 4.4f);
    Transform* t = &car->transform();
    Block(cube, "Body", t, Vec3(0.0f, 0.65f, 0.0f), Vec3(1.8f, 0.6f, 4.3f), body);
    Block(cube, "Cabin", t, Vec3(0.0f, 1.2f, -0.2f), Vec3(1.6f, 0.55f, 2.2f), body);
    // The cabin's front is at z = -0.2 + 1.1 = 0.9 and the glass starts at 0.905; the small gap
    // keeps the two faces from flickering. The rear window is set off in the same way.
    Block(cube, "Windscreen", t, Vec3(0.0f, 1.2f, 0.92f), Vec3(1.5f, 0.45f, 0.03f), glass);
    Block(cube, "Rear Window", t, Vec3(0.0f, 1.2f, -1.32f), Vec3(1.5f, 0.45f, 0.03f), glass);
    Block(cube, "Lamp Left", t, Vec3(-0.6f, 0.7f, 2.16f), Vec3(0.3f, 0.12f, 0.03f), lamp);
    Block(cube, "Lamp Right", t, Vec3(0.6f, 0.7f, 2.16f), Vec3(0.3f, 0.12f, 0.03f), lamp);
    auto* tc = car->AddComponent<TrafficCar>();
    const Vec3 wheels[] = {{-0.85f, 0.33f, 1.4f}, {0.85f, 0.33f, 1.4f}, {-0.85f, 0.33f, -1.4f}, {0.85f, 0.33f, -1.4f}};
    for (const Vec3& w : wheels) {
        GameObject* o = GameObject::Create("Wheel", t);
        o->transform().SetLocalPosition(w);
        o->AddComponent<MeshRenderer>(wheel, tyre);
        tc->wheelModels.emplace_back(&o->transform());
    }
    tc->wheelRadius = 0.33f;
    // Just beyond the collider's front at 4.4 / 2 = 2.2 m, so the ray starts outside the car's own
    // box.
    tc->noseOffset = 2.25f;
    return tc;
}

GameObject* TrafficTemplates::PathGroup(const std::string& name, const std::vector<std::vector<Vec3>>& loops,
                                        int carsPerLoop, float cruiseSpeed) {
    GameObject* group = GameObject::Create(name);
    int colour = 0;
    for (std::size_t l = 0; l < loops.size(); ++l) {
        GameObject* po = GameObject::Create("Traffic Path " + std::to_string(l), &group->transform());
        auto* path = po->AddComponent<TrafficPath>();
        path->points = loops[l];
        // Needed at this point because the cars below are spaced by length().
        path->Rebuild();
        for (std::size_t i = 0; i < loops[l].size(); ++i) {
            // The curve is already built, and Rebuild prefers `points`, so these children do not
            // shape it while `points` is filled.
            GameObject* w = GameObject::Create("Waypoint " + std::to_string(i), &po->transform());
            w->transform().SetPosition(loops[l][i]);
        }
        for (int c = 0; c < carsPerLoop; ++c) {
            // The colour index runs on across loops: with 4 cars a loop, the second loop starts at
            // the fifth colour.
            TrafficCar* car = Car(kPalette[colour++ % 6], &po->transform(), "Traffic Car " + std::to_string(c));
            car->path = path;
            car->cruiseSpeed = cruiseSpeed;
            // On a 200 m loop 4 cars start at 0, 50, 100 and 150 m, which leaves the same 50 m
            // from the last round to the first.
            car->distance = path->length() * float(c) / float(std::max(carsPerLoop, 1));
        }
    }
    return group;
}

}  // namespace haulage
