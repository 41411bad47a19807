/*
 * Builds the career truck, the flatbed trailer, the mobile crane and the forklift entirely from
 * code. Every builder follows the same path: a Kit of shared looks, a root with its Rigidbody,
 * solid boxes, drawn blocks, wheels through MakeWheel, then the component that runs the machine,
 * and it returns pointers into the tree it made. What is drawn and what is solid are separate, so
 * moving a block leaves its collider behind. Lengths are metres in the root's frame, with z
 * forward, x to the right and y = 0 at the ground under resting wheels. Mass, centre of mass,
 * springs and rest compression are worked out against each other, so change them together.
 */
#include "packages/vehicle/VehicleTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "packages/vehicle/RigTrailer.h"
#include "packages/vehicle/RigTrailerWheel.h"
#include "packages/vehicle/RigWheel.h"
#include "packages/vehicle/VehicleRig.h"

#include <string>

namespace haulage {

namespace {

// Shapes and colours shared by the parts of one vehicle.
struct Kit {
    // One cube with sides of 1 m serves every block, so a block's scale is also its size in
    // metres. A Kit is made anew by each builder call, so two vehicles share neither this mesh nor
    // the materials below.
    Mesh* cube = Assets::Adopt(ProceduralMesh::Box(Vec3(1.0f)));
    Material* dark = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.16f, 0.16f, 0.18f, 1.0f));
    Material* steel = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.55f, 0.56f, 0.58f, 1.0f));
    Material* tyre = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.08f, 0.08f, 0.08f, 1.0f));
    Material* rim = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.75f, 0.75f, 0.72f, 1.0f));
    Material* glass = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.12f, 0.2f, 0.3f, 1.0f));
    // Lamps use the unlit shader, so they keep their full colour in shade, where the lit materials
    // darken.
    Material* lamp = Assets::Create<Material>(ShaderKind::Unlit, Vec4(1.0f, 0.95f, 0.7f, 1.0f));
    Material* tail = Assets::Create<Material>(ShaderKind::Unlit, Vec4(0.9f, 0.1f, 0.05f, 1.0f));
    Material* amber = Assets::Create<Material>(ShaderKind::Unlit, Vec4(1.0f, 0.6f, 0.05f, 1.0f));
};

// Position and angles are local to the parent. Parts under a node placed at zero can therefore be
// given in the coordinates of that node's own parent, which the builders rely on for their
// grouping nodes.
GameObject* Node(const std::string& name, Transform* parent, const Vec3& pos, const Vec3& euler = Vec3(0.0f)) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalEulerAngles(euler);
    return o;
}

// A box of the unit cube scaled to `size`: looks only, no collider.
GameObject* Block(Kit& kit, const std::string& name, Transform* parent, const Vec3& pos, const Vec3& size,
                  Material* mat, const Vec3& euler = Vec3(0.0f)) {
    GameObject* o = Node(name, parent, pos, euler);
    // The scale stays on this object and would stretch anything parented to it. Children therefore
    // hang on plain nodes, never on a block.
    o->transform().SetLocalScale(size);
    o->AddComponent<MeshRenderer>(kit.cube, mat);
    return o;
}

GameObject* Mesh3D(const std::string& name, Transform* parent, const Vec3& pos, Mesh* mesh, Material* mat,
                   const Vec3& euler = Vec3(0.0f)) {
    GameObject* o = Node(name, parent, pos, euler);
    o->AddComponent<MeshRenderer>(mesh, mat);
    return o;
}

BoxCollider* SolidBox(const std::string& name, Transform* parent, const Vec3& pos, const Vec3& size,
                      const char* tag) {
    GameObject* o = Node(name, parent, pos);
    o->tag = tag;
    auto* c = o->AddComponent<BoxCollider>();
    // The size goes into the collider and the object keeps a scale of one, so other things can be
    // parented here undistorted.
    c->size = size;
    return c;
}

WheelFrictionCurve Curve(float xe, float ye, float xa, float ya) {
    WheelFrictionCurve c;
    c.extremumSlip = xe;
    c.extremumValue = ye;
    c.asymptoteSlip = xa;
    c.asymptoteValue = ya;
    c.stiffness = 1.0f;
    return c;
}

// The defaults are the truck's, and they fit its weight: 6000 kg on six wheels is about 9810 N
// each, which presses a 100000 N/m spring in by about 0.1 m, the rest compression the truck
// passes. Other vehicles override what differs. A field left alone, such as referenceLoad, keeps
// the truck's value.
struct WheelSpec {
    float radius = 0.52f;
    float width = 0.36f;
    float travel = 0.25f;
    float spring = 100000.0f;
    float damper = 9000.0f;   // about half critical for a wheel's share of the truck
    // Heavy wheels: the tyre's grip builds with less slip against a wheel's own inertia.
    float mass = 200.0f;
    WheelFrictionCurve forward = Curve(0.3f, 9000.0f, 2.0f, 6500.0f);
    WheelFrictionCurve sideways = Curve(0.35f, 9000.0f, 1.6f, 7000.0f);
    // The curves' newtons hold at this suspension force (about the wheel's share of the
    // vehicle at rest) and scale with the load: a peak of 9000 N at 10 kN is a grip of 0.9.
    float referenceLoad = 10000.0f;
};

// The suspension top for a wheel that rests on the ground with its spring compressed by
// `restCompression`.
float MountHeight(const WheelSpec& s, float restCompression) { return s.radius + s.travel - restCompression; }

