// Touch routing: which widget a finger reaches, presses and holds, several fingers.
#include "UITestScene.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"

#include <functional>
#include <string>
#include <vector>

using namespace haulage;
using namespace haulage::test;

namespace {

// Buttons made by Noted() append their events to one shared log, so a test can check the order of
// events across several widgets as well as their number.
class EventSystemTest : public UITestScene {
protected:
    // A button that notes its events as "name.click", "name.down", "name.up".
    Button* Noted(Transform* parent, const std::string& name, Vec2 pos, Vec2 size = {300, 120}) {
        // The name serves as object name, label and log prefix, so names must differ within a
        // scene for the log to tell buttons apart.
        Button* b = UIFactory::CreateButton(parent, name, name);
        b->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, pos, size);
        b->onClick.AddListener([this, name] { log.push_back(name + ".click"); });
        b->onPointerDown.AddListener([this, name] { log.push_back(name + ".down"); });
        b->onPointerUp.AddListener([this, name] { log.push_back(name + ".up"); });
        return b;
    }
    // Keeps only the clicks, in order, for tests where the down and up events do not matter.
    std::vector<std::string> Clicks() const {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (e.ends_with(".click")) out.push_back(e);
        return out;
    }
    std::vector<std::string> log;
};

using Events = std::vector<std::string>;

}  // namespace

