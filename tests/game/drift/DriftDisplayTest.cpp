// The drift race display on its own: time texts, the count-down it shows for the race's
// calls, drift scoring with its multiplier, cool-down and banking, the finish with stars,
// prizes and the stored keys (each track's own best beside the scene's), pause and sound.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Core.h"
#include "engine/store/ProfileStore.h"
#include "game/drift/AIControl.h"
#include "game/drift/AIVehicleDrift.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/VehicleControlDrift.h"
#include "game/frontend/MainMenuHandler.h"

#include <string>

using namespace haulage;

namespace {

// Fifty steps make a second, so a time checked to within a few hundredths is right to a frame or
// two.
constexpr float kFrame = 0.02f;

// The display runs alone here. A test writes the fields that the truck and the race would write
// (driftAmount, canDrift, carWrongWay, carPenalty, gameFinished), steps the engine, then reads the
// texts, panels and stored keys that result.
class DriftDisplayTest : public ::testing::Test {
protected:
    DriftDisplayTest() {
        ProfileStore::Use(nullptr);
        MainMenuHandler::ResetPlaySelection();
    }
    // The selected level is static and outlives the engine, so it is reset on the way out as well
    // as on the way in.
    ~DriftDisplayTest() override { MainMenuHandler::ResetPlaySelection(); }

    template <class T>
    static T* Make(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<T>();
    }
    // The display in a scene of build index 3 (the drift race's), with the player's lap
    // timer on a truck whose vehicle model is off.
    void Build(int level = 0) {
        // The level is chosen before the scene is built, so the display finds it from its first
        // step. It ends up in the track's own keys (level 0 gives DriftBestTime0), while the build
        // index 3 passed below ends up in the scene's keys, such as BestTime3.
        MainMenuHandler::selectedLevel = level;
        engine.BuildScene(
            [&] {
                GameObject* host = GameObject::Create("GameUIDrift");
                ui = host->AddComponent<GameUIDrift>();
                auto& p = ui->panels;
                p.gameStart.root = GameObject::Create("gameStart");
                p.gameStart.startTimeUI = Make<Text>("startTimeUI", &p.gameStart.root->transform());
                p.gameStart.startTimeUI->gameObject().AddComponent<AudioSource>();
                p.gamePlay.root = GameObject::Create("gamePlay");
                Transform* play = &p.gamePlay.root->transform();
                p.gamePlay.driftWheel = Make<Image>("driftWheel", play);
                p.gamePlay.driftText = Make<Text>("driftText", play);
                p.gamePlay.driftXText = Make<Text>("driftXText", play);
                // The label needs both states: a test tells a restart of the animation by whether
                // it is in Pop and for how long.
                Animator* pop = p.gamePlay.driftXText->gameObject().AddComponent<Animator>();
                pop->AddState("Idle");
                pop->AddState("Pop", 0.5f);
                p.gamePlay.currentTime = Make<Text>("currentTime", play);
                p.gamePlay.bestTime = Make<Text>("bestTime", play);
                p.gamePlay.driftCoins = Make<Text>("driftCoins", play);
                p.gamePlay.penaltyText = Make<Text>("penaltyText", play);
                p.gamePlay.wrongWay = Make<Image>("wrongWay", play);
                p.gamePlay.brakeWarning = Make<Image>("brakeWarning", play);
                p.gamePuased.root = GameObject::Create("gamePuased");
                // This panel and the finish panel start switched off, so finding one active later
                // shows that the display opened it.
                p.gamePuased.root->SetActive(false);
                p.gameFinish.root = GameObject::Create("gameFinish");
                p.gameFinish.root->SetActive(false);
                Transform* fin = &p.gameFinish.root->transform();
                // The list holds the addresses of the panel's fields, so the assignment fills the
                // fields themselves and not copies of them.
                for (auto* t : {&p.gameFinish.yourTime, &p.gameFinish.penaltyTime, &p.gameFinish.bestTime,
                                &p.gameFinish.racePrize, &p.gameFinish.driftPrize, &p.gameFinish.totalPrize})
                    *t = Make<Text>("finishText", fin);
                auto& s = p.gameFinish.stars;
                // Lap and penalty together must stay under a limit to earn its stars: 55 + 6 = 61
                // misses the 60 and gets two. Meeting a limit exactly is not enough, as a lap of
                // 70 gets one star and not two.
                s.Star3Time = 60.0f;
                s.Star2Time = 70.0f;
                s.Star1Time = 80.0f;
                s.Star1 = Make<Image>("Star1", fin);
                s.Star2 = Make<Image>("Star2", fin);
                s.Star3 = Make<Image>("Star3", fin);
                // The stars start grey because an earned one is recognised by having turned white.
                for (auto* i : {&s.Star1, &s.Star2, &s.Star3}) (*i)->color = Vec4(0.2f, 0.2f, 0.2f, 1.0f);
                GameObject* truck = GameObject::Create("PlayerTruck");
                auto* vc = truck->AddComponent<VehicleControlDrift>();
                vc->SetEnabled(false);
                lap = truck->AddComponent<AIVehicleDrift>();
                // The lap timer is switched off like the vehicle, so the lap time that FinishIn
                // writes is the one the display reads.
                lap->SetEnabled(false);
                vc->AIVehicle = lap;
                AIControl::CurrentVehicle = vc;
            },
            "Drift", 3);
        // The reference is cleared before the first step, so the display has to find the player's
        // lap timer itself. The scene offers it through AIControl::CurrentVehicle and that
        // vehicle's AIVehicle.
        ui->AIVehicleScript = nullptr;
        Frame();
    }
    void Frame() { engine.Step(kFrame); }
    void Run(float s) { engine.RunFor(s, kFrame); }
    // A drift of `count` steps held for a frame, as the truck's wheels count it.
    void Drift(int count) {
        // The count goes in before the step, so the texts and coins can be read as soon as the
        // call returns.
        ui->driftAmount = count;
        Frame();
    }
    // The truck ends the drift: the counter and the licence to count go.
    void EndDrift() {
        // No frame is stepped here: the cool-down only passes in the Run that follows, and it is
        // the display that sets canDrift again.
        ui->driftAmount = 0;
        ui->canDrift = false;
    }
    // The lap is over in `seconds` with `penalty` seconds off the track.
    void FinishIn(float seconds, float penalty = 0.0f) {
        // The times must be in place before gameFinished is set, because the step below works out
        // stars, prizes and stored keys from them. carPenalty is cleared so that this step does
        // not add a frame to the penalty.
        lap->playerBestTime = seconds;
        ui->penaltyTime = penalty;
        ui->carPenalty = false;
        ui->gameFinished = true;
        Frame();
    }
    std::string Text_(const Ref<Text>& t) { return t ? t->text : "<none>"; }