// A wheel collider on its own object, and the tyre-and-rim model it moves.
WheelCollider* MakeWheel(Kit& kit, const WheelSpec& s, const std::string& name, Transform* colliders,
                         Transform* models, const Vec3& mount, float restCompression, Mesh* tyreMesh, Mesh* rimMesh,
                         GameObject** model) {
    // The mount is the top of the suspension, not the wheel's centre. The same coordinates are
    // used under both `colliders` and `models`, so these two parents must share one frame; the
    // callers place both at the root's origin.
    GameObject* o = Node(name, colliders, mount);
    auto* wc = o->AddComponent<WheelCollider>();
    wc->radius = s.radius;
    wc->suspensionDistance = s.travel;
    wc->suspensionSpring = JointSpring{s.spring, s.damper, 0.0f};
    wc->mass = s.mass;
    wc->forwardFriction = s.forward;
    wc->sidewaysFriction = s.sideways;
    wc->referenceLoad = s.referenceLoad;
    // Places the model where the loaded wheel will sit, so it looks right before the first pose
    // update. For the truck the mount is at 0.52 + 0.25 - 0.1 = 0.67 m, and lowering it by 0.25 -
    // 0.1 = 0.15 m gives 0.52 m, exactly the tyre's radius above the ground.
    GameObject* m = Node(name + " Model", models, mount - Vec3(0.0f, s.travel - restCompression, 0.0f));
    Mesh3D("Tyre", &m->transform(), Vec3(0.0f), tyreMesh, kit.tyre);
    // The rim goes on the side facing away from the vehicle's centre line. A wheel at x = 0 counts
    // as a right one.
    float side = mount.x < 0.0f ? -1.0f : 1.0f;
    Mesh3D("Rim", &m->transform(), Vec3(side * (s.width * 0.5f + 0.005f), 0.0f, 0.0f), rimMesh, kit.rim);
    *model = m;
    return wc;
}

Rigidbody* Body(GameObject* root, float mass) {
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = mass;
    // No linear damping from the body itself. On a vehicle with a VehicleRig, resistance at speed
    // is set by airDrag there, and a value here would add to it.
    rb->drag = 0.0f;
    rb->angularDrag = 0.3f;
    return rb;
}

}  // namespace

// --- Career truck ------------------------------------------------------------------------

