// The career HUD as the scene builds it: every HUD field the career code reads is filled,
// every button (found by name, as a bot finds it) does what it is bound to, the buttons shown
// together stay apart and on screen on 16:9 and 20:9 phones, and only controls take touches.
#include "tests/game/career/CareerFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/NameLookup.h"
#include "engine/ui/Selectable.h"
#include "game/career/Level1Tutorial.h"
#include "game/career/GearSprite.h"
#include "packages/vehicle/RigButton.h"
#include "packages/vehicle/RigControls.h"
#include "scenes/career/CareerHud.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace haulage;
using namespace haulage::test;

namespace {

// Checks the career HUD in two settings. CareerHudLayoutTest builds just the controller, the HUD
// handler, the HUD and a switched-off tutorial, then reads fields, screen rectangles and raycasts.
// CareerHudButtonsTest starts the CareerTest scene, swaps the bare HUD for the built one, sets up
// a state, presses a button and reads what changed. Both keep the CareerHudParts that
// BuildCareerHud returns, which are valid only for the scene they were built in. Screen size, time
// scale, the profile, the advert settings and the scene registry are shared by the whole process,
// so fixtures and cases put them back themselves.
bool TakesPointers(const GameObject& o) {
    // The interface is looked for by a cast on each component of this one object, so a new control
    // class counts without being listed here. Parents are not searched, and whether the component
    // is enabled makes no difference.
    for (Component* c : o.GetComponents<Component>())
        if (dynamic_cast<IPointerHandler*>(c)) return true;
    return false;
}

// Visits the parent before its children and has no way to stop early: a callback that returns
// skips one object, and its descendants are still visited, inactive ones included. The child list
// is being iterated while the callback runs, so callbacks may switch objects on and off but should
// not add or destroy them.
void Walk(Transform& t, const std::function<void(GameObject&)>& fn) {
    fn(t.gameObject());
    for (Transform* child : t.children()) Walk(*child, fn);
}

std::vector<Canvas*> CanvasesOf(const CareerHudParts& p) { return {p.rigCanvas, p.panelCanvas, p.fadeCanvas}; }

// --- A small scene: the controller, the HUD handler and the HUD, nothing else ------------------

class CareerHudLayoutTest : public ::testing::Test {
protected:
    // The order matters: the screen has its size before the HUD is built on it, and the UI system
    // is installed before there are objects to serve. The one step at the end gives the new
    // objects a first frame, so tests read a HUD that has already run once.
    CareerHudLayoutTest() {
        UIScreen::Reset();
        UIScreen::SetSize(1920, 1080);
        UISystem::Install(engine);
        // These references are static and outlive a test, so they are cleared before new objects
        // are made; otherwise the scene could be built against the objects of the test before.
        GameManager::instance = nullptr;
        GameplayUIHandler::instance = nullptr;
        engine.BuildScene([&] {
            gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
            hud = GameObject::Create("GameplayUIHandler")->AddComponent<GameplayUIHandler>();
            parts = BuildCareerHud(*gm, *hud);
            tutorial = GameObject::Create("Tutorial Point")->AddComponent<Level1Tutorial>();
            // Switched off before the first frame so the tutorial's steps do not alter the HUD
            // under test, such as by hiding the steering pads. The component is only needed as a
            // place for FillTutorial to put its references.
            tutorial->gameObject().SetActive(false);
            parts.FillTutorial(*tutorial);
        });
        engine.Step(0.02f);
    }
    // Tests here stop the time scale and set notch insets, and both would carry over into the next
    // test in the process. The engine is a member, so it is still alive while this body runs.
    ~CareerHudLayoutTest() override {
        UIScreen::Reset();
        Time::timeScale = 1.0f;
    }

    // The buttons a player can press now under `root`, with their screen rectangles.
    struct Shown {
        std::string name;
        Rect rect;
    };
    // Lists active objects that carry an enabled Selectable. The steering wheel is let in by its
    // name and its pointer handler when it has no Selectable; another control without one would
    // not be listed, and so would escape the overlap and safe-area checks.
    static std::vector<Shown> PressableUnder(Transform& root) {
        std::vector<Shown> out;
        Walk(root, [&](GameObject& o) {
            // Leaves this object only. Walk goes on to its children, but they are inactive in the
            // hierarchy too and drop out at the same test.
            if (!o.activeInHierarchy()) return;
            auto* s = o.GetComponent<Selectable>();
            bool wheel = !s && TakesPointers(o) && o.name == "SteeringWheel";
            if ((s && s->isActiveAndEnabled()) || wheel) out.push_back({o.name, o.GetComponent<RectTransform>()->GetScreenRect()});
        });
        return out;
    }

    // Declared ahead of the pointers below, which do not own what they point at: the objects
    // belong to the scene this engine built.
    Engine engine;
    GameManager* gm = nullptr;
    GameplayUIHandler* hud = nullptr;
    Level1Tutorial* tutorial = nullptr;
    CareerHudParts parts;
};

TEST_F(CareerHudLayoutTest, EveryFieldTheCareerReadsIsFilledAndNamedAfterTheField) {
    // One field to check. A null object means that only the value is tested, either because the
    // name is not expected to match or because the reference itself is empty.
    struct Row {
        std::string field;
        const Object* value;
        const GameObject* object;  // checked to carry the field's name, where it is the field's own
    };
    std::vector<Row> rows;
    // Adds a field whose object must bear the field's name. A reference to a GameObject is that
    // object; a reference to a component leads to the object it sits on, so levelText passes when
    // its text's object is called "levelText". An empty reference leaves the object null, and the
    // row then fails on its value instead of crashing on the name.
    auto own = [&](const std::string& field, auto& ref) {
        auto* p = ref.get();
        const GameObject* o = nullptr;
        if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<decltype(p)>>, GameObject>)
            o = p;
        else
            o = p ? &p->gameObject() : nullptr;
        rows.push_back({field, p, o});
    };
    // Adds a field that only has to be filled. It suits references whose object carries another
    // name: start_OffMainBtn shares its object with start_OffbtnMain, and one object cannot be
    // named after both.
    auto any = [&](const std::string& field, auto& ref) { rows.push_back({field, ref.get(), nullptr}); };

