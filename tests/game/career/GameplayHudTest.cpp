// The career HUD and driving controls: engine start and engine on/off, indicators,
// headlights and horn, the controls kind, the radio, the coin offer, the assisted
// reverse onto the trailer with the controls given back, gear picture, decorative gauge
// and the level-reset buttons.
#include "game/career/CareerFixture.h"

#include "game/career/GearSprite.h"
#include "game/career/NeedleWorking.h"
#include "game/career/ReverseTruckTrigger.h"
#include "packages/ads/AdNetwork.h"
#include "packages/ads/AdOverlay.h"
#include "packages/vehicle/RigControls.h"
#include "packages/vehicle/RigRegistry.h"

using namespace haulage;
using haulage::test::CareerTest;

namespace {

// Base for the HUD tests. It builds a small HUD from plain objects, so a test can press a handler
// directly and read the result from active flags, clips and profile values, without any real
// career scene.
class HudTest : public CareerTest {
protected:
    // The wiring is a callback passed to Start, so mode, level and HUD references are set up by
    // one call. The defaults, mode 1 and level 6, suit tests that do not care which level runs. A
    // test may call this several times; each call creates the objects again and overwrites the
    // references.
    void StartHud(int mode = 1, int level = 6) {
        Start(mode, level, {}, [&] {
            auto lit = [&](const char* name) { return GameObject::Create(name); };
            // The HUD and the manager share one start button, so a press on the HUD is visible
            // through the manager too.
            hud->start_OffMainBtn = gm->start_OffbtnMain;
            hud->engineOnSideImg = lit("engineOnSideImg");
            hud->engineOnSideImg->SetActive(false);
            hud->leftIndYellow = lit("leftIndYellow");
            hud->rightIndYellow = lit("rightIndYellow");
            hud->hazardIndYellow = lit("hazardIndYellow");
            // The lamps must start dark, because an indicator test reads a lit lamp as the result
            // of a press.
            for (GameObject* o : {hud->leftIndYellow.get(), hud->rightIndYellow.get(), hud->hazardIndYellow.get()})
                o->SetActive(false);
            hud->headLightYellow = lit("headLightYellow");
            hud->headLightYellow->SetActive(false);
            hud->hornYellowImg = lit("hornYellowImg");
            hud->hornYellowImg->SetActive(false);
            hud->steerSmallImg = lit("steerSmallImg");
            hud->arrowSmallImg = lit("arrowSmallImg");
            hud->rig_MobileBtns = GameObject::Create("rig_MobileBtns")->AddComponent<RigControls>();
            // Each country gets three clips, made with 200, 300 and 400 as first argument.
            // Separate lists let the radio test tell which country's list is playing.
            for (auto* list : {&hud->worldBGM, &hud->brazilBGM, &hud->indiaBGM, &hud->pakistanBGM})
                for (int i = 0; i < 3; ++i) list->push_back(ClipFactory::Tone(200.0f + 100.0f * i, 0.2f));
            hud->pakistanBGM.pop_back();  // two stations only
            hud->gamePlayAudioSource = GameObject::Create("gamePlayAudioSource")->AddComponent<AudioSource>();
            hud->engineStartAS = GameObject::Create("engineStartAS")->AddComponent<AudioSource>();
            hud->engineStartAS->clip = ClipFactory::Tone(300.0f, 0.5f);
            hud->hornAudioSource = GameObject::Create("hornAudioSource")->AddComponent<AudioSource>();
            hud->hornAudioSource->clip = ClipFactory::Tone(500.0f, 0.5f);
            // The horn loops, so it sounds for as long as the button is held and stops only
            // through the release handler, not because its short clip ran out.
            hud->hornAudioSource->loop = true;
            hud->watchVideoPannel = lit("watchVideoPannel");
            hud->watchVideoPannel->SetActive(false);
            hud->btn2X = lit("btn2X");
            hud->rewardText = UIFactory::CreateText(&gm->simulatorUI->transform(), "rewardText", "");
            // Runs last, so the extra wiring can rely on everything above being set. The check is
            // needed because calling an empty std::function throws.
            if (extra_) extra_();
        });
    }
    // Optional extra wiring. Set it before StartHud. It is not cleared after use, so a test that
    // restarts the HUD in a loop gets the same wiring every time.
    std::function<void()> extra_;