VehicleTemplates::TruckParts VehicleTemplates::CareerTruck(const Vec4& paintColor) {
    Kit kit;
    Material* paint = Assets::Create<Material>(ShaderKind::Lit, paintColor);
    TruckParts out;
    GameObject* root = GameObject::Create("Career Truck");
    root->tag = "Player";
    out.root = root;
    Transform* r = &root->transform();
    out.body = Body(root, 6000.0f);

    // Solid shape: ladder frame and cab.
    SolidBox("Chassis Collider", r, Vec3(0.0f, 1.0f, -0.45f), Vec3(2.3f, 0.4f, 7.1f), "Player");
    // The cab's underside, 2.15 - 0.95 = 1.2 m, meets the top of the chassis box at 1.0 + 0.2 =
    // 1.2 m. Its back ends at z = 1.25, which is 3.25 m ahead of the coupling point. The trailer's
    // front corners swing about 1.6 m round the kingpin (1 m ahead, 1.25 m aside), so they pass
    // behind the cab at any angle.
    SolidBox("Cab Collider", r, Vec3(0.0f, 2.15f, 2.35f), Vec3(2.45f, 1.9f, 2.2f), "Player");

    // Looks.
    GameObject* chassis = Node("Chassis", r, Vec3(0.0f));
    // This node and the cab node stand at the root's origin, so the positions of their parts read
    // as vehicle coordinates. Turning either one pivots it about that origin at ground level, not
    // about its own middle.
    out.chassis = &chassis->transform();
    Transform* ch = out.chassis;
    Block(kit, "Frame Left", ch, Vec3(-0.45f, 0.95f, -0.45f), Vec3(0.22f, 0.3f, 7.0f), kit.dark);
    Block(kit, "Frame Right", ch, Vec3(0.45f, 0.95f, -0.45f), Vec3(0.22f, 0.3f, 7.0f), kit.dark);
    Block(kit, "Front Bumper", ch, Vec3(0.0f, 0.75f, 3.5f), Vec3(2.45f, 0.35f, 0.2f), kit.steel);
    Block(kit, "Fuel Tank", ch, Vec3(-1.0f, 0.85f, 0.35f), Vec3(0.5f, 0.55f, 1.2f), kit.steel);
    Block(kit, "Battery Box", ch, Vec3(1.0f, 0.85f, 0.35f), Vec3(0.5f, 0.55f, 1.0f), kit.dark);
    Block(kit, "Fifth Wheel", ch, Vec3(0.0f, 1.17f, -2.0f), Vec3(1.6f, 0.1f, 1.4f), kit.dark);
    Block(kit, "Mudguard Left", ch, Vec3(-1.05f, 1.18f, -2.0f), Vec3(0.55f, 0.06f, 2.5f), kit.dark);
    Block(kit, "Mudguard Right", ch, Vec3(1.05f, 1.18f, -2.0f), Vec3(0.55f, 0.06f, 2.5f), kit.dark);
    Block(kit, "Tail Lamp Left", ch, Vec3(-1.0f, 1.0f, -4.0f), Vec3(0.3f, 0.15f, 0.05f), kit.tail);
    Block(kit, "Tail Lamp Right", ch, Vec3(1.0f, 1.0f, -4.0f), Vec3(0.3f, 0.15f, 0.05f), kit.tail);
    Mesh* stack = Assets::Adopt(ProceduralMesh::Cylinder(0.09f, 1.8f, 10));
    Mesh3D("Exhaust Stack", ch, Vec3(1.05f, 2.6f, 1.15f), stack, kit.steel);

    GameObject* cab = Node("Cab", r, Vec3(0.0f, 0.0f, 0.0f));
    out.cab = &cab->transform();
    Transform* c = out.cab;
    Block(kit, "Cab Body", c, Vec3(0.0f, 2.0f, 2.35f), Vec3(2.45f, 1.6f, 2.2f), paint);
    Block(kit, "Cab Roof", c, Vec3(0.0f, 3.0f, 2.2f), Vec3(2.4f, 0.4f, 1.9f), paint);
    Block(kit, "Windscreen", c, Vec3(0.0f, 2.45f, 3.46f), Vec3(2.2f, 0.8f, 0.04f), kit.glass);
    Block(kit, "Side Window Left", c, Vec3(-1.23f, 2.45f, 2.9f), Vec3(0.04f, 0.7f, 0.9f), kit.glass);
    Block(kit, "Side Window Right", c, Vec3(1.23f, 2.45f, 2.9f), Vec3(0.04f, 0.7f, 0.9f), kit.glass);
    Block(kit, "Grille", c, Vec3(0.0f, 1.55f, 3.46f), Vec3(1.5f, 0.6f, 0.04f), kit.dark);
    Block(kit, "Headlamp Left", c, Vec3(-0.95f, 1.3f, 3.47f), Vec3(0.35f, 0.2f, 0.04f), kit.lamp);
    Block(kit, "Headlamp Right", c, Vec3(0.95f, 1.3f, 3.47f), Vec3(0.35f, 0.2f, 0.04f), kit.lamp);
    Block(kit, "Marker Lamps", c, Vec3(0.0f, 3.23f, 3.1f), Vec3(1.2f, 0.06f, 0.08f), kit.amber);
    Block(kit, "Mirror Left", c, Vec3(-1.4f, 2.4f, 3.2f), Vec3(0.08f, 0.45f, 0.22f), kit.dark);
    Block(kit, "Mirror Right", c, Vec3(1.4f, 2.4f, 3.2f), Vec3(0.08f, 0.45f, 0.22f), kit.dark);
    Block(kit, "Cab Step", c, Vec3(0.0f, 1.15f, 2.35f), Vec3(2.5f, 0.12f, 1.6f), kit.dark);

    // Fifth wheel: where the trailer's kingpin couples.
    GameObject* coupling = Node("Coupling Point", r, Vec3(0.0f, 1.3f, -2.0f));
    // The point lies midway between the rear axles (-1.35 and -2.65), so the trailer's nose weight
    // falls evenly on both. Its height of 1.3 m equals the trailer's kingpin height, so the two
    // couple level; change both together.
    coupling->tag = "TrailerAttachPoint";
    auto* trig = coupling->AddComponent<SphereCollider>();
    trig->radius = 0.35f;
    // A trigger detects the trailer's attach box without pushing it away. Backing up straight, the
    // two overlap once their centres are closer than 0.35 + 0.35 = 0.7 m.
    trig->isTrigger = true;
    out.couplingPoint = &coupling->transform();

    // Wheels: the front axle steers, the two rear axles drive and hold the handbrake.
    WheelSpec wheel;
    // The cylinders are built along the x axis, the direction of the axle. The meshes are shared
    // by all wheels that use them, and the wider one changes only the looks: the WheelCollider is
    // given a radius but no width.
    Mesh* tyreMesh = Assets::Adopt(ProceduralMesh::Cylinder(wheel.radius, wheel.width, 18, kRight));
    Mesh* rimMesh = Assets::Adopt(ProceduralMesh::Cylinder(wheel.radius * 0.55f, 0.02f, 12, kRight));
    Mesh* dualMesh = Assets::Adopt(ProceduralMesh::Cylinder(wheel.radius, wheel.width * 1.5f, 18, kRight));
    GameObject* colliders = Node("Wheel Colliders", r, Vec3(0.0f));
    GameObject* models = Node("Wheel Models", r, Vec3(0.0f));
    out.wheelColliders = &colliders->transform();
    const float y = MountHeight(wheel, 0.1f);
    struct Place {
        const char* name;
        Vec3 at;
        bool front;
    };
    // Negative x is left. The heights are the suspension tops from MountHeight, and the z values
    // also fix the centre of mass set on the rig below.
    const Place places[] = {
        {"Wheel FL", {-1.08f, y, 2.35f}, true},   {"Wheel FR", {1.08f, y, 2.35f}, true},
        {"Wheel RL1", {-1.0f, y, -1.35f}, false}, {"Wheel RR1", {1.0f, y, -1.35f}, false},
        {"Wheel RL2", {-1.0f, y, -2.65f}, false}, {"Wheel RR2", {1.0f, y, -2.65f}, false},
    };
    for (const Place& p : places) {
        GameObject* model = nullptr;
        WheelCollider* wc = MakeWheel(kit, wheel, p.name, out.wheelColliders, &models->transform(), p.at, 0.1f,
                                      p.front ? tyreMesh : dualMesh, rimMesh, &model);
        auto* w = wc->gameObject().AddComponent<RigWheel>();
        w->wheelCollider = wc;
        w->wheelModel = &model->transform();
        // `front` is what the rig's drive type selects by. With rear-wheel drive the four wheels
        // not marked here share the engine's torque, and the same four hold the handbrake.
        w->front = p.front;
        w->steering = p.front;
        w->handbrake = !p.front;
        out.wheels.push_back(w);
    }

    // The rig is added once the wheels exist, because it drives the RigWheels found below its
    // object.
    auto* rig = root->AddComponent<VehicleRig>();
    // Ratio and torque give the pull: in first gear at the curve's peak, 4000 × 2.0 = 8000 N·m at
    // wheels of 0.52 m radius is about 15.4 kN, or 2.6 m/s² for the truck alone and 1.7 m/s² with
    // the 3000 kg trailer.
    rig->maxEngineTorque = 4000.0f;
    rig->gearRatios = {2.0f, 1.5f, 1.15f, 0.875f, 0.675f, 0.5f};
    rig->reverseGearRatio = 2.0f;
    // Chosen together with the top ratio: at 90 km/h the wheels turn at about 459 rpm, and 459 ×
    // 0.5 × 9 is about 2066 rpm, under the default limiter at 2600. A larger value here could make
    // the limiter cut in before maxSpeed is reached.
    rig->finalDriveRatio = 9.0f;
    rig->maxSpeed = 90.0f;
    rig->maxReverseSpeed = 12.0f;
    rig->brakeTorque = 2800.0f;
    rig->handbrakeTorque = 9000.0f;
    rig->driveType = DriveType::RearWheelDrive;
    rig->steerAngle = 35.0f;
    rig->highSpeedSteerAngle = 7.0f;
    rig->useCenterOfMass = true;
    // The z value is the mean of the three axle positions, (2.35 - 1.35 - 2.65) / 3 = -0.55, so
    // every wheel carries an equal sixth of the weight at rest. Move an axle without moving this
    // and the truck settles nose up or nose down, away from the rest compression its models
    // assume. The vector counts only with the flag above set.
    rig->centerOfMass = Vec3(0.0f, 0.85f, -0.55f);
    rig->fuelTankCapacity = 100.0f;
    rig->fuelTank = 100.0f;
    rig->couplingPoint = out.couplingPoint;
    out.rig = rig;
    return out;
}

