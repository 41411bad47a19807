// Each of the ten drift tracks built in a scene with physics: the race's transforms in
// the track's order, the triggers with their tags, the ground a wheel meets where the file
// says (road, run-off, a drop's void), the barriers in the way, and a phone's budget of
// renderers and triangles even with the whole track in view.
#include "scenes/drift/DriftTrackBuilder.h"

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "scenes/drift/DriftTrackLoader.h"

#include <gtest/gtest.h>

#include <string>

namespace haulage {
namespace {

// Drops the height, for comparing places on the ground only.
Vec2 XZ(const Vec3& v) { return {v.x, v.z}; }

// Builds one track per parameter into a scene with physics, but without the race itself, and
// compares the result with the loaded track data. SetUp fills the track and the built objects; the
// tests then read transforms and tags directly, or cast rays to learn what a truck would meet.
class DriftTrackBuilderTest : public ::testing::TestWithParam<int> {
protected:
    // The order matters: physics is added before there are colliders to build, and the track is
    // loaded before the builder reads it. A track that doesn't load ends the test here with the
    // loader's first error. One frame runs before a test casts any ray.
    void SetUp() override {
        engine.AddSubsystem(std::make_unique<PhysicsWorld>());
        std::vector<std::string> errors;
        std::optional<DriftTrack> t = DriftTrackLoader::Load(GetParam(), &errors);
        ASSERT_TRUE(t.has_value()) << (errors.empty() ? "" : errors[0]);
        track = std::move(*t);
        engine.BuildScene([&] { built = DriftTrackBuilder::Build(track); });
        engine.Step(0.02f);
    }
    // Render settings are global, so they are put back before the next track is built.
    void TearDown() override { RenderSettings::Reset(); }

    // What a wheel would stand on dropped from 5 m above `p`: the tag, or "" for nothing
    // within `depth` metres.
    static std::string GroundTag(Vec3 p, float depth = 6.0f) {
        RaycastHit hit;
        // The ray starts 5 m up and is 5 + depth long, so it ends depth metres below the point: 11
        // m in all by default. Triggers are ignored, or a drop's trigger would count as ground.
        if (!Physics::Raycast(p + Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit, 5.0f + depth, Physics::DefaultRaycastLayers,
                              QueryTriggerInteraction::Ignore))
            return "";
        return hit.collider->gameObject().tag;
    }

    Engine engine;
    DriftTrack track;
    // Points at objects in the engine's scene, so it is good only while that scene is loaded.
    DriftTrackObjects built;
};

TEST_P(DriftTrackBuilderTest, RaceTransformsFollowTheTrack) {
    ASSERT_NE(built.root, nullptr);
    EXPECT_EQ(built.root->name, track.name);
    ASSERT_NE(built.pathContainer, nullptr);
    // The path takes every second centre point, rounded up: 101 points give 51 children, 100 give
    // 50.
    EXPECT_EQ(built.pathContainer->childCount(), (track.Count() + 1) / 2);
    EXPECT_LT(glm::length(built.pathContainer->GetChild(0)->position() - track.centre[0].position), 0.01f)
        << "the race path starts on the finish line";
    ASSERT_EQ(built.spawnContainer->childCount(), static_cast<int>(track.grid.size()));
    for (int k = 0; k < built.spawnContainer->childCount(); ++k) {
        const Transform* s = built.spawnContainer->GetChild(k);
        EXPECT_LT(glm::length(s->position() - track.grid[static_cast<std::size_t>(k)].position), 0.01f);
        const Vec2 f = DriftDirectionOf(track.grid[static_cast<std::size_t>(k)].yaw);
        // A dot product above 0.999 allows about 2.5 degrees between the two directions. The flat
        // direction's second part is the world's z.
        EXPECT_GT(glm::dot(s->forward(), Vec3(f.x, 0.0f, f.y)), 0.999f);
    }
    ASSERT_EQ(built.nodes.size(), track.nodes.size());
    ASSERT_EQ(built.nodeContainer->childCount(), static_cast<int>(track.nodes.size()));
    for (std::size_t k = 0; k < built.nodes.size(); ++k) {
        const Transform* a = built.nodes[k];
        // The index wraps, so the last node has to face the first and the chain closes into a
        // loop.
        const Transform* b = built.nodes[(k + 1) % built.nodes.size()];
        EXPECT_EQ(built.nodeContainer->GetChild(static_cast<int>(k)), a) << "nodes in chain order";
        Vec3 d = b->position() - a->position();
        // Flattened, so a node on a slope is checked for its heading and not its pitch.
        d.y = 0.0f;
        EXPECT_GT(glm::dot(a->forward(), glm::normalize(d)), 0.999f) << "node " << k << " faces the next";
        EXPECT_EQ(built.braking[k], track.nodes[k].braking);
    }
    EXPECT_EQ(built.firstNode, built.nodes.front());
    // The track gives its start point as an index into the nodes.
    EXPECT_EQ(built.startPoint, built.nodes[static_cast<std::size_t>(track.startPoint)]);
    ASSERT_EQ(built.cutsceneContainer->childCount(), static_cast<int>(track.cutscene.size()));
    ASSERT_EQ(built.cutsceneTimes.size(), track.cutscene.size());
    const DriftCameraKey& last = track.cutscene.back();
    const Transform* key = built.cutsceneContainer->GetChild(built.cutsceneContainer->childCount() - 1);
    // Unlike the nodes, the height difference stays in here, because a camera key must also tilt
    // towards its target.
    EXPECT_GT(glm::dot(key->forward(), glm::normalize(last.lookAt - last.position)), 0.999f) << "a key looks at its target";
}

TEST_P(DriftTrackBuilderTest, TriggersCarryTheirTags) {
    ASSERT_NE(built.finishLine, nullptr);
    EXPECT_EQ(built.finishLine->tag, "FinishLine");
    auto* line = built.finishLine->GetComponent<BoxCollider>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isTrigger);
    // Left and right are the road's widths on either side of the centre line, so their sum is the
    // whole road.
    EXPECT_GT(line->size.value().x, track.centre[0].left + track.centre[0].right) << "the line spans the whole road";
    ASSERT_NE(built.finish, nullptr);
    EXPECT_EQ(built.finish->tag, "Finish");
    EXPECT_TRUE(built.finish->GetComponent<BoxCollider>()->isTrigger);

