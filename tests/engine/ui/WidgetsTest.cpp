// Toggles, sliders and scroll views operated by a finger.
#include "UITestScene.h"

#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIOverlay.h"

#include <vector>

using namespace haulage;
using namespace haulage::test;

namespace {
class WidgetsTest : public UITestScene {
protected:
    // Called inside BuildScene to make the canvas the widgets hang on. With the reference equal to
    // the screen, offsets in a test can be compared directly with injected pointer positions;
    // layout y points up while screen y points down, so an offset of +150 is screen y 210.
    Transform* Root() {
        Canvas* c = UIFactory::CreateCanvas();
        c->referenceResolution = Vec2(1280, 720);  // one unit is one pixel
        return &c->transform();
    }
};
}  // namespace

TEST_F(WidgetsTest, ToggleGroupKeepsOneOn) {
    std::vector<Toggle*> t;
    ToggleGroup* group = nullptr;
    engine.BuildScene([&] {
        Transform* root = Root();
        // The group sits on the canvas object, and the toggles join it through their group field
        // after creation. Just the first is created on, so the group starts with exactly one on.
        group = root->gameObject().AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            t.push_back(UIFactory::CreateToggle(root, "ControlChangePress" + std::to_string(i + 1), "x", i == 0));
            t.back()->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 150.0f - 150.0f * float(i)}, {360, 72});
            t.back()->group = group;
        }
    });
    std::vector<std::pair<int, bool>> changes;
    // Listeners are attached after building, so the record holds nothing from the set-up. The
    // index is captured by value because the loop variable is gone when a toggle reports.
    for (int i = 0; i < 3; ++i) t[std::size_t(i)]->onValueChanged.AddListener([&, i](bool on) { changes.push_back({i, on}); });
    Tap(*t[2]);
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[2]->isOn());
    // The old one goes off before the new one reports: listeners never see two on.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));
    // The graphic is the toggle's mark, and its enabled state has to follow the value on both the
    // new and the old toggle.
    EXPECT_TRUE(t[2]->graphic->enabled());
    EXPECT_FALSE(t[0]->graphic->enabled());
    // The one that is on stays on: the group does not allow none.
    Tap(*t[2]);
    EXPECT_TRUE(t[2]->isOn());
    // With this set, the same tap that was refused a moment ago may turn the last toggle off.
    group->allowSwitchOff = true;
    Tap(*t[2]);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, SliderFollowsPressAndDragAndMovesItsFill) {
    Slider* s = nullptr;
    engine.BuildScene([&] {
        s = UIFactory::CreateSlider(Root(), "sensitivitySlider", 0, 10, 0);
        s->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 40});
    });
    // Switched on after creation and before the first press, so every value the listener records
    // is already rounded.
    s->wholeNumbers = true;
    std::vector<float> values;
    s->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The slider spans x 440..840 on screen.
    EventSystem::InjectPointerDown(0, 540, 360);
    Frame();
    EXPECT_EQ(s->value(), 3.0f);  // 25% rounds to a whole 3 (2.5 up)
    // (760 - 440) / 400 = 0.8 of the range, which gives 8.
    EventSystem::InjectPointerMove(0, 760, 360);
    Frame();
    EventSystem::InjectPointerMove(0, 2000, 360);  // far past the end
    Frame();
    EventSystem::InjectPointerUp(0, 2000, 360);
    Frame();
    EXPECT_EQ(s->value(), 10.0f);
    // One entry per change of value. The release at x 2000 adds none, since the slider is already
    // at its end.
    EXPECT_EQ(values, (std::vector<float>{3, 8, 10}));
    EXPECT_EQ(s->fillRect->anchorMax.x, 1.0f);
    // The silent setter must still move the visuals: 5 of 10 is half of 400 pixels, so the fill is
    // 200 wide and the handle stands at 440 + 200 = 640, while the listener's record stays at
    // three entries.
    s->SetValueWithoutNotify(5);
    Frame();
    Rect fill = s->fillRect->GetScreenRect();
    EXPECT_NEAR(fill.width, 200.0f, 0.01f);
    EXPECT_NEAR(s->handleRect->ScreenCenter().x, 640.0f, 0.01f);
    EXPECT_EQ(values.size(), 3u);
}

