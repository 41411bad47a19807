// What a level pays and shows: the ring bonus, the clock, the distance meter, the
// victory with the bonus advert and the counted-up statistics, the failure path and the
// buttons of the panels.
#include "game/career/CareerFixture.h"

#include "packages/ads/AdNetwork.h"
#include "packages/ads/AdOverlay.h"
#include <limits>

using namespace haulage;
using haulage::test::CareerTest;

namespace {

// Plays career levels to their end and checks what is paid, stored, logged and shown. A test
// starts a level through the fixture, calls the manager or taps a button, lets time run, then
// reads panels, texts and the stored profile. Tests that need a win share WinToTheOffer, which
// stops at the bonus offer; from there the offer is declined or the advert watched, and only then
// do the level reward and the counted-up rows follow. Most waits end just before or just after a
// delay, so a changed delay fails the test that covers it.
class ResultsTest : public CareerTest {
protected:
    // From a won level to the bonus offer: the last point, 2 s, the victory panel, 3 s.
    void WinToTheOffer() {
        while (gm->levelPointsIndex < static_cast<int>(gm->levelPoints.size()) - 1) gm->LevelPointIncrementer();
        // The loop leaves the index on the last point, and is skipped if it already stands there,
        // so this is the call that wins the level. No frame runs before it, so a distance set by
        // the test is still untouched.
        gm->LevelPointIncrementer();
        Run(2.0f + 3.0f + 0.1f);
        // ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper:
        // the calling test carries on after it.
        ASSERT_TRUE(Shown(gm->amazingDriveRewardPannel));
    }
    // Reads the stored balance, which is separate from gm->gameCoins, the figure on the HUD.
    int Coins() const { return ProfileStore::GetInt("Coins"); }
};

}  // namespace

// --- Clock -------------------------------------------------------------------------------

TEST_F(ResultsTest, ClockFormat) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Times round to the nearest second with halves going to the even one: 0.5 gives 0, while 1.5
    // and 2.5 both give 2. Minutes do not roll over into hours, so 6000 s reads 100:00.
    const Case cases[] = {{0.0f, "00:00"},    {0.5f, "00:00"},   {1.5f, "00:02"},    {2.5f, "00:02"},
                          {59.4f, "00:59"},   {59.6f, "01:00"},  {60.0f, "01:00"},   {187.0f, "03:07"},
                          {599.2f, "09:59"},  {3599.6f, "60:00"}, {6000.0f, "100:00"}};
    for (const Case& c : cases) {
        // Starting at -1 makes the check for s >= 0 fail if Format leaves the seconds unwritten.
        int m = -1, s = -1;
        EXPECT_EQ(GameTimer::Format(c.seconds, &m, &s), c.text) << c.seconds;
        EXPECT_GE(s, 0);
        // Rounding has to come before the split into minutes and seconds. 59.6 becomes 60 and then
        // 1 min 0 s; splitting first would give second 60.
        EXPECT_LT(s, 60);
    }
}

TEST_F(ResultsTest, ClockRunsOnGameTimeAndHidesOnceTheLevelIsCompleted) {
    Start(1, 6);
    GameTimer* timer = gm->gameTimerScript;
    Run(59.6f - kFrame);  // the first frame already counted
    EXPECT_EQ(timerText->text, "01:00");
    EXPECT_EQ(timer->minutes, 1);
    EXPECT_EQ(timer->seconds, 0);
    gm->PauseBtnPress();
    engine.RunFor(10.0f, kFrame);
    EXPECT_NEAR(timer->totalTime, 59.6f, 0.01f) << "a paused game does not advance the clock";
    gm->ResumeBtnPress();
    timer->isLevelCompleted = true;
    // Taken before the next frame, so the very frame in which the clock notices the flag and hides
    // must not add time either.
    const float frozen = timer->totalTime;
    Frames(1);
    EXPECT_FALSE(Shown(&timer->gameObject()));
    Frames(10);
    EXPECT_FLOAT_EQ(timer->totalTime, frozen);
}