    // The state of the three indicator lamps as one value. The defaulted comparison covers all
    // three flags, so a case also fails when an additional lamp is lit.
    struct Lit {
        bool left, right, hazard;
        bool operator==(const Lit&) const = default;
    };
    // Reads each lamp's own flag, so the answer does not depend on whether a parent object is
    // hidden.
    Lit Indicators() const {
        return {hud->leftIndYellow->activeSelf(), hud->rightIndYellow->activeSelf(), hud->hazardIndYellow->activeSelf()};
    }
};

}  // namespace

TEST_F(HudTest, EngineStartBeginsTheLevelAndTheEngineSoundsFollowASecondLater) {
    StartHud(1, 6);
    ASSERT_FALSE(truckRig()->engineRunning());
    // Shown by hand first, so that the hidden check after the press proves the press hid it.
    hud->start_OffMainBtn->SetActive(true);
    hud->EngineStartBtnMain();
    EXPECT_FALSE(Shown(hud->start_OffMainBtn));
    EXPECT_TRUE(Shown(gm->simulatorUI));
    // Kind 0 goes with visible driving controls; the reverse tests below see kind 3 while the
    // controls are off.
    EXPECT_EQ(DashboardKind(), 0);
    EXPECT_TRUE(truckRig()->engineRunning());
    EXPECT_TRUE(hud->engineStartAS->isPlaying());
    Run(0.9f);
    EXPECT_FALSE(Shown(gm->cloneTruckAudioSource));
    Run(0.2f);
    EXPECT_TRUE(Shown(gm->cloneTruckAudioSource));
}

// Covers the side button's toggle in both directions, and the race between a delayed sound start
// and a new press. The side image is lit while the engine is off, not while it runs.
TEST_F(HudTest, EngineOnOffKillsAndRestartsTheEngine) {
    StartHud();
    hud->EngineStartBtnMain();
    // Waits out the first delayed sound start, so that the press below really has sounds to
    // silence.
    Run(1.1f);
    hud->EngineOn_OffSide();
    EXPECT_FALSE(truckRig()->engineRunning());
    EXPECT_FALSE(Shown(gm->cloneTruckAudioSource));
    EXPECT_TRUE(Shown(hud->engineOnSideImg));
    hud->EngineOn_OffSide();
    EXPECT_TRUE(truckRig()->engineRunning());
    EXPECT_FALSE(Shown(hud->engineOnSideImg));
    EXPECT_FALSE(Shown(gm->cloneTruckAudioSource));
    // Off again before the sounds came back: they stay off.
    Run(0.5f);
    hud->EngineOn_OffSide();
    // The restart press is now 1.5 seconds old, past its one-second delay. If the second stop had
    // left that pending start in force, the sounds would be back here with the engine off.
    Run(1.0f);
    EXPECT_FALSE(Shown(gm->cloneTruckAudioSource));
    hud->EngineOn_OffSide();
    Run(1.1f);
    EXPECT_TRUE(Shown(gm->cloneTruckAudioSource));
}

