// The mission script: objectives typed in real time and closing themselves, pop-up
// notices, cutscenes with their end and fade routines, the engine-start objectives and
// the steps the script takes at each point.
#include "game/career/CareerFixture.h"

#include "game/career/CutSceneEvent.h"
#include "game/career/TypingScriptCutScene.h"

using namespace haulage;
using haulage::test::CareerTest;

namespace {

class ScriptTest : public CareerTest {
protected:
    // Seconds of frames of `step` until `done` holds (at most `limit`).
    float TimeUntil(const std::function<bool()>& done, float step, float limit = 20.0f) {
        // Time is counted in whole steps, so the result can be late by up to one step, and the
        // tolerances below allow for that. A condition that already holds gives 0. One that never
        // comes true gives a value of about the limit, which then fails the caller's time check
        // instead of hanging the test.
        float t = 0.0f;
        while (!done() && t < limit) {
            engine.Step(step);
            t += step;
        }
        return t;
    }
    // Frames of 0.01 s: typing waits of 0.05 s end on whole frames.
    void RunFine(float seconds) { engine.RunFor(seconds, 0.01f); }
    TimelinePlayer* Timeline(const Ref<GameObject>& cs) { return cs->GetComponent<TimelinePlayer>(); }
    bool FadePlayed() { return gm->fadeInOutPannel->GetComponent<Animator>()->IsInState("Fade IN OUT"); }
    // True needs the canvas and both minimap images. False means that at least one of them is
    // hidden, not that all are, and the minimap's border is not looked at here, so a test that
    // cares about it checks it separately.
    bool HudShown() { return Shown(gm->rig_Canvas) && gm->bg_Minimap->enabled() && gm->mask_Minimap->enabled(); }
};

// The tests cut this to its first 30 characters, which drops the final "w". The first letter
// appears at once and each further one after 0.05 s, so the 30th comes at 29 x 0.05 = 1.45 s.
const std::string kThirty = "Drive to the depot and back now";  // 31 characters

}  // namespace

TEST_F(ScriptTest, ObjectiveTypesInRealTimeShowsOkAtOneAndAHalfAndClosesByItself) {
    Start(1, 6);
    const std::string text = kThirty.substr(0, 30);
    // The times expected below follow from exactly 30 letters, so a changed text has to stop the
    // test here instead of failing later as a timing error.
    ASSERT_EQ(text.size(), 30u);
    gm->simulatorUI->SetActive(true);
    gm->ObjectivePannelNotify(text);
    EXPECT_TRUE(Shown(gm->objectivePannel_Parent));
    EXPECT_FALSE(Shown(gm->simulatorUI));
    EXPECT_EQ(DashboardKind(), 3);
    EXPECT_FALSE(Shown(gm->objectiveOkBtn));
    // The first letter is there before any frame has run, so it is typed inside the call itself.
    EXPECT_EQ(objectiveText->text, "D");
    EXPECT_TRUE(hud->typingSound->isPlaying());

    const float step = 0.01f;
    float last = TimeUntil([&] { return objectiveText->text.size() == 30; }, step);
    EXPECT_NEAR(last, 1.45f, 0.006f);
    EXPECT_EQ(objectiveText->text, text);
    // TimeUntil counts from 0 on each call, so the parts are added up. The button comes one more
    // 0.05 s wait after the last letter, 1.45 + 0.05 = 1.5 s, and the panel closes 2 s after that,
    // at 3.5 s.
    float ok = last + TimeUntil([&] { return Shown(gm->objectiveOkBtn); }, step);
    EXPECT_NEAR(ok, 1.5f, 0.011f);
    EXPECT_FALSE(hud->typingSound->isPlaying()) << "the sound stops with the last letter";
    float closed = ok + TimeUntil([&] { return !Shown(gm->objectivePannel_Parent); }, step);
    EXPECT_NEAR(closed, 3.5f, 0.011f);
    EXPECT_TRUE(Shown(gm->simulatorUI));
    EXPECT_EQ(DashboardKind(), 0);
}