TEST_F(ResultsTest, RingTakesFiveSecondsOffOnlyAfterFive) {
    Start(1, 6);
    GameTimer* timer = gm->gameTimerScript;
    // Below five seconds the ring changes nothing, which keeps the clock from going negative: 4
    // stays 4, while 12 becomes 7. No frame runs between setting and reading, so the values can be
    // compared exactly.
    timer->totalTime = 4.0f;
    gm->BlueCircleTrigger();
    EXPECT_FLOAT_EQ(timer->totalTime, 4.0f);
    timer->totalTime = 12.0f;
    gm->BlueCircleTrigger();
    EXPECT_FLOAT_EQ(timer->totalTime, 7.0f);
}

// --- Ring bonus ---------------------------------------------------------------------------

TEST_F(ResultsTest, RingBonusShowsHudCoinsThatAreNeverPaid) {
    Start(1, 6, {.points = 4, .rings = 3});
    const int coins = Coins();
    PassRing(0);
    EXPECT_TRUE(gm->startSound->isPlaying());
    EXPECT_TRUE(Shown(gm->coins_Addition_Parent));
    EXPECT_TRUE(gm->coins_Addition_Parent->transform().GetChild(0)->gameObject().GetComponent<Animator>()->IsInState(
        "Coin_Addition_Anim"));
    // The ring is counted at once; only its coins wait.
    EXPECT_EQ(gm->collectedBlueCircle, 1);
    EXPECT_EQ(gm->gameCoins, 0) << "the coins land a second later";
    Run(0.4f);  // two rings within a second both count
    PassRing(1);
    // Now 1.4 s after the first ring and 1.0 s after the second, so both payments of 20 have
    // landed and the HUD stands at 40. A second ring that replaced the first one's pending payment
    // would leave 20.
    Run(1.0f);
    EXPECT_EQ(gm->gameCoins, 40);
    Text* coinText = gm->coin_BG->transform().GetChild(0)->gameObject().GetComponent<Text>();
    EXPECT_EQ(coinText->text, "COINS 40");
    Run(1.0f);
    EXPECT_FALSE(Shown(gm->coins_Addition_Parent));
    EXPECT_EQ(Coins(), coins) << "HUD coins are for show";
    // The ring effect is made at the truck and goes again.
    int effects = 0;
    // rfind with position 0 is a starts-with test, so copies whose names add something to the
    // template's are counted too. Each match adds 1.
    for (GameObject* o : engine.activeScene().AllObjects()) effects += o->name.rfind("arcadeBlueCircleParticles", 0) == 0;
    EXPECT_EQ(effects, 3) << "the template and two effects";
    Run(5.0f);
    effects = 0;
    for (GameObject* o : engine.activeScene().AllObjects()) effects += o->name.rfind("arcadeBlueCircleParticles", 0) == 0;
    EXPECT_EQ(effects, 1);
}

// --- Distance -----------------------------------------------------------------------------