TEST_F(HudTest, AtMostOneIndicatorIsLitAndPressingTheLitOneTurnsItOff) {
    using Press = void (GameplayUIHandler::*)();
    // The handlers are held as member pointers, so each case can list its presses as plain data.
    const Press L = &GameplayUIHandler::LeftIndicatorBtn, R = &GameplayUIHandler::RightIndicatorBtn,
                H = &GameplayUIHandler::BothIndicatorBtn;
    struct Case {
        std::vector<Press> presses;
        Lit lit;
    };
    // Each case gives the presses in order and the lamps expected at the end. For {H, R, R} the
    // hazard lamp lights, the right one replaces it, and the second right press turns that off,
    // leaving all dark. For {L, R, H, L} each press replaces the one before, so only the left lamp
    // remains.
    const Case cases[] = {
        {{L}, {true, false, false}},         {{L, L}, {false, false, false}}, {{L, H}, {false, false, true}},
        {{R, L}, {true, false, false}},      {{H, H}, {false, false, false}}, {{H, R, R}, {false, false, false}},
        {{L, R, H, L}, {true, false, false}},
    };
    StartHud();
    for (const Case& c : cases) {
        // The HUD is not restarted between cases, only the lamps are cleared. This works only
        // while the handler takes its state from the lamps: after {L}, a separately remembered
        // "left is on" would make the next case, {L, L}, end lit instead of dark.
        for (GameObject* o : {hud->leftIndYellow.get(), hud->rightIndYellow.get(), hud->hazardIndYellow.get()})
            o->SetActive(false);
        GameplayUIHandler* h = hud;
        for (Press p : c.presses) (h->*p)();
        // The message prints the flags as digits, so 100 means that only the left lamp is lit.
        EXPECT_TRUE(Indicators() == c.lit) << "after " << c.presses.size() << " presses ending lit "
                                           << Indicators().left << Indicators().right << Indicators().hazard;
    }
}

// One headlight press must switch both the truck's light mesh and the HUD icon, so both are
// checked in each direction. The horn is not a toggle: it has separate press and release handlers,
// and icon and sound must follow both.
TEST_F(HudTest, HeadlightsAndHorn) {
    StartHud();
    ASSERT_FALSE(Shown(playerTruck()->headLigt_Mesh));
    hud->Headlights();
    EXPECT_TRUE(Shown(playerTruck()->headLigt_Mesh));
    EXPECT_TRUE(Shown(hud->headLightYellow));
    hud->Headlights();
    EXPECT_FALSE(Shown(playerTruck()->headLigt_Mesh));
    EXPECT_FALSE(Shown(hud->headLightYellow));
    hud->HornBtnDown();
    EXPECT_TRUE(Shown(hud->hornYellowImg));
    EXPECT_TRUE(hud->hornAudioSource->isPlaying());
    hud->HornBtnUp();
    EXPECT_FALSE(Shown(hud->hornYellowImg));
    EXPECT_FALSE(hud->hornAudioSource->isPlaying());
}

// "Controls" means the same here as in the menu's settings: 0 buttons, 1 steering wheel,
// 2 tilt; the toggle takes turns between the buttons and the wheel.
TEST_F(HudTest, ControlsKindFromTheProfileAndTheToggle) {
    // One row: the stored number, the kind it gives at start, and the number and kind after one
    // press of the toggle. Tilt is not part of the toggle's cycle, so 2 goes to buttons. An
    // unknown 7 acts as buttons and therefore toggles to the wheel, stored as 1.
    struct Case {
        int stored;
        ControllerKind atStart;
        int storedAfterToggle;
        ControllerKind afterToggle;
    };
    for (Case c : {Case{0, ControllerKind::TouchButtons, 1, ControllerKind::SteeringWheel},
                   Case{1, ControllerKind::SteeringWheel, 0, ControllerKind::TouchButtons},
                   Case{2, ControllerKind::Tilt, 0, ControllerKind::TouchButtons},
                   Case{7, ControllerKind::TouchButtons, 1, ControllerKind::SteeringWheel}}) {
        SCOPED_TRACE(c.stored);
        // Must come before StartHud, because the kind is checked right after the start and nothing
        // else passes the setting on.
        ProfileStore::SetInt("Controls", c.stored);
        StartHud();
        Frames(1);
        // Tilt counts as "not buttons", so the arrow icon is expected for it as well: the toggle
        // would lead from tilt to the buttons.
        const bool buttons = c.atStart == ControllerKind::TouchButtons;
        EXPECT_EQ(hud->rig_MobileBtns->controllerKind, c.atStart);
        // The icon shows the kind the toggle switches to.
        EXPECT_EQ(Shown(hud->steerSmallImg), buttons);
        EXPECT_EQ(Shown(hud->arrowSmallImg), !buttons);
        hud->ChangeControls();
        EXPECT_EQ(ProfileStore::GetInt("Controls"), c.storedAfterToggle);
        // The same text is expected in all four rows, whichever kind the toggle has just chosen.
        EXPECT_EQ(ProfileStore::GetString("ControlMode"), "Buttons") << "the drift race's layout goes with it";
        EXPECT_EQ(hud->rig_MobileBtns->controllerKind, c.afterToggle);
        EXPECT_EQ(Shown(hud->steerSmallImg), !buttons);
        EXPECT_EQ(Shown(hud->arrowSmallImg), buttons);
    }
}