// --- Trailer ------------------------------------------------------------------------------

VehicleTemplates::TrailerParts VehicleTemplates::FlatbedTrailer(const Vec4& paintColor) {
    Kit kit;
    Material* paint = Assets::Create<Material>(ShaderKind::Lit, paintColor);
    TrailerParts out;
    GameObject* root = GameObject::Create("Trailer");
    out.root = root;
    Transform* r = &root->transform();
    out.body = Body(root, 3000.0f);

    // Kingpin 1 m behind the front edge; the deck rides just above the truck's frame.
    const Vec3 kingpin(0.0f, 1.3f, 4.0f);
    // The deck's underside is at 1.55 - 0.175 = 1.375 m, which leaves 0.175 m over the truck's
    // chassis box at 1.2 m. A level truck can therefore back in under the nose without touching
    // it.
    SolidBox("Deck Collider", r, Vec3(0.0f, 1.55f, 0.0f), Vec3(2.5f, 0.35f, 10.0f), "Untagged");
    // Props the rear on the ground while the wheels are off.
    SolidBox("Axle Blocks", r, Vec3(0.0f, 0.61f, -3.65f), Vec3(2.3f, 1.1f, 2.2f), "Untagged");
    // The landing gear stands 2.5 m behind the kingpin: a truck backed under the nose with
    // its fifth wheel on the kingpin ends 2 m behind it (z = 2.0), a third of a metre short
    // of the legs, so it never strikes them on the way in.
    const float legsZ = 1.5f;
    // A collider on its own object, so the legs can be folded away without touching the deck. It
    // reaches down to 0.74 - 0.64 = 0.1 m above the root's origin. The trailer sinks by about that
    // much when its wheels go off, and at its normal ride height the legs clear level ground.
    BoxCollider* legs = SolidBox("Landing Gear", r, Vec3(0.0f, 0.74f, legsZ), Vec3(2.0f, 1.28f, 0.3f), "Untagged");

    GameObject* look = Node("Trailer Body", r, Vec3(0.0f));
    Transform* l = &look->transform();
    Block(kit, "Deck", l, Vec3(0.0f, 1.6f, 0.0f), Vec3(2.5f, 0.25f, 10.0f), paint);
    Block(kit, "Beam Left", l, Vec3(-0.5f, 1.35f, 0.0f), Vec3(0.2f, 0.3f, 9.8f), kit.dark);
    Block(kit, "Beam Right", l, Vec3(0.5f, 1.35f, 0.0f), Vec3(0.2f, 0.3f, 9.8f), kit.dark);
    Block(kit, "Headboard", l, Vec3(0.0f, 2.2f, 4.9f), Vec3(2.5f, 1.0f, 0.12f), kit.steel);
    Block(kit, "Stake Rail Left", l, Vec3(-1.22f, 1.85f, 0.0f), Vec3(0.06f, 0.25f, 9.8f), kit.steel);
    Block(kit, "Stake Rail Right", l, Vec3(1.22f, 1.85f, 0.0f), Vec3(0.06f, 0.25f, 9.8f), kit.steel);
    Block(kit, "Leg Left", l, Vec3(-0.8f, 0.8f, legsZ), Vec3(0.15f, 1.2f, 0.15f), kit.dark);
    Block(kit, "Leg Right", l, Vec3(0.8f, 0.8f, legsZ), Vec3(0.15f, 1.2f, 0.15f), kit.dark);
    Block(kit, "Rear Lamp Left", l, Vec3(-1.0f, 1.35f, -5.02f), Vec3(0.35f, 0.15f, 0.04f), kit.tail);
    Block(kit, "Rear Lamp Right", l, Vec3(1.0f, 1.35f, -5.02f), Vec3(0.35f, 0.15f, 0.04f), kit.tail);
    Block(kit, "Mudguards", l, Vec3(0.0f, 1.2f, -3.65f), Vec3(2.6f, 0.05f, 2.6f), kit.dark);

    // The trigger sits at the same point that the joint below takes as its anchor, so what detects
    // the truck and what holds it cannot drift apart.
    GameObject* attach = Node("Trailer Attach Point", r, kingpin);
    auto* trig = attach->AddComponent<BoxCollider>();
    trig->size = Vec3(0.7f, 0.6f, 0.7f);
    trig->isTrigger = true;
    out.attachPoint = &attach->transform();

    // Softer springs than the truck's, because the kingpin carries almost half the load. The
    // centre of mass is 4 m behind the pin and the wheels' middle 7.65 m behind it, so the wheels
    // take 4 / 7.65, about 52 percent of 3000 kg. That is some 3850 N each, or 0.064 m on this
    // spring, matching the 0.065 used below.
    WheelSpec wheel;
    wheel.spring = 60000.0f;
    wheel.damper = 5000.0f;
    wheel.travel = 0.2f;
    wheel.mass = 150.0f;
    // The reference load stays at the default 10000 N, so a peak of 7000 N means a grip of 0.7,
    // below the truck's 0.9.
    wheel.forward = Curve(0.6f, 7000.0f, 2.0f, 5000.0f);
    wheel.sideways = Curve(0.45f, 7000.0f, 1.6f, 5500.0f);
    Mesh* tyreMesh = Assets::Adopt(ProceduralMesh::Cylinder(wheel.radius, wheel.width * 1.5f, 18, kRight));
    Mesh* rimMesh = Assets::Adopt(ProceduralMesh::Cylinder(wheel.radius * 0.55f, 0.02f, 12, kRight));
    GameObject* colliders = Node("Wheel Colliders", r, Vec3(0.0f));
    GameObject* models = Node("Wheel Models", r, Vec3(0.0f));
    out.wheelColliders = &colliders->transform();
    const float y = MountHeight(wheel, 0.065f);
    // Positions and names are paired by index, and the loop below counts to four, so a further
    // wheel needs an entry in both arrays and a higher count.
    const Vec3 mounts[] = {{-1.0f, y, -3.0f}, {1.0f, y, -3.0f}, {-1.0f, y, -4.3f}, {1.0f, y, -4.3f}};
    const char* names[] = {"Wheel L1", "Wheel R1", "Wheel L2", "Wheel R2"};
    for (int i = 0; i < 4; ++i) {
        GameObject* model = nullptr;
        WheelCollider* wc = MakeWheel(kit, wheel, names[i], out.wheelColliders, &models->transform(), mounts[i],
                                      0.065f, tyreMesh, rimMesh, &model);
        auto* w = wc->gameObject().AddComponent<RigTrailerWheel>();
        w->wheelCollider = wc;
        w->wheelModel = &model->transform();
        // Uncoupled: the wheels are off until the trailer is coupled.
        w->SetEnabled(false);
        // The collider is switched off along with its component. Left on, its springs would lift
        // the uncoupled trailer off the blocks and legs it should rest on.
        wc->SetEnabled(false);
        out.wheels.push_back(w);
    }

    // The joint acts as a kingpin: the three locked axes hold the pin on the coupling point, while
    // turning stays free for corners and pitch and roll are limited. No connected body is set
    // here, and RigTrailer finds the towing vehicle through that link, so a newly built trailer
    // has none.
    auto* joint = root->AddComponent<ConfigurableJoint>();
    joint->anchor = kingpin;
    joint->autoConfigureConnectedAnchor = true;
    joint->xMotion = joint->yMotion = joint->zMotion = ConfigurableJointMotion::Locked;
    joint->angularXMotion = ConfigurableJointMotion::Limited;  // pitch over the fifth wheel
    joint->lowAngularXLimit.limit = -12.0f;
    joint->highAngularXLimit.limit = 12.0f;
    joint->angularYMotion = ConfigurableJointMotion::Free;  // articulation
    joint->angularZMotion = ConfigurableJointMotion::Limited;  // a little roll
    joint->angularZLimit.limit = 6.0f;
    // The coupled pair must not collide with each other. At 12 degrees of pitch the nose, 1 m
    // ahead of the pin, sinks about 0.2 m, more than the 0.175 m between deck and chassis, and the
    // contact would fight the joint.
    joint->enableCollision = false;
    joint->solverIterations = 60;
    out.joint = joint;

    auto* trailer = root->AddComponent<RigTrailer>();
    trailer->joint = joint;
    trailer->landingGear = legs;
    // Four wheels at 1800 N·m and 0.52 m radius give about 13.8 kN, or 4.6 m/s² for the trailer's
    // own mass. The truck's six at 2800 give about 5.4 m/s² for its own, so at full pedal the
    // trailer does most of its own stopping instead of pushing the truck.
    trailer->brakeTorque = 1800.0f;
    // Disabled means uncoupled, with the landing gear down. This must agree with the wheels
    // switched off above, or the trailer would start with legs and wheels both carrying it.
    trailer->SetEnabled(false);
    out.trailer = trailer;
    // The centre of mass sits over the deck's middle, low on the frame.
    out.body->SetCenterOfMass(Vec3(0.0f, 1.2f, 0.0f));
    return out;
}