TEST_F(ResultsTest, DistanceMeterCountsDrivingOnlyAndPausesInCutScenesAndAfterTheEnd) {
    Start(1, 6, {.points = 4});
    Frames(2);
    const float before = gm->totalDistance;
    // The meter works from the change in position between frames, so a teleport of 10 along z
    // counts as 10 driven.
    Teleport(truck(), truck()->transform().position() + Vec3(0.0f, 0.0f, 10.0f));
    Frames(1);
    EXPECT_NEAR(gm->totalDistance - before, 10.0f, 0.2f);

    // The meter must keep its last counted position during the cutscene. The step made meanwhile
    // then arrives with the first frame afterwards, bringing the total to 10 + 10 = 20.
    gm->isCutSceneRunning = true;
    Teleport(truck(), truck()->transform().position() + Vec3(0.0f, 0.0f, 10.0f));
    Frames(1);
    gm->isCutSceneRunning = false;
    Frames(1);
    EXPECT_NEAR(gm->totalDistance - before, 20.0f, 0.3f) << "the step is counted once the cutscene is over";

    // A respawn is not driving.
    const float beforeRespawn = gm->totalDistance;
    // This jump counts as driving like the ones above and is measured first, so that the respawn
    // can be judged alone. The way back to the checkpoint must add nothing, which requires the
    // meter to take the new position as its starting point.
    Teleport(truck(), Vec3(30.0f, 0.0f, 200.0f));
    Frames(1);
    const float driven = gm->totalDistance - beforeRespawn;
    gm->SpawnAtCheckpoint();
    Frames(1);
    EXPECT_NEAR(gm->totalDistance - beforeRespawn, driven, 0.3f);

    // Handing over to a vehicle standing elsewhere is not driving either.
    GameObject* crane = GameObject::Create("Crane");
    crane->transform().SetPosition(Vec3(500.0f, 0.0f, 500.0f));
    gm->currentCrane = crane;
    // With the truck switched off and a crane set, the next level point makes the crane the
    // current vehicle. Without a fresh starting position the meter would add the hundreds of units
    // between the two.
    truck()->SetActive(false);
    const float beforeCrane = gm->totalDistance;
    gm->LevelPointIncrementer();
    Frames(1);
    EXPECT_EQ(gm->currentVehicle.get(), crane);
    EXPECT_NEAR(gm->totalDistance, beforeCrane, 0.01f);
    crane->transform().SetPosition(Vec3(500.0f, 0.0f, 506.0f));
    Frames(1);
    EXPECT_NEAR(gm->totalDistance - beforeCrane, 6.0f, 0.01f);

    gm->isGameFinish = true;
    // A jump of about 711 units, which would show clearly if the meter still ran after the end of
    // the game.
    crane->transform().SetPosition(Vec3(0.0f));
    Frames(2);
    EXPECT_NEAR(gm->totalDistance - beforeCrane, 6.0f, 0.01f);
}

// --- Victory ------------------------------------------------------------------------------

TEST_F(ResultsTest, VictoryPanelThenTheBonusOfferForTheLevel) {
    // Levels count from 0. These are the first one, the last below the cap, the first at which the
    // cap matters, and the tenth.
    for (int L : {0, 4, 5, 9}) {
        SCOPED_TRACE(L);
        Start(1, L, {.points = 2, .rings = 0});
        gm->LevelPointIncrementer();
        Run(2.05f);
        EXPECT_TRUE(Shown(gm->levelCompletePannel));
        EXPECT_TRUE(Shown(gm->victoryCompleteUI));
        EXPECT_TRUE(gm->victoryBG->isPlaying());
        EXPECT_FALSE(gm->bgmSound->isPlaying());
        EXPECT_FALSE(Shown(gm->miniMap_ParentGameobject));
        EXPECT_TRUE(gm->isGameFinish);
        Run(3.0f);
        EXPECT_FALSE(Shown(gm->victoryCompleteUI));
        EXPECT_TRUE(Shown(gm->amazingDriveRewardPannel));
        // A thousand per level up to 5000: level 0 offers 1000, level 4 offers 5000, and level 5
        // stays at 5000 instead of 6000.
        const int expected = L + 1 > 5 ? 5000 : (L + 1) * 1000;
        EXPECT_EQ(gm->coinsAmount, expected);
        EXPECT_EQ(gm->rewardAmountText->text, std::to_string(expected));
    }
}

TEST_F(ResultsTest, DecliningTheBonusPaysTheLevelRewardAndUnlocksTheNextLevel) {
    ProfileStore::SetInt("TotalKM", 100);
    Start(1, 0, {.points = 2, .rings = 0});
    // Safe to set before the win, because frames run only once the level is over and the meter
    // stands still. The fraction is dropped when stored: 100 + 1234 = 1334, the total the
    // achievement text shows below.
    gm->totalDistance = 1234.9f;
    WinToTheOffer();
    const int coins = Coins();
    Tap(GameObject::Find("CloseAmazingRewardUIPannel"));
    EXPECT_FALSE(Shown(gm->amazingDriveRewardPannel));
    EXPECT_TRUE(Shown(gm->innerDataLevelComplete));
    // The level reward is paid even though the bonus was declined.
    EXPECT_EQ(Coins(), coins + 1000);
    EXPECT_EQ(ProfileStore::GetInt("TotalKM"), 100 + 1234);
    EXPECT_EQ(ProfileStore::GetInt("CityLevels"), 1);
    EXPECT_EQ(MainMenuHandler::selectedLevel, 1);
    EXPECT_TRUE(gm->gameTimerScript->isLevelCompleted);
    auto* ach = gm->achEndLevelBtn->GetComponent<EndLevelAchievement>();
    EXPECT_EQ(ach->achievementText->text, "1334 / 5000");
    EXPECT_NEAR(ach->fillerBar->fillAmount, 1334.0f / 5000.0f, 1e-5f);
}