    own("levelText", gm->levelText);
    own("start_OffbtnMain", gm->start_OffbtnMain);
    own("minimap_Parent", gm->minimap_Parent);
    own("itemTemplate", gm->itemTemplate);
    own("popUpPannel", gm->popUpPannel);
    own("popUpText", gm->popUpText);
    own("objectivePannel_Parent", gm->objectivePannel_Parent);
    own("objectiveOkBtn", gm->objectiveOkBtn);
    own("fadeInOutPannel", gm->fadeInOutPannel);
    own("rig_Canvas", gm->rig_Canvas);
    own("bg_Minimap", gm->bg_Minimap);
    own("border_Minimap", gm->border_Minimap);
    any("mask_Minimap", gm->mask_Minimap);
    own("simulatorUI", gm->simulatorUI);
    own("gameTimerScript", gm->gameTimerScript);
    own("coins_Addition_Parent", gm->coins_Addition_Parent);
    own("coin_BG", gm->coin_BG);
    any("startSound", gm->startSound);
    own("levelCompletePannel", gm->levelCompletePannel);
    own("victoryCompleteUI", gm->victoryCompleteUI);
    own("amazingDriveRewardPannel", gm->amazingDriveRewardPannel);
    own("innerDataLevelComplete", gm->innerDataLevelComplete);
    own("rewardAmountText", gm->rewardAmountText);
    own("adNotifyText", gm->adNotifyText);
    own("congratulationsPannel", gm->congratulationsPannel);
    own("timeTakenTxt", gm->timeTakenTxt);
    own("trafficRulesText", gm->trafficRulesText);
    own("levelScoreTxt", gm->levelScoreTxt);
    own("totalDistanceTxt", gm->totalDistanceTxt);
    own("coinsCollectedTxt", gm->coinsCollectedTxt);
    own("totalRewardTxt", gm->totalRewardTxt);
    own("levelFailedPannel", gm->levelFailedPannel);
    own("pausePannel", gm->pausePannel);
    own("miniMap_ParentGameobject", gm->miniMap_ParentGameobject);
    any("victoryBG", gm->victoryBG);
    own("achEndLevelBtn", gm->achEndLevelBtn);
    own("oilTrailerFuelTankUI", gm->oilTrailerFuelTankUI);
    own("oilFillingValue", gm->oilFillingValue);
    own("oilCircleFiller", gm->oilCircleFiller);
    own("truckFuelNotifyPannel", gm->truckFuelNotifyPannel);
    own("fuelFillerBar", gm->fuelFillerBar);
    own("fuelValueText", gm->fuelValueText);
    own("gearHand", gm->gearHand);
    own("innerCamParent", gm->innerCamParent);
    own("innerCamLeftRightBtn_Parent", gm->innerCamLeftRightBtn_Parent);
    own("info_UI", gm->info_UI);
    own("detachTrailerUIBtn", gm->detachTrailerUIBtn);
    any("gearSpriteScript", gm->gearSpriteScript);
    own("arcadeBlueCircleParticles", gm->arcadeBlueCircleParticles);
    any("start_OffMainBtn", hud->start_OffMainBtn);
    any("engineStartAS", hud->engineStartAS);
    own("engineOnSideImg", hud->engineOnSideImg);
    own("leftIndYellow", hud->leftIndYellow);
    own("rightIndYellow", hud->rightIndYellow);
    own("hazardIndYellow", hud->hazardIndYellow);
    own("headLightYellow", hud->headLightYellow);
    own("hornYellowImg", hud->hornYellowImg);
    any("rig_MobileBtns", hud->rig_MobileBtns);
    own("steerSmallImg", hud->steerSmallImg);
    own("arrowSmallImg", hud->arrowSmallImg);
    any("gamePlayAudioSource", hud->gamePlayAudioSource);
    any("hornAudioSource", hud->hornAudioSource);
    own("watchVideoPannel", hud->watchVideoPannel);
    any("btn2X", hud->btn2X);
    own("rewardText", hud->rewardText);
    own("img_360", hud->img_360);
    any("parkSound", hud->parkSound);
    any("typingSound", hud->typingSound);
    own("respawnPannel", hud->respawnPannel);
    any("tutorial.simulatorUI", tutorial->simulatorUI);
    any("tutorial.gasBtn", tutorial->gasBtn);
    any("tutorial.brakeBtn", tutorial->brakeBtn);
    any("tutorial.leftArrow", tutorial->leftArrow);
    any("tutorial.rightArrow", tutorial->rightArrow);
    any("tutorial.gearBtn", tutorial->gearBtn);
    own("gasHand", tutorial->gasHand);
    own("steeringHand", tutorial->steeringHand);
    own("gearHand", tutorial->gearHand);

    // Expectations rather than assertions, so one run reports all the missing or misnamed fields,
    // each with its field name from the trace.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.field);
        EXPECT_NE(r.value, nullptr);
        if (r.object) {
            EXPECT_EQ(r.object->name, r.field);
        }
    }
    EXPECT_EQ(hud->start_OffMainBtn.get(), gm->start_OffbtnMain.get()) << "one engine-start button, two fields";
    // The hint is one object behind two fields, so hiding it through the controller also hides it
    // for the tutorial. Two separate objects would leave one hand on the screen.
    EXPECT_EQ(tutorial->gearHand.get(), gm->gearHand.get());
    EXPECT_TRUE(gm->houseSprite);
    for (auto* list : {&hud->worldBGM, &hud->brazilBGM, &hud->indiaBGM, &hud->pakistanBGM}) EXPECT_FALSE(list->empty());
}

