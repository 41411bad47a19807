/*
 * Turns the plain data of a parking course into scene objects under one root: solid obstacles,
 * camera volumes beside them, the painted bay with its win trigger and, when the course has one, a
 * bridge. MakeKit must run first, since Build and Obstacle take their meshes and materials from
 * the kit and only read it. Build walks the obstacle list once, letting Obstacle make each solid
 * and Footprint size the volume around it. Looks sit on scaled children and colliders on unscaled
 * objects, so collider sizes are plain metres.
 */
#include "scenes/parking/ParkingCourseBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralTexture.h"
#include "game/parking/ParkingHandler.h"
#include "game/parking/ParkingLevel6.h"

namespace haulage {

namespace {

// Trigger volumes stay out of ray casts (layer 2).
constexpr int kVolumeLayer = 2;

// Course data keeps a ground point as (x, z), so p.y becomes Z and y is the height: the point (3,
// 20) at height 1.5 gives (3, 1.5, 20).
Vec3 Ground(Vec2 p, float y = 0.0f) { return Vec3(p.x, y, p.y); }

// Position and heading are relative to the parent. The scale is left alone, which lets a Box added
// to this object be sized in metres.
GameObject* Node(const std::string& name, Transform* parent, const Vec3& pos, float heading = 0.0f) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalRotation(Euler(0.0f, heading, 0.0f));
    return o;
}

// A look only: a mesh scaled on a child, so the parent stays unscaled (hit marks go there).
GameObject* Look(const std::string& name, Transform* parent, Mesh* mesh, Material* mat, const Vec3& pos,
                 const Vec3& scale, const Vec3& euler = Vec3(0.0f)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalEulerAngles(euler);
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshRenderer>(mesh, mat);
    return o;
}

// centre and size are in the local frame of o, so the box moves and turns with it.
BoxCollider* Box(GameObject* o, const Vec3& centre, const Vec3& size, bool trigger = false) {
    auto* b = o->AddComponent<BoxCollider>();
    b->center = centre;
    b->size = size;
    b->isTrigger = trigger;
    return b;
}

// Cones and drums are knocked over, not driven against like a post.
void Loose(GameObject* o, float mass) {
    // Cones and drums are the kinds given a Rigidbody; barriers, walls and containers keep a bare
    // collider.
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->angularDrag = 0.5f;
    rb->drag = 0.2f;
}

Material* Lit(const Vec4& c) { return Assets::Create<Material>(ShaderKind::Lit, c); }

}  // namespace

// The cube and the ramp wedge are one unit in size, so the scale handed to Look is the finished
// size in metres. The cone and the drum are built at their real size and drawn at scale 1.
ParkingCourseBuilder::Kit ParkingCourseBuilder::MakeKit() {
    Kit k;
    k.cube = Assets::Adopt(ProceduralMesh::Box(Vec3(1.0f)));
    k.cone = Assets::Adopt(ProceduralMesh::Cone(0.32f, 0.9f, 14));
    k.drum = Assets::Adopt(ProceduralMesh::Cylinder(0.35f, 0.95f, 16));
    k.ramp = Assets::Adopt(ProceduralMesh::Wedge(Vec3(1.0f)));
    k.coneOrange = Lit(Vec4(1.0f, 0.42f, 0.05f, 1.0f));
    k.coneWhite = Lit(Vec4(0.95f, 0.95f, 0.95f, 1.0f));
    Texture2D* stripes = Assets::Adopt(ProceduralTexture::Checker(64, 2, Vec4(0.85f, 0.1f, 0.08f, 1.0f),
                                                                  Vec4(0.95f, 0.95f, 0.95f, 1.0f)));
    k.barrier = Assets::Create<Material>(ShaderKind::Lit, Vec4(1.0f), stripes);
    k.concrete = Lit(Vec4(0.62f, 0.62f, 0.6f, 1.0f));
    k.container[0] = Lit(Vec4(0.12f, 0.38f, 0.62f, 1.0f));
    k.container[1] = Lit(Vec4(0.7f, 0.18f, 0.12f, 1.0f));
    k.container[2] = Lit(Vec4(0.2f, 0.5f, 0.25f, 1.0f));
    k.drumBlue = Lit(Vec4(0.15f, 0.3f, 0.7f, 1.0f));
    k.lineWhite = Assets::Create<Material>(ShaderKind::Unlit, Vec4(0.97f, 0.97f, 0.92f, 1.0f));
    k.bayFill = Assets::Create<Material>(ShaderKind::Transparent, Vec4(0.2f, 0.85f, 0.3f, 0.35f));
    k.steel = Lit(Vec4(0.55f, 0.56f, 0.58f, 1.0f));
    k.asphalt = Lit(Vec4(0.3f, 0.3f, 0.32f, 1.0f));
    return k;
}