TEST_F(ResultsTest, WatchingTheAdvertPaysTheBonusOnTheMainThread) {
    struct Case {
        int level;
        int bonus;
    };
    for (Case c : {Case{0, 1000}, Case{5, 5000}}) {
        SCOPED_TRACE(c.level);
        // Keeps the advert well inside the 2 s limit that RunUntil gets below.
        AdNetwork::Settings().rewardedSeconds = 0.5f;
        Start(1, c.level, {.points = 2, .rings = 0});
        WinToTheOffer();
        const int coins = Coins();
        Tap(GameObject::Find("WatchRewardedAdBtnPress"));
        ASSERT_TRUE(AdNetwork::Overlay() && AdNetwork::Overlay()->showing());
        ASSERT_TRUE(engine.RunUntil([] { return !AdNetwork::Overlay()->showing(); }, 2.0f, kFrame));
        // Waits for the advert's own thread to finish. Coins that are still unchanged then prove
        // that this thread did not write them; the next frame runs the posted work and pays.
        AdNetwork::WaitIdle();
        EXPECT_EQ(Coins(), coins) << "the reward's thread only posts";
        Frames(1);
        EXPECT_EQ(Coins(), coins + c.bonus);
        EXPECT_FALSE(Shown(gm->amazingDriveRewardPannel));
        EXPECT_TRUE(Shown(gm->congratulationsPannel));
        Run(2.9f);
        EXPECT_TRUE(Shown(gm->congratulationsPannel));
        Run(0.2f);
        EXPECT_FALSE(Shown(gm->congratulationsPannel));
        EXPECT_TRUE(Shown(gm->innerDataLevelComplete));
        // The bonus comes on top of the level reward, which is 1000 in both cases: 2000 in all for
        // level 0 and 6000 for level 5.
        EXPECT_EQ(Coins(), coins + c.bonus + 1000);
    }
}

TEST_F(ResultsTest, BonusEarnedAfterTheSceneWasLeftIsStillPaid) {
    AdNetwork::Settings().rewardedSeconds = 0.5f;
    Start(1, 0, {.points = 2, .rings = 0});
    WinToTheOffer();
    const int coins = Coins();
    gm->WatchRewardedAdBtnPress();
    // From here gm belongs to the new scene, so the pending reward must not rely on the manager
    // that asked for it.
    Start(1, 1);  // a new scene: the controller of the level is gone
    ASSERT_TRUE(engine.RunUntil([] { return !AdNetwork::Overlay()->showing(); }, 2.0f, kFrame));
    AdNetwork::WaitIdle();
    Frames(1);
    // This is the bonus of level 0. The level now running would offer 2000, so the amount must
    // come from the level that was left.
    EXPECT_EQ(Coins(), coins + 1000);
}