TEST_F(CareerHudLayoutTest, ObjectsTheCareerCodeReachesThroughAFieldHaveThePartsItLooksFor) {
    // The second argument only carries a type: (Text*)nullptr makes T a Text, and the pointer is
    // never followed. Only child 0 is looked at, so placing another child ahead of it breaks the
    // row even though the component is still there.
    auto childComponent = [](const Ref<GameObject>& o, auto* tag) -> bool {
        using T = std::remove_pointer_t<decltype(tag)>;
        return o && o->transform().childCount() > 0 && o->transform().GetChild(0)->gameObject().GetComponent<T>();
    };
    // Holds when the counter sits on the text's direct parent, writes to that very text and is
    // still disabled. An enabled counter in a newly built HUD fails the row.
    auto counterOf = [](const Ref<Text>& t) {
        Transform* p = t ? t->transform().parent() : nullptr;
        auto* c = p ? p->gameObject().GetComponent<CashCounter_Script>() : nullptr;
        return c && c->CashCounter_text.get() == t.get() && !c->enabled();
    };
    // Plays each state and asks at once whether the animator is in it, so a misspelt or missing
    // state gives false. The animator is left in the last state played, for the pop-up "Popup Move
    // OUT"; positions are therefore checked in other tests, which have a fresh HUD.
    auto states = [](const Ref<GameObject>& o, std::vector<std::string> names) {
        auto* a = o ? o->GetComponent<Animator>() : nullptr;
        if (!a) return false;
        for (const std::string& n : names) {
            a->Play(n);
            if (!a->IsInState(n)) return false;
        }
        return true;
    };
    auto* typingScript = gm->objectivePannel_Parent->GetComponent<TypingScript>();
    auto* achievement = gm->achEndLevelBtn->GetComponent<EndLevelAchievement>();
    auto* sound = gm->levelCompletePannel->GetComponent<LevelCompleteSound>();
    struct Row {
        const char* what;
        bool holds;
    };
    // The conditions are worked out while the array is being filled, before the first expectation
    // runs. Parts fetched with GetComponent above are tested for null first, so a missing one
    // gives a false row; the fields themselves are followed directly and must already be filled.
    const Row rows[] = {
        {"objective panel types into its text", typingScript && typingScript->chatText},
        {"objective OK button is inside the panel",
         gm->objectiveOkBtn->transform().parent() == &gm->objectivePannel_Parent->transform()},
        {"pop-up slides in and out", states(gm->popUpPannel, {"Popup Move IN", "Popup Move OUT"})},
        {"fade", states(gm->fadeInOutPannel, {"Fade IN OUT"})},
        {"coin addition's first child animates",
         gm->coins_Addition_Parent->transform().childCount() > 0 &&
             states(Ref<GameObject>(&gm->coins_Addition_Parent->transform().GetChild(0)->gameObject()),
                    {"Coin_Addition_Anim"})},
        {"coin counter's first child is its text", childComponent(gm->coin_BG, (Text*)nullptr)},
        {"minimap's first child is the map", childComponent(gm->minimap_Parent, (MinimapMap*)nullptr)},
        {"minimap's first child has the compass", childComponent(gm->minimap_Parent, (MinimapCompass*)nullptr)},
        {"marker graphic has an icon", gm->itemTemplate->transform().Find("Icon") != nullptr},
        {"timer draws its text", gm->gameTimerScript->timer.get() != nullptr},
        {"traffic row counts up", counterOf(gm->trafficRulesText)},
        {"score row counts up", counterOf(gm->levelScoreTxt)},
        {"distance row counts up", counterOf(gm->totalDistanceTxt)},
        {"coins row counts up", counterOf(gm->coinsCollectedTxt)},
        {"reward row counts up", counterOf(gm->totalRewardTxt)},
        {"achievement display", achievement && achievement->fillerBar && achievement->achievementText},
        {"level complete sounds", sound && sound->gameWin && sound->loadingBar},
        {"gear pictures", gm->gearSpriteScript->gearUp && gm->gearSpriteScript->gearDown},
        {"statistics inside the complete panel",
         gm->innerDataLevelComplete->transform().parent() == &gm->levelCompletePannel->transform()},
        {"bonus offer inside the complete panel",
         gm->amazingDriveRewardPannel->transform().parent() == &gm->levelCompletePannel->transform()},
        {"tutorial arrows fade by their image", tutorial->leftArrow->GetComponent<Image>() != nullptr},
    };
    for (const Row& r : rows) EXPECT_TRUE(r.holds) << r.what;
}

TEST_F(CareerHudLayoutTest, PanelsAndHintsStartHiddenAndTheDrivingHudShown) {
    // The list holds pointers to the references, so nothing is copied. Visibility is read through
    // the hierarchy, which means a panel hidden by its parent counts as hidden, even if its own
    // switch is on.
    for (const Ref<GameObject>* o :
         {&gm->objectivePannel_Parent, &gm->levelCompletePannel, &gm->levelFailedPannel, &gm->pausePannel,
          &gm->oilTrailerFuelTankUI, &gm->truckFuelNotifyPannel, &gm->detachTrailerUIBtn, &gm->innerCamParent,
          &gm->innerCamLeftRightBtn_Parent, &gm->coins_Addition_Parent, &gm->gearHand, &hud->respawnPannel,
          &hud->watchVideoPannel, &hud->img_360, &hud->hornYellowImg, &gm->itemTemplate}) {
        SCOPED_TRACE((*o)->name);
        EXPECT_FALSE((*o)->activeInHierarchy());
    }
    for (const Ref<GameObject>* o : {&gm->rig_Canvas, &gm->simulatorUI, &gm->miniMap_ParentGameobject, &gm->info_UI})
        EXPECT_TRUE((*o)->activeInHierarchy()) << (*o)->name;
    // The pop-up waits above the top edge, the fade is clear.
    EXPECT_LT(gm->popUpPannel->GetComponent<RectTransform>()->GetScreenRect().max().y, 0.0f + 1.0f);
    EXPECT_EQ(gm->fadeInOutPannel->GetComponent<Image>()->color.a, 0.0f);
}