TEST_F(ScriptTest, TypingIsNotHeldByAPause) {
    Start(1, 6);
    gm->PauseBtnPress();
    gm->ObjectivePannelNotify(kThirty.substr(0, 30));
    // The same 1.45 s as without a pause shows that the typing waits in unscaled time. The check
    // of timeScale at the end matters: if the objective had lifted the pause, the time measured
    // here would prove nothing.
    float last = TimeUntil([&] { return objectiveText->text.size() == 30; }, 0.01f);
    EXPECT_NEAR(last, 1.45f, 0.006f);
    EXPECT_EQ(Time::timeScale, 0.0f);
}

TEST_F(ScriptTest, OkButtonClosesTheObjectiveAndGivesTheControlsBack) {
    Start(1, 6);
    gm->ObjectivePannelNotify("Short");
    // "Short" has 5 letters and is typed by 0.25 s, so it would close by itself at 2.25 s. At 1.6
    // s the button is shown and the panel is still open, so the tap is what closes it.
    Run(1.6f);
    Tap(gm->objectiveOkBtn);
    EXPECT_FALSE(Shown(gm->objectivePannel_Parent));
    EXPECT_TRUE(Shown(gm->simulatorUI));
    EXPECT_EQ(DashboardKind(), 0);
    EXPECT_FALSE(hud->typingSound->isPlaying());
}

TEST_F(ScriptTest, ANewObjectiveIsNotClosedByTheFormersPendingClose) {
    Start(1, 6);
    gm->ObjectivePannelNotify("First");  // typed by 0.25 s, would close at 2.25 s
    RunFine(2.0f);
    gm->ObjectivePannelNotify(kThirty.substr(0, 30));  // typed by 3.5 s, closes at 5.5 s
    EXPECT_FALSE(Shown(gm->objectiveOkBtn)) << "the new objective cannot be skipped at once";
    // This brings the clock to 3.0 s, past the 2.25 s at which the first objective was due to
    // close. The panel must still be open, with the second text in it.
    RunFine(1.0f);
    EXPECT_TRUE(Shown(gm->objectivePannel_Parent));
    EXPECT_EQ(objectiveText->text.substr(0, 5), "Drive");
    RunFine(2.4f);  // 5.4 s
    EXPECT_TRUE(Shown(gm->objectivePannel_Parent)) << "open until 2 s after its own last letter";
    RunFine(0.2f);  // 5.6 s
    EXPECT_FALSE(Shown(gm->objectivePannel_Parent));

    // Retyping while typing shows only the newer text.
    gm->ObjectivePannelNotify("Alpha beta gamma");
    RunFine(0.2f);
    // "Alpha beta gamma" has 16 letters and needs about 0.8 s, so at 0.2 s it is still being
    // typed. If its routine went on beside the new one, its letters would mix into "Zed" during
    // the next half second.
    gm->ObjectivePannelNotify("Zed");
    RunFine(0.5f);
    EXPECT_EQ(objectiveText->text, "Zed");
}

TEST_F(ScriptTest, PopUpSlidesInAndOutTwoSecondsLaterAndANewerNoticeGetsItsFullTime) {
    Start(1, 6);
    Animator* anim = gm->popUpPannel->GetComponent<Animator>();
    gm->PannelNotification("First");
    EXPECT_EQ(gm->popUpText->text, "First");
    EXPECT_TRUE(anim->IsInState("Popup Move IN"));
    Run(1.0f);
    gm->PannelNotification("Second");
    EXPECT_EQ(gm->popUpText->text, "Second");
    // The clock is now at 2.1 s. The first notice was due to slide out at 2.0 s, the second, shown
    // at 1.0 s, is due at 3.0 s, and the last check comes at 3.1 s.
    Run(1.1f);
    EXPECT_TRUE(anim->IsInState("Popup Move IN")) << "the first notice's slide-out does not cut the second short";
    Run(1.0f);
    EXPECT_TRUE(anim->IsInState("Popup Move OUT"));
}