TEST_F(ResultsTest, AdvertNoticesClearAfterTwoSecondsAndTheOfferStaysOpen) {
    struct Case {
        bool reachable, available;
        const char* text;
    };
    for (Case c : {Case{false, true, "Connect to the Internet!"}, Case{true, false, "No AD Available"}}) {
        SCOPED_TRACE(c.text);
        // Both settings are written in each round because they outlast it; otherwise the first
        // case's missing network would spoil the second.
        AdNetwork::Settings().networkReachable = c.reachable;
        AdNetwork::Settings().advertsAvailable = c.available;
        Start(1, 0, {.points = 2, .rings = 0});
        WinToTheOffer();
        const int coins = Coins();
        gm->WatchRewardedAdBtnPress();
        EXPECT_EQ(gm->adNotifyText->text, c.text);
        Run(1.0f);
        gm->WatchRewardedAdBtnPress();  // a second try gets its own two seconds
        // 2.5 s after the first try but only 1.5 s after the second. A first timer still running
        // would have cleared the text at 2 s. The next 0.6 s reach 2.1 s after the second try.
        Run(1.5f);
        EXPECT_EQ(gm->adNotifyText->text, c.text);
        Run(0.6f);
        EXPECT_EQ(gm->adNotifyText->text, "");
        EXPECT_TRUE(Shown(gm->amazingDriveRewardPannel));
        EXPECT_EQ(Coins(), coins);
    }
}

TEST_F(ResultsTest, LevelScoreAndRewardRows) {
    struct Case {
        int rings, passed;
        int score, coins, total;
    };
    // With rings, the score is 250 and the coins 500 times the share passed, fractions dropped.
    // The total doubles the coins already cut: 1 of 3 gives 83, 166 and 332, not 333. A level
    // without rings has fixed figures, so nothing is divided by zero.
    const Case cases[] = {{4, 3, 187, 375, 750}, {3, 1, 83, 166, 332}, {0, 0, 320, 100, 200},
                          {4, 4, 250, 500, 1000}, {10, 7, 175, 350, 700}, {5, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.passed) + " of " + std::to_string(c.rings));
        Start(1, 6, {.points = 2, .rings = c.rings});
        for (int k = 0; k < c.passed; ++k) gm->BlueCircleTrigger();
        gm->totalDistance = 812.7f;
        WinToTheOffer();
        // Closing the offer adds between 100 and 199 traffic points that the test cannot know
        // beforehand. It takes the difference in the store and expects the row to show the same
        // number.
        const int traffic = ProfileStore::GetInt("TotalTrafficPoints");
        gm->CloseAmazingRewardUIPannel();
        const int earned = ProfileStore::GetInt("TotalTrafficPoints") - traffic;
        EXPECT_GE(earned, 100);
        EXPECT_LE(earned, 199);
        Run(5.6f);
        EXPECT_FALSE(gm->ResultsShown()) << "the last row starts at 5.7 s";
        // Reaches 6.3 s after the offer closed, so the last row has 0.6 s to finish counting.
        Run(0.7f);
        EXPECT_TRUE(gm->ResultsShown()) << "every row counted up";
        EXPECT_TRUE(gm->levelWon());
        EXPECT_FALSE(gm->levelFailed());
        EXPECT_EQ(gm->trafficRulesText->text, std::to_string(earned));
        EXPECT_EQ(gm->levelScoreTxt->text, std::to_string(c.score));
        EXPECT_EQ(gm->totalDistanceTxt->text, "812");
        EXPECT_EQ(gm->coinsCollectedTxt->text, std::to_string(c.coins));
        EXPECT_EQ(gm->totalRewardTxt->text, std::to_string(c.total));
    }
}

TEST_F(ResultsTest, StatisticsRowsStartOneAfterAnother) {
    Start(1, 6, {.points = 2, .rings = 2});
    WinToTheOffer();
    gm->CloseAmazingRewardUIPannel();
    // The counter sits on the parent of each text, and being enabled is what marks a row as
    // started.
    auto on = [](const Ref<Text>& t) {
        return t->transform().parent()->gameObject().GetComponent<CashCounter_Script>()->enabled();
    };
    struct Mark {
        float at;
        int rowsOn;
    };
    // Rows at 3, 4, 4.7, 5.2 and 5.7 s.
    const Mark marks[] = {{2.95f, 0}, {3.05f, 1}, {4.05f, 2}, {4.75f, 3}, {5.25f, 4}, {5.75f, 5}};
    float now = 0.0f;
    for (const Mark& m : marks) {
        // Marks are times since the offer closed, while Run takes a length, so only the gap to the
        // previous mark is run.
        Run(m.at - now);
        now = m.at;
        int rows = on(gm->trafficRulesText) + on(gm->levelScoreTxt) + on(gm->totalDistanceTxt) +
                   on(gm->coinsCollectedTxt) + on(gm->totalRewardTxt);
        EXPECT_EQ(rows, m.rowsOn) << "at " << m.at;
    }
}