// The look-around hint shows for two seconds of real time whenever it comes up (the level's
// start, the outside view chosen again), paused or not, and then gets out of the way.
TEST_F(CareerHudLayoutTest, TheLookAroundHintHidesItselfTwoSecondsAfterShowing) {
    GameObject* hint = gm->info_UI.get();
    ASSERT_NE(hint, nullptr);
    // The fixture has already run 0.02 s, so the hint is about 1.52 s old here and about 2.12 s
    // old after the next run. The two checks thus lie on either side of the two seconds.
    engine.RunFor(1.5f, 0.02f);
    EXPECT_TRUE(hint->activeInHierarchy());
    engine.RunFor(0.6f, 0.02f);
    EXPECT_FALSE(hint->activeInHierarchy());
    // With scaled time at a standstill, a hint that counted game time would never go away. The
    // second round therefore shows that it runs on real time, and that showing it again starts the
    // count from zero.
    Time::timeScale = 0.0f;
    hint->SetActive(true);  // what choosing the outside view again does
    engine.RunFor(1.5f, 0.02f);
    EXPECT_TRUE(hint->activeInHierarchy());
    engine.RunFor(0.6f, 0.02f);
    EXPECT_FALSE(hint->activeInHierarchy());
}

// Buttons shown together never overlap and lie on the screen, in every state of play,
// on a 16:9 and a 20:9 phone (the latter with a notch on the left) and a 4:3 tablet.
TEST_F(CareerHudLayoutTest, ButtonsShownTogetherStayApartAndOnScreen) {
    RigDashboard* dash = parts.rig.dashboard;
    // Brings the HUD back to plain driving with the arrows before each state, because a state only
    // switches on what it needs and never cleans up. A panel that a new state opens has to be
    // added to this list, or it stays open in the states after it and spoils their overlap checks.
    auto reset = [&] {
        for (const Ref<GameObject>* o :
             {&gm->objectivePannel_Parent, &gm->levelCompletePannel, &gm->levelFailedPannel, &gm->pausePannel,
              &gm->truckFuelNotifyPannel, &gm->detachTrailerUIBtn, &gm->innerCamParent,
              &gm->innerCamLeftRightBtn_Parent, &gm->start_OffbtnMain, &hud->respawnPannel, &hud->watchVideoPannel,
              &gm->victoryCompleteUI, &gm->amazingDriveRewardPannel, &gm->congratulationsPannel,
              &gm->innerDataLevelComplete, &gm->objectiveOkBtn})
            (*o)->SetActive(false);
        gm->simulatorUI->SetActive(true);
        dash->SetDisplayType(0);
        parts.rig.controls->SetControllerKind(0);
    };
    // One situation of play, set up directly on the objects rather than by playing to it. The set
    // function runs on top of the reset baseline, so "driving with arrows" has nothing to do.
    struct State {
        const char* name;
        std::function<void()> set;
        Transform* layer;  // where the pressable buttons are: the driving HUD or a panel on top
    };
    Transform* driving = &parts.rigCanvas->transform();
    const State states[] = {
        {"level start", [&] { gm->start_OffbtnMain->SetActive(true); }, driving},
        {"driving with arrows", [] {}, driving},
        {"driving with the wheel", [&] { parts.rig.controls->SetControllerKind(2); }, driving},
        {"cab view",
         [&] {
             gm->innerCamParent->SetActive(true);
             gm->innerCamLeftRightBtn_Parent->SetActive(true);
         },
         driving},
        {"uncouple prompt",
         [&] {
             // The prompt takes the place of the driving controls, so these are put away along
             // with display type 3; the reset returns both for the next state.
             gm->simulatorUI->SetActive(false);
             dash->SetDisplayType(3);
             gm->detachTrailerUIBtn->SetActive(true);
         },
         driving},
        {"respawn offer over the driving HUD", [&] { hud->respawnPannel->SetActive(true); }, nullptr},
        {"objective",
         [&] {
             gm->objectivePannel_Parent->SetActive(true);
             gm->objectiveOkBtn->SetActive(true);
         },
         &gm->objectivePannel_Parent->transform()},
        {"pause", [&] { gm->pausePannel->SetActive(true); }, &gm->pausePannel->transform()},
        {"coin offer", [&] { hud->watchVideoPannel->SetActive(true); }, &hud->watchVideoPannel->transform()},
        {"bonus offer",
         [&] {
             gm->levelCompletePannel->SetActive(true);
             gm->amazingDriveRewardPannel->SetActive(true);
         },
         &gm->levelCompletePannel->transform()},
        {"statistics",
         [&] {
             gm->levelCompletePannel->SetActive(true);
             gm->innerDataLevelComplete->SetActive(true);
         },
         &gm->levelCompletePannel->transform()},
        {"level failed", [&] { gm->levelFailedPannel->SetActive(true); }, &gm->levelFailedPannel->transform()},
        {"filling station", [&] { gm->truckFuelNotifyPannel->SetActive(true); },
         &gm->truckFuelNotifyPannel->transform()},
    };
    struct Phone {
        int w, h;
        float notch;
    };
    // 1920x1080 is 16:9, 2400x1080 is 20:9 and 1440x1080 is 4:3. The height stays the same, so the
    // width and the notch are what vary between the rounds.
    for (Phone phone : {Phone{1920, 1080, 0.0f}, Phone{2400, 1080, 90.0f}, Phone{1440, 1080, 0.0f}}) {
        UIScreen::SetSize(phone.w, phone.h);
        // Set for each phone, zero included, so the 90 pixel notch of the second does not stay on
        // for the third.
        UIScreen::SetSafeAreaInsets(phone.notch, 0.0f, 0.0f, 0.0f);
        for (const State& s : states) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(phone.w) + "x" + std::to_string(phone.h));
            reset();
            s.set();
            // The frame comes after the switches and before the rectangles are read, so the layout
            // has had a chance to follow the new screen size and the newly shown objects.
            engine.Step(0.02f);
            std::vector<Shown> buttons;
            // A state with a layer is measured within that layer alone, as what lies beneath a
            // panel may overlap it freely. The respawn offer has none: it is used together with
            // the driving HUD, so the buttons of both canvases are gathered and must keep clear of
            // each other.
            if (s.layer) {
                buttons = PressableUnder(*s.layer);
            } else {
                buttons = PressableUnder(*driving);
                for (Shown& b : PressableUnder(parts.panelCanvas->transform())) buttons.push_back(b);
            }
            // With an empty list both loops below would pass without checking anything, for
            // instance after a layer was renamed or left hidden.
            EXPECT_FALSE(buttons.empty());
            const Rect safe = UIScreen::safeArea();
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                const Rect& a = buttons[i].rect;
                // Half a pixel of slack absorbs rounding in the canvas scaling: on a screen 1920
                // wide without a notch a right edge of 1920.4 passes and 1921 fails.
                EXPECT_TRUE(a.min().x >= safe.min().x - 0.5f && a.min().y >= safe.min().y - 0.5f &&
                            a.max().x <= safe.max().x + 0.5f && a.max().y <= safe.max().y + 0.5f)
                    << buttons[i].name << " leaves the safe area";
                // Starting after i compares each pair once and never a button with itself: five
                // buttons make ten comparisons.
                for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                    const Rect& b = buttons[j].rect;
                    // Two rectangles are apart when one ends before the other begins on either
                    // axis. Touching edges are allowed: spans of 100 to 200 and 200 to 300 pass,
                    // while 100 to 201 and 200 to 300 overlap unless they are apart vertically.
                    const bool apart = a.max().x <= b.min().x || b.max().x <= a.min().x || a.max().y <= b.min().y ||
                                       b.max().y <= a.min().y;
                    EXPECT_TRUE(apart) << buttons[i].name << " overlaps " << buttons[j].name;
                }
            }
        }
    }
}