// The sizes must match the boxes made in Obstacle, because Build grows this rectangle into the
// camera volume. A container is the one kind that is off centre: its origin lies at one end, so
// with a length of 6.6 its centre is (3.3, 0). The y of both results means local z. localCentre
// may be null when the size alone is wanted.
Vec2 ParkingCourseBuilder::Footprint(const ParkingObstacle& o, Vec2* localCentre) {
    Vec2 centre{0.0f};
    Vec2 size{0.6f};
    switch (o.kind) {
        case ObstacleKind::Cone: size = Vec2(0.6f); break;
        case ObstacleKind::Drum: size = Vec2(0.7f); break;
        case ObstacleKind::Barrier: size = Vec2(0.4f, o.length); break;
        case ObstacleKind::Wall: size = Vec2(0.5f, o.length); break;
        case ObstacleKind::Container:
            size = Vec2(containerLength, 2.5f);
            centre = Vec2(containerLength * 0.5f, 0.0f);
            break;
    }
    if (localCentre) *localCentre = centre;
    return size;
}

// index goes into the object's name and picks a container's paint, so it must not be negative.
// Tag, layer, collider and Rigidbody sit together on g, and the looks hang below it as children.
GameObject* ParkingCourseBuilder::Obstacle(const ParkingObstacle& o, Kit& kit, Transform* parent, int index) {
    // Indexed by the value of ObstacleKind, so the names must keep the order of the enum. A kind
    // added there needs its name at the same place here, or the lookup reads past the array.
    static const char* names[] = {"Cone", "Barrier", "Wall", "Container", "Drum"};
    GameObject* g = Node(std::string(names[static_cast<int>(o.kind)]) + " " + std::to_string(index), parent,
                         Ground(o.position), o.heading);
    g->tag = ParkingHandler::hurdleTag;
    g->layer = ObstacleLayer(o.kind);
    Transform* t = &g->transform();
    switch (o.kind) {
        case ObstacleKind::Cone:
            Look("Cone Body", t, kit.cone, kit.coneOrange, Vec3(0.0f), Vec3(1.0f));
            Look("Cone Base", t, kit.cube, kit.coneOrange, Vec3(0.0f, 0.03f, 0.0f), Vec3(0.7f, 0.06f, 0.7f));
            Look("Cone Band", t, kit.cube, kit.coneWhite, Vec3(0.0f, 0.5f, 0.0f), Vec3(0.32f, 0.1f, 0.32f));
            Box(g, Vec3(0.0f, coneHeight * 0.5f, 0.0f), Vec3(0.6f, coneHeight, 0.6f));
            Loose(g, 6.0f);
            break;
        case ObstacleKind::Drum:
            // 0.475 is half the drum's height of 0.95, which stands the mesh on the ground. The
            // collider is slightly taller, up to drumHeight.
            Look("Drum Body", t, kit.drum, kit.drumBlue, Vec3(0.0f, 0.475f, 0.0f), Vec3(1.0f));
            Box(g, Vec3(0.0f, drumHeight * 0.5f, 0.0f), Vec3(0.7f, drumHeight, 0.7f));
            Loose(g, 40.0f);
            break;
        case ObstacleKind::Barrier:
            // The board spans heights 0.625 to 1.075 and the legs reach 0.64, so they meet its
            // lower edge. Each leg is set 0.2 in from an end: on a 3 m barrier they stand at z
            // -1.3 and 1.3.
            Look("Barrier Board", t, kit.cube, kit.barrier, Vec3(0.0f, 0.85f, 0.0f), Vec3(0.25f, 0.45f, o.length));
            for (float side : {-1.0f, 1.0f})
                Look("Barrier Leg", t, kit.cube, kit.steel, Vec3(0.0f, 0.32f, side * (o.length * 0.5f - 0.2f)),
                     Vec3(0.4f, 0.64f, 0.12f));
            Box(g, Vec3(0.0f, barrierHeight * 0.5f, 0.0f), Vec3(0.4f, barrierHeight, o.length));
            break;
        case ObstacleKind::Wall:
            Look("Wall Body", t, kit.cube, kit.concrete, Vec3(0.0f, wallHeight * 0.5f, 0.0f),
                 Vec3(0.5f, wallHeight, o.length));
            // The cap lies on top of the wall, from 1.5 to 1.58, and has no collider; the solid
            // part ends at wallHeight.
            Look("Wall Cap", t, kit.cube, kit.barrier, Vec3(0.0f, wallHeight + 0.04f, 0.0f), Vec3(0.52f, 0.08f, o.length));
            Box(g, Vec3(0.0f, wallHeight * 0.5f, 0.0f), Vec3(0.5f, wallHeight, o.length));
            break;
        case ObstacleKind::Container: {
            // The paint follows the place in the whole obstacle list, not a count of containers:
            // indices 4, 5 and 7 give paints 1, 2 and 1.
            Material* paint = kit.container[index % 3];
            Look("Container Body", t, kit.cube, paint, Vec3(containerLength * 0.5f, containerHeight * 0.5f, 0.0f),
                 Vec3(containerLength, containerHeight, 2.5f));
            // The ribs stand 1.1 apart, a sixth of the 6.6 length. They are fixed numbers, so a
            // new containerLength needs new positions. At 2.54 deep they show 0.02 beyond each
            // side of the body.
            for (float x : {1.1f, 2.2f, 3.3f, 4.4f, 5.5f})
                Look("Container Rib", t, kit.cube, kit.steel, Vec3(x, containerHeight * 0.5f, 0.0f),
                     Vec3(0.08f, containerHeight * 0.96f, 2.54f));
            Box(g, Vec3(containerLength * 0.5f, containerHeight * 0.5f, 0.0f), Vec3(containerLength, containerHeight, 2.5f));
            break;
        }
    }
    return g;
}

