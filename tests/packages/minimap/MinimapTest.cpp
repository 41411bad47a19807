// The minimap: the followed target at the centre of a turning map, markers added and
// removed, and the compass.
#include "tests/packages/vehicle/VehicleUIFixture.h"

#include "engine/render/Assets.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIFactory.h"
#include "packages/minimap/MinimapCompass.h"
#include "packages/minimap/MinimapMap.h"
#include "packages/minimap/MinimapMarker.h"
#include "packages/minimap/MinimapTemplates.h"

#include <cmath>

using namespace haulage;
using namespace haulage::test;

namespace {

// Builds a minimap on a canvas and checks where markers, map picture and compass needle end up
// after an engine step. The fixture makes the map, a target for it to follow and a place with one
// child to mark; tests move these transforms, step the engine and read the resulting UI positions
// and angles. World X and Z map to the window, and the target's heading turns the map so that its
// forward direction is up.
const Vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};

// The pointers are filled while the scene is built, and the target is set and stepped once, so
// each test starts with a map that already follows.
class MinimapTest : public VehicleUITest {
protected:
    void SetUp() override {
        engine.BuildScene([&] {
            Canvas* canvas = UIFactory::CreateCanvas("HUD");
            // Assets takes over the texture through the unique_ptr; picture is only a plain
            // pointer to it.
            picture = Assets::Adopt(std::make_unique<Texture2D>(64, 64, "map picture"));
            // The picture spans -500 to 500 on both axes, 1000 m a side.
            parts = MinimapTemplates::Create(&canvas->transform(), picture, Vec2(-500.0f), Vec2(500.0f));
            target = &GameObject::Create("Truck")->transform();
            place = &GameObject::Create("Level Point 1")->transform();
            GameObject::Create("Marker Place", place);
        });
        parts.map->SetTarget(target);
        engine.Step(kVehicleStep);
    }
    // Position relative to the marker's anchor; the tests below read zero as the window's centre,
    // where the target is. Call it only once shown() is set.
    Vec2 OnWindow(const MinimapMarker& m) const { return m.shown()->GetComponent<RectTransform>()->anchoredPosition; }

    MinimapTemplates::Parts parts;
    Texture2D* picture = nullptr;
    Transform* target = nullptr;
    Transform* place = nullptr;
};

}  // namespace

TEST_F(MinimapTest, MarkersAreAddedWithGraphicIconAndColourAndRemoved) {
    Transform* spot = place->GetChild(0);
    auto house = SpriteAtlas::Get("home");
    MinimapMarker* m = parts.map->AddMarker(spot, parts.markerGraphic, house, kYellow);
    ASSERT_NE(m, nullptr);
    engine.Step(kVehicleStep);
    EXPECT_EQ(spot->gameObject().GetComponent<MinimapMarker>(), m) << "the marker sits on the place it marks";
    ASSERT_NE(m->shown(), nullptr);
    EXPECT_TRUE(m->shown()->activeInHierarchy()) << "the template was hidden, its copy is shown";
    EXPECT_FALSE(parts.markerGraphic->activeSelf());
    EXPECT_TRUE(m->shown()->transform().IsChildOf(parts.map->markerLayer->transform()));
    Image* icon = m->shown()->transform().Find("Icon")->gameObject().GetComponent<Image>();
    EXPECT_EQ(icon->sprite, house);
    EXPECT_EQ(icon->color, kYellow);
    EXPECT_EQ(parts.map->markers().size(), 1u);

    // Hidden with its place, shown with it.
    place->gameObject().SetActive(false);
    // No step lies between hiding the place and this check, so the graphic has to follow at once.
    EXPECT_FALSE(m->shown()->activeInHierarchy());
    place->gameObject().SetActive(true);
    EXPECT_TRUE(m->shown()->activeInHierarchy());

    // A second marker on the same place replaces the first.
    MinimapMarker* again = parts.map->AddMarker(spot, parts.markerGraphic, house, kYellow);
    // The replaced component and its graphic are counted only after a step.
    engine.Step(kVehicleStep);
    EXPECT_EQ(parts.map->markers().size(), 1u);
    EXPECT_EQ(spot->gameObject().GetComponents<MinimapMarker>().size(), 1u);

    parts.map->RemoveMarker(again);
    engine.Step(kVehicleStep);
    EXPECT_EQ(spot->gameObject().GetComponent<MinimapMarker>(), nullptr);
    EXPECT_TRUE(parts.map->markers().empty());
    // Looks at the layer's children as well as the marker list, so a graphic left behind by the
    // removed or the replaced marker would show up.
    EXPECT_EQ(parts.map->markerLayer->transform().childCount(), 0) << "its graphic went with it";
}