// The indicator buttons sit right above the steering arrows: they must not pass for a
// second pair of them. None wears the arrows' pictures, and each says what it is.
TEST_F(CareerHudLayoutTest, IndicatorButtonsLookUnlikeTheSteeringArrows) {
    // Gathers the images a player can actually see. Disabled ones and those with an alpha of 0.1
    // or less are passed over, so a transparent touch area does not count as a picture.
    auto shownImages = [](GameObject* root) {
        std::vector<Image*> out;
        Walk(root->transform(), [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (Image* i : o.GetComponents<Image>())
                if (i->enabled() && i->color.a > 0.1f) out.push_back(i);
        });
        return out;
    };
    std::vector<std::string> padSprites;
    for (GameObject* pad : {parts.leftArrow, parts.rightArrow})
        for (Image* i : shownImages(pad))
            if (i->sprite) padSprites.push_back(i->sprite->name);
    // One picture for each pad. If the pads showed none, the comparison below would have nothing
    // to match and would pass for whatever the indicators wear.
    ASSERT_EQ(padSprites.size(), 2u);
    for (const char* name : {"LeftIndicatorBtn", "BothIndicatorBtn", "RightIndicatorBtn"}) {
        SCOPED_TRACE(name);
        GameObject* button = NameLookup::Find(name);
        ASSERT_NE(button, nullptr);
        for (Image* i : shownImages(button)) {
            if (!i->sprite) continue;
            // Sprites are compared by name, so the same picture held in two separate sprite
            // objects is still recognised.
            EXPECT_EQ(std::find(padSprites.begin(), padSprites.end(), i->sprite->name), padSprites.end())
                << i->gameObject().name << " wears the steering arrow's picture " << i->sprite->name;
        }
        bool says = false;
        Walk(button->transform(), [&](GameObject& o) {
            if (auto* t = o.GetComponent<Text>(); t && o.activeInHierarchy() && !t->text.empty()) says = true;
        });
        EXPECT_TRUE(says) << "a word on the button says what it does";
    }
}

// Pictures, texts and panels let a touch through to what lies beneath; only controls take one.
TEST_F(CareerHudLayoutTest, OnlyControlsCatchATouch) {
    // Everything shown, so every graphic is in play.
    for (Canvas* c : CanvasesOf(parts)) Walk(c->transform(), [](GameObject& o) { o.SetActive(true); });
    engine.Step(0.02f);
    int controls = 0;
    for (Canvas* c : CanvasesOf(parts))
        Walk(c->transform(), [&](GameObject& o) {
            for (Graphic* g : o.GetComponents<Graphic>()) {
                if (!g->raycastTarget) continue;
                // The handler must be on the same object as the graphic. A label inside a button
                // that keeps its raycast target on fails here, even if the button above it would
                // handle the touch.
                EXPECT_TRUE(TakesPointers(o)) << o.name << " catches touches but handles none";
                ++controls;
            }
        });
    // Guards against passing on an empty walk. It counts graphics that take touches, so an object
    // with two of them adds two.
    EXPECT_GT(controls, 20);
    // A tap on the middle of a picture reaches no picture.
    EventSystem* events = EventSystem::current();
    // Runs while everything is still switched on. Hitting nothing is fine, and so is hitting a
    // control that lies over or under the picture; only landing on something without a handler
    // fails.
    for (const Ref<GameObject>* o : {&gm->miniMap_ParentGameobject, &gm->coin_BG, &gm->info_UI, &gm->popUpPannel}) {
        GameObject* hit = events->Raycast((*o)->GetComponent<RectTransform>()->ScreenCenter());
        EXPECT_TRUE(!hit || TakesPointers(*hit)) << (*o)->name << " is hit as " << hit->name;
    }
}