    Engine engine;
    // Each Build replaces ui and lap, so a reference taken from them belongs to that scene only
    // and has to be taken again after the next Build.
    GameUIDrift* ui = nullptr;
    AIVehicleDrift* lap = nullptr;
};

}  // namespace

TEST_F(DriftDisplayTest, TimesShowMinutesSecondsAndTruncatedHundredths) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 0.999 is the case that tells truncating from rounding, which would give 00:01.00. 3600 shows
    // that minutes run on past 59, as there is no hours field.
    for (Case c : {Case{75.5f, "01:15.50"}, Case{600.0f, "10:00.00"}, Case{0.999f, "00:00.99"},
                   Case{59.994f, "00:59.99"}, Case{3600.0f, "60:00.00"}, Case{0.0f, "00:00.00"}})
        EXPECT_EQ(GameUIDrift::FormatSeconds(c.seconds), c.text) << c.seconds;
}

TEST_F(DriftDisplayTest, TheCountDownShowsTheRacesCallsAndStartsTheRaceAtStart) {
    Build();
    Text& t = *ui->panels.gameStart.startTimeUI;
    // No count-down of its own: nothing shows and nothing starts until the race calls.
    Run(6.0f);
    EXPECT_FALSE(ui->gameStarted);
    EXPECT_EQ(t.text, "");
    // Each figure gets a full second in two halves. The size has shrunk by the first half, so
    // finding 200 again on the next figure shows that every call sets it anew.
    for (int n : {3, 2, 1}) {
        ui->CountDown(n);
        EXPECT_EQ(t.text, std::to_string(n));
        EXPECT_EQ(t.fontSize, 200.0f);
        Run(0.5f);
        EXPECT_LT(t.fontSize, 200.0f) << "the figure shrinks";
        EXPECT_FALSE(ui->gameStarted);
        Run(0.5f);
    }
    ui->StartSignal();
    EXPECT_TRUE(ui->gameStarted);
    EXPECT_EQ(t.text, "START");
    // 0.9 s and then 0.2 s put the two checks on either side of the one second that START stays
    // up.
    Run(0.9f);
    EXPECT_TRUE(t.gameObject().activeSelf());
    Run(0.2f);
    EXPECT_FALSE(t.gameObject().activeSelf()) << "gone a second after START";
}