TEST_F(MinimapTest, TheTargetStaysAtTheCentreOfATurningMap) {
    target->SetPositionAndRotation(Vec3(100.0f, 0.0f, 50.0f), Euler(0.0f, 0.0f, 0.0f));
    Transform* east = place->GetChild(0);
    // 30 m to the +X side of the target, at the same Z.
    east->SetPosition(Vec3(130.0f, 0.0f, 50.0f));
    MinimapMarker* m = parts.map->AddMarker(east, parts.markerGraphic, nullptr, kYellow);
    engine.Step(kVehicleStep);
    float upm = parts.map->UnitsPerMetre();
    EXPECT_NEAR(upm, 2.0f, 1e-4f);
    // Facing north: east is to the right.
    EXPECT_NEAR(OnWindow(*m).x, 30.0f * upm, 0.01f);
    EXPECT_NEAR(OnWindow(*m).y, 0.0f, 0.01f);
    // The picture slides so that the target's place is under the window's centre.
    RectTransform* pic = parts.map->mapImage.get();
    // The target's place as a fraction of the picture: (0.6, 0.55). The picture therefore shifts
    // by -0.1 of its width and -0.05 of its height.
    Vec2 uv((100.0f + 500.0f) / 1000.0f, (50.0f + 500.0f) / 1000.0f);
    EXPECT_NEAR(pic->anchoredPosition.x, -(uv.x - 0.5f) * pic->sizeDelta.x, 0.01f);
    EXPECT_NEAR(pic->anchoredPosition.y, -(uv.y - 0.5f) * pic->sizeDelta.y, 0.01f);

    // Facing east, the map turns so that east is up.
    target->SetRotation(Euler(0.0f, 90.0f, 0.0f));
    engine.Step(kVehicleStep);
    // The offset of 30 m at 2 units a metre, 60 units, has moved from x to y.
    EXPECT_NEAR(OnWindow(*m).x, 0.0f, 0.01f);
    EXPECT_NEAR(OnWindow(*m).y, 30.0f * upm, 0.01f);
    // The picture turns counter-clockwise by the target's yaw; DeltaAngle makes the comparison
    // hold across the 360 wrap.
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, pic->transform().localEulerAngles().z), 90.0f, 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, m->shown()->transform().localEulerAngles().z), 0.0f, 0.01f)
        << "markers stay upright";

    // Far away, the marker is pinned to the window's edge in its direction.
    east->SetPosition(Vec3(1100.0f, 0.0f, 50.0f));
    engine.Step(kVehicleStep);
    Vec2 half = parts.map->GetComponent<RectTransform>()->rect().size() * 0.5f;
    EXPECT_NEAR(OnWindow(*m).x, 0.0f, 0.01f);
    // The marker is 1000 m ahead, 2000 units at this scale, so its distance is cut to half the
    // window's height less the margin while the direction is kept.
    EXPECT_NEAR(OnWindow(*m).y, half.y - parts.map->edgeMargin, 0.01f);

    // Following another target (the crane).
    Transform* crane = &GameObject::Create("Crane")->transform();
    // The crane stands exactly on the marked place, so the marker should move from the edge to the
    // centre.
    crane->SetPosition(Vec3(1100.0f, 0.0f, 50.0f));
    parts.map->SetTarget(crane);
    engine.Step(kVehicleStep);
    EXPECT_NEAR(glm::length(OnWindow(*m)), 0.0f, 0.01f);
}

TEST_F(MinimapTest, TheCompassPointsAtItsTarget) {
    Transform* goal = place->GetChild(0);
    parts.compass->SetTarget(goal);
    struct Case {
        float targetYaw;
        Vec3 goalAt;
        float needle;  // counter-clockwise on screen, 0 = up
    };
    // The needle is the target's yaw minus the goal's bearing. South has bearing 180, so facing
    // east gives 90 - 180 = -90; the last goal has bearing -135 and gives 0 + 135.
    const Case cases[] = {
        {0.0f, {0.0f, 0.0f, 100.0f}, 0.0f},    // straight ahead, north
        {0.0f, {100.0f, 0.0f, 0.0f}, -90.0f},  // east while facing north: to the right
        {90.0f, {100.0f, 0.0f, 0.0f}, 0.0f},   // east while facing east: ahead
        {90.0f, {0.0f, 0.0f, -100.0f}, -90.0f}, // south while facing east: to the right
        {0.0f, {-100.0f, 0.0f, -100.0f}, 135.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.needle);
        target->SetPositionAndRotation(Vec3(0.0f), Euler(0.0f, c.targetYaw, 0.0f));
        goal->SetPosition(c.goalAt);
        engine.Step(kVehicleStep);
        EXPECT_NEAR(Mathf::DeltaAngle(c.needle, parts.compass->needleAngle()), 0.0f, 0.01f);
        // Euler angles may come back as 270 for -90; DeltaAngle treats the two as equal.
        EXPECT_NEAR(Mathf::DeltaAngle(c.needle, parts.compass->needle->transform().localEulerAngles().z), 0.0f, 0.01f);
    }
}