// Under a results, pause or offer panel the driving HUD is dimmed and takes no touch: a tap
// beside the panel's buttons never reaches the horn or a pedal beneath.
TEST_F(CareerHudLayoutTest, UnderAPanelTheDrivingHudTakesNoTouches) {
    EventSystem* events = EventSystem::current();
    GameObject* horn = NameLookup::Find("HornBtnDown");
    GameObject* gas = parts.gasBtn;
    ASSERT_TRUE(horn && gas);
    // True only if the object itself is what a touch at its centre reaches. Something lying on
    // top, or a group that blocks touches, makes it false.
    auto hits = [&](GameObject* o) { return events->Raycast(o->GetComponent<RectTransform>()->ScreenCenter()) == o; };
    // The starting point has to hold first: a horn that could never be hit would satisfy the
    // checks under each panel for the wrong reason.
    ASSERT_TRUE(hits(horn) && hits(gas));
    for (const Ref<GameObject>* panel : {&gm->levelCompletePannel, &gm->levelFailedPannel, &gm->pausePannel,
                                         &hud->watchVideoPannel}) {
        SCOPED_TRACE((*panel)->name);
        (*panel)->SetActive(true);
        // The cover is looked at after a frame has run, both when a panel opens and when it
        // closes.
        engine.Step(0.02f);
        EXPECT_FALSE(hits(horn));
        EXPECT_FALSE(hits(gas));
        EXPECT_LT(parts.rigGroup->alpha, 1.0f);
        (*panel)->SetActive(false);
        engine.Step(0.02f);
        EXPECT_TRUE(hits(horn) && hits(gas)) << "back in play once the panel goes";
    }
    // The coin offer opened over the pause panel: closing it leaves the pause panel's cover.
    gm->pausePannel->SetActive(true);
    hud->watchVideoPannel->SetActive(true);
    // The offer opens and closes while the pause panel stays up. A cover that was simply lifted
    // whenever a panel closed would free the horn here; it has to depend on whether some panel is
    // still shown.
    hud->watchVideoPannel->SetActive(false);
    engine.Step(0.02f);
    EXPECT_FALSE(hits(horn));
}

// The pop-up notice comes down onto the screen and goes back up.
TEST_F(CareerHudLayoutTest, PopUpNoticeSlidesOntoTheScreenAndAway) {
    RectTransform* rect = gm->popUpPannel->GetComponent<RectTransform>();
    gm->PannelNotification("Trailer Removed Successfully");
    engine.RunFor(1.0f, 0.02f);
    // Screen y grows downwards from the top edge. One second in, the notice must lie between 60
    // and 432 pixels (0.4 of 1080); three seconds in, its lower edge must be back above the top of
    // the screen.
    Rect r = rect->GetScreenRect();
    EXPECT_GT(r.min().y, 60.0f) << "below the level bar";
    EXPECT_LT(r.max().y, 1080.0f * 0.4f);
    EXPECT_EQ(gm->popUpText->text, "Trailer Removed Successfully");
    engine.RunFor(2.0f, 0.02f);
    EXPECT_LT(rect->GetScreenRect().max().y, 1.0f) << "back above the top edge";
}

// --- Buttons on the whole career scene ------------------------------------------------------------

class CareerHudButtonsTest : public CareerTest {
protected:
    CareerHudButtonsTest() {
        SceneManager::ClearRegistry();
        SceneManager::Register(1, "Menu", [](SceneLoader&) { GameObject::Create("Menu Loaded"); });
        SceneManager::Register(2, "Career", [](SceneLoader&) { GameObject::Create("Career Reloaded"); });
    }
    // The registry is static, so the marker scenes would otherwise still be registered for the
    // tests that follow. The time scale is put back because a pause case may have stopped it.
    ~CareerHudButtonsTest() override {
        SceneManager::ClearRegistry();
        Time::timeScale = 1.0f;
    }
    // The career scene with the real HUD in place of the fixture's bare one.
    void StartWithHud(int mode, int level) {
        // The swap happens in the callback Start runs while it sets the scene up. The old HUD is
        // destroyed at once rather than at the end of the frame, so its buttons cannot be found by
        // name in place of the new ones. Each call replaces parts, and pointers kept from an
        // earlier start are then stale.
        Start(mode, level, {}, [&] {
            // The fixture's bare HUD goes: its canvas holds the driving controls it made.
            if (Transform* bare = gm->simulatorUI ? gm->simulatorUI->transform().parent() : nullptr)
                DestroyImmediate(&bare->gameObject());
            parts = BuildCareerHud(*gm, *hud);
        });
    }
    // A tap on the shown object of that name, as a bot's script does it.
    void TapNamed(const std::string& name) {
        // The search is by name, so the state that shows the button must be set up first. A failed
        // assertion leaves only this helper: the calling test carries on and usually reports its
        // own check as failed too.
        GameObject* o = NameLookup::Find(name);
        ASSERT_NE(o, nullptr) << name << " is not shown";
        Tap(o);
    }
    CareerHudParts parts;
};