TEST_F(ResultsTest, CompletionEventsNameTheLevelPlayedNotTheNextOne) {
    // Level 9 is the last of its mode. Closing the offer therefore selects level 0 of mode 2 and
    // leaves CityLevels at 9 instead of unlocking a tenth index.
    Start(1, 9, {.points = 2, .rings = 0});
    ProfileStore::SetInt("CityLevels", 9);
    // The whole list of events is compared below, so whatever was logged up to here has to go
    // first.
    EventLog::ClearEvents();
    WinToTheOffer();
    gm->CloseAmazingRewardUIPannel();
    EXPECT_EQ(MainMenuHandler::selectedMode, 2);
    EXPECT_EQ(MainMenuHandler::selectedLevel, 0);
    EXPECT_EQ(ProfileStore::GetInt("CityLevels"), 9);
    // The events carry the index plus one, 9 becoming Level 10, and must be built from the level
    // played even though the selection has moved on.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"progression:complete City Mode Level10Completed",
                                                      "named City_Mode_Level_10_Completed"}));
}

TEST_F(ResultsTest, DistanceAchievementAgainstFiveThousand) {
    Start(1, 6);
    auto* ach = gm->achEndLevelBtn->GetComponent<EndLevelAchievement>();
    struct Case {
        int km;
        const char* text;
        float fill;
    };
    // The text shows the real figure, 7200 of 5000, but the bar stops at 1; uncapped it would be
    // 1.44.
    for (Case c : {Case{4999, "4999 / 5000", 4999.0f / 5000.0f}, Case{0, "0 / 5000", 0.0f}, Case{7200, "7200 / 5000", 1.0f}}) {
        ProfileStore::SetInt("TotalKM", c.km);
        ach->EndAchievement();
        EXPECT_EQ(ach->achievementText->text, c.text);
        EXPECT_FLOAT_EQ(ach->fillerBar->fillAmount, c.fill);
    }
    EXPECT_LT(ach->fillerBar->fillAmount, 1.01f);
}

// --- Count-up displays ----------------------------------------------------------------------

TEST_F(ResultsTest, CounterCountsInRealTimeFromWhatItShows) {
    Start(1, 6);
    GameObject* o = GameObject::Create("Counter");
    auto* counter = o->AddComponent<CashCounter_Script>();
    Text* text = o->AddComponent<Text>();
    counter->CashCounter_text = text;
    counter->cashCounter = 100;
    counter->totalCash = 300;
    counter->duration = 1.0f;
    Frames(1);  // its first active frame: counting starts from 100
    EXPECT_EQ(text->text, "100");
    gm->PauseBtnPress();  // time scale 0: still counts
    engine.RunFor(0.5f, kFrame);
    // Half of the one-second duration takes the count halfway from 100 to 300.
    EXPECT_NEAR(counter->cashCounter, 200, 3);
    engine.RunFor(0.6f, kFrame);
    // 1.1 s have passed in all, so the count must end exactly on the target and not run over it.
    EXPECT_EQ(counter->cashCounter, 300);
    EXPECT_EQ(text->text, "300");
    gm->ResumeBtnPress();

    counter->totalCash = 500;
    counter->AdCash(0);  // counts again, on to the new target
    engine.RunFor(0.5f, kFrame);
    EXPECT_NEAR(counter->cashCounter, 400, 3);
    // The second run starts at about 400 with a full second of its own, and 1.1 s is enough to
    // reach 500.
    counter->AdCash(0);  // restarting midway takes over from where it stands
    engine.RunFor(1.1f, kFrame);
    EXPECT_EQ(counter->cashCounter, 500);

    GameObject* instant = GameObject::Create("Instant");
    auto* zero = instant->AddComponent<CashCounter_Script>();
    // With no duration there is no elapsed share to work out, so the target has to appear on the
    // first frame.
    zero->duration = 0.0f;
    zero->totalCash = 750;
    zero->CashCounter_text = instant->AddComponent<Text>();
    Frames(1);
    EXPECT_EQ(zero->CashCounter_text->text, "750");
}