TEST_F(ScriptTest, CityCutSceneFreezesTheTruckAndTheHudComesBackAfterTheFade) {
    Start(1, 2, {.points = 5, .cutSceneSeconds = 5.0f});
    ReachPoint(1);
    gm->ObjectiveOKBtnPress();  // point 2's objective
    // The advance is called directly because driving to the point would use up frames, and the
    // times below are counted from the start of the cutscene with only 0.05 s to spare on either
    // side.
    gm->LevelPointIncrementer();  // point 3: the cutscene starts now
    ASSERT_EQ(gm->levelPointsIndex, 3);
    GameObject* cs = gm->level3ScenesCityMode[0];
    EXPECT_TRUE(Shown(cs));
    EXPECT_EQ(gm->runningCutSceneObject.get(), cs);
    EXPECT_TRUE(gm->isCutSceneRunning);
    EXPECT_TRUE(truckBody()->isKinematic());
    EXPECT_TRUE(Shown(truck())) << "in City the truck stays in view";
    EXPECT_FALSE(HudShown());
    EXPECT_FALSE(gm->border_Minimap->enabled());
    EXPECT_FALSE(Shown(gm->rig_Camera));

    // For a 5 s cutscene the fade starts at 5 - 0.7 = 4.3 s, checked at 4.25 and 4.35 s. The
    // cutscene ends at 5 s, checked at 4.95 and 5.05 s. The HUD returns at 5 + 1.3 = 6.3 s,
    // checked at 6.25 and 6.35 s.
    Run(4.25f);
    EXPECT_FALSE(FadePlayed());
    Run(0.1f);
    EXPECT_TRUE(FadePlayed()) << "the fade starts 0.7 s before the end";
    Run(0.6f);  // 4.95 s
    EXPECT_TRUE(Shown(cs));
    Run(0.1f);  // 5.05 s
    EXPECT_FALSE(Shown(cs));
    EXPECT_TRUE(Shown(gm->rig_Camera));
    EXPECT_FALSE(truckBody()->isKinematic());
    EXPECT_FALSE(HudShown());
    // The end comes in two stages. Camera and truck are given back with the cutscene itself, while
    // the HUD and this flag wait for the fade, so the flag being set does not mean that the truck
    // is still held.
    EXPECT_TRUE(gm->isCutSceneRunning);
    Run(1.2f);  // 6.25 s
    EXPECT_FALSE(HudShown());
    Run(0.1f);  // 6.35 s: 1.3 s after the end
    EXPECT_TRUE(HudShown());
    EXPECT_FALSE(gm->isCutSceneRunning);
}

TEST_F(ScriptTest, CabViewIsTheDrivingCameraACutSceneHidesAndShows) {
    Start(1, 2, {.points = 5});
    // The cab view is set up by hand: the flag and both cameras have to agree. After the cutscene
    // the interior camera returns and the rig camera stays off, so a routine that simply switched
    // the rig camera back on would fail here.
    gm->isInteriorCamSelected = true;
    gm->interiorCam->SetActive(true);
    gm->rig_Camera->SetActive(false);
    ReachPoint(1);
    ReachPoint(2);
    EXPECT_FALSE(Shown(gm->interiorCam));
    Run(5.1f);
    EXPECT_TRUE(Shown(gm->interiorCam));
    EXPECT_FALSE(Shown(gm->rig_Camera));
}

TEST_F(ScriptTest, OffroadCutSceneHidesTheTruckAndShowsItWithTheTrailerAfterwards) {
    struct Case {
        int mode;
        bool snowList;
    };
    // Modes 2 and 4 take their cutscene from the same list, while Snow has its own. In both lists
    // level index 2 uses entry 1, and it plays as soon as the level starts.
    for (Case c : {Case{2, false}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.mode);
        Start(c.mode, 2, {.points = 4});
        GameObject* cs = c.snowList ? gm->snowModeCutScenes[1].get() : gm->offroadModeCutScenes[1].get();
        EXPECT_TRUE(Shown(cs));
        EXPECT_TRUE(gm->isFirstCutScene);
        EXPECT_FALSE(Shown(truck()));
        GameObject* t = trailer(gm->selectedTrailer);
        EXPECT_FALSE(Shown(t));
        // The trailer is already at its parking pose while it is hidden, so it does not jump when
        // the cutscene ends and shows it.
        EXPECT_NEAR(glm::length(t->transform().position() - gm->levelPoints[0]->GetChild(0)->position()), 0.0f, 0.01f);
        Run(5.05f);
        EXPECT_FALSE(Shown(cs));
        EXPECT_TRUE(Shown(truck()));
        EXPECT_TRUE(Shown(t));
        EXPECT_TRUE(Shown(gm->rig_Canvas));
        EXPECT_FALSE(truckBody()->isKinematic());
        EXPECT_EQ(gm->levelPointsIndex, 1) << "only the first off-road level moves on after a cutscene";
    }
}