TEST_F(CareerHudButtonsTest, EachButtonCallsItsOperation) {
    // One press: before, which may be null, brings the button onto the screen, and after is read
    // one frame after the tap.
    struct Case {
        const char* button;
        std::function<void()> before;
        std::function<bool()> after;
    };
    auto engineOn = [this] { hud->EngineStartBtnMain(); };
    auto paused = [this] { gm->PauseBtnPress(); };
    auto offer = [this] {
        gm->PauseBtnPress();
        hud->WatchVideoBtnPress();
    };
    // The bonus offer comes up some three seconds after the level is completed and stands before
    // the statistics. It has to be waited for and closed before the next, restart and home buttons
    // can be tapped.
    auto statistics = [this] {
        gm->BeforeLevelComplete();
        Run(3.1f);
        gm->CloseAmazingRewardUIPannel();
    };
    auto bonus = [this] {
        gm->BeforeLevelComplete();
        Run(3.1f);
    };
    // Returns a check that looks for the marker only when it is called, which is after the tap. It
    // keeps just the pointer to the name, so it must be given a string literal or other text that
    // lives as long.
    auto loaded = [](const char* marker) {
        return [marker] { return GameObject::Find(marker) != nullptr; };
    };
    // The lambdas reach gm, hud and parts through this at the moment they are called. That is what
    // lets one table serve many starts: each case sees the objects of its own scene, not those
    // present when the table was made.
    const Case cases[] = {
        {"EngineStartBtnMain", nullptr,
         [this] { return !Shown(gm->start_OffbtnMain) && truckRig()->engineRunning(); }},
        {"EngineOn_OffSide", engineOn,
         [this] { return !truckRig()->engineRunning() && Shown(hud->engineOnSideImg); }},
        {"LeftIndicatorBtn", nullptr, [this] { return Shown(hud->leftIndYellow); }},
        {"RightIndicatorBtn", nullptr, [this] { return Shown(hud->rightIndYellow); }},
        {"BothIndicatorBtn", nullptr, [this] { return Shown(hud->hazardIndYellow); }},
        {"Headlights", nullptr,
         [this] { return Shown(hud->headLightYellow) && playerTruck()->headLigt_Mesh->activeSelf(); }},
        {"ChangeControls", nullptr,
         [this] { return ProfileStore::GetInt("Controls") == 1 && hud->rig_MobileBtns->controllerKindIndex() == 2; }},
        {"BGMMusicGameplay", nullptr, [this] { return hud->gamePlayAudioSource->isPlaying(); }},
        {"FMBtnPress", [this] { hud->BGMMusicGameplay(); }, [this] { return hud->radioPlayingIndex == 1; }},
        {"ChangeCameraCustom", nullptr, [this] { return gm->camIndex == 1 && Shown(gm->innerCamParent); }},
        {"GearButton", engineOn,
         [this] {
             // The gear is not changed at the instant of the tap, so the check runs on for 0.6 s
             // before reading it. Gear -1 is reverse, and the picture must show the down face
             // alone.
             Run(0.6f);
             return truckRig()->currentGear == -1 && Shown(parts.gearSprite->gearDown) &&
                    !Shown(parts.gearSprite->gearUp);
         }},
        {"PauseBtnPress", nullptr, [this] { return Shown(gm->pausePannel) && Time::timeScale == 0.0f; }},
        {"ResumeBtnPress", paused, [this] { return !Shown(gm->pausePannel) && Time::timeScale == 1.0f; }},
        {"WatchVideoBtnPress", paused, [this] { return Shown(hud->watchVideoPannel); }},
        {"WatchVideoAdBtnPress",
         [this, offer] {
             offer();
             // Turned off only after the offer is open, so it is the tap itself that finds no
             // advert. The offer must then stay up with its message instead of closing.
             AdNetwork::Settings().advertsAvailable = false;
         },
         [this] { return hud->videoAdNotifyText->text == "No AD Available" && Shown(hud->watchVideoPannel); }},
        {"WatchVideoNoPress", offer, [this] { return !Shown(hud->watchVideoPannel); }},
        {"ResetBtnPress",
         [this] {
             hud->RespawnUIEnable();
             // The truck is first moved well away, so the check afterwards tests that the reset
             // really moves it. It compares x and z with the first level point to within a metre
             // and leaves the height out.
             Teleport(truck(), Vec3(60.0f, 0.5f, 60.0f));
         },
         [this] {
             Vec3 d = truck()->transform().position() - gm->levelPoints[0]->position();
             return !Shown(hud->respawnPannel) && std::abs(d.x) < 1.0f && std::abs(d.z) < 1.0f;
         }},
        {"ObjectiveOKBtnPress",
         [this] {
             gm->ObjectivePannelNotify("Deliver Oil Tanker To Petrol Station");
             // The OK button is not there from the first moment the panel opens. The wait lets it
             // appear, because TapNamed fails on a button that is not shown.
             Run(1.6f);
         },
         [this] { return !Shown(gm->objectivePannel_Parent) && Shown(gm->simulatorUI); }},
        {"DeattachTrailerBtn", [this] { gm->UncouplePrompt(); },
         [this] {
             return !Shown(gm->detachTrailerUIBtn) && Shown(gm->simulatorUI) &&
                    gm->popUpText->text == "Trailer Removed Successfully";
         }},
        {"OilTankHasFUll",
         [this] {
             gm->truckFuelNotifyPannel->SetActive(true);
             // The index is set by hand to 1 so that the press has a known step to make, to 2,
             // without driving there.
             gm->levelPointsIndex = 1;
         },
         [this] { return !Shown(gm->truckFuelNotifyPannel) && gm->levelPointsIndex == 2; }},
        {"CloseAmazingRewardUIPannel", bonus,
         [this] { return !Shown(gm->amazingDriveRewardPannel) && Shown(gm->innerDataLevelComplete); }},
        {"WatchRewardedAdBtnPress",
         [this, bonus] {
             bonus();
             AdNetwork::Settings().networkReachable = false;
         },
         [this] { return gm->adNotifyText->text == "Connect to the Internet!"; }},
        {"NextLevelBtn", statistics, loaded("Career Reloaded")},
        {"RestartBtn", statistics, loaded("Career Reloaded")},
        {"HomeBtn", statistics, loaded("Menu Loaded")},
        {"UpgradeBtn",
         [this] {
             gm->LevelFailed();
             Run(2.1f);
         },
         [] { return GameObject::Find("Menu Loaded") != nullptr && MainMenuHandler::isUpgrade; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Starting from 0 gives the controls button one known step: the stored value becomes 1 and
        // the controller kind index 2. The profile and the HUD number the controls differently, so
        // the two values are not meant to be equal.
        ProfileStore::SetInt("Controls", 0);
        ProfileStore::SetInt("Coins", 1000);
        // Restores the default settings, since two cases turn off the adverts or the network and
        // would otherwise do so for the cases after them as well.
        AdNetwork::Settings() = AdSettings{};
        MainMenuHandler::isUpgrade = false;
        Time::timeScale = 1.0f;  // the pause cases leave it stopped
        // A new scene for each case, so an open panel, a running engine or a loaded marker from
        // one case cannot make the next one pass.
        StartWithHud(1, 6);
        if (c.before) c.before();
        TapNamed(c.button);
        Frames(1);
        EXPECT_TRUE(c.after());
    }
}

TEST_F(CareerHudButtonsTest, HeldButtonsActWhileHeldAndStopOnRelease) {
    // The same condition is used twice: it must be true while the finger is down and false after
    // it is lifted, so it has to describe the held state and not a lasting result.
    struct Case {
        const char* button;
        std::function<void()> before;
        std::function<bool()> holding;
    };
    const Case cases[] = {
        {"HornBtnDown", nullptr,
         [this] { return Shown(hud->hornYellowImg) && hud->hornAudioSource->isPlaying(); }},
        {"LeftInsideDown", [this] { gm->ChangeCameraCustom(); }, [this] { return gm->isLeftInsideDown; }},
        {"RightInsideDown", [this] { gm->ChangeCameraCustom(); }, [this] { return gm->isRightInsideDown; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        StartWithHud(1, 6);
        if (c.before) c.before();
        GameObject* b = NameLookup::Find(c.button);
        ASSERT_NE(b, nullptr);
        Vec2 p = b->GetComponent<RectTransform>()->ScreenCenter();
        // Down and up are injected apart, with frames run between them, because a tap would
        // release before the held state could be read. The release goes to the same pointer id and
        // the same spot.
        EventSystem::InjectPointerDown(0, p.x, p.y);
        Frames(5);
        EXPECT_TRUE(c.holding()) << "while held";
        EventSystem::InjectPointerUp(0, p.x, p.y);
        Frames(2);
        EXPECT_FALSE(c.holding()) << "after release";
    }
}

// The gear button's two ways: into reverse moves the first level's tutorial on (the gear
// hint goes), back to forward clears the guide line.
TEST_F(CareerHudButtonsTest, GearButtonDrivesTheGearPictureAndTheGearHints) {
    StartWithHud(1, 6);
    hud->EngineStartBtnMain();
    // Switched on by hand so that there is a hint for the reverse gear to remove; the guide line
    // below is prepared in the same way for the forward gear.
    gm->gearHand->SetActive(true);
    TapNamed("GearButton");
    Run(0.6f);
    EXPECT_EQ(truckRig()->currentGear, -1);
    EXPECT_FALSE(Shown(gm->gearHand)) << "the gear-down hint is done";
    EXPECT_TRUE(Shown(parts.gearSprite->gearDown));
    gm->lineRendController->gameObject().SetActive(true);
    TapNamed("GearButton");
    Run(0.6f);
    // Zero and above count as forward, so the check does not depend on which forward gear the
    // truck ends up in.
    EXPECT_GE(truckRig()->currentGear, 0);
    EXPECT_TRUE(Shown(parts.gearSprite->gearUp));
    EXPECT_FALSE(gm->lineRendController->gameObject().activeSelf()) << "the guide line goes with the forward gear";
}

// The first level's tutorial on the real controls: the steering pads stand invisible and
// dead until the steering step, then show and steer.
TEST_F(CareerHudButtonsTest, TutorialHidesAndLocksTheSteeringPadsUntilItsSteeringStep) {
    Level1Tutorial* tutorial = nullptr;
    // Does the HUD swap itself instead of calling StartWithHud, because the tutorial has to be
    // added to the level's second point within the same setup, and FillTutorial needs the parts
    // that have just been built. Level index 0 is the first level.
    Start(1, 0, {}, [&] {
        if (Transform* bare = gm->simulatorUI ? gm->simulatorUI->transform().parent() : nullptr)
            DestroyImmediate(&bare->gameObject());
        parts = BuildCareerHud(*gm, *hud);
        tutorial = levels[0].points[1]->gameObject().AddComponent<Level1Tutorial>();
        parts.FillTutorial(*tutorial);
    });
    ASSERT_TRUE(tutorial->gameObject().activeInHierarchy());
    // The fixture lets only plain buttons take touches; the pads take them in the game.
    for (RigButton* pad : {parts.rig.left, parts.rig.right}) pad->GetComponent<Image>()->raycastTarget = true;
    // Display type 0 is the driving display. It makes the pads active, so what is tested below is
    // the tutorial's own hiding and not a dashboard that is switched off.
    parts.rig.dashboard->SetDisplayType(0);
    Frames(1);
    // Reads the pad's state while the finger is down, then lifts it and lets two frames pass, so
    // that one press does not run into the next.
    auto press = [&](RigButton* pad) {
        Vec2 p = pad->GetComponent<RectTransform>()->ScreenCenter();
        EventSystem::InjectPointerDown(0, p.x, p.y);
        Frames(2);
        const bool held = pad->pressed;
        EventSystem::InjectPointerUp(0, p.x, p.y);
        Frames(2);
        return held;
    };
    EXPECT_TRUE(Shown(parts.gasHand));
    for (RigButton* pad : {parts.rig.left, parts.rig.right}) {
        ASSERT_TRUE(Shown(&pad->gameObject()));
        // The pad is active but fully transparent. Being shown in the hierarchy therefore says
        // nothing here about whether the player sees it, and the press is tried separately to
        // prove that it is locked.
        EXPECT_EQ(pad->GetComponent<Image>()->color.a, 0.0f);
        EXPECT_FALSE(press(pad)) << pad->gameObject().name << " steers while hidden";
    }
    tutorial->TutorialStep();  // the steering step, with its objective
    // The steering step opens an objective over the controls, and it has to be confirmed before
    // the hand and the pads can be checked in play.
    gm->ObjectiveOKBtnPress();
    Frames(1);
    EXPECT_TRUE(Shown(parts.steeringHand));
    for (RigButton* pad : {parts.rig.left, parts.rig.right}) {
        EXPECT_EQ(pad->GetComponent<Image>()->color.a, 1.0f);
        EXPECT_TRUE(press(pad)) << pad->gameObject().name;
    }
}

}  // namespace