// The stored setting is a factor on the base value of 2.5. A stored 0 counts as 1 and gives 2.5,
// 0.5 gives 1.25, 2 gives 5, and 9 is capped at 2 and gives 5 as well.
TEST_F(HudTest, TheSensitivitySettingScalesTiltSteering) {
    for (float stored : {0.0f, 0.5f, 2.0f, 9.0f}) {
        SCOPED_TRACE(stored);
        // Tilt is selected because the setting is checked on the tilt value only.
        ProfileStore::SetInt("Controls", 2);
        ProfileStore::SetFloat("Sensitivity", stored);
        StartHud();
        Frames(1);
        const float factor = stored == 0.0f ? 1.0f : std::min(stored, 2.0f);
        EXPECT_FLOAT_EQ(hud->rig_MobileBtns->tiltSensitivity, 2.5f * factor) << "the package steers 2.5 per g";
    }
}

// Two handlers work together: BGMMusicGameplay takes the selected country's list and plays the
// current station, and FMBtnPress moves to the next one. The two-clip list makes the wrap come on
// the second press: index 0, 1, 0.
TEST_F(HudTest, RadioPlaysTheCountrysListAndWrapsToTheFirstStation) {
    StartHud();
    // The country is a static member, so it outlives the HUD and has to be put back at the end of
    // the test.
    MainMenuHandler::selectedCountry = 3;
    hud->BGMMusicGameplay();
    ASSERT_EQ(hud->radioBGM.size(), 2u);
    EXPECT_EQ(hud->gamePlayAudioSource->clip, hud->pakistanBGM[0]);
    EXPECT_TRUE(hud->gamePlayAudioSource->isPlaying());
    hud->FMBtnPress();
    EXPECT_EQ(hud->radioPlayingIndex, 1);
    EXPECT_EQ(hud->gamePlayAudioSource->clip, hud->pakistanBGM[1]);
    hud->FMBtnPress();
    EXPECT_EQ(hud->radioPlayingIndex, 0) << "from the last station to the first";
    EXPECT_EQ(hud->gamePlayAudioSource->clip, hud->pakistanBGM[0]);

    MainMenuHandler::selectedCountry = 1;
    // The index is 0 again after the wrap, so the new list begins with its first clip.
    hud->BGMMusicGameplay();
    EXPECT_EQ(hud->gamePlayAudioSource->clip, hud->brazilBGM[0]);
    MainMenuHandler::selectedCountry = 7;  // unknown: the list stays
    hud->FMBtnPress();
    // Neither the list nor the station is reset here: the press before moved Brazil's list to
    // index 1, and that clip is still expected after this call.
    hud->BGMMusicGameplay();
    EXPECT_EQ(hud->gamePlayAudioSource->clip, hud->brazilBGM[1]);
    // Restores the static value, so that later tests do not inherit the unknown country.
    MainMenuHandler::selectedCountry = 0;
}