TEST_F(ScriptTest, FinalOffroadCutSceneStartsTheVictoryAndAdvancesOnceMore) {
    Start(2, 0, {.points = 5});
    ReachPoint(1);
    gm->ObjectiveOKBtnPress();
    ReachPoint(2);
    // Two points reached take the index from 1 to 3, where the final cutscene starts. Its end
    // moves the index on to 4, the last of the 5 points, and opens the victory panel at once,
    // without the 2 s wait that follows a last point reached by driving.
    ASSERT_EQ(gm->levelPointsIndex, 3);
    EXPECT_TRUE(gm->islastCutScene);
    EXPECT_TRUE(Shown(gm->offroadModeCutScenes[0]));
    Run(5.05f);
    EXPECT_TRUE(Shown(gm->levelCompletePannel));
    EXPECT_TRUE(gm->isGameFinish);
    EXPECT_EQ(gm->levelPointsIndex, 4);
    EXPECT_TRUE(Shown(gm->rig_Canvas));
    EXPECT_TRUE(Shown(gm->rig_Camera));
}

TEST_F(ScriptTest, FinalCutSceneOnTheLastPointStillPaysOneVictory) {
    Start(2, 0, {.points = 4});
    ReachPoint(1);
    ReachPoint(2);
    Run(5.05f);  // the victory starts; the advance from the last point asks for another 2 s later
    ASSERT_TRUE(Shown(gm->levelCompletePannel));
    // With 4 points the cutscene already plays on the last point, index 3, so the advance at its
    // end asks for a second victory at about 7 s. These 3 s carry the clock beyond that to 8.05 s,
    // and the 6 s after the offer is closed give a late repeat time to show itself.
    Run(3.0f);
    ASSERT_TRUE(Shown(gm->amazingDriveRewardPannel));
    gm->CloseAmazingRewardUIPannel();
    Run(6.0f);
    EXPECT_FALSE(Shown(gm->amazingDriveRewardPannel)) << "no second victory re-opens the offer";
    EXPECT_TRUE(Shown(gm->innerDataLevelComplete));
}

TEST_F(ScriptTest, SecondCityLevelSetsTheFollowCameraAfterItsCutScene) {
    Start(1, 1, {.points = 6});
    EXPECT_TRUE(Shown(gm->level2ScenesCityMode[0]));
    Run(4.9f);
    // The distance is still 12 just before the cutscene ends at 5 s and 18 just after it, so the
    // end and not the start of the cutscene sets the camera.
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSDistance, 12.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSDistance, 18.0f);
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSHeight, 6.0f);
}