TEST_F(DriftDisplayTest, ADriftScoresPastACounterOf100WithItsMultiplier) {
    struct Case {
        int count;
        const char* points;  // driftText
        const char* label;   // driftXText ("": hidden)
        int coins;           // the running drift's coins
    };
    Build();
    ui->gameStarted = true;
    // Points are the count less 100, and the multiplier applies to all of them, not just to those
    // past a step. It rises after 150 and after 300 points: 251 gives 151 points at 2X, so 302
    // coins, and 401 gives 301 at 3X, so 903.
    for (Case c : {Case{100, "", "", 0}, Case{101, "1", "1X", 1}, Case{250, "150", "1X", 150},
                   Case{251, "151", "2X", 302}, Case{400, "300", "2X", 600}, Case{401, "301", "3X", 903}}) {
        Drift(c.count);
        EXPECT_EQ(ui->panels.gamePlay.driftText->text, c.points) << c.count;
        const bool shown = ui->panels.gamePlay.driftXText->gameObject().activeSelf();
        // A hidden label may still hold an old text, so it counts as empty whatever it says.
        EXPECT_EQ(shown ? ui->panels.gamePlay.driftXText->text : "", c.label) << c.count;
        EXPECT_EQ(ui->totalEarnCoins, c.coins) << c.count;
    }
    EXPECT_EQ(ui->totalDriftCoins, 0) << "nothing banked while the drift runs";
}

TEST_F(DriftDisplayTest, TheLabelsAnimationRestartsWhenTheMultiplierGoesUp) {
    Build();
    ui->gameStarted = true;
    Animator& pop = *ui->panels.gamePlay.driftXText->GetComponent<Animator>();
    Drift(200);
    EXPECT_FALSE(pop.IsInState("Pop")) << "1X: no restart";
    Drift(260);
    EXPECT_TRUE(pop.IsInState("Pop"));
    // With the next frame the animation has run for about 0.32 s, past the 0.2 checked below. A
    // restart at 300 would have put it back near zero.
    Run(0.3f);
    Drift(300);
    EXPECT_GT(pop.stateTime(), 0.2f) << "still 2X: it runs on";
    // 420 is 320 points, past the step at 300, so the multiplier goes from 2X to 3X and Pop starts
    // over although it is already playing.
    Drift(420);
    EXPECT_LT(pop.stateTime(), 0.05f) << "3X: from the start again";
}

TEST_F(DriftDisplayTest, AnEndedDriftIsBankedAfterItsSecondOfCoolDownAndDriftsCountAgain) {
    Build();
    ui->gameStarted = true;
    Run(1.5f);
    EXPECT_TRUE(ui->canDrift) << "drifts count once the race runs";
    Drift(180);  // 80 points, 1X
    EndDrift();
    // 0.9 s is just short of the cool-down and the 0.2 s below carries it over, so banking and the
    // new licence to count are both pinned to the one second.
    Run(0.9f);
    EXPECT_FALSE(ui->canDrift);
    EXPECT_EQ(ui->totalDriftCoins, 0);
    Run(0.2f);
    EXPECT_TRUE(ui->canDrift) << "the cool-down lets the next drift count";
    EXPECT_EQ(ui->totalDriftCoins, 80);
    EXPECT_EQ(ui->panels.gamePlay.driftText->text, "");
    EXPECT_EQ(Text_(ui->panels.gamePlay.driftCoins), "Drift Coins: 80");
    // A second drift banks on top.
    Drift(260);  // 160 points, 2X
    EndDrift();
    Run(1.2f);
    // The second drift is worth 160 x 2 = 320, added to the 80 from the first.
    EXPECT_EQ(ui->totalDriftCoins, 80 + 320);
}