// Two buttons overlap in the middle of the screen; each case changes the scene and says
// which one a tap on the overlap must reach.
TEST_F(EventSystemTest, TapReachesTopMostInteractableTarget) {
    struct Case {
        const char* name;
        // Runs after the scene is built and B has its final parent, so a case can change either
        // canvas or either button.
        std::function<void(Canvas* first, Canvas* second, Button* a, Button* b)> arrange;
        Events expected;
        bool bOnSecondCanvas = false;
    };
    const std::vector<Case> cases = {
        {"later sibling is on top", [](Canvas*, Canvas*, Button*, Button*) {}, {"B.click"}},
        {"brought to the front",
         [](Canvas*, Canvas*, Button* a, Button*) { a->transform().SetAsLastSibling(); }, {"A.click"}},
        {"hidden top widget takes nothing",
         [](Canvas*, Canvas*, Button*, Button* b) { b->gameObject().SetActive(false); }, {"A.click"}},
        {"disabled image is no target",
         [](Canvas*, Canvas*, Button*, Button* b) { b->GetComponent<Image>()->SetEnabled(false); }, {"A.click"}},
        {"no raycast target",
         [](Canvas*, Canvas*, Button*, Button* b) { b->GetComponent<Image>()->raycastTarget = false; }, {"A.click"}},
        {"canvas group lets touches through",
         [](Canvas*, Canvas*, Button*, Button* b) { b->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         {"A.click"}},
        {"not interactable still covers",
         [](Canvas*, Canvas*, Button*, Button* b) { b->interactable = false; }, Events{}},
        {"higher canvas order wins",
         [](Canvas*, Canvas* second, Button*, Button*) { second->sortingOrder = -1; }, {"A.click"}, true},
        {"later canvas is on top", [](Canvas*, Canvas*, Button*, Button*) {}, {"B.click"}, true},
        {"hidden canvas takes nothing",
         [](Canvas*, Canvas* second, Button*, Button*) { second->SetEnabled(false); }, {"A.click"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas *first = nullptr, *second = nullptr;
        Button *a = nullptr, *b = nullptr;
        // Each case builds its own scene, so a hidden button or changed sorting order does not
        // carry over to the next one.
        engine.BuildScene([&] {
            first = UIFactory::CreateCanvas("First");
            second = UIFactory::CreateCanvas("Second");
            a = Noted(&first->transform(), "A", {0, 0});
            // B sits on the second canvas unless the case is about siblings.
            b = Noted(&first->transform(), "B", {100, 0});
        });
        // Moves B before arrange runs; sorting order and canvas visibility then decide between the
        // buttons instead of sibling order.
        if (c.bOnSecondCanvas) b->transform().SetParent(&second->transform(), false);
        c.arrange(first, second, a, b);
        log.clear();
        // In canvas units A spans -150 to 150 and B -50 to 250 around the centre, so they share
        // -50 to 150. A point 50 pixels right of the centre is inside that band at one unit per
        // pixel and also at 1.5.
        Tap(Vec2(640 + 50, 360));  // inside both
        // For the case where B is not interactable the list must be empty: B still takes the tap,
        // and it must not fall through to A.
        EXPECT_EQ(Clicks(), c.expected);
    }
}

TEST_F(EventSystemTest, NonInteractableButtonIgnoresPointersAndLooksDisabled) {
    Button* b = nullptr;
    engine.BuildScene([&] { b = Noted(&UIFactory::CreateCanvas()->transform(), "Start", {0, 0}); });
    b->interactable = false;
    EventSystem::InjectPointerDown(0, 640, 360);
    Frame();
    EXPECT_FALSE(b->IsPressed());
    EventSystem::InjectPointerUp(0, 640, 360);
    Frame();
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(b->GetComponent<Image>()->tint, b->disabledColor);

    b->interactable = true;
    // The same button must work again once interactable is restored, which shows that the ignored
    // press left nothing behind.
    Tap(*b);
    EXPECT_EQ(log, (Events{"Start.down", "Start.up", "Start.click"}));
    EXPECT_EQ(b->GetComponent<Image>()->tint, b->normalColor);
}

TEST_F(EventSystemTest, HeldButtonReportsPressThenRelease) {
    Button* gas = nullptr;
    engine.BuildScene([&] { gas = Noted(&UIFactory::CreateCanvas()->transform(), "Gas", {-400, -200}, {200, 300}); });
    Vec2 c = gas->GetComponent<RectTransform>()->ScreenCenter();
    // Pointer id 3 with no lower ids down shows that a hold does not depend on the first pointer.
    EventSystem::InjectPointerDown(3, c.x, c.y);
    Frame();
    EXPECT_EQ(log, Events{"Gas.down"});
    // Held for a second, the finger wandering a little: still pressed, nothing else.
    for (int i = 0; i < 60; ++i) {
        // i % 5 shifts the finger by 0 to 4 pixels, far less than the button's width, so it never
        // leaves the button.
        EventSystem::InjectPointerMove(3, c.x + float(i % 5), c.y);
        Frame();
        ASSERT_TRUE(gas->IsPressed()) << "frame " << i;
    }
    EXPECT_EQ(gas->GetComponent<Image>()->tint, gas->pressedColor);
    EventSystem::InjectPointerUp(3, c.x, c.y);
    Frame();
    EXPECT_FALSE(gas->IsPressed());
    // Sixty frames of holding add no second down event, and a long press still ends in a click.
    EXPECT_EQ(log, (Events{"Gas.down", "Gas.up", "Gas.click"}));
}

TEST_F(EventSystemTest, ReleaseOutsideOrHidingReleasesWithoutClick) {
    Button* horn = nullptr;
    engine.BuildScene([&] { horn = Noted(&UIFactory::CreateCanvas()->transform(), "Horn", {0, 0}); });
    EventSystem::InjectPointerDown(0, 640, 360);
    Frame();
    EventSystem::InjectPointerMove(0, 100, 100);
    // Move and release go in before a single Frame(), so leaving the button and lifting the finger
    // are handled together. The point (100, 100) is well clear of the 300x120 button in the
    // middle, hence up without click.
    EventSystem::InjectPointerUp(0, 100, 100);
    Frame();
    EXPECT_EQ(log, (Events{"Horn.down", "Horn.up"}));

    log.clear();
    EventSystem::InjectPointerDown(1, 640, 360);
    Frame();
    horn->gameObject().SetActive(false);  // the panel closes under the finger
    // No Frame() has run since SetActive(false), so hiding must send the up event at once.
    // Otherwise a held control would stay pressed after its panel closed.
    EXPECT_EQ(log, (Events{"Horn.down", "Horn.up"}));
    EventSystem::InjectPointerUp(1, 640, 360);
    Frame();
    // The finger lifts later over the hidden button. The press has already ended, so neither a
    // second up nor a click may follow.
    EXPECT_EQ(log, (Events{"Horn.down", "Horn.up"}));
}

TEST_F(EventSystemTest, TwoFingersHoldTwoButtonsAtOnce) {
    Button *gas = nullptr, *brake = nullptr;
    engine.BuildScene([&] {
        Transform* root = &UIFactory::CreateCanvas()->transform();
        gas = Noted(root, "Gas", {400, -150}, {200, 300});
        brake = Noted(root, "Brake", {-400, -150}, {200, 300});
    });
    Vec2 g = gas->GetComponent<RectTransform>()->ScreenCenter();
    Vec2 b = brake->GetComponent<RectTransform>()->ScreenCenter();
    // A real touch screen: SDL finger events through the hub, both in one frame.
    EventHub::Dispatch(Finger(SDL_FINGERDOWN, 11, g));
    // The SDL finger ids 11 and 12 are arbitrary and do not start at zero, so touches cannot be
    // told apart by using the id as an index.
    EventHub::Dispatch(Finger(SDL_FINGERDOWN, 12, b));
    Frame();
    EXPECT_TRUE(gas->IsPressed());
    EXPECT_TRUE(brake->IsPressed());
    // Stops the test here on a wrong count, since the checks below read touches 0 and 1.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);
    // The query takes the id that Input reports, not the SDL finger id passed to Dispatch.
    EXPECT_TRUE(engine.GetSubsystem<EventSystem>()->IsPointerOverUI(Input::GetTouch(1).fingerId));

    // A frame without new events turns Began into Stationary while both buttons stay held.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The second finger lifts first; only Brake may react, which proves that each press is tied to
    // its own finger.
    EventHub::Dispatch(Finger(SDL_FINGERUP, 12, b));
    Frame();
    EXPECT_TRUE(gas->IsPressed());
    EXPECT_FALSE(brake->IsPressed());
    EventHub::Dispatch(Finger(SDL_FINGERUP, 11, g));
    Frame();
    EXPECT_FALSE(gas->IsPressed());
    // The downs come in dispatch order although they share a frame, and each click directly
    // follows the up of the same button.
    EXPECT_EQ(log, (Events{"Gas.down", "Brake.down", "Brake.up", "Brake.click", "Gas.up", "Gas.click"}));
}

TEST_F(EventSystemTest, MouseActsAsOneTouch) {
    Button* b = nullptr;
    engine.BuildScene([&] { b = Noted(&UIFactory::CreateCanvas()->transform(), "Ok", {0, 0}); });
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 640, e.button.y = 360;
    EventHub::Dispatch(e);
    Frame();
    EXPECT_TRUE(b->IsPressed());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(640, 360));
    EXPECT_TRUE(engine.GetSubsystem<EventSystem>()->IsPointerOverUI());
    // Only the type changes; the button and position set above remain, so the release lands on the
    // point that was pressed.
    e.type = SDL_MOUSEBUTTONUP;
    EventHub::Dispatch(e);
    Frame();
    EXPECT_EQ(Clicks(), Events{"Ok.click"});
    // The touch can still be read in the frame of its release, with phase Ended, so game code
    // polling Input sees the lift.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(EventSystemTest, DragFromButtonInsideScrollViewScrollsWithoutClick) {
    ScrollRect* scroll = nullptr;
    Button* item = nullptr;
    engine.BuildScene([&] {
        scroll = UIFactory::CreateScrollView(&UIFactory::CreateCanvas()->transform(), "List");
        scroll->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {600, 600});
        item = Noted(&scroll->content->transform(), "Level3", {0, 0});
        item->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0, -200}, {400, 120});
    });
    // Without inertia the content stops where the finger does, so its final position can be
    // checked to within one pixel.
    scroll->inertia = false;
    Vec2 c = item->GetComponent<RectTransform>()->ScreenCenter();
    float before = item->GetComponent<RectTransform>()->ScreenCenter().y;
    EventSystem::InjectPointerDown(0, c.x, c.y);
    Frame();
    for (int i = 1; i <= 10; ++i) {
        // Ten steps of 20 pixels move the finger 200 pixels up. Small steps with a frame after
        // each act as a real drag instead of one jump.
        EventSystem::InjectPointerMove(0, c.x, c.y - float(i) * 20.0f);
        Frame();
    }
    EventSystem::InjectPointerUp(0, c.x, c.y - 200.0f);
    Frame();
    // The item moves along with the finger, so the release still happens over it. The click is
    // missing because the press became a scroll, not because the finger left the button.
    EXPECT_EQ(log, (Events{"Level3.down", "Level3.up"}));
    // The content followed the finger up (the screen's y grows downwards).
    EXPECT_NEAR(item->GetComponent<RectTransform>()->ScreenCenter().y, before - 200.0f, 1.0f);
}

TEST_F(EventSystemTest, EventTriggerSeesDragsForCameraOrbit) {
    EventTrigger* pad = nullptr;
    std::vector<Vec2> deltas;
    engine.BuildScene([&] {
        // The panel's colour is fully transparent, yet it must still catch the finger: an
        // invisible area can serve as a drag pad.
        Image* area = UIFactory::CreatePanel(&UIFactory::CreateCanvas()->transform(), "RigUIDrag", Vec4(0.0f), {});
        pad = area->gameObject().AddComponent<EventTrigger>();
    });
    pad->onDrag.AddListener([&](const PointerEventData& e) { deltas.push_back(e.delta); });
    EventSystem::InjectPointerDown(0, 600, 300);
    Frame();
    for (int i = 1; i <= 5; ++i) {
        EventSystem::InjectPointerMove(0, 600.0f + 30.0f * float(i), 300);
        Frame();
    }
    ASSERT_FALSE(deltas.empty());
    float sum = 0.0f;
    for (Vec2 d : deltas) sum += d.x;
    // The finger travels 5 * 30 = 150 pixels. The bound of 100 leaves room for the start of the
    // movement to go unreported, while the deltas must still add up to most of the path.
    EXPECT_GT(sum, 100.0f);
}
