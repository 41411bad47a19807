/*
 * Checks how an Animator moves between states, writes poses and fires events. States and
 * transitions are defined on a fresh panel, then parameters are set and time is advanced in one of
 * two ways. Engine calls run whole frames as a game would, while the animator's own Step takes an
 * exact amount of time, which the tests of easing, event order and carried-over time need. A
 * parameter change shows in the current state only once time advances, but Play and reactivation
 * take effect at once.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"

#include <string>
#include <vector>

using namespace haulage;

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    // Members are initialised in the order declared, so the engine exists before the panel is
    // created, and the panel before its animator. Reordering them would break the later
    // initialisers.
    Engine engine;
    GameObject* panel = GameObject::Create("popUpPannel");
    Animator* anim = panel->AddComponent<Animator>();

    // The pop-up notice: hidden, slides in on "show", out on "hide", then hides again.
    void BuildPopup() {
        // The first state added is the one the animator starts in, so Hidden has to come first.
        anim->AddState("Hidden");
        anim->AddState("Popup Move IN", 0.4f).MoveLocal("", {0, 300, 0}, {0, 0, 0}, Ease::OutQuad);
        anim->AddState("Popup Move OUT", 0.3f).MoveLocal("", {0, 0, 0}, {0, 300, 0}, Ease::InQuad);
        anim->AddTransition("Hidden", "Popup Move IN").OnTrigger("show");
        anim->AddTransition("Popup Move IN", "Popup Move OUT").OnTrigger("hide");
        // The exit time counts passes of the state, not seconds: 1.0 of a 0.3 second slide is 0.3
        // seconds. No parameter is needed, so the pop-up returns to Hidden by itself.
        anim->AddTransition("Popup Move OUT", "Hidden").AfterExitTime(1.0f);
    }
};

}  // namespace

TEST_F(AnimatorTest, TriggersMoveBetweenStatesAndAreUsedUp) {
    BuildPopup();
    engine.Step();
    EXPECT_TRUE(anim->IsInState("Hidden"));
    anim->SetTrigger("show");
    engine.Step();
    EXPECT_TRUE(anim->IsInState("Popup Move IN"));
    EXPECT_FALSE(anim->GetTrigger("show")) << "the transition used it";
    // The slide in takes 0.4 seconds, so a full second runs well past its end. With no exit time
    // on the way out, the state must hold its last pose.
    engine.RunFor(1.0f);
    EXPECT_TRUE(anim->IsInState("Popup Move IN")) << "a finished state stays until something moves it on";
    EXPECT_NEAR(panel->transform().localPosition().y, 0.0f, 1e-4f);
    anim->SetTrigger("hide");
    engine.Step();
    EXPECT_TRUE(anim->IsInState("Popup Move OUT"));
    // Slightly more than the 0.3 second slide, leaving room for frames that do not land exactly on
    // its end.
    engine.RunFor(0.35f);
    EXPECT_TRUE(anim->IsInState("Hidden")) << "moved on at the end of the slide";
    // Hidden moves nothing, so the panel keeps the last position the slide out wrote, y = 300.
    EXPECT_NEAR(panel->transform().localPosition().y, 300.0f, 1e-3f);
}

TEST_F(AnimatorTest, ATriggerWaitsUntilAStateUsesItUnlessReset) {
    BuildPopup();
    engine.Step();
    anim->SetTrigger("hide");  // nothing leaves Hidden on "hide"
    engine.RunFor(0.5f);
    EXPECT_TRUE(anim->IsInState("Hidden"));
    EXPECT_TRUE(anim->GetTrigger("hide"));
    anim->SetTrigger("show");
    // The first step spends "show" to enter the slide in, and the second spends the "hide" that
    // has been waiting since the start.
    engine.Step();
    engine.Step();
    EXPECT_TRUE(anim->IsInState("Popup Move OUT")) << "the waiting trigger fired as soon as it could";

    // Long enough for the 0.3 second slide out to end and fall back to Hidden, ready for the
    // second half of the test.
    engine.RunFor(0.5f);
    ASSERT_TRUE(anim->IsInState("Hidden"));
    anim->SetTrigger("hide");
    anim->ResetTrigger("hide");
    anim->SetTrigger("show");
    // Had the reset not worked, the old "hide" would have fired again and left the panel in the
    // slide out, as it did above.
    engine.RunFor(0.2f);
    EXPECT_TRUE(anim->IsInState("Popup Move IN"));
}

TEST_F(AnimatorTest, BoolParametersDriveTransitionsBothWays) {
    // The filling pipe: pours while "oilYes" is true.
    int pours = 0;
    anim->AddState("Idle");
    // The event sits in the middle of the pass, so a frame of drift at either end of a pouring
    // spell cannot change the count.
    anim->AddState("Pour", 0.5f).Event(0.25f, [&] { ++pours; }).loop = true;
    anim->AddTransition("Idle", "Pour").When("oilYes", true);
    anim->AddTransition("Pour", "Idle").When("oilYes", false);
    struct Step {
        bool oilYes;
        const char* state;
    };
    // The repeated true row checks that setting a bool to the value it has does not restart the
    // state or leave it.
    const Step steps[] = {{false, "Idle"}, {true, "Pour"}, {true, "Pour"}, {false, "Idle"}, {true, "Pour"}};
    for (const Step& s : steps) {
        anim->SetBool("oilYes", s.oilYes);
        EXPECT_EQ(anim->GetBool("oilYes"), s.oilYes);
        engine.RunFor(1.0f);
        EXPECT_TRUE(anim->IsInState(s.state)) << "oilYes " << s.oilYes << " in " << anim->currentStateName();
    }
    // Three rows have the bool true for one second each, and a pass lasts 0.5 seconds: 3 x 2 = 6.
    EXPECT_EQ(pours, 6) << "two passes a second of pouring, three seconds of it";
}

TEST_F(AnimatorTest, AllConditionsOfATransitionMustHoldAndAnyStateComesFirst) {
    anim->AddState("Driving");
    anim->AddState("Boost");
    anim->AddState("Crashed");
    // Conditions chained on one transition are joined with "and": the trigger alone is not enough
    // while "ready" is false.
    anim->AddTransition("Driving", "Boost").When("ready", true).OnTrigger("go");
    anim->AddAnyStateTransition("Crashed").When("alive", false);
    // A bool that was never given a value reads as false, as "ready" does here. Without this
    // default of true the any-state transition would go to Crashed on the first step.
    anim->AddBool("alive", true);
    engine.Step();
    anim->SetTrigger("go");
    engine.Step();
    EXPECT_TRUE(anim->IsInState("Driving")) << "ready is still false";
    // A transition that is refused does not spend its trigger, which is why setting the bool alone
    // is enough to reach Boost below.
    EXPECT_TRUE(anim->GetTrigger("go"));
    anim->SetBool("ready", true);
    engine.Step();
    EXPECT_TRUE(anim->IsInState("Boost"));
    anim->SetBool("alive", false);
    engine.Step();
    EXPECT_TRUE(anim->IsInState("Crashed"));
    // "alive" is still false, so the any-state condition holds on each of these frames while
    // Crashed is already the current state.
    engine.RunFor(0.5f);
    EXPECT_TRUE(anim->IsInState("Crashed")) << "no transition to itself over and over";
    EXPECT_EQ(anim->normalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, TweensFollowTheirEase) {
    struct Case {
        Ease ease;
        bool loop;
        float t;
        float x;
    };
    // Expected x is 10 times the eased fraction. SmoothStep at 0.25 gives 3 x 0.0625 - 2 x
    // 0.015625 = 0.15625, so 1.5625. Linear at 3.0 stays at the end, but looping at 1.25 wraps to
    // 0.25 and gives 2.5. OutBack at 0.6 overshoots to about 10.99 before it settles at 10.
    const Case cases[] = {
        {Ease::Linear, false, 0.0f, 0.0f},   {Ease::Linear, false, 0.25f, 2.5f}, {Ease::InQuad, false, 0.5f, 2.5f},
        {Ease::OutQuad, false, 0.5f, 7.5f},  {Ease::SmoothStep, false, 0.25f, 1.5625f},
        {Ease::Step, false, 0.99f, 0.0f},    {Ease::Linear, false, 3.0f, 10.0f},
        {Ease::Linear, true, 1.25f, 2.5f},   {Ease::OutBack, false, 0.6f, 10.0f + 10.0f * 0.4f * 0.4f * (-2.70158f * 0.4f + 1.70158f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << int(c.ease) << (c.loop ? " loop" : "") << " at " << c.t);
        // Each case gets a new object, so no time or pose carries over from the case before.
        auto* g = GameObject::Create("truck");
        auto* a = g->AddComponent<Animator>();
        a->AddState("Slide", 1.0f).MoveLocal("", {0, 0, 0}, {10, 0, 0}, c.ease).loop = c.loop;
        a->Step(c.t);
        EXPECT_NEAR(g->transform().localPosition().x, c.x, 1e-4f);
        Destroy(g);
    }
}

TEST_F(AnimatorTest, KeyedPropertiesThroughSettersAndActivity) {
    // "Fade IN OUT": alpha up, hold, down; the panel's hint shows half way.
    float alpha = -1.0f;
    Vec4 colour(0.0f);
    auto* hint = GameObject::Create("Hint", &panel->transform());
    hint->SetActive(false);
    auto& fade = anim->AddState("Fade IN OUT", 2.0f);
    // An ease belongs to the key it leads to. Only the last stretch, 1.5 to 2.0, is InQuad: at
    // 1.75 it is half way, 0.5 squared is 0.25, and alpha has dropped from 1 to 0.75.
    fade.Property<float>("", [&](GameObject&, const float& a) { alpha = a; })
        .Key(0.0f, 0.0f)
        .Key(0.5f, 1.0f)
        .Key(1.5f, 1.0f)
        .Key(2.0f, 0.0f, Ease::InQuad);
    // A tween without keys spans the whole state, so blue is time divided by 2: 0.125 at 0.25
    // seconds.
    fade.Tween<Vec4>("", [&](GameObject&, const Vec4& c) { colour = c; }, Vec4(1, 0, 0, 1), Vec4(0, 0, 1, 1));
    fade.Active("Hint").Key(0.0f, false).Key(1.0f, true);
    struct Sample {
        float t, alpha, blue;
        bool hint;
    };
    // The sample at 1.0 shows that a key takes effect at its own time, and the one at 2.5 that the
    // final values hold past the end.
    const Sample samples[] = {{0.25f, 0.5f, 0.125f, false}, {0.5f, 1.0f, 0.25f, false}, {1.0f, 1.0f, 0.5f, true},
                              {1.75f, 0.75f, 0.875f, true}, {2.5f, 0.0f, 1.0f, true}};
    anim->Play("Fade IN OUT");
    float at = 0.0f;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.t);
        // Step takes elapsed time, not a position, so each sample advances by its distance from
        // the one before.
        anim->Step(s.t - at);
        at = s.t;
        EXPECT_NEAR(alpha, s.alpha, 1e-4f);
        EXPECT_NEAR(colour.z, s.blue, 1e-4f);
        EXPECT_NEAR(colour.x, 1.0f - s.blue, 1e-4f);
        EXPECT_EQ(hint->activeSelf(), s.hint);
    }
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTime) {
    std::vector<float> calls;
    // The callback records the state's time, which belongs to the frame that passed 0.5 and so may
    // be up to one frame later than the event itself.
    anim->AddState("Coin_Addition_Anim", 1.0f).Event(0.5f, [&] { calls.push_back(anim->stateTime()); });
    engine.RunFor(2.0f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_GE(calls[0], 0.5f);
    EXPECT_LT(calls[0], 0.5f + 1.0f / 60.0f + 1e-4f) << "in the frame that reached it";
    anim->Play("Coin_Addition_Anim");
    engine.RunFor(2.0f);
    EXPECT_EQ(calls.size(), 2u) << "played again, fires again";
}

TEST_F(AnimatorTest, EventsInOneLongStepFireInOrderAndPassesOfALoopEachFire) {
    std::vector<std::string> calls;
    auto& s = anim->AddState("Blink", 1.0f);
    s.loop = true;
    // Added out of time order (0, 0.6, 0.3) on purpose: firing must follow the times and not the
    // order of these calls.
    s.Event(0.0f, [&] { calls.push_back("on"); });
    s.Event(0.6f, [&] { calls.push_back("off"); });
    s.Event(0.3f, [&] { calls.push_back("mid"); });
    anim->Step(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"on"})) << "an event at 0 fires on entry";
    anim->Step(2.1f);
    // The long step runs from 0 to 2.1. It passes 0.3 and 0.6, then 1.0, 1.3 and 1.6 in the second
    // pass, and 2.0 at the start of the third. The event at 0 is not repeated for the first pass.
    EXPECT_EQ(calls, (std::vector<std::string>{"on", "mid", "off", "on", "mid", "off", "on"}));
    // Normalized time keeps counting passes in a loop instead of wrapping to 0.1.
    EXPECT_NEAR(anim->normalizedTime(), 2.1f, 1e-4f);
}

TEST_F(AnimatorTest, AnEventThatChangesStateStopsTheRestOfTheOldOne) {
    std::vector<std::string> calls;
    anim->AddState("A", 1.0f).Event(0.2f, [&] { calls.push_back("a1"); anim->Play("B"); }).Event(0.4f, [&] {
        calls.push_back("a2");
    });
    anim->AddState("B", 1.0f).Event(0.0f, [&] { calls.push_back("b0"); });
    // One step spans both of A's events. The Play at 0.2 leaves A, so the event at 0.4 is dropped,
    // while B's event at 0 still fires within this same call.
    anim->Step(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b0"}));
    EXPECT_TRUE(anim->IsInState("B"));
}

TEST_F(AnimatorTest, ExitTimeCarriesTheRestOfTheStepIntoTheNextState) {
    anim->AddState("First", 1.0f);
    anim->AddState("Second", 1.0f).MoveLocal("", {0, 0, 0}, {1, 0, 0});
    anim->AddTransition("First", "Second").AfterExitTime(1.0f);
    // First ends at 1.0, and the remaining 0.25 is spent in Second, moving x a quarter of the way
    // from 0 to 1. Dropping the remainder would make chained animations lag at low frame rates.
    anim->Step(1.25f);
    EXPECT_TRUE(anim->IsInState("Second"));
    EXPECT_NEAR(anim->stateTime(), 0.25f, 1e-5f);
    EXPECT_NEAR(panel->transform().localPosition().x, 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, ScaledTimeStopsAtTimeScaleZeroUnscaledDoesNot) {
    anim->AddState("Spin", 1.0f).loop = true;
    auto* menu = GameObject::Create("pausePannel")->AddComponent<Animator>();
    menu->updateMode = AnimatorUpdateMode::UnscaledTime;
    menu->AddState("Pulse", 1.0f).loop = true;
    engine.RunFor(0.5f);
    Time::timeScale = 0.0f;
    engine.RunFor(0.5f);
    EXPECT_NEAR(anim->stateTime(), 0.5f, 0.02f);
    EXPECT_NEAR(menu->stateTime(), 1.0f, 0.02f);
}

TEST_F(AnimatorTest, ShowingAgainStartsOverFromTheDefaultState) {
    BuildPopup();
    anim->AddBool("big", false);
    engine.Step();
    anim->SetTrigger("show");
    anim->SetBool("big", true);
    engine.RunFor(0.2f);
    ASSERT_TRUE(anim->IsInState("Popup Move IN"));
    // No frame runs between hiding and showing, so the checks below see a reset done by the switch
    // itself. It also returns "big" to the default given to AddBool.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_TRUE(anim->IsInState("Hidden"));
    EXPECT_FALSE(anim->GetBool("big"));
    EXPECT_EQ(anim->stateTime(), 0.0f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndWritesItsFirstPoseAtOnce) {
    BuildPopup();
    anim->Play("Popup Move IN");
    EXPECT_TRUE(anim->IsInState("Popup Move IN"));
    EXPECT_NEAR(panel->transform().localPosition().y, 300.0f, 1e-4f) << "no frame in the old pose";
    // The start offset is a fraction of the state, not seconds. Half way along InQuad is 0.25 of
    // the move, so y is 0.25 x 300 = 75.
    anim->Play("Popup Move OUT", 0.5f);
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(panel->transform().localPosition().y, 75.0f, 1e-3f);
}

TEST_F(AnimatorTest, CopiesAnimateTheirOwnChildren) {
    auto* tmpl = GameObject::Create("coins_Addition_Parent");
    auto* label = GameObject::Create("Label", &tmpl->transform());
    auto* a = tmpl->AddComponent<Animator>();
    a->AddState("Rise", 1.0f).MoveLocal("Label", {0, 0, 0}, {0, 50, 0});
    // The track names its target by child path, so the copy has to find its own Label and not move
    // the template's.
    GameObject* copy = Instantiate(*tmpl);
    engine.RunFor(0.5f);
    EXPECT_NEAR(copy->transform().Find("Label")->localPosition().y, label->transform().localPosition().y, 1e-4f);
    EXPECT_GT(copy->transform().Find("Label")->localPosition().y, 20.0f);
    tmpl->SetActive(false);
    engine.RunFor(0.3f);
    // After 0.8 seconds the copy's label is near 40, while the template's stopped near 25 when it
    // was hidden.
    EXPECT_GT(copy->transform().Find("Label")->localPosition().y, label->transform().localPosition().y + 10.0f)
        << "the copy runs on while the original is hidden";
}

TEST_F(AnimatorTest, MistakesInTheDefinitionAreNamedOnce) {
    LogCapture log;
    anim->AddState("Idle").MoveLocal("Missing/Child", {0, 0, 0}, {1, 1, 1});
    anim->AddTransition("Idle", "Nowhere").OnTrigger("go");
    anim->SetBool("oilyes", true);
    anim->SetTrigger("go");
    anim->Play("Popup Move IN");
    engine.RunFor(0.5f);
    EXPECT_TRUE(log.Contains("no parameter 'oilyes'"));
    EXPECT_TRUE(log.Contains("no state 'Nowhere'"));
    EXPECT_TRUE(log.Contains("no state 'Popup Move IN' to play"));
    EXPECT_TRUE(log.Contains("no child 'Missing/Child'"));
    int childLines = 0;
    for (const auto& l : log.Lines())
        if (l.find("Missing/Child") != std::string::npos) ++childLines;
    // The half second covers many frames, each of which would need the missing child, yet it may
    // be reported only once.
    EXPECT_EQ(childLines, 1);
    EXPECT_TRUE(anim->IsInState("Idle"));
}