TEST_F(ResultsTest, LevelCompleteSoundPlaysTheWinThenTheBar) {
    Start(1, 6);
    GameObject* panel = GameObject::Create("Results Sound");
    // Kept inactive while it is built, so the component does not start before its sources and
    // clips are set.
    panel->SetActive(false);
    auto* sound = panel->AddComponent<LevelCompleteSound>();
    // The sources come after the component and on a child: shown in the same step.
    sound->gameWin = GameObject::Create("win", &panel->transform())->AddComponent<AudioSource>();
    sound->loadingBar = GameObject::Create("bar", &panel->transform())->AddComponent<AudioSource>();
    for (AudioSource* s : {sound->gameWin.get(), sound->loadingBar.get()}) {
        // Three-second tones outlast the checks. With playOnAwake off, a playing source can only
        // have been started by the component.
        s->clip = ClipFactory::Tone(440.0f, 3.0f);
        s->playOnAwake = false;
    }
    panel->SetActive(true);
    Frames(1);
    EXPECT_TRUE(sound->gameWin->isPlaying());
    EXPECT_FALSE(sound->loadingBar->isPlaying());
    Run(1.05f);
    EXPECT_TRUE(sound->loadingBar->isPlaying());
}

// --- Failure ------------------------------------------------------------------------------

TEST_F(ResultsTest, FailureShowsItsPanelTwoSecondsLaterOnceAndWritesNothing) {
    // Mode 3 is the snow mode, and level index 4 appears as Level 5 in the events.
    Start(3, 4);
    EventLog::ClearEvents();
    const int coins = Coins();
    gm->LevelFailed();
    EXPECT_TRUE(gm->isGameFinish);
    EXPECT_TRUE(gm->levelFailed());
    EXPECT_FALSE(gm->levelWon());
    EXPECT_FALSE(Shown(gm->miniMap_ParentGameobject));
    EXPECT_FALSE(Shown(gm->levelFailedPannel));
    Run(1.9f);
    EXPECT_FALSE(Shown(gm->levelFailedPannel));
    // Called 1.9 s in, this must neither restart the wait nor log again. The panel is due at 2 s
    // and checked at 2.1 s; a restarted wait would hold it back until 3.9 s.
    gm->LevelFailed();  // a failure volume entered again
    Run(0.2f);
    EXPECT_TRUE(Shown(gm->levelFailedPannel));
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"progression:fail Snow Mode Level5Failed", "named Snow_Mode_Level_5_Failed"}));
    EXPECT_EQ(Coins(), coins);
    // A failure must not even create the progress key.
    EXPECT_FALSE(ProfileStore::HasKey("SnowLevels"));
    const float clock = gm->gameTimerScript->totalTime;
    Run(1.0f);
    EXPECT_GT(gm->gameTimerScript->totalTime, clock) << "the clock runs on under the failure panel";
}

TEST_F(ResultsTest, NoFailureAfterTheLevelWasWon) {
    Start(1, 6, {.points = 2, .rings = 0});
    // The win counts from this call on, before its panel appears, so a failure straight afterwards
    // is ignored.
    gm->LevelPointIncrementer();
    EventLog::ClearEvents();
    gm->LevelFailed();
    // Long enough for either panel, since both come after two seconds.
    Run(2.5f);
    EXPECT_FALSE(Shown(gm->levelFailedPannel));
    EXPECT_TRUE(Shown(gm->levelCompletePannel));
    EXPECT_TRUE(EventNames().empty());
}

// --- Panel buttons ---------------------------------------------------------------------------