TEST_F(ScriptTest, FirstCityLevelInspectionHoldsTheTruckOpensTheGatesAndSendsOnToTheInspection) {
    Start(1, 0, {.points = 5});
    EXPECT_FALSE(Shown(gm->simulatorUI)) << "point 1: controls off until the engine starts";
    ReachPoint(1);
    ReachPoint(2);
    ASSERT_EQ(gm->levelPointsIndex, 3);
    GameObject* cs = gm->level1ScenesCityMode[1];
    EXPECT_TRUE(Shown(cs));
    EXPECT_FALSE(gm->isCutSceneRunning) << "this cutscene leaves the flag as it was";
    EXPECT_TRUE(Shown(gm->CityTrafficPaths[0]));
    EXPECT_TRUE(truckBody()->isKinematic());
    EXPECT_FALSE(HudShown());

    Run(5.05f);
    // Unlike the other City cutscene, this one does not free the truck when it ends. Drag 10 and
    // the kinematic state hold it for 3 s more, until 8 s, and the last checks run at 5.05 + 1.3 +
    // 1.7 = 8.05 s.
    EXPECT_FLOAT_EQ(truckBody()->drag, 10.0f);
    EXPECT_TRUE(truckBody()->isKinematic());
    EXPECT_FALSE(Shown(gm->leftGateClose));
    EXPECT_FALSE(Shown(gm->rightGateClose));
    EXPECT_TRUE(Shown(gm->leftGateOpen));
    EXPECT_TRUE(Shown(gm->rightGateOpen));
    Run(1.3f);  // the fade is over
    EXPECT_TRUE(HudShown());
    EXPECT_TRUE(Shown(gm->objectivePannel_Parent));
    // fullText holds the whole sentence from the start, whereas the text on screen is still
    // growing at this moment, so the tests compare objectives by fullText.
    EXPECT_EQ(typing->fullText, "Go To Inspection Point For Oil Tanker Inspection!");
    Run(1.7f);  // 3 s after the end
    EXPECT_FLOAT_EQ(truckBody()->drag, 0.05f);
    EXPECT_FALSE(truckBody()->isKinematic());
}

TEST_F(ScriptTest, EngineStartObjectives) {
    const char* offroad[10] = {nullptr,
                               "Load Wood Pack on the Trailer",
                               "Attach Wood Trailer with Truck",
                               "Attach Your Truck With Oil Tanker",
                               "Deliver Oil Tanker To Petrol Pump",
                               "Make a Joint With Pipes Trailer",
                               "Drive Carefully across the Bridge",
                               "Attach With Oil Tanker",
                               "Don't Drop Wood Logs on Narrow Roads",
                               nullptr};
    // Three entries are given and the other seven are null, so City level indices 3 to 9 expect no
    // objective. In both tables null means that starting the engine leaves the controls on screen.
    const char* city[10] = {"Press Gas Paddle To Move Truck!!", "Go To Filling Station for Oil Filling",
                            "Drive Toward Filling Point"};
    for (int mode = 1; mode <= 4; ++mode) {
        for (int L = 0; L < 10; ++L) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " level index " + std::to_string(L));
            Start(mode, L, {.points = 2, .rings = 0});
            Run(7.0f);  // any start-up cutscene has gone
            // Closing the panel and emptying the text removes what the start of the level may have
            // left behind. Otherwise an old objective could pass for the one the engine start
            // should give.
            gm->objectivePannel_Parent->SetActive(false);
            typing->fullText.clear();
            gm->EngineStartMainCall();
            const char* expected = mode == 1 ? city[L] : offroad[L];
            if (expected) {
                EXPECT_TRUE(Shown(gm->objectivePannel_Parent));
                EXPECT_EQ(typing->fullText, expected);
                EXPECT_FALSE(Shown(gm->simulatorUI));
            } else {
                EXPECT_FALSE(Shown(gm->objectivePannel_Parent));
                EXPECT_TRUE(Shown(gm->simulatorUI)) << "the controls stay shown";
                EXPECT_EQ(DashboardKind(), 0);
            }
        }
    }
}