// --- Crane and forklift -------------------------------------------------------------------

namespace {

// A four-wheeled working machine: slow, geared low, engine running from the start.
VehicleRig* WorkRig(GameObject* root, float maxSpeed) {
    // Holds what the crane and the forklift have in common. Callers set torque, drive type, brakes
    // and centre of mass afterwards, and may overwrite values given here, so their own settings
    // have to follow this call.
    auto* rig = root->AddComponent<VehicleRig>();
    rig->engineRunningAtStart = true;
    // Starting first in a scene must not make a working machine the player's vehicle; it has to be
    // registered on purpose.
    rig->autoRegisterAsPlayer = false;
    rig->maxSpeed = maxSpeed;
    rig->maxReverseSpeed = maxSpeed * 0.6f;
    // Second gear is needed to reach the top speed under the 2600 rpm limiter. The crane at 25
    // km/h turns its 0.6 m wheels at about 110 rpm, which is about 3090 rpm in first (× 2.0 × 14)
    // but 2170 in second (× 1.4 × 14).
    rig->gearRatios = {2.0f, 1.4f};
    rig->reverseGearRatio = 2.0f;
    rig->finalDriveRatio = 14.0f;
    rig->steerAngle = 32.0f;
    rig->highSpeedSteerAngle = 20.0f;
    // The steering lock narrows over the machine's whole speed range. Left at its default of 80
    // km/h, the narrower lock would lie far beyond any speed these machines reach.
    rig->highSpeedSteerAngleAtSpeed = maxSpeed;
    // The caller must set centerOfMass after this. Its default is the zero vector, which would put
    // the centre of mass at the root's origin, down at ground level.
    rig->useCenterOfMass = true;
    return rig;
}

// Lays out two axles symmetrically about the centre line. `restCompression` should be the wheel's
// share of the weight divided by the spring rate; it sets both the mount height and the model's
// starting place, so a wrong value makes the machine rise or sink when physics starts.
void FourWheels(Kit& kit, Transform* r, const WheelSpec& wheel, float halfTrack, float frontZ, float rearZ,
                bool rearSteer, bool frontDrive, float restCompression) {
    Mesh* tyreMesh = Assets::Adopt(ProceduralMesh::Cylinder(wheel.radius, wheel.width, 16, kRight));
    Mesh* rimMesh = Assets::Adopt(ProceduralMesh::Cylinder(wheel.radius * 0.55f, 0.02f, 10, kRight));
    GameObject* colliders = Node("Wheel Colliders", r, Vec3(0.0f));
    GameObject* models = Node("Wheel Models", r, Vec3(0.0f));
    const float y = MountHeight(wheel, restCompression);
    struct Place {
        const char* name;
        Vec3 at;
        bool front;
    };
    const Place places[] = {{"Wheel FL", {-halfTrack, y, frontZ}, true},
                            {"Wheel FR", {halfTrack, y, frontZ}, true},
                            {"Wheel RL", {-halfTrack, y, rearZ}, false},
                            {"Wheel RR", {halfTrack, y, rearZ}, false}};
    for (const Place& p : places) {
        GameObject* model = nullptr;
        WheelCollider* wc =
            MakeWheel(kit, wheel, p.name, &colliders->transform(), &models->transform(), p.at, restCompression,
                      tyreMesh, rimMesh, &model);
        auto* w = wc->gameObject().AddComponent<RigWheel>();
        w->wheelCollider = wc;
        w->wheelModel = &model->transform();
        w->front = frontDrive ? p.front : !p.front;
        w->steering = rearSteer ? !p.front : p.front;
        // Wheels at the back have to turn left to swing the vehicle right, so rear steering
        // reverses the sign. The factor is set on all four wheels but matters only on the pair
        // that steers.
        w->steerFactor = rearSteer ? -1.0f : 1.0f;
        w->handbrake = !p.front;
    }
}

}  // namespace