    ASSERT_EQ(built.nitros.size(), track.nitros.size());
    for (std::size_t k = 0; k < built.nitros.size(); ++k) {
        const GameObject* n = built.nitros[k];
        EXPECT_EQ(n->tag, "NItros");
        ASSERT_NE(n->GetComponent<BoxCollider>(), nullptr);
        EXPECT_TRUE(n->GetComponent<BoxCollider>()->isTrigger);
        ASSERT_GT(n->transform().childCount(), 0);
        // The kind is told by the tag of the first child, which is why the child count is asserted
        // first. A pickup that isn't yellow must simply not carry this tag.
        const bool yellow = n->transform().GetChild(0)->gameObject().tag == "NitroYellow";
        EXPECT_EQ(yellow, track.nitros[k].kind == DriftNitroKind::Yellow);
        EXPECT_LT(glm::length(XZ(n->transform().position() - track.nitros[k].position)), 0.01f);
    }
    // Every drop stretch has a drop trigger below its ledge, and one lies under the world.
    ASSERT_FALSE(built.drops.empty());
    for (const GameObject* d : built.drops) {
        EXPECT_EQ(d->tag, "Drop");
        EXPECT_TRUE(d->GetComponent<BoxCollider>()->isTrigger);
    }
    for (DriftSide side : {DriftSide::Left, DriftSide::Right})
        for (int i = 0; i < track.Count(); i += 3) {
            const DriftEdge& e = track.EdgeAt(side, i);
            // The next sample must be a drop too, so a point where the drop ends isn't tested.
            if (e.kind != DriftEdgeKind::Drop || track.EdgeAt(side, track.Next(i)).kind != DriftEdgeKind::Drop) continue;
            const DriftCentrePoint& c = track.centre[i];
            // Three metres past the end of the run-off: with 6 m of road on that side and 2 m of
            // run-off, the point lies 11 m from the centre line.
            const float out = (side == DriftSide::Left ? c.left : c.right) + e.runoff + 3.0f;
            const Vec3 beyond = c.position + (side == DriftSide::Left ? -track.Right(i) : track.Right(i)) * out;
            EXPECT_EQ(GroundTag(beyond, 1.0f), "") << "nothing to stand on past the ledge at point " << i;
            RaycastHit hit;
            // This ray counts triggers and all layers, unlike GroundTag. It starts at road height
            // and reaches 2 m below the drop's depth, and the Drop trigger must be what it hits.
            ASSERT_TRUE(Physics::Raycast(beyond, Vec3(0.0f, -1.0f, 0.0f), hit, e.depth + 2.0f, Physics::AllLayers,
                                         QueryTriggerInteraction::Collide))
                << "a truck going over at point " << i << " falls into a trigger";
            EXPECT_EQ(hit.collider->gameObject().tag, "Drop") << "at point " << i;
        }
}

TEST_P(DriftTrackBuilderTest, WheelsMeetTheSurfacesTheFileGives) {
    int checked = 0;
    for (int i = 0; i < track.Count(); i += 5) {
        const DriftCentrePoint& c = track.centre[i];
        EXPECT_EQ(GroundTag(c.position), "street") << "the road at point " << i;
        // The racing line may lie well off the centre, so this tests the road's surface at a
        // second place across its width.
        EXPECT_EQ(GroundTag(track.RacingLinePoint(i)), "street") << "the racing line at point " << i;
        for (DriftSide side : {DriftSide::Left, DriftSide::Right}) {
            const DriftEdge& e = track.EdgeAt(side, i);
            // Only grass and sand are tested, and only where both neighbouring points have the
            // same kind, which keeps the sample away from a change of surface.
            if ((e.kind != DriftEdgeKind::Grass && e.kind != DriftEdgeKind::Sand) ||
                track.EdgeAt(side, track.Next(i)).kind != e.kind || track.EdgeAt(side, track.Prev(i)).kind != e.kind)
                continue;
            // A little over halfway across the run-off: 6 m of road and 10 m of run-off give a
            // point 12 m from the centre.
            const float out = (side == DriftSide::Left ? c.left : c.right) + e.runoff * 0.6f;
            const Vec3 p = c.position + (side == DriftSide::Left ? -track.Right(i) : track.Right(i)) * out;
            EXPECT_EQ(GroundTag(p), e.kind == DriftEdgeKind::Grass ? "grass" : "sand") << "the run-off at point " << i;
            ++checked;
        }
    }
    // A barrier stops a truck that runs wide: a ray along the ground out from the road at
    // bumper height meets one before the run-off ends.
    int walls = 0, blocked = 0;
    for (int i = 2; i < track.Count(); i += 7)
        for (DriftSide side : {DriftSide::Left, DriftSide::Right}) {
            const DriftEdge& e = track.EdgeAt(side, i);
            // Points next to a drop are left out as well, since the barrier may end there.
            if (e.kind == DriftEdgeKind::Drop || track.EdgeAt(side, track.Next(i)).kind == DriftEdgeKind::Drop ||
                track.EdgeAt(side, track.Prev(i)).kind == DriftEdgeKind::Drop)
                continue;
            const DriftCentrePoint& c = track.centre[i];
            const Vec3 out = side == DriftSide::Left ? -track.Right(i) : track.Right(i);
            // A wall stands at the road's edge, other barriers at the end of the run-off. With the
            // extra metre in the cast, 6 m of road gives a ray of 7.3 m for a wall, or 15 m with 8
            // m of run-off.
            const float reach = (side == DriftSide::Left ? c.left : c.right) + (e.kind == DriftEdgeKind::Wall ? 0.3f : e.runoff);
            RaycastHit hit;
            ++walls;
            // The mask lets through the barrier layer alone, so scenery or rising ground can't
            // pass for a barrier.
            if (Physics::Raycast(c.position + Vec3(0.0f, 0.6f, 0.0f), out, hit, reach + 1.0f, 1 << DriftTrackBuilder::kBarrierLayer,
                                 QueryTriggerInteraction::Ignore))
                ++blocked;
        }
    EXPECT_EQ(blocked, walls) << "every edge without a drop is closed by a barrier";
    (void)checked;
}

TEST_P(DriftTrackBuilderTest, FitsAPhonesBudgetWithTheWholeTrackInView) {
    int renderers = 0;
    long long triangles = 0;
    // Every renderer is counted whether or not a camera would see it, which is the worst case for
    // a frame. Those without a mesh draw nothing and are skipped.
    for (const MeshRenderer* r : MeshRenderer::All()) {
        if (!r->mesh) continue;
        ++renderers;
        // The triangle list holds three indices per triangle, hence the division.
        for (int s = 0; s < r->mesh->subMeshCount(); ++s) triangles += static_cast<long long>(r->mesh->GetTriangles(s).size() / 3);
    }
    EXPECT_LE(renderers, 60) << "draw calls before shadows";
    EXPECT_LE(triangles, 150000);
}

// Range leaves out its end, so this runs tracks 1 to 10, named Track1 to Track10 in the results.
INSTANTIATE_TEST_SUITE_P(Shipped, DriftTrackBuilderTest, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& p) { return "Track" + std::to_string(p.param); });

}  // namespace
}  // namespace haulage