// Calls the reward handler directly, without an advert. The balance goes from 1000 to 3000, and
// both the offer button and the panel are hidden afterwards. Declining first shows that the panel
// can be opened again.
TEST_F(HudTest, CoinOfferPaysTwoThousandOnce) {
    StartHud();
    hud->WatchVideoBtnPress();
    EXPECT_TRUE(Shown(hud->watchVideoPannel));
    hud->WatchVideoNoPress();
    EXPECT_FALSE(Shown(hud->watchVideoPannel));
    hud->WatchVideoBtnPress();
    hud->CoinsReward_2000();
    EXPECT_EQ(ProfileStore::GetInt("Coins"), 3000);
    EXPECT_FALSE(Shown(hud->btn2X));
    EXPECT_EQ(hud->rewardText->text, "2000");
    EXPECT_FALSE(Shown(hud->watchVideoPannel));
}

// The pause panel's "WATCH VIDEO" shows a rewarded advert and pays from its reward only;
// the game stays paused meanwhile, so the advert and the notices run on real time.
TEST_F(HudTest, WatchVideoPaysTwoThousandFromTheAdvertsRewardOnly) {
    // A half-second advert keeps the test short and must be set before the advert is requested.
    AdNetwork::Settings().rewardedSeconds = 0.5f;
    extra_ = [&] { hud->videoAdNotifyText = UIFactory::CreateText(&gm->simulatorUI->transform(), "videoAdNotifyText", ""); };
    StartHud();
    Time::timeScale = 0.0f;  // opened from the pause panel
    hud->WatchVideoBtnPress();
    hud->WatchVideoAdBtnPress();
    ASSERT_TRUE(AdNetwork::Overlay() && AdNetwork::Overlay()->showing()) << "a real advert shows";
    EXPECT_EQ(ProfileStore::GetInt("Coins"), 1000) << "nothing before the advert's reward";
    // The engine is stepped directly, in steps of 0.02 and for at most 2 seconds, so a stuck
    // advert fails the test instead of hanging it. The advert has to finish although the time
    // scale is 0.
    ASSERT_TRUE(engine.RunUntil([] { return !AdNetwork::Overlay()->showing(); }, 2.0f, 0.02f));
    // Waits for the network's background work, so that the reward has been posted before the
    // balance is read. Without it the next check could pass merely because the reward was late.
    AdNetwork::WaitIdle();
    EXPECT_EQ(ProfileStore::GetInt("Coins"), 1000) << "the reward's thread only posts";
    // The posted reward is carried out in an engine step, which keeps the change of profile and
    // HUD on the engine's thread.
    engine.Step(0.02f);
    EXPECT_EQ(ProfileStore::GetInt("Coins"), 3000);
    EXPECT_FALSE(Shown(hud->btn2X));
    EXPECT_EQ(hud->rewardText->text, "2000");
    EXPECT_FALSE(Shown(hud->watchVideoPannel));

    // An advert closed before its end pays nothing.
    StartHud();
    hud->WatchVideoBtnPress();
    hud->WatchVideoAdBtnPress();
    ASSERT_TRUE(AdNetwork::Overlay()->showing());
    AdNetwork::Overlay()->CloseAdBtn();
    // Runs longer than the whole advert, then waits and steps as above, so a reward arriving late
    // after the close would also be noticed.
    engine.RunFor(1.0f, 0.02f);
    AdNetwork::WaitIdle();
    engine.Step(0.02f);
    // The 3000 comes from the first half of the test; starting the HUD again does not reset the
    // saved coins.
    EXPECT_EQ(ProfileStore::GetInt("Coins"), 3000);
    EXPECT_TRUE(Shown(hud->watchVideoPannel)) << "the offer stays for another try";
    // The time scale is global, so it must be restored before another test runs on scaled time.
    Time::timeScale = 1.0f;
}