TEST_F(DriftDisplayTest, DrivingTheWrongWayCancelsTheRunningDriftUnbanked) {
    Build();
    ui->gameStarted = true;
    Drift(300);
    // The running drift stands at 200 points and 2X, so 400 coins would be banked if the wrong way
    // did not cancel it.
    ui->carWrongWay = true;
    Frame();
    EXPECT_EQ(ui->driftAmount, 0);
    EXPECT_FALSE(ui->panels.gamePlay.driftXText->gameObject().activeSelf());
    // The flag is cleared before the wait, so the zero below comes from the cancelled drift and
    // not from a truck still facing the wrong way. Two seconds outlast the cool-down, so a late
    // banking would show.
    ui->carWrongWay = false;
    EndDrift();
    Run(2.0f);
    EXPECT_EQ(ui->totalDriftCoins, 0);
    EXPECT_TRUE(ui->panels.gamePlay.wrongWay->gameObject().activeSelf() == false);
}

TEST_F(DriftDisplayTest, PenaltyTimeGrowsOnlyOffTheTrack) {
    Build();
    ui->gameStarted = true;
    ui->carPenalty = true;
    Run(2.0f);
    ui->carPenalty = false;
    Run(3.0f);
    EXPECT_NEAR(ui->penaltyTime, 2.0f, 0.03f);
    // The text is compared with the time actually summed, not with a fixed "00:02.00": a sum of
    // frames can end a hair below 2, and truncation would then show 01.99.
    EXPECT_EQ(ui->panels.gamePlay.penaltyText->text, "Penalty: " + GameUIDrift::FormatSeconds(ui->penaltyTime));
}

TEST_F(DriftDisplayTest, StarsAndTheTrackPrizeFollowTheLapAndThePenalty) {
    struct Case {
        float lap, penalty;
        int stars, prize;  // the scene is build index 3: 3/5 of 3000, 2000, 1500, 1000
    };
    // The prize depends on the stars alone, and a finish without stars still pays 3/5 of 1000 =
    // 600. The fifth case loses its star to the penalty: 75 + 5.5 = 80.5, over the limit of 80.
    for (Case c : {Case{55.0f, 0.0f, 3, 1800}, Case{55.0f, 6.0f, 2, 1200}, Case{65.0f, 0.0f, 2, 1200},
                   Case{75.0f, 0.0f, 1, 900}, Case{75.0f, 5.5f, 0, 600}, Case{95.0f, 0.0f, 0, 600}}) {
        SCOPED_TRACE(std::to_string(c.lap) + " + " + std::to_string(c.penalty));
        // A fresh store for each case lets GameScore be checked against this case's total alone.
        ProfileStore::Use(nullptr);
        Build();
        // The coins are set after Build, which makes a new display, and before the finish, which
        // adds them to the prize.
        ui->totalDriftCoins = 250;
        FinishIn(c.lap, c.penalty);
        EXPECT_EQ(ui->starsEarned, c.stars);
        EXPECT_EQ(ui->racePrize, c.prize);
        EXPECT_EQ(Text_(ui->panels.gameFinish.racePrize), "Track: " + std::to_string(c.prize));
        EXPECT_EQ(Text_(ui->panels.gameFinish.driftPrize), "Drift Coins: 250");
        EXPECT_EQ(Text_(ui->panels.gameFinish.totalPrize), "Total: " + std::to_string(c.prize + 250));
        const Ref<Image> stars[] = {ui->panels.gameFinish.stars.Star1, ui->panels.gameFinish.stars.Star2,
                                    ui->panels.gameFinish.stars.Star3};
        // The check works both ways: stars up to the number earned must be white and the others
        // must not be.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(stars[i]->color == Vec4(1.0f), i < c.stars) << "star " << i + 1;
        EXPECT_EQ(ProfileStore::GetInt("LevelStar3"), c.stars);
        EXPECT_EQ(ProfileStore::GetInt("GameScore"), c.prize + 250);
        EXPECT_TRUE(ui->panels.gameFinish.root->activeSelf());
        EXPECT_FALSE(ui->panels.gamePlay.root->activeSelf());
    }
}

