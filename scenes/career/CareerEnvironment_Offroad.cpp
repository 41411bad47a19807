// The off-road country that Jungle, Snow and Dessert share: dirt roads, the river with its
// water and embankments, the plank bridge with railings, mountains round the valley, trees
// and rocks, and the places' lots. Ground, roads, mountains and lots are drawn by the
// renderers in the controller's mode arrays, so that each mode re-dresses them.
#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/ProceduralTexture.h"
#include "game/career/CareerLevelData.h"
#include "game/career/GameManager.h"
#include "game/career/OffsetMove.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/career/CareerEnvironment.h"
#include "scenes/career/CareerSceneBuilder.h"

#include <algorithm>
#include <cmath>

namespace haulage::career_detail {

namespace {

Material* Lit(Texture2D* tex, const Vec4& tint, const char* name) {
    return Assets::Create<Material>(ShaderKind::Lit, tint, tex, name);
}

// A mountain: a rough cone of rings, its height falling off with a little noise.
void Mountain(Batch& b, Vec2 c, float radius, float height, int seed) {
    // Vertices form rings + 1 circles of segs points each, 8 x 18 = 144. Ring 0 has zero radius,
    // so its 18 points all stand on the axis, at slightly different heights because of the noise.
    const int rings = 7, segs = 18;
    MeshBuilder& m = b.builder();
    // AddVertex returns the index within the batch, which may already hold other mountains, so the
    // indices are kept here instead of being computed from r and s.
    std::vector<std::uint32_t> idx((rings + 1) * segs);
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s < segs; ++s) {
            float t = static_cast<float>(r) / rings;  // 0 peak .. 1 foot
            float a = 2.0f * Mathf::PI * s / segs;
            float n = ProceduralTexture::Noise(s * 0.7f + seed, r * 0.9f, 64, static_cast<std::uint32_t>(seed));
            float rr = radius * t * (0.85f + 0.3f * n);
            // The foot ring is forced to -0.5 so that its edge lies under the ground and leaves no
            // gap. Above it the 1.4 power makes the slope hollow: at r = 3 of 7, with n = 0.5, the
            // height is 0.57^1.4, about 0.46 of the peak.
            float y = r == rings ? -0.5f : height * std::pow(1.0f - t, 1.4f) * (0.85f + 0.3f * n);
            Vec3 p(c.x + std::sin(a) * rr, y, c.y + std::cos(a) * rr);
            float shade = 0.75f + 0.25f * n;
            // Texture coordinates come from the world position, not from r and s, so the last
            // segment can share the first one's vertices without a seam in the texture.
            Vec2 uv(p.x / 14.0f, p.z / 14.0f);
            // Each normal points straight up, so the slopes don't shade themselves. The relief
            // comes from the noise-driven vertex colour.
            idx[r * segs + s] = m.AddVertex(p, kUp, uv, Vec4(shade, shade, shade, 1.0f));
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segs; ++s) {
            // The modulo closes the ring: after segment 17 comes segment 0 again.
            std::uint32_t a = idx[r * segs + s], bb = idx[r * segs + (s + 1) % segs];
            std::uint32_t c0 = idx[(r + 1) * segs + s], d = idx[(r + 1) * segs + (s + 1) % segs];
            // Seen from outside and above: clockwise.
            m.AddTriangle(a, bb, c0);
            m.AddTriangle(bb, d, c0);
        }
}

void Rock(Batch& b, Vec3 p, float size, int seed) {
    // One low-detail ball is built on the first call and shared by later rocks. They differ only
    // in the matrix and the grey value, both drawn from the seed.
    static std::unique_ptr<Mesh> ball = ProceduralMesh::Sphere(1.0f, 7, 4);
    Mat4 m = glm::translate(Mat4(1.0f), p);
    m = m * glm::mat4_cast(Euler(20.0f * Hash01(seed, 1), 360.0f * Hash01(seed, 2), 0.0f));
    // Being multiplied in last, the scale acts first: the ball is flattened, then tilted, then
    // moved. Scaling after the turn would skew the rock. The origin is the ball's centre, so a
    // rock placed at height 0 is half buried.
    m = glm::scale(m, Vec3(size * (0.8f + 0.5f * Hash01(seed, 3)), size * 0.6f, size));
    b.Append(*ball, m, Vec4(0.8f + 0.2f * Hash01(seed, 4)));
}

// The walls stand on y = 0 and the roof slab rests on them, overhanging by 0.5 on each side. With
// height 3.5 the walls fill 0 to 3.5 and the roof 3.5 to 4. The collider covers the walls, not the
// roof.
void Cabin(Batch& wood, Batch& roof, Transform* colliders, Vec2 c, Vec2 size, float yaw, float height) {
    wood.TexturedBox(Vec3(c.x, height * 0.5f, c.y), Vec3(size.x, height, size.y), yaw, Rgb(150, 105, 70), 0.5f);
    roof.Box(Vec3(c.x, height + 0.25f, c.y), Vec3(size.x + 1.0f, 0.5f, size.y + 1.0f), yaw, Rgb(120, 50, 40));
    SolidBox("Cabin", colliders, Vec3(c.x, height * 0.5f, c.y), Vec3(size.x, height, size.y), yaw);
}

// A point inside a lot, (u, v) from -1 to 1 across it.
Vec2 InLot(const CareerPlace& p, float u, float v) {
    // The offset is scaled in the lot's own axes before it is turned by the yaw. For a lot 40
    // wide, u = 0.8 gives 16 from the centre along the lot's turned x axis. The result's y holds
    // world z, as in the other ground points here.
    Quat q = Euler(0.0f, p.yaw, 0.0f);
    Vec3 l = q * Vec3(u * p.size.x * 0.5f, 0.0f, v * p.size.y * 0.5f);
    return p.position + Vec2(l.x, l.z);
}

}  // namespace