VehicleTemplates::CraneParts VehicleTemplates::MobileCrane() {
    Kit kit;
    Material* amber = kit.amber;
    Material* yellow = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.95f, 0.72f, 0.1f, 1.0f));
    CraneParts out;
    GameObject* root = GameObject::Create("Mobile Crane");
    root->tag = "Player";
    out.root = root;
    Transform* r = &root->transform();
    Body(root, 9000.0f);
    SolidBox("Carrier Collider", r, Vec3(0.0f, 1.2f, 0.0f), Vec3(2.5f, 0.8f, 7.0f), "Player");
    SolidBox("Cab Collider", r, Vec3(-0.6f, 2.0f, 3.0f), Vec3(1.2f, 1.2f, 1.2f), "Player");
    Block(kit, "Carrier", r, Vec3(0.0f, 1.2f, 0.0f), Vec3(2.5f, 0.8f, 7.0f), yellow);
    Block(kit, "Driver Cab", r, Vec3(-0.6f, 2.0f, 3.0f), Vec3(1.2f, 1.2f, 1.2f), yellow);
    Block(kit, "Cab Glass", r, Vec3(-0.6f, 2.2f, 3.61f), Vec3(1.0f, 0.6f, 0.03f), kit.glass);
    Block(kit, "Outrigger Front", r, Vec3(0.0f, 0.9f, 2.2f), Vec3(3.0f, 0.25f, 0.35f), kit.dark);
    Block(kit, "Outrigger Rear", r, Vec3(0.0f, 0.9f, -2.6f), Vec3(3.0f, 0.25f, 0.35f), kit.dark);

    GameObject* body = Node("Crane Main Body", r, Vec3(0.0f, 1.6f, -1.2f));
    // Everything that slews hangs below this node, including the turret's collider, so turning it
    // about y turns the whole upper part. It sits at 1.6 m, the top of the carrier (1.2 + 0.4),
    // and the boom mount subtracts that same 1.6 from kBoomPivotHeight; change both together.
    out.mainBody = &body->transform();
    SolidBox("Turret Collider", out.mainBody, Vec3(0.0f, 0.6f, -0.4f), Vec3(2.2f, 1.2f, 2.6f), "Player");
    Block(kit, "Turret", out.mainBody, Vec3(0.0f, 0.6f, -0.4f), Vec3(2.2f, 1.2f, 2.6f), yellow);
    Block(kit, "Counterweight", out.mainBody, Vec3(0.0f, 0.5f, -1.9f), Vec3(2.3f, 1.0f, 0.6f), kit.dark);
    Block(kit, "Operator Cab", out.mainBody, Vec3(1.0f, 1.5f, 0.4f), Vec3(0.8f, 1.0f, 1.0f), kit.glass);
    // The boom's mount leans it up by kBoomMountTilt; the neck pitches within the mount, so
    // its local x angle runs from 1 (the boom at its highest) to 40 (its lowest).
    GameObject* mount = Node("Boom Mount", out.mainBody, Vec3(0.0f, kBoomPivotHeight - 1.6f, 0.2f),
                             Vec3(-kBoomMountTilt, 0.0f, 0.0f));
    // The mount and the neck turn about the same x axis, so the boom's angle above the turret is
    // kBoomMountTilt minus this pitch. Raising the boom means lowering the number.
    GameObject* neck = Node("Crane Neck", &mount->transform(), Vec3(0.0f), Vec3(kBoomStartPitch, 0.0f, 0.0f));
    out.neck = &neck->transform();
    Block(kit, "Boom", out.neck, Vec3(0.0f, 0.0f, 4.2f), Vec3(0.62f, 0.62f, 9.6f), yellow);
    // Starts at z = 8.7, inside the outer boom that ends at 9.0, so no gap shows at the joint.
    Block(kit, "Boom Inner", out.neck, Vec3(0.0f, 0.0f, 9.4f), Vec3(0.44f, 0.44f, 1.4f), kit.steel);
    Block(kit, "Boom Heel", out.neck, Vec3(0.0f, 0.0f, 0.0f), Vec3(0.9f, 0.7f, 0.7f), kit.dark);
    GameObject* tip = Node("Boom Tip", out.neck, Vec3(0.0f, -0.3f, kBoomLength));
    // The sheave, the cable and the hook are laid out along this node's local y axis. They hang
    // plumb only while the node is upright in the world, whatever the neck's pitch.
    out.boomTip = &tip->transform();
    Block(kit, "Sheave", out.boomTip, Vec3(0.0f, 0.0f, 0.0f), Vec3(0.3f, 0.5f, 0.5f), kit.dark);
    // Centred half way down and kHookDrop long, so the cable reaches exactly from the tip to the
    // hook. Moving the hook alone would part it from the cable.
    Block(kit, "Hook Cable", out.boomTip, Vec3(0.0f, -kHookDrop * 0.5f, 0.0f), Vec3(0.06f, kHookDrop, 0.06f), kit.dark);
    // The hook: what touches a load to pick it up, and what reaches the crane's points.
    GameObject* hook = Node("Hook", out.boomTip, Vec3(0.0f, -kHookDrop, 0.0f));
    hook->tag = "Player";
    Block(kit, "Hook Block", &hook->transform(), Vec3(0.0f), Vec3(0.45f, 0.5f, 0.3f), amber);
    auto* hookTrigger = hook->AddComponent<SphereCollider>();
    hookTrigger->radius = kHookRadius;
    hookTrigger->isTrigger = true;
    out.hook = &hook->transform();

    WheelSpec wheel;
    wheel.radius = 0.6f;
    wheel.width = 0.5f;
    // With the centre of mass at z = 0, midway between the axles, each wheel carries a quarter of
    // 9000 kg, about 22070 N. On this spring that is 0.138 m, hence the rest compression of 0.14
    // passed to FourWheels.
    wheel.spring = 160000.0f;
    wheel.damper = 14000.0f;
    FourWheels(kit, r, wheel, 1.05f, 2.4f, -2.4f, false, false, 0.14f);

    out.rig = WorkRig(root, 25.0f);
    out.rig->maxEngineTorque = 9000.0f;
    out.rig->driveType = DriveType::AllWheelDrive;
    out.rig->brakeTorque = 5000.0f;
    out.rig->centerOfMass = Vec3(0.0f, 1.0f, 0.0f);
    return out;
}