// Two ways to get no advert, each with its own notice. In both, the panel stays open and the
// balance stays at 1000.
TEST_F(HudTest, WatchVideoWithoutAnAdvertSaysWhyAndPaysNothing) {
    struct Case {
        bool reachable, available;
        const char* text;
    };
    extra_ = [&] { hud->videoAdNotifyText = UIFactory::CreateText(&gm->simulatorUI->transform(), "videoAdNotifyText", ""); };
    for (Case c : {Case{false, true, "Connect to the Internet!"}, Case{true, false, "No AD Available"}}) {
        SCOPED_TRACE(c.text);
        // Set before the HUD starts, so the request below already meets these conditions.
        AdNetwork::Settings().networkReachable = c.reachable;
        AdNetwork::Settings().advertsAvailable = c.available;
        StartHud();
        Time::timeScale = 0.0f;
        hud->WatchVideoBtnPress();
        hud->WatchVideoAdBtnPress();
        // The overlay pointer may be null when no advert has been shown, so it is tested before it
        // is used. A null overlay and a hidden one both count as "no advert".
        EXPECT_FALSE(AdNetwork::Overlay() && AdNetwork::Overlay()->showing());
        EXPECT_EQ(hud->videoAdNotifyText->text, c.text);
        // The two waits bracket the two-second notice, still there after 1.9 and gone after 2.1.
        // With the time scale at 0, a timer on scaled time would never clear it.
        engine.RunFor(1.9f, 0.02f);
        EXPECT_EQ(hud->videoAdNotifyText->text, c.text);
        engine.RunFor(0.2f, 0.02f);
        EXPECT_EQ(hud->videoAdNotifyText->text, "") << "cleared after two seconds, paused or not";
        EXPECT_TRUE(Shown(hud->watchVideoPannel));
        EXPECT_EQ(ProfileStore::GetInt("Coins"), 1000);
        Time::timeScale = 1.0f;
    }
}

// The truck is first moved far away, so that being at the start can only come from the reset. No
// ring has been passed, so the target is the level's first point, 3 units up.
TEST_F(HudTest, ResetButtonPutsTheTruckBackAtTheStart) {
    StartHud();
    Teleport(truck(), Vec3(30.0f, 0.5f, 70.0f));
    hud->RespawnUIEnable();
    hud->ResetBtnPress();
    // Read without running a frame, so the truck has not begun to fall and the tolerance can be
    // tight.
    EXPECT_LT(glm::distance(truck()->transform().position(), gm->levelPoints[0]->position() + Vec3(0, 3, 0)), 0.01f);
    EXPECT_FALSE(Shown(hud->respawnPannel));
}

// --- Assisted reverse -----------------------------------------------------------------------

namespace {

// Adds to the HUD a reverse marker that the truck can be put into. The marker is the object the
// manager shows and hides; the trigger is its child, so hiding the marker also disarms the
// trigger.
class ReverseTest : public HudTest {
protected:
    // A reverse marker ahead of the start, its trigger below it.
    void StartWithMarker(int mode, int level) {
        // Replaces any extra wiring set earlier and must be assigned before StartHud, which runs
        // it.
        extra_ = [&] {
            marker = GameObject::Create("level2ReverseTrigger");
            marker->transform().SetPosition(Vec3(-40.0f, 0.0f, 0.0f));
            GameObject* volume = GameObject::Create("ReverseVolume", &marker->transform());
            auto* box = volume->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = Vec3(6.0f, 4.0f, 6.0f);
            // Raising the centre by half the height puts the box on the ground: it spans y 0 to 4
            // and x -43 to -37. A body placed at x -40 is well inside.
            box->center = Vec3(0.0f, 2.0f, 0.0f);
            volume->AddComponent<ReverseTruckTrigger>();
            gm->level2ReverseTrigger = marker;
            gm->gearHand = GameObject::Create("gearHand");
        };
        StartHud(mode, level);
    }
    // Null until StartWithMarker has run; the scene owns the object.
    GameObject* marker = nullptr;
};

}  // namespace