TEST_F(ScriptTest, CityScriptStepsAtTheirPoints) {
    {
        SCOPED_TRACE("City level 2, point 5: uncouple prompt");
        Start(1, 1, {.points = 7});
        Run(7.0f);  // the first cutscene
        gm->LevelPointIncrementer();
        // The fuel has to be set before the advance that follows, since that is the one which
        // arrives at point 3. From there the index goes from 3 to 4 by itself within 2.1 s, with
        // no further call, and the next advance reaches point 5.
        gm->currentFuelLtr = 1000.0f;  // skip the tanker filling at point 3
        gm->LevelPointIncrementer();
        ASSERT_EQ(gm->levelPointsIndex, 3);
        Run(2.1f);
        ASSERT_EQ(gm->levelPointsIndex, 4);
        gm->simulatorUI->SetActive(true);
        gm->LevelPointIncrementer();
        EXPECT_EQ(gm->levelPointsIndex, 5);
        EXPECT_TRUE(Shown(gm->detachTrailerUIBtn));
        EXPECT_TRUE(truckBody()->isKinematic());
        EXPECT_FALSE(Shown(gm->simulatorUI));
        EXPECT_EQ(DashboardKind(), 3);
    }
    {
        SCOPED_TRACE("City level 3, point 2: traffic 2 and the delivery objective");
        Start(1, 2, {.points = 4});
        ReachPoint(1);
        EXPECT_TRUE(Shown(gm->CityTrafficPaths[2]));
        EXPECT_EQ(typing->fullText, "Deliver Oil Tanker To Petrol Station");
    }
    {
        SCOPED_TRACE("City level 5: cars on the transporter, traffic 4, objective, uncouple");
        Start(1, 4, {.points = 5});
        // Each car becomes a child of its slot on the transporter and takes over the slot's
        // position and rotation, so it travels with the transporter. The slot's first child is
        // still the placeholder, which has to be hidden or it would stand in the same place as the
        // car.
        for (int i = 0; i < 3; ++i) {
            Transform& car = gm->loadingCars[i]->transform();
            EXPECT_EQ(car.parent(), gm->transportTruckPos[i].get());
            EXPECT_NEAR(glm::length(car.position() - gm->transportTruckPos[i]->position()), 0.0f, 1e-4f);
            EXPECT_NEAR(Angle(car.rotation(), gm->transportTruckPos[i]->rotation()), 0.0f, 0.1f);
            EXPECT_FALSE(Shown(&gm->transportTruckPos[i]->GetChild(0)->gameObject())) << "placeholder hidden";
        }
        EXPECT_TRUE(Shown(gm->CityTrafficPaths[4]));
        ReachPoint(1);
        EXPECT_EQ(typing->fullText, "Take Loaded Cars Truck to Unloading Point");
        gm->ObjectiveOKBtnPress();
        ReachPoint(2);
        EXPECT_TRUE(Shown(gm->detachTrailerUIBtn));
    }
    struct TrailerCase {
        int level;
        int trailerIndex;
    };
    // These level indices place their trailer at the first child of point 0. The trailer numbers
    // 10, 4 and 7 repeat the City column of the table in the start-up tests, so a change to one
    // has to be made in the other.
    for (TrailerCase c : {TrailerCase{6, 10}, TrailerCase{8, 4}, TrailerCase{9, 7}}) {
        SCOPED_TRACE("City level index " + std::to_string(c.level) + ": trailer at pose 0");
        Start(1, c.level, {.points = 3});
        GameObject* t = trailer(c.trailerIndex);
        Transform* pose = gm->levelPoints[0]->GetChild(0);
        EXPECT_NEAR(glm::length(t->transform().position() - pose->position()), 0.0f, 0.01f);
        EXPECT_NEAR(Angle(t->transform().rotation(), pose->rotation()), 0.0f, 0.1f);
        EXPECT_TRUE(Shown(t));
    }
    {
        SCOPED_TRACE("City level 9, point 1: police station, open gates, traffic 8");
        Start(1, 8, {.points = 3});
        // One closed gate and one open gate stand for the whole swap here; the test of the first
        // City level's inspection checks all four.
        EXPECT_TRUE(Shown(gm->policeStationLvl9));
        EXPECT_FALSE(Shown(gm->leftGateClose));
        EXPECT_TRUE(Shown(gm->rightGateOpen));
        EXPECT_TRUE(Shown(gm->CityTrafficPaths[8]));
    }
}