VehicleTemplates::ForkliftParts VehicleTemplates::Forklift() {
    Kit kit;
    Material* orange = Assets::Create<Material>(ShaderKind::Lit, Vec4(0.95f, 0.45f, 0.08f, 1.0f));
    ForkliftParts out;
    GameObject* root = GameObject::Create("Forklift");
    root->tag = "Player";
    out.root = root;
    Transform* r = &root->transform();
    Body(root, 3500.0f);
    // The colliders sit on "Fork Body" and "Fork Front" themselves, so that putting those
    // objects on another layer moves their colliders with them.
    GameObject* forkBody = Node("Fork Body", r, Vec3(0.0f));
    forkBody->tag = "Player";
    out.forkBody = &forkBody->transform();
    auto* bodyBox = forkBody->AddComponent<BoxCollider>();
    bodyBox->center = Vec3(0.0f, 0.95f, -0.2f);
    bodyBox->size = Vec3(1.3f, 0.9f, 2.3f);
    Block(kit, "Chassis", out.forkBody, Vec3(0.0f, 0.95f, -0.2f), Vec3(1.3f, 0.9f, 2.3f), orange);
    Block(kit, "Counterweight", out.forkBody, Vec3(0.0f, 0.95f, -1.45f), Vec3(1.3f, 0.8f, 0.3f), kit.dark);
    Block(kit, "Overhead Guard", out.forkBody, Vec3(0.0f, 2.3f, -0.2f), Vec3(1.2f, 0.06f, 1.4f), kit.dark);
    Block(kit, "Guard Post Left", out.forkBody, Vec3(-0.55f, 1.8f, 0.45f), Vec3(0.06f, 1.0f, 0.06f), kit.dark);
    Block(kit, "Guard Post Right", out.forkBody, Vec3(0.55f, 1.8f, 0.45f), Vec3(0.06f, 1.0f, 0.06f), kit.dark);
    Block(kit, "Mast", out.forkBody, Vec3(0.0f, 1.6f, 1.05f), Vec3(1.0f, 2.8f, 0.12f), kit.steel);

    GameObject* lifter = Node("Front Hood Lifter", r, Vec3(0.0f, 0.0f, 1.2f));
    // Moving this node up raises the carriage, the forks, both of their colliders and the load
    // point together. At z = 1.2 the carriage runs 5 cm in front of the mast.
    out.lifter = &lifter->transform();
    GameObject* forkFront = Node("Fork Front", out.lifter, Vec3(0.0f));
    forkFront->tag = "Player";
    out.forkFront = &forkFront->transform();
    Block(kit, "Carriage", out.forkFront, Vec3(0.0f, 0.45f, 0.0f), Vec3(1.1f, 0.6f, 0.08f), kit.dark);
    Block(kit, "Fork Left", out.forkFront, Vec3(-0.3f, 0.2f, 0.6f), Vec3(0.12f, 0.05f, 1.2f), kit.steel);
    Block(kit, "Fork Right", out.forkFront, Vec3(0.3f, 0.2f, 0.6f), Vec3(0.12f, 0.05f, 1.2f), kit.steel);
    // One thin solid plate stands for both forks. It is 0.8 m wide against 0.72 m across the outer
    // edges of the drawn forks, so the gap between them is solid as well.
    auto* forks = forkFront->AddComponent<BoxCollider>();
    forks->center = Vec3(0.0f, 0.2f, 0.6f);
    forks->size = Vec3(0.8f, 0.06f, 1.2f);
    // What the forks touch: the space over and around them, where a load is picked up.
    auto* reach = forkFront->AddComponent<BoxCollider>();
    reach->center = Vec3(0.0f, 0.5f, 0.75f);
    reach->size = Vec3(1.0f, 1.0f, 1.5f);
    // Two boxes sit on this object and the flag tells them apart: the thin one carries a load,
    // this one only senses it, from the ground to 1 m up and 0.3 m past the fork tips.
    reach->isTrigger = true;
    // Just above the forks, whose tops are at 0.225 m, and a little beyond the middle of their
    // length. It hangs on the lifter, so it rises with them.
    GameObject* load = Node("Loaded Car Point", out.lifter, Vec3(0.0f, 0.3f, 0.7f));
    out.loadPoint = &load->transform();

    WheelSpec wheel;
    wheel.radius = 0.33f;
    wheel.width = 0.25f;
    wheel.travel = 0.08f;
    // Stiff and short, so a load on the forks tips the machine forward only a little. The average
    // wheel share is about 8580 N, or 0.048 m of the 0.08 m travel, close to the 0.045 passed
    // below. The rear pair carries more than the front, so it sits slightly deeper.
    wheel.spring = 180000.0f;
    wheel.damper = 9000.0f;
    wheel.mass = 100.0f;
    wheel.forward = Curve(0.5f, 6000.0f, 1.6f, 4500.0f);
    wheel.sideways = Curve(0.4f, 6000.0f, 1.4f, 4800.0f);
    FourWheels(kit, r, wheel, 0.55f, 0.7f, -1.1f, true, true, 0.045f);

    out.rig = WorkRig(root, 15.0f);
    out.rig->maxEngineTorque = 2500.0f;
    out.rig->driveType = DriveType::FrontWheelDrive;
    out.rig->brakeTorque = 1500.0f;
    // Replaces the narrower lock from WorkRig, so the forklift turns more tightly than the crane
    // at any speed.
    out.rig->steerAngle = 45.0f;
    out.rig->highSpeedSteerAngle = 35.0f;
    // The centre of mass lies 1.1 m behind the front axle, while the load point is 1.2 m ahead of
    // it. At rest the machine therefore balances a load of about 3500 × 1.1 / 1.2, some 3200 kg,
    // before the rear wheels lift. Moving this forward lowers that limit.
    out.rig->centerOfMass = Vec3(0.0f, 0.6f, -0.4f);
    return out;
}

}  // namespace haulage