TEST_F(DriftDisplayTest, EachTrackKeepsItsOwnBestAndStarsBesideTheScenesKeys) {
    // Track 1 in 70 s (one star), track 2 in 90 s (none), then track 1 again in 78 s.
    Build(0);
    // The store is kept from one Build to the next in this test, as it is what carries the bests
    // and stars between the races.
    FinishIn(70.0f);
    Build(1);
    EXPECT_EQ(ui->panels.gamePlay.bestTime->text, "Best: 00:00.00") << "track 2 has no best yet";
    FinishIn(90.0f);
    // With nothing stored the best reads as 0, which must count as no time yet and not as one
    // faster than 90.
    EXPECT_EQ(ui->panels.gameFinish.bestTime->text, "Best: 01:30.00") << "the first finish is the best";
    EXPECT_FLOAT_EQ(ProfileStore::GetFloat("BestTime3"), 70.0f) << "the scene's key: the best of all";
    Build(0);
    EXPECT_EQ(ui->panels.gamePlay.bestTime->text, "Best: 01:10.00");
    FinishIn(78.0f);
    EXPECT_EQ(ui->panels.gameFinish.bestTime->text, "Best: 01:10.00");
    EXPECT_FLOAT_EQ(ProfileStore::GetFloat("DriftBestTime0"), 70.0f);
    EXPECT_FLOAT_EQ(ProfileStore::GetFloat("DriftBestTime1"), 90.0f);
    EXPECT_EQ(ProfileStore::GetInt("DriftLevelStar0"), 1) << "the best of the track's finishes";
    EXPECT_EQ(ProfileStore::GetInt("DriftLevelStar1"), 0);
    EXPECT_EQ(ProfileStore::GetInt("LevelStar3"), 1) << "the last finish";
    EXPECT_EQ(ProfileStore::GetInt("CurrentLevelUnlocked"), 3);
    // 7 is above the 3 that a finish in this scene stores, so a plain overwrite would show.
    ProfileStore::SetInt("CurrentLevelUnlocked", 7);
    Build(0);
    FinishIn(50.0f);
    EXPECT_EQ(ProfileStore::GetInt("CurrentLevelUnlocked"), 7) << "never lowered";
    EXPECT_EQ(ProfileStore::GetInt("DriftLevelStar0"), 3);
}

TEST_F(DriftDisplayTest, PauseStopsTimeAndTheSoundAndTheSwitchesStoreTheirKeys) {
    Build();
    // The time scale and the listener's pause and volume are static, so the test has to put them
    // back before it ends: ResumeGame does so here, and the last line does it for the volume.
    ui->PauseGame();
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_TRUE(ui->panels.gamePuased.root->activeSelf());
    ui->DisableAudio(false);
    EXPECT_EQ(AudioListener::volume, 0.0f);
    // The key runs opposite to its name and to the argument: 1 is stored when the sound is
    // switched off and 0 when it is on.
    EXPECT_EQ(ProfileStore::GetInt("AudioActive"), 1);
    ui->DisableMusic(false);
    EXPECT_EQ(ProfileStore::GetInt("MusicActive"), 1);
    ui->DisableAudio(true);
    EXPECT_EQ(ProfileStore::GetInt("AudioActive"), 0);
    EXPECT_EQ(AudioListener::volume, 0.0f) << "the volume comes back at the resume";
    ui->ResumeGame();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_TRUE(ui->panels.gamePlay.root->activeSelf());
    // A scene with sound and music off starts silent, the music muted.
    ProfileStore::SetInt("AudioActive", 1);
    Build();
    EXPECT_EQ(AudioListener::volume, 0.0f);
    // The silent scene left the static volume at 0, which would otherwise carry over into the
    // tests that run after this one.
    AudioListener::volume = 1.0f;
}