TEST_F(WidgetsTest, ScrollViewClipsAndStaysWithinItsContent) {
    ScrollRect* list = nullptr;
    std::vector<Button*> rows;
    int clicked = -1;
    engine.BuildScene([&] {
        list = UIFactory::CreateScrollView(Root(), "levelList");
        list->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 300});  // y 210..510 on screen
        // A content height of 1000 in a viewport of 300 leaves 700 pixels to scroll, the divisor
        // used in the position check below.
        list->content->sizeDelta = Vec2(0, 1000);
        for (int i = 0; i < 10; ++i) {
            rows.push_back(UIFactory::CreateButton(&list->content->transform(), "LevelBtnPress" + std::to_string(i), "L"));
            // Row i starts 100 * i below the content's top and is 90 high, so rows are 10 pixels
            // apart.
            rows.back()->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -100.0f * float(i)}, {380, 90});
            rows.back()->onClick.AddListener([&clicked, i] { clicked = i; });
        }
    });
    // Inertia is off so that the list rests exactly where the finger leaves it and the positions
    // can be computed.
    list->inertia = false;
    Frame();
    // Row 4 lies below the viewport: its rectangle is there, but clipped away.
    Vec2 hidden = rows[4]->GetComponent<RectTransform>()->ScreenCenter();
    // Row 4 covers 400 to 490 of the content, so its centre is at screen y 210 + 445 = 655.
    EXPECT_GT(hidden.y, 510.0f);
    // Clipping must hold for input as well as for drawing: a point on the hidden part of a row
    // hits nothing.
    EXPECT_EQ(engine.GetSubsystem<EventSystem>()->Raycast(hidden), nullptr);
    // Looks for a draw command that carries the viewport's rectangle: 400 wide around x 640 starts
    // at 440, and 300 high around y 360 starts at 210.
    bool clippedCommand = false;
    for (auto& c : UIOverlay::Current().commands)
        if (c.clip && c.clipRect == Vec4(440, 210, 400, 300)) clippedCommand = true;
    EXPECT_TRUE(clippedCommand);

    // Dragging up by 300 px brings rows 3..5 in.
    EventSystem::InjectPointerDown(0, 640, 480);
    Frame();
    // Six steps of 50 end at y 180, above the viewport's top at 210, so the drag must go on after
    // the finger has left the list.
    for (int i = 1; i <= 6; ++i) {
        EventSystem::InjectPointerMove(0, 640, 480 - 50.0f * float(i));
        Frame();
    }
    EventSystem::InjectPointerUp(0, 640, 180);
    Frame();
    // The finger went down on row 2, at content height 270, but turned into a drag, so its release
    // must not count as a click.
    EXPECT_EQ(clicked, -1);
    // After scrolling by 300 the centre of row 4 is at 210 + 445 - 300 = 355, inside the viewport,
    // so the tap reaches it.
    Tap(*rows[4]);
    EXPECT_EQ(clicked, 4);
    EXPECT_NEAR(list->normalizedPosition().y, 1.0f - 300.0f / 700.0f, 1e-3f);

    // Past the end it stops with the content's bottom at the viewport's bottom.
    EventSystem::InjectPointerDown(0, 640, 480);
    Frame();
    // The finger travels 2000 pixels although just 400 of the range are left, so the list has to
    // stop at its limit.
    for (int i = 1; i <= 40; ++i) {
        EventSystem::InjectPointerMove(0, 640, 480 - 50.0f * float(i));
        Frame();
    }
    EventSystem::InjectPointerUp(0, 640, 480 - 2000.0f);
    Frame();
    EXPECT_NEAR(list->normalizedPosition().y, 0.0f, 1e-4f);
    // Row 9 ends at 990 of 1000, hence 10 pixels above the viewport's bottom.
    EXPECT_NEAR(rows[9]->GetComponent<RectTransform>()->GetScreenRect().yMax(), 510.0f - 10.0f, 0.01f);
}

TEST_F(WidgetsTest, ScrollViewGlidesAfterAFlick) {
    ScrollRect* list = nullptr;
    engine.BuildScene([&] {
        list = UIFactory::CreateScrollView(Root(), "achievementList");
        list->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 300});
        // A range of 3700 pixels gives the glide room, so it can come to rest before it meets the
        // end of the content.
        list->content->sizeDelta = Vec2(0, 4000);
    });
    EventSystem::InjectPointerDown(0, 640, 480);
    Frame();
    // 40 pixels per frame at 60 frames a second is a finger speed of 2400 pixels a second, and the
    // release follows without a pause.
    for (int i = 1; i <= 4; ++i) {
        EventSystem::InjectPointerMove(0, 640, 480 - 40.0f * float(i));
        Frame();
    }
    EventSystem::InjectPointerUp(0, 640, 320);
    Frame();
    float atRelease = list->content->anchoredPosition.y;
    engine.RunFor(0.5f);
    float later = list->content->anchoredPosition.y;
    EXPECT_GT(later, atRelease + 50.0f);
    engine.RunFor(5.0f);
    // Exact zero is required: the glide has to end completely, not just become slow. The unchanged
    // position after another half second confirms it.
    EXPECT_EQ(list->velocity(), Vec2(0.0f));
    float stopped = list->content->anchoredPosition.y;
    engine.RunFor(0.5f);
    EXPECT_EQ(list->content->anchoredPosition.y, stopped);
}

namespace {
// Serves as a listener target that is also a component, so copying the button copies its target
// too. Bound with the argument 1, the sum equals the number of presses.
struct LevelSlot : Component {
    int presses = 0;
    void LevelBtnPress(int level) { presses += level; }
};
}  // namespace

TEST_F(WidgetsTest, InstantiatedButtonCallsItsOwnCopy) {
    Button* original = nullptr;
    LevelSlot* slot = nullptr;
    Transform* root = nullptr;
    engine.BuildScene([&] {
        root = Root();
        original = UIFactory::CreateButton(root, "LevelBtnPress0", "1");
        original->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {-300, 0}, {200, 100});
        slot = original->gameObject().AddComponent<LevelSlot>();
        // The listener points at a component on the button's own object. Instantiate has to
        // redirect that pointer to the matching component on the copy, or the copy's tap would
        // raise the original's count.
        original->onClick.AddListener(slot, &LevelSlot::LevelBtnPress, 1);
    });
    GameObject* copy = Instantiate(original->gameObject(), root);
    // The copy is moved 600 pixels to the right of the original. Both are 200 wide, so they cannot
    // overlap and the tap is sure to meet the copy.
    copy->GetComponent<RectTransform>()->anchoredPosition = Vec2(300, 0);
    Frame();
    Tap(*copy->GetComponent<Button>());
    EXPECT_EQ(copy->GetComponent<LevelSlot>()->presses, 1);
    EXPECT_EQ(slot->presses, 0);
    // A destroyed target is skipped, not called.
    Destroy(copy->GetComponent<LevelSlot>());
    // A frame passes between destroying the component and tapping, so the listener's target is
    // gone when the click arrives.
    Frame();
    Tap(*copy->GetComponent<Button>());
    // The call must not fall back to the original's component either.
    EXPECT_EQ(slot->presses, 0);
}