// The car has a body and a collider and sits inside the volume, so only the check of who entered
// can reject it.
TEST_F(ReverseTest, OnlyThePlayerStartsItAndTheMarkerGoes) {
    StartWithMarker(1, 6);
    GameObject* car = GameObject::Create("Traffic Car");
    car->tag = "Traffic";
    car->AddComponent<Rigidbody>();
    car->AddComponent<BoxCollider>()->size = Vec3(2.0f);
    Teleport(car, Vec3(-40.0f, 1.0f, 0.0f));
    Frames(3);
    EXPECT_TRUE(Shown(marker)) << "a car that is not the player does nothing";
    EXPECT_FALSE(truckRig()->permanentGas);
    // Clears the spot, since the truck is put at the same place next.
    Destroy(car);
    Teleport(truck(), Vec3(-40.0f, 0.2f, 0.0f));
    Frames(2);
    EXPECT_FALSE(Shown(marker));
    EXPECT_TRUE(truckRig()->permanentGas);
    // The marker shown again by the script fires once more.
    gm->EnableReverseTriggerWithDelay();
    EXPECT_TRUE(Shown(marker));
}

// Follows the whole manoeuvre: entering the volume moves the truck to the reverse pose, selects
// reverse and holds the gas, and DisablingReverseCam undoes this, with the driving controls
// returning only after a delay.
TEST_F(ReverseTest, ReverseEngagedWithPermanentGasThenControlsComeBack) {
    StartWithMarker(1, 6);
    // A precondition of the test: the truck has to be the registered player vehicle before the
    // gear change is asked for.
    ASSERT_EQ(RigRegistry::activePlayerVehicle(), truckRig());
    // Turns the controls on first, so that finding them off later is an effect of the manoeuvre.
    gm->ControlsOn();
    Teleport(truck(), Vec3(-40.0f, 0.2f, 0.0f));
    Frames(2);
    // The reverse pose is the first child of level point 1, so the order of that point's children
    // matters.
    Transform* pose = gm->levelPoints[1]->GetChild(0);
    // Two frames have passed with the gas held, so the truck may already have moved a little.
    EXPECT_LT(glm::distance(truck()->transform().position(), pose->position()), 0.3f) << "put at the reverse pose";
    EXPECT_TRUE(Shown(truck()));
    EXPECT_TRUE(truckRig()->semiAutomatic);
    EXPECT_TRUE(truckRig()->permanentGas);
    EXPECT_FALSE(truckRig()->neutral);
    EXPECT_FALSE(Shown(gm->gearHand));
    // The change of gear takes gearShiftTime, so the gear is read just after that time, with a
    // small margin.
    Run(truckRig()->gearShiftTime + 0.05f);
    EXPECT_EQ(truckRig()->currentGear, -1) << "the gear change routine selected reverse";
    // Reverse camera, controls off.
    EXPECT_TRUE(Shown(playerTruck()->reverse_Cam_Parent));
    EXPECT_FALSE(Shown(gm->rig_Camera));
    EXPECT_FALSE(Shown(gm->simulatorUI));
    EXPECT_EQ(DashboardKind(), 3);

    gm->DisablingReverseCam();
    EXPECT_FALSE(Shown(playerTruck()->reverse_Cam_Parent));
    EXPECT_TRUE(Shown(gm->rig_Camera));
    EXPECT_FALSE(truckRig()->permanentGas);
    EXPECT_FALSE(truckRig()->semiAutomatic);
    Run(0.9f);
    EXPECT_FALSE(Shown(gm->simulatorUI)) << "the controls come back a second later";
    Run(0.2f);
    EXPECT_TRUE(Shown(gm->simulatorUI));
    EXPECT_EQ(DashboardKind(), 0);
}

// Starts the manoeuvre by a direct call, without the marker. The objective is opened before the
// camera is switched back, and 1.2 seconds is past the one-second delay, so the controls would be
// visible by now if the open panel did not hold them back.
TEST_F(ReverseTest, ControlsStayOffWhileAnObjectiveIsOpen) {
    StartWithMarker(1, 6);
    gm->TimeToReverseTruck();
    gm->ObjectivePannelNotify("Attach the trailer");
    gm->DisablingReverseCam();
    Run(1.2f);
    EXPECT_FALSE(Shown(gm->simulatorUI));
    EXPECT_EQ(DashboardKind(), 3);
}