// The offset is turned by the heading before the bay's position is added, which keeps the trigger
// at the far end whichever way the bay faces. With length 11 and depth 2 the local z is 5.5 - 1 =
// 4.5, so the box runs from 3.5 to 5.5 and stops at the middle of the end line. Centred 1.5 up and
// 2 tall in Build, it covers 0.5 to 2.5 above the bay.
Vec3 ParkingCourseBuilder::BayTriggerCentre(const ParkingBay& bay) {
    Quat q = Euler(0.0f, bay.heading, 0.0f);
    Vec3 local(0.0f, 1.5f, bay.length * 0.5f - bayTriggerDepth * 0.5f);
    return Ground(bay.position, bay.elevation) + q * local;
}

// Takes the course as it is and tests no ranges. It relies on limits such as the loader's least
// bay width of 3, without which the win trigger's width of bay.width - 1 could reach zero or less.
GameObject* ParkingCourseBuilder::Build(const ParkingCourse& course, Kit& kit, Transform* parent,
                                        const std::string& name) {
    GameObject* root = GameObject::Create(name, parent);
    Transform* r = &root->transform();

    // Obstacles and the volumes around them that bring up the top camera.
    GameObject* obstacles = GameObject::Create("Obstacles", r);
    // Volumes are siblings of the obstacles, not children, so a cone or drum that gets knocked
    // away leaves its volume where it was.
    GameObject* volumes = GameObject::Create("Hurdle Volumes", r);
    for (std::size_t i = 0; i < course.obstacles.size(); ++i) {
        const ParkingObstacle& o = course.obstacles[i];
        Obstacle(o, kit, &obstacles->transform(), static_cast<int>(i));
        // A margin of 0, as set by "camera": false, still places the solid but gives it no volume.
        if (o.cameraMargin <= 0.0f) continue;
        Vec2 centre{0.0f};
        Vec2 size = Footprint(o, &centre);
        GameObject* v = Node("HurdleVolume " + std::to_string(i), &volumes->transform(), Ground(o.position), o.heading);
        // Solid and volume share this tag, so code that must tell them apart needs the layer or
        // the trigger flag.
        v->tag = ParkingHandler::hurdleTag;
        v->layer = kVolumeLayer;
        // The margin is added on both sides, hence twice: a 3 m barrier with margin 1 gets a
        // volume 2.4 across and 5 along. Centred at half its height, the box stands on the ground.
        Box(v, Vec3(centre.x, volumeHeight * 0.5f, centre.y),
            Vec3(size.x + 2.0f * o.cameraMargin, volumeHeight, size.y + 2.0f * o.cameraMargin), true);
    }

    // The bay: painted sides and end, a green fill, and the win trigger at its far end.
    const ParkingBay& bay = course.bay;
    GameObject* b = Node("Parking Bay", r, Ground(bay.position, bay.elevation), bay.heading);
    Transform* bt = &b->transform();
    // The lift sets the paint's underside 0.002 above the bay's surface, so the two faces don't
    // coincide and flicker. The fill sits lower, with its top at 0.011 inside the height of the
    // lines.
    const float line = 0.18f, lift = 0.012f;
    for (float side : {-1.0f, 1.0f})
        Look("Bay Line", bt, kit.cube, kit.lineWhite, Vec3(side * (bay.width * 0.5f), lift, 0.0f),
             Vec3(line, 0.02f, bay.length));
    // The extra line width fills the corners: for a bay 4.5 wide the end line reaches 2.34 to each
    // side, the outer edge of the side lines. The opposite end stays open.
    Look("Bay End Line", bt, kit.cube, kit.lineWhite, Vec3(0.0f, lift, bay.length * 0.5f),
         Vec3(bay.width + line, 0.02f, line));
    Look("Bay Fill", bt, kit.cube, kit.bayFill, Vec3(0.0f, lift * 0.5f, 0.0f), Vec3(bay.width - line, 0.01f, bay.length));
    // A big "P" painted at the bay's end.
    Look("Bay Letter Stem", bt, kit.cube, kit.lineWhite, Vec3(0.45f, lift, bay.length * 0.5f - 2.2f),
         Vec3(0.25f, 0.02f, 2.2f));
    Look("Bay Letter Top", bt, kit.cube, kit.lineWhite, Vec3(0.0f, lift, bay.length * 0.5f - 1.2f),
         Vec3(0.9f, 0.02f, 0.22f));
    Look("Bay Letter Middle", bt, kit.cube, kit.lineWhite, Vec3(0.0f, lift, bay.length * 0.5f - 2.0f),
         Vec3(0.9f, 0.02f, 0.22f));
    Look("Bay Letter Side", bt, kit.cube, kit.lineWhite, Vec3(-0.45f, lift, bay.length * 0.5f - 1.6f),
         Vec3(0.22f, 0.02f, 0.8f));
    GameObject* win = GameObject::Create("ParkComplete", bt);
    win->tag = ParkingHandler::parkCompleteTag;
    win->layer = kVolumeLayer;
    // This sets a world position, while the paint is placed relative to its parents. The two agree
    // as long as root and its parent add no offset or turn of their own.
    win->transform().SetPosition(BayTriggerCentre(bay));
    win->transform().SetRotation(Euler(0.0f, bay.heading, 0.0f));
    Box(win, Vec3(0.0f), Vec3(bay.width - 1.0f, 2.0f, bayTriggerDepth), true);

    if (course.bridge) {
        const ParkingBridge& br = *course.bridge;
        // Everything below the holder is in the bridge's own frame: the foot of the ramp is z = 0,
        // the ramp ends at z = L and the deck at z = L + D. The holder alone carries position and
        // heading.
        GameObject* holder = Node("Bridge", r, Ground(br.position), br.heading);
        Transform* h = &holder->transform();
        const float L = br.rampLength, D = br.deckLength, H = br.height, W = br.width;
        // Deck and ramp: one triangle mesh the wheels roll on.
        GameObject* deck = GameObject::Create("bridge", h);
        auto* mesh = deck->AddComponent<MeshCollider>();
        const float x = W * 0.5f;
        // Four left and right pairs along z: foot of the ramp, top of the ramp, end of the deck,
        // and the ground below that end. Even indices are the left (-x) side.
        std::vector<Vec3> v{{-x, 0.0f, 0.0f}, {x, 0.0f, 0.0f},  {-x, H, L},    {x, H, L},
                            {-x, H, L + D},   {x, H, L + D},    {-x, 0.0f, L + D}, {x, 0.0f, L + D}};
        // The corner order makes the ramp and deck normals point up and the end face's point to +Z
        // by the right-hand rule. Keep that order when adding triangles, as swapping two corners
        // turns a face over.
        std::vector<int> tri{0, 2, 1, 1, 2, 3,   // ramp
                             2, 4, 3, 3, 4, 5,   // deck
                             4, 6, 5, 5, 6, 7};  // far end face
        mesh->SetMesh(std::move(v), std::move(tri));
        // These two are looks without colliders, so a change of shape must be made here and in the
        // triangles above.
        Look("Ramp", &deck->transform(), kit.ramp, kit.asphalt, Vec3(0.0f, H * 0.5f, L * 0.5f), Vec3(W, H, L));
        Look("Deck", &deck->transform(), kit.cube, kit.asphalt, Vec3(0.0f, H * 0.5f, L + D * 0.5f), Vec3(W, H, D));
        // Rails along both sides and across the far end: the further blocking colliders.
        GameObject* rails = GameObject::Create("bridgeCollider", h);
        Transform* rt = &rails->transform();
        const float railH = 1.0f, railT = 0.3f;
        // A ramp of 16 rising 1.8 gives a slope of about 6.4 degrees and a rail about 16.1 long,
        // measured along the incline and not along the ground.
        const float slope = std::atan2(H, L) * Mathf::Rad2Deg;
        const float rampRail = std::sqrt(L * L + H * H);
        for (float side : {-1.0f, 1.0f}) {
            // Half the thickness is added to x so that the rail's inner face lies on the edge of
            // the roadway and takes none of its width.
            GameObject* rampSide = Node("Ramp Rail", rt, Vec3(side * (x + railT * 0.5f), H * 0.5f + railH * 0.5f, L * 0.5f));
            // The pitch is negative because a positive turn about X would lower the +Z end, where
            // the ramp is high.
            rampSide->transform().SetLocalEulerAngles(Vec3(-slope, 0.0f, 0.0f));
            Box(rampSide, Vec3(0.0f), Vec3(railT, railH, rampRail));
            Look("Rail", &rampSide->transform(), kit.cube, kit.steel, Vec3(0.0f), Vec3(railT, railH, rampRail));
            GameObject* deckSide = Node("Deck Rail", rt, Vec3(side * (x + railT * 0.5f), H + railH * 0.5f, L + D * 0.5f));
            Box(deckSide, Vec3(0.0f), Vec3(railT, railH, D));
            Look("Rail", &deckSide->transform(), kit.cube, kit.steel, Vec3(0.0f), Vec3(railT, railH, D));
        }
        // Twice the rail thickness is added to the width, so the end rail reaches the outer faces
        // of the side rails and closes both corners.
        GameObject* end = Node("End Rail", rt, Vec3(0.0f, H + railH * 0.5f, L + D + railT * 0.5f));
        Box(end, Vec3(0.0f), Vec3(W + 2.0f * railT, railH, railT));
        Look("Rail", &end->transform(), kit.cube, kit.steel, Vec3(0.0f), Vec3(W + 2.0f * railT, railH, railT));
        auto* six = holder->AddComponent<ParkingLevel6>();
        six->bridge = deck;
        six->bridgeCollider = rails;
        // Parented to the root and not to the holder, because triggerPosition is given in course
        // coordinates. It borrows the bridge's heading, so size x is across the bridge and y along
        // it.
        GameObject* trig = Node("BridgeOffTrigger", r, Ground(br.triggerPosition, volumeHeight * 0.5f), br.heading);
        trig->tag = ParkingHandler::bridgeOffTag;
        trig->layer = kVolumeLayer;
        Box(trig, Vec3(0.0f), Vec3(br.triggerSize.x, volumeHeight, br.triggerSize.y), true);
    }
    return root;
}

}  // namespace haulage