TEST_F(ScriptTest, OffroadScriptStepsAtTheirPoints) {
    struct Case {
        int level;
        const char* objective;  // at point 2
    };
    const Case cases[] = {{0, "Pick Your Driving Partner"},           {2, "Drop Wood Pack to Next Stop"},
                          {3, "Take Oil Tanker Toward Destination"},  {5, "Take the Long Route to Deliver Pipes"},
                          {7, "Drop Tanker To Next Stop"},            {4, nullptr}, {6, nullptr}, {8, nullptr}, {9, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Jungle level index " + std::to_string(c.level));
        Start(2, c.level, {.points = 4});
        GameObject* t = trailer(gm->selectedTrailer);
        EXPECT_NEAR(glm::length(t->transform().position() - gm->levelPoints[0]->GetChild(0)->position()), 0.0f, 0.01f)
            << "point 1: the trailer at its parking pose";
        // On level index 2 a cutscene plays from the start, with the truck hidden and frozen. It
        // has to end, after 5 s, before the truck can be driven to point 1.
        if (c.level == 2) Run(5.1f);
        gm->objectivePannel_Parent->SetActive(false);
        typing->fullText.clear();
        ReachPoint(1);
        ASSERT_EQ(gm->levelPointsIndex, 2);
        // Comparing the two booleans covers both kinds of row: the panel must open where an
        // objective is listed and stay closed where the entry is null.
        EXPECT_EQ(Shown(gm->objectivePannel_Parent), c.objective != nullptr);
        if (c.objective) {
            EXPECT_EQ(typing->fullText, c.objective);
        }
    }
    // Level index 1 is left out of the table above because its step at point 2 is looked at
    // through the follow camera, which moves to distance 24 and height 6.
    Start(2, 1, {.points = 4});
    ReachPoint(1);
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSDistance, 24.0f);
    EXPECT_FLOAT_EQ(gm->rig_Cam->TPSHeight, 6.0f);
}

TEST_F(ScriptTest, MissingCutSceneIsLoggedAndTheLevelGoesOn) {
    LogCapture log;
    // The hook empties the list before the level starts, and the log capture exists before that,
    // as the message is written during the start. The level then behaves as if no cutscene were
    // due: the flag is off and point 1 is active.
    Start(1, 1, {.points = 4}, [&] { gm->level2ScenesCityMode.clear(); });
    EXPECT_TRUE(log.Contains("level2ScenesCityMode has no cutscene 0"));
    EXPECT_FALSE(gm->isCutSceneRunning);
    EXPECT_EQ(gm->levelPointsIndex, 1);
}

TEST_F(ScriptTest, CutSceneSubtitlesTypePhraseByPhraseOnTheTimelinesCue) {
    TypingScriptCutScene* subtitle = nullptr;
    CutSceneEvent* cue = nullptr;
    Start(1, 2, {.points = 5}, [&] {
        GameObject* cs = gm->level3ScenesCityMode[0];
        Text* text = UIFactory::CreateText(&gm->rig_Canvas->transform(), "subtitle", "");
        // As a child of the cutscene's object the subtitle appears and disappears with it, and no
        // longer depends on the canvas it was created under.
        text->transform().SetParent(&cs->transform());
        subtitle = text->gameObject().AddComponent<TypingScriptCutScene>();
        subtitle->chatText = text;
        // At 0.02 s a letter the 17 letters of the first phrase take about 0.34 s, so each run of
        // 1 s is long enough for a whole phrase.
        subtitle->delayInTextTyping = 0.02f;
        subtitle->Description_Phrases = {"The tanker waits.", "Drive on."};
        cue = cs->AddComponent<CutSceneEvent>();
        cue->typingScriptCutScene = subtitle;
    });
    ReachPoint(1);
    ReachPoint(2);
    Run(1.0f);
    EXPECT_EQ(subtitle->chatText->text, "The tanker waits.");
    // curphrase is already 1 while phrase 0 is on screen, so it names the next phrase to type.
    // With two phrases it ends at 2, and a cue after that changes neither the number nor the text.
    EXPECT_EQ(subtitle->curphrase, 1);
    cue->CurPhraseIncrement();
    Run(1.0f);
    EXPECT_EQ(subtitle->chatText->text, "Drive on.");
    cue->CurPhraseIncrement();  // past the last phrase: nothing
    Run(1.0f);
    EXPECT_EQ(subtitle->chatText->text, "Drive on.");
    EXPECT_EQ(subtitle->curphrase, 2);
    EXPECT_TRUE(Shown(&subtitle->gameObject())) << "subtitles never close by themselves";
    subtitle->DeactivateNotifyPannel();
    EXPECT_FALSE(Shown(&subtitle->gameObject()));
}