TEST_F(CareerTest, GearPictureShowsForwardForOneAndReverseOtherwise) {
    GearSprite* g = nullptr;
    engine.BuildScene([&] {
        g = GameObject::Create("gear")->AddComponent<GearSprite>();
        g->gearUp = GameObject::Create("gearUp");
        g->gearDown = GameObject::Create("gearDown");
    });
    // Neutral, 0, shows the same picture as reverse. The final 1 checks that the picture also
    // changes back after reverse.
    for (auto [index, up] : {std::pair{1, true}, std::pair{0, false}, std::pair{-1, false}, std::pair{1, true}}) {
        g->ChangeGearSprite(index);
        EXPECT_EQ(g->gearUp->activeSelf(), up) << index;
        EXPECT_EQ(g->gearDown->activeSelf(), !up) << index;
    }
}

TEST_F(CareerTest, DecorativeNeedleSwingsUpThenDownEverySixSeconds) {
    NeedleWorking* n = nullptr;
    engine.BuildScene([&] {
        n = GameObject::Create("gauge")->AddComponent<NeedleWorking>();
        n->needleParent = &GameObject::Create("needle")->transform();
    });
    // The first frame sets the direction, so the starting angle is read only after it.
    engine.Step(kFrame);
    EXPECT_TRUE(n->isNeedleUp);
    const float z0 = n->needleParent->eulerAngles().z;
    Run(1.0f);
    // 51 frames at 0.2 degrees make 10.2 degrees. The tolerance of 0.5 allows for about two frames
    // more or less.
    EXPECT_NEAR(n->needleParent->eulerAngles().z - z0, 0.2f * 51, 0.5f) << "0.2 degrees a frame";
    // Brings the total to about 6.5 seconds, just past the change of direction at six, and the
    // next second still lies within the downward swing.
    Run(5.5f);
    EXPECT_FALSE(n->isNeedleUp);
    const float z1 = n->needleParent->eulerAngles().z;
    Run(1.0f);
    EXPECT_LT(n->needleParent->eulerAngles().z, z1);
}

// Each button must clear its own progress key, store its mode number and load the career scene
// again. The modes are stored from 0: CityLevel 0, JungleLevel 1, DessertLevels 2.
TEST_F(CareerTest, ModeResetButtonsClearTheModesProgressAndReloadTheCareer) {
    SceneManager::ClearRegistry();
    // Build index 2 gets a tiny scene with one named object, so the reload can be recognised
    // without building a real career.
    SceneManager::Register(2, "Career", [](SceneLoader&) { GameObject::Create("Career Reloaded"); });
    struct Case {
        void (GameManager::*press)();
        const char* key;
        int mode;
    };
    for (Case c : {Case{&GameManager::Mode1Btn, "CityLevel", 0}, Case{&GameManager::Mode2Btn, "JungleLevel", 1},
                   Case{&GameManager::Mode3Btn, "DessertLevels", 2}}) {
        SCOPED_TRACE(c.key);
        // Started again for each case, because the previous press replaced the scene the manager
        // belonged to.
        Start(1, 6);
        ProfileStore::SetInt(c.key, 5);
        // 9 is none of the expected modes, so a button that failed to write its mode would be
        // noticed.
        ProfileStore::SetInt("Mode", 9);
        GameManager* manager = gm;
        (manager->*c.press)();
        // The scene change is checked after a frame has run, not straight after the press.
        Frames(1);
        EXPECT_EQ(ProfileStore::GetInt(c.key), 0);
        EXPECT_EQ(ProfileStore::GetInt("Mode"), c.mode);
        EXPECT_EQ(engine.activeScene().buildIndex(), 2);
        EXPECT_NE(GameObject::Find("Career Reloaded"), nullptr);
    }
    // The registry is shared by all tests, so the tiny scene must not stay behind.
    SceneManager::ClearRegistry();
}