// Builds everything in the jungle look and leaves the renderers and the materials of all three
// looks in gm, where they can be swapped. Tree density is the exception: it is fixed here from the
// selected mode. gm.treeAllMat is read but not created here, so it must be set beforehand. Batches
// collect geometry first and become renderers only at Write, so anything appended after its Write
// would be missing from the scene.
void BuildOffroadEnvironment(GameManager& gm, const CareerRoadNetwork& net,
                             const std::vector<CareerLevelData>& levels, const Kit& kit) {
    GameObject* env = GameObject::Create("offroadEnvironment");
    gm.offroadEnvironment = env;
    Transform* root = &env->transform();
    // Colliders hang under an object of their own because the drawn geometry is merged into
    // batches and has no object per cabin, tree or bank.
    Transform* colliders = &GameObject::Create("Offroad Colliders", root)->transform();

    // The three looks.
    Texture2D* grass = CachedTexture("Grass(256, 41)", [] { return ProceduralTexture::Grass(256, 41); });
    // Each key spells out the generator and its arguments, so change the key together with the
    // arguments.
    Texture2D* dirt = CachedTexture("Dirt(256, 42)", [] { return ProceduralTexture::Dirt(256, 42); });
    Texture2D* snow = CachedTexture("Snow(256, 43)", [] { return ProceduralTexture::Snow(256, 43); });
    Texture2D* sand = CachedTexture("Sand(256, 44)", [] { return ProceduralTexture::Sand(256, 44); });
    Texture2D* asphalt = CachedTexture("Asphalt(256, 45)", [] { return ProceduralTexture::Asphalt(256, 45); });
    // Five textures serve all the looks, told apart by tint; a tint above 1 brightens. Only the
    // jungle set is put on renderers below, while the snow and dessert sets are just stored.
    gm.jungleMat = Lit(grass, Vec4(0.8f, 0.95f, 0.75f, 1.0f), "jungleMat");
    gm.jungleRoad = Lit(dirt, Vec4(1.0f), "jungleRoad");
    gm.jungleMountain = Lit(dirt, Vec4(0.55f, 0.62f, 0.45f, 1.0f), "jungleMountain");
    gm.junglePlatform = Lit(asphalt, Vec4(1.2f, 1.2f, 1.15f, 1.0f), "junglePlatform");
    gm.snowMat = Lit(snow, Vec4(1.0f), "snowMat");
    gm.snowRoad = Lit(dirt, Vec4(1.25f, 1.25f, 1.35f, 1.0f), "snowRoad");
    gm.snowMountain = Lit(snow, Vec4(0.9f, 0.92f, 1.0f, 1.0f), "snowMountain");
    gm.snowPlatform = Lit(snow, Vec4(0.85f, 0.87f, 0.92f, 1.0f), "snowPlatform");
    gm.dessertMat = Lit(sand, Vec4(1.0f), "dessertMat");
    gm.dessertRoad = Lit(dirt, Vec4(1.3f, 1.1f, 0.85f, 1.0f), "dessertRoad");
    gm.dessertMountain = Lit(sand, Vec4(0.95f, 0.62f, 0.42f, 1.0f), "dessertMountain");
    gm.dessertPlatform = Lit(asphalt, Vec4(1.3f, 1.2f, 1.0f, 1.0f), "dessertPlatform");
    gm.dessertRoad2 = Lit(asphalt, Vec4(0.85f, 0.82f, 0.78f, 1.0f), "dessertRoad2");
    Material* kerb = Lit(asphalt, Vec4(1.4f, 1.4f, 1.35f, 1.0f), "lotKerb");
    Material* planks = Lit(dirt, Vec4(0.85f, 0.6f, 0.38f, 1.0f), "bridgePlanks");
    // The alpha of 0.82 lets the river bed show through the water.
    Material* water = Assets::Create<Material>(ShaderKind::Transparent, Vec4(0.25f, 0.48f, 0.62f, 0.82f),
                                               CachedTexture("Snow(128, 46)", [] { return ProceduralTexture::Snow(128, 46); }),
                                               "riverWater");

    // The same rules decide on lot corners, hills, rocks and trees, so a change to a margin moves
    // all of them. The struct points at net and does not copy it.
    ScatterRules rules;
    rules.roads = &net;
    rules.roadMargin = 5.0f;
    rules.placeMargin = 5.0f;
    rules.keepClear = KeepClearSpots(levels, 2, 4, true);
    rules.keepClearRadius = 12.0f;

    // Ground in four quarters (so that the far ones can be left out of a view) and a plain
    // to the horizon; all drawn with the mode's ground.
    const Vec2 half = net.size * 0.5f;
    int quarter = 0;
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2) {
            Batch g;
            // Each quad is half the country wide and centred a quarter of the way out, so the four
            // meet exactly. For a size of 1600, half is 800 and the centres lie at 400 either
            // side, covering 0 to 800.
            g.GroundQuad(Vec2(sx * half.x * 0.5f, sz * half.y * 0.5f), half, 0.0f, 0.0f, Vec4(1.0f), 1.0f / 10.0f);
            gm.baseMeshesAll.emplace_back(g.Write("Ground " + std::to_string(quarter++), root, {gm.jungleMat.get()}, false));
        }
    {
        Batch g;
        // The plain runs under the quarters as well, so it lies 0.05 lower to keep the two
        // surfaces from flickering through each other.
        g.GroundQuad(Vec2(0.0f), Vec2(6000.0f), 0.0f, -0.05f, Vec4(0.85f, 0.85f, 0.85f, 1.0f), 1.0f / 30.0f);
        gm.baseMeshesAll.emplace_back(g.Write("Ground Far", root, {gm.jungleMat.get()}, false));
    }
    // The box is 1 thick and centred at -0.5, which puts its top at y = 0. Roads, pads, water and
    // the bridge deck get no collider here; their small heights only order the drawing, and this
    // box is the floor under them.
    SolidBox("Ground Collider", colliders, Vec3(0.0f, -0.5f, 0.0f), Vec3(6000.0f, 1.0f, 6000.0f));

    // Roads: one renderer each; the Oil Field Road is the one Dessert paves.
    int lift = 0;
    for (const CareerRoad& r : net.roads) {
        if (r.bridge) continue;
        std::vector<Vec3> centre;
        for (const Vec2& p : r.points) centre.emplace_back(p.x, 0.0f, p.y);
        // Road heights cycle through 0.03, 0.04, 0.05 and 0.06, so that crossing roads seldom
        // share a plane and flicker. The fifth road starts again at 0.03; bridges don't use up a
        // step.
        auto strip = ProceduralMesh::RoadStrip(centre, r.width, 1.0f / 10.0f, r.closed, 0.03f + 0.01f * (lift++ % 4));
        Batch b;
        b.Append(*strip, Mat4(1.0f));
        MeshRenderer* rr = b.Write(r.name, root, {gm.jungleRoad.get()}, false);
        gm.roadMeshesAll.emplace_back(rr);
        // This road stays in roadMeshesAll too, so a pass over the whole list also touches it. The
        // match is on the exact name: renaming the road in the data leaves dessertRoad3Mesh unset
        // here.
        if (r.name == "Oil Field Road") gm.dessertRoad3Mesh = rr;
    }

    // Lots: a kerb round a pad; the pad takes the mode's platform (or, at the base camp,
    // the mode's ground).
    Batch platforms, wood, roofs, props;
    for (const CareerPlace& p : net.places) {
        const bool base = p.kind == "base";
        Batch own;
        // The base gets a batch and renderer of its own because its pad wears the ground material;
        // the other lots are merged into one renderer.
        Batch& b = base ? own : platforms;
        // The last argument picks the material by its place in the list given to Write: 0 is the
        // kerb, 1 the pad. The kerb quad is 2 larger, showing a rim of 1 all round, and the pad
        // lies 0.02 above it.
        b.GroundQuad(p.position, p.size + Vec2(2.0f), p.yaw, 0.05f, Vec4(1.0f), 0.125f, 0);
        b.GroundQuad(p.position, p.size, p.yaw, 0.07f, Vec4(1.0f), 0.1f, 1);
        if (base) gm.startingBase = own.Write("startingBase", root, {kerb, gm.jungleMat.get()}, false);
        // Furniture in the corners, clear of the levels' spots.
        const float corners[4][2] = {{-0.8f, 0.8f}, {0.8f, 0.8f}, {-0.8f, -0.8f}, {0.8f, -0.8f}};
        for (int k = 0; k < 4; ++k) {
            Vec2 c = InLot(p, corners[k][0], corners[k][1]);
            // A corner too close to a spot that must stay clear is left empty, so a lot may have
            // fewer than four pieces.
            if (!rules.AllowedInLot(c, 8.0f)) continue;
            if (p.kind == "lumberCamp") {
                // Two layers of three logs: l / 3 is the layer and l % 3 the place in it. Logs 0
                // to 2 lie at z offsets -1.6, -0.75 and 0.1; logs 3 to 5 lie 0.75 higher and are
                // shifted by 0.4 into the grooves.
                for (int l = 0; l < 6; ++l)
                    wood.Append(*ProceduralMesh::Cylinder(0.4f, 8.0f, 8, kRight),
                                glm::translate(Mat4(1.0f), Vec3(c.x, 0.45f + 0.75f * (l / 3), c.y - 1.6f + 0.85f * (l % 3) + 0.4f * (l / 3))),
                                Rgb(170, 120, 80));
                SolidBox("Log Pile", colliders, Vec3(c.x, 0.9f, c.y), Vec3(8.0f, 1.8f, 3.2f));
            } else if (p.kind == "pipeYard") {
                // Four pipes lie side by side at x offsets -2.6, -1.3, 0 and 1.3. The fifth, l =
                // 4, starts the next layer at -1.95, in the groove between the first two.
                for (int l = 0; l < 5; ++l)
                    props.Append(*ProceduralMesh::Cylinder(0.6f, 10.0f, 12, kForward),
                                 glm::translate(Mat4(1.0f), Vec3(c.x - 2.6f + 1.3f * (l % 4) + 0.65f * (l / 4), 0.6f + 1.1f * (l / 4), c.y)),
                                 Rgb(90, 95, 105));
                SolidBox("Pipe Stack", colliders, Vec3(c.x, 1.2f, c.y), Vec3(5.4f, 2.4f, 10.0f));
            } else if (p.kind == "oilField") {
                props.Cylinder(Vec3(c.x, 0.0f, c.y), 4.5f, 7.0f, Rgb(200, 190, 170), 16);
                SolidBox("Oil Tank", colliders, Vec3(c.x, 3.5f, c.y), Vec3(7.0f, 7.0f, 7.0f));
            } else if (p.kind == "petrolPump") {
                props.Box(Vec3(c.x, 0.9f, c.y), Vec3(1.0f, 1.8f, 0.8f), p.yaw, Rgb(220, 40, 30));
                SolidBox("Pump", colliders, Vec3(c.x, 0.9f, c.y), Vec3(1.0f, 1.8f, 0.8f), p.yaw);
            } else {
                // Any kind not named above, the base included, gets cabins.
                Cabin(wood, roofs, colliders, c, Vec2(8.0f, 6.0f), p.yaw, 3.5f);
            }
        }
    }
    MeshRenderer* lots = platforms.Write("Lots", root, {kerb, gm.junglePlatform.get()}, false);
    gm.platformMeshesAll.emplace_back(lots);

    // The river: water over a bed, earth banks on both sides, and walls along the banks so
    // that only the bridge crosses it.
    Batch bed, waterB, banks;
    for (const CareerWater& w : net.water) {
        std::vector<Vec3> centre;
        for (const Vec2& p : w.points) centre.emplace_back(p.x, 0.0f, p.y);
        // The bed is 6 wider than the water and lies lower, 0.02 against 0.09, so a strip of 3
        // shows along each shore.
        auto s = ProceduralMesh::RoadStrip(centre, w.width + 6.0f, 1.0f / 20.0f, false, 0.02f);
        bed.Append(*s, Mat4(1.0f), Rgb(110, 95, 70));
        auto top = ProceduralMesh::RoadStrip(centre, w.width, 1.0f / 25.0f, false, 0.09f);
        waterB.Append(*top, Mat4(1.0f));
        for (std::size_t i = 0; i + 1 < w.points.size(); ++i) {
            Vec2 a = w.points[i], b = w.points[i + 1];
            Vec2 d = b - a;
            float len = glm::length(d);
            // Near-coincident points are skipped, since the length divides the direction below.
            if (len < 0.1f) continue;
            // The side vector is the direction turned a quarter to the right: a segment along +z
            // has its side along +x. The yaw is measured from +z for the same reason, hence atan2
            // with x first.
            Vec2 side(d.y / len, -d.x / len);
            float yaw = glm::degrees(std::atan2(d.x, d.y));
            for (int sgn = -1; sgn <= 1; sgn += 2) {
                // The bank is 4 wide and centred 2 beyond the water, so its inner face stands at
                // the water's edge.
                Vec2 m = (a + b) * 0.5f + side * (sgn * (w.width * 0.5f + 2.0f));
                bool atBridge = false;
                // A bank box is dropped whole, not trimmed, where a crossing or one of the two
                // named roads comes near. Half the segment is added because the test starts from
                // the box's middle: for a road 8 wide and a segment of 20 the limit is 4 + 10 + 2
                // = 16. Longer river segments therefore open wider gaps.
                for (const CareerRoad& r : net.roads)
                    if ((r.bridge || r.name == "Bridge Approach" || r.name == "Lumber Road") &&
                        DistanceToPolyline(m, r.points) < r.width * 0.5f + len * 0.5f + 2.0f)
                        atBridge = true;
                if (atBridge) continue;
                // The extra length makes neighbouring boxes overlap, which closes the wedge
                // between them at bends. The collider reaches up to 2, well above the drawn bank's
                // 0.8.
                banks.Box(Vec3(m.x, 0.35f, m.y), Vec3(4.0f, 0.9f, len + 1.0f), yaw, Rgb(190, 180, 150));
                SolidBox("River Bank", colliders, Vec3(m.x, 1.0f, m.y), Vec3(3.0f, 2.0f, len + 0.5f), yaw);
            }
        }
    }
    bed.Write("River Bed", root, {kit.white}, false);
    MeshRenderer* waterR = waterB.Write("River Water", root, {water}, false);
    auto* flow = waterR->gameObject().AddComponent<OffsetMove>();
    flow->scrollSpeed = 0.05f;
    flow->OffsetY = true;
    flow->materialno = 0;

    // The bridge: a plank deck with beams below and railings (solid) along both sides.
    Batch deck, rails;
    for (const CareerRoad& r : net.roads) {
        if (!r.bridge || r.points.size() < 2) continue;
        // Only the two end points count, so a bridge is straight even if its road has points
        // between them.
        Vec2 a = r.points.front(), b = r.points.back();
        Vec2 d = b - a;
        float len = glm::length(d);
        Vec2 mid = (a + b) * 0.5f;
        Vec2 side(d.y / len, -d.x / len);
        float yaw = glm::degrees(std::atan2(d.x, d.y));
        // The deck fills y = 0 to 0.12, which puts its top just above the water at 0.09, and runs
        // 2 past each end onto the land.
        deck.TexturedBox(Vec3(mid.x, 0.06f, mid.y), Vec3(r.width + 1.0f, 0.12f, len + 4.0f), yaw, Vec4(1.0f), 0.5f);
        for (int sgn = -1; sgn <= 1; sgn += 2) {
            Vec2 rail = mid + side * (sgn * (r.width * 0.5f + 0.3f));
            rails.Box(Vec3(rail.x, 1.05f, rail.y), Vec3(0.25f, 0.2f, len + 4.0f), yaw, Rgb(120, 80, 50));
            rails.Box(Vec3(rail.x, 0.6f, rail.y), Vec3(0.2f, 0.15f, len + 4.0f), yaw, Rgb(120, 80, 50));
            // Posts start 2 before the bridge and step by 2.5, so the last need not fall on the
            // far end. With len = 20, t runs from -12 to 10.5, giving 10 posts.
            for (float t = -len * 0.5f - 2.0f; t <= len * 0.5f + 2.0f; t += 2.5f) {
                Vec2 post = rail + (d / len) * t;
                rails.Box(Vec3(post.x, 0.6f, post.y), Vec3(0.25f, 1.2f, 0.25f), 0.0f, Rgb(110, 72, 45));
            }
            // One unbroken box per side stands in for rails and posts, so nothing can catch on a
            // post or slip between them.
            SolidBox("Bridge Railing", colliders, Vec3(rail.x, 0.7f, rail.y), Vec3(0.4f, 1.4f, len + 4.0f), yaw);
            Vec2 beam = mid + side * (sgn * (r.width * 0.5f - 0.5f));
            rails.Box(Vec3(beam.x, -0.3f + 0.2f, beam.y), Vec3(0.6f, 0.6f, len + 4.0f), yaw, Rgb(90, 60, 40));
        }
    }
    deck.Write("River Bridge", root, {planks});
    rails.Write("Bridge Railings", root, {kit.white});

    // Scenery in square pieces (trees of about 200 m, hills and rocks of 400 m) and the
    // mountains round the valley in sectors, so that the renderer leaves out what is behind
    // the camera or lost in the fog; no finer, as every piece in view is a draw of its own.
    auto chunkOf = [&](Vec2 p, int chunks) {
        // A position becomes a column from 0 to chunks - 1. With a width of 1600 and 8 chunks, x =
        // 250 gives 5.25, so column 5. The clamp is needed for points on or past the edge: x = 800
        // would give 8. The index fits an array of chunks * chunks batches.
        int cx = std::clamp(static_cast<int>((p.x + half.x) / net.size.x * chunks), 0, chunks - 1);
        int cz = std::clamp(static_cast<int>((p.y + half.y) / net.size.y * chunks), 0, chunks - 1);
        return cz * chunks + cx;
    };
    constexpr int kTreeChunks = 8, kHillChunks = 4, kSectors = 8;
    Batch ring[kSectors];
    Batch hills[kHillChunks * kHillChunks];

    // Mountains beyond the roads (a dome of collider under each), rocks beside the roads.
    int seed = 100;
    const float edge = std::max(half.x, half.y);
    for (int i = 0; i < 70; ++i) {
        // The seed advances once per candidate, also for those rejected later, and runs on through
        // hills, rocks and trees. Changing the number of candidates in one loop therefore
        // reshuffles everything placed after it.
        ++seed;
        float a = 2.0f * Mathf::PI * i / 70.0f + 0.05f * Hash01(seed, 1);
        // The ring lies from 60 inside the edge to 80 beyond it. With an edge of 800 the 70
        // centres are some 72 apart, less than the smallest radius of 90, so the mountains merge
        // into a closed wall. No collider is made in this loop.
        float dist = edge - 60.0f + 140.0f * Hash01(seed, 2);
        Vec2 c(std::sin(a) * dist, std::cos(a) * dist);
        float radius = 90.0f + 80.0f * Hash01(seed, 3);
        float height = 70.0f + 110.0f * Hash01(seed, 4);
        // Integer division shares the mountains out by angle: i = 0 to 8 go to sector 0, i = 9 to
        // sector 1 and i = 69 to sector 7.
        Mountain(ring[std::min(kSectors - 1, i * kSectors / 70)], c, radius, height, seed);
    }
    // A few hills inside the valley where there is room.
    for (int i = 0; i < 160; ++i) {
        ++seed;
        Vec2 c((Hash01(seed, 5) - 0.5f) * net.size.x * 0.9f, (Hash01(seed, 6) - 0.5f) * net.size.y * 0.9f);
        float radius = 35.0f + 40.0f * Hash01(seed, 7);
        // The hill's whole foot and 8 more must be clear, not just its centre. A refused candidate
        // isn't retried, so the number of hills depends on the free room.
        if (!rules.Allowed(c, radius + 8.0f)) continue;
        float height = radius * (0.5f + 0.6f * Hash01(seed, 8));
        Mountain(hills[chunkOf(c, kHillChunks)], c, radius, height, seed);
        // The solid part: the sphere through the hill's foot circle and its top.
        float cy = (height * height - radius * radius) / (2.0f * height);
        GameObject* hill = GameObject::Create("Hill", colliders);
        hill->transform().SetPosition(Vec3(c.x, cy, c.y));
        // For radius 40 and height 30, cy is (900 - 1600) / 60, about -11.7, and the full sphere's
        // radius 41.7. The drawn slope is hollow and lies inside that sphere, so the radius is cut
        // to 85%, about 35.4, which puts the solid top near 23.8.
        hill->AddComponent<SphereCollider>()->radius = (height - cy) * 0.85f;
    }
    for (const CareerRoad& r : net.roads) {
        if (r.bridge) continue;
        for (std::size_t i = 0; i < r.points.size(); i += 3) {
            ++seed;
            if (Hash01(seed, 9) > 0.5f) continue;
            // At the last point j equals i, so d is zero and the length test below skips it before
            // normalize could divide by zero.
            std::size_t j = std::min(i + 1, r.points.size() - 1);
            Vec2 d = r.points[j] - r.points[i];
            if (glm::length(d) < 0.1f) continue;
            d = glm::normalize(d);
            Vec2 side(d.y, -d.x);
            float sgn = Hash01(seed, 10) > 0.5f ? 1.0f : -1.0f;
            Vec2 p = r.points[i] + side * (sgn * (r.width * 0.5f + 4.0f + 6.0f * Hash01(seed, 11)));
            // Rocks may stand just 4 beyond the road's edge, inside the road margin of 5, so a
            // negative radius loosens the test for them.
            if (!rules.Allowed(p, -3.5f)) continue;
            // Rocks share the hills' batches, and so their material and their entry in
            // mountainMeshesAll. They get no collider.
            Rock(hills[chunkOf(p, kHillChunks)], Vec3(p.x, 0.0f, p.y), 0.8f + 1.4f * Hash01(seed, 12), seed);
        }
    }
    // The mountains stand far off: their shadows would cost a shadow pass of their own.
    for (int q = 0; q < kSectors; ++q)
        if (!ring[q].empty())
            gm.mountainMeshesAll.emplace_back(ring[q].Write("Mountains " + std::to_string(q), root, {gm.jungleMountain.get()}, false));
    for (int q = 0; q < kHillChunks * kHillChunks; ++q)
        if (!hills[q].empty())
            gm.mountainMeshesAll.emplace_back(hills[q].Write("Hills " + std::to_string(q), root, {gm.jungleMountain.get()}, false));
    // The banks were filled in the river section and join the mountain list here, so they change
    // look along with the mountains.
    gm.mountainMeshesAll.emplace_back(banks.Write("River Banks", root, {gm.jungleMountain.get()}, false));

    // Trees: a forest on a jittered grid, thinned (sparse in the desert); those near the
    // roads are solid.
    const bool desert = MainMenuHandler::selectedMode == 4;
    Batch forest[kTreeChunks * kTreeChunks];
    int solidTrees = 0;
    for (float x = -half.x + 10.0f; x < half.x - 10.0f; x += 19.0f)
        for (float z = -half.y + 10.0f; z < half.y - 10.0f; z += 19.0f) {
            ++seed;
            // The same seeds are drawn in each mode, so the desert's trees are a subset of the
            // others': a value that passes 0.8 also passes 0.45.
            if (Hash01(seed, 13) < (desert ? 0.8f : 0.45f)) continue;
            // The jitter is at most 6.5 either way on a grid of 19, so neighbours in a row stay at
            // least 6 apart.
            Vec2 p(x + 13.0f * (Hash01(seed, 14) - 0.5f), z + 13.0f * (Hash01(seed, 15) - 0.5f));
            if (!rules.Allowed(p, 1.0f)) continue;
            float h = 8.0f + 9.0f * Hash01(seed, 16);
            Tree(forest[chunkOf(p, kTreeChunks)], Vec3(p.x, 0.0f, p.y), h, h * 0.45f, Hash01(seed, 17) < 0.6f ? 0 : 1);
            // Trees further than this from a road are only drawn, which keeps the number of
            // colliders down. The solid part is a trunk 0.8 wide and 4 high, not the crown.
            if (net.DistanceOffRoad(p) < 30.0f) {
                SolidBox("Tree", colliders, Vec3(p.x, 2.0f, p.y), Vec3(0.8f, 4.0f, 0.8f));
                ++solidTrees;
            }
        }
    for (int q = 0; q < kTreeChunks * kTreeChunks; ++q)
        if (!forest[q].empty()) forest[q].Write("Trees " + std::to_string(q), root, {gm.treeAllMat.get()});
    // This batch holds the log piles as well as the cabin walls. The white material leaves the
    // colours to the vertices.
    wood.Write("Cabins", root, {kit.white});
    roofs.Write("Cabin Roofs", root, {kit.white});
    props.Write("Yard Furniture", root, {kit.white});
    Log::Debug("career scene: {} solid trees in the off-road country", solidTrees);

}

}  // namespace haulage::career_detail