class PanelButtonsTest : public ResultsTest {
protected:
    // Replaces the registered scenes with stubs of one object each, so a button's target can be
    // told by its build index: 1 for the menu, 2 for the career scene.
    PanelButtonsTest() {
        SceneManager::ClearRegistry();
        SceneManager::Register(1, "Menu", [](SceneLoader&) { GameObject::Create("Menu"); });
        SceneManager::Register(2, "Career", [](SceneLoader&) { GameObject::Create("Career Reloaded"); });
    }
    // The registry is static and outlives the test, so the stubs are removed before another test
    // can load them.
    ~PanelButtonsTest() override { SceneManager::ClearRegistry(); }
};

TEST_F(PanelButtonsTest, PauseAndResume) {
    Start(1, 6);
    gm->PauseBtnPress();
    EXPECT_TRUE(Shown(gm->pausePannel));
    EXPECT_FALSE(Shown(gm->minimap_Parent));
    EXPECT_EQ(Time::timeScale, 0.0f);
    gm->ResumeBtnPress();
    EXPECT_FALSE(Shown(gm->pausePannel));
    EXPECT_TRUE(Shown(gm->minimap_Parent));
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(PanelButtonsTest, EveryButtonThatLeavesThePausedSceneRestoresTime) {
    struct Case {
        const char* name;
        void (GameManager::*press)();
        int scene;
        bool bannerLoading;
    };
    const Case cases[] = {{"restart", &GameManager::RestartBtn, 2, true}, {"home", &GameManager::HomeBtn, 1, true},
                          {"upgrade", &GameManager::UpgradeBtn, 1, false}, {"reload", &GameManager::ReloadBtn, 2, false},
                          {"next", &GameManager::NextLevelBtn, 2, false}, {"reset all", &GameManager::ResetAllGame, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These static flags survive a scene change; without the reset, one button's result would
        // carry over to the next case.
        NativeBannerAdSCript::isSceneLoading = false;
        MainMenuHandler::isUpgrade = false;
        Start(1, 6);
        gm->PauseBtnPress();
        GameManager* manager = gm;  // (gm->*press)() trips a false vptr report of GCC's sanitizer
        (manager->*c.press)();
        // Checked before any frame runs: the press itself has to restore time, since a scene
        // loaded at scale 0 would start frozen. The load takes effect in the following frame.
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_EQ(NativeBannerAdSCript::isSceneLoading, c.bannerLoading);
        Frames(1);
        EXPECT_EQ(engine.activeScene().buildIndex(), c.scene);
        // Home and upgrade both lead to scene 1, and this flag tells them apart.
        EXPECT_EQ(MainMenuHandler::isUpgrade, c.press == &GameManager::UpgradeBtn);
    }
    // Reset all is the last case, so the store is still as that button left it. Moving it up the
    // table would weaken this check.
    EXPECT_TRUE(ProfileStore::HasKey("CityLevel"));
    EXPECT_EQ(ProfileStore::GetInt("CityLevel"), 0);
}

TEST_F(ResultsTest, ALevelRewardOnCoinsAndDistanceNearTheIntLimitStaysAtTheLimit) {
    const int limit = std::numeric_limits<int>::max();
    Start(1, 0, {.points = 2, .rings = 0});
    // Only 10 below the limit, so the level reward of 1000 and the traffic points, at least 100,
    // would both overflow a plain int addition.
    ProfileStore::SetInt("Coins", limit - 10);
    ProfileStore::SetInt("TotalKM", limit - 10);
    ProfileStore::SetInt("TotalTrafficPoints", limit - 10);
    // Far beyond the range of int, where converting the float directly is undefined. The distance
    // has to be limited before the conversion as well as in the sum.
    gm->totalDistance = 1e12f;
    WinToTheOffer();
    Tap(GameObject::Find("CloseAmazingRewardUIPannel"));
    EXPECT_EQ(Coins(), limit);
    EXPECT_EQ(ProfileStore::GetInt("TotalKM"), limit);
    EXPECT_EQ(ProfileStore::GetInt("TotalTrafficPoints"), limit);
}
