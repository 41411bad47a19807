// The result screens' progress tracks, pausing and every way out of a course, and the
// truck reset button.
#include "tests/game/parking/ParkingSceneFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/parking/LevelCompleteParkingSound.h"
#include "game/parking/ParkingLevelComplete.h"
#include "game/parking/ParkingLevelFailPannel.h"

#include <set>

using namespace haulage;
using namespace haulage::test;

namespace {

// These tests check the win and fail panels, the pause panel and the reset button on a course
// built by Load. The panel tests call the manager's panel methods directly and then run the engine
// for measured times to follow bars, ticks and sounds. The tests of the ways out tap the real
// buttons and compare the time scale, the loaded scene and the selected course. The win panel
// reads a selection that was already raised by the win, while the fail panel reads the plain index
// of the course being played.
class ParkingScreensTest : public ParkingSceneTest {
protected:
    static float Fill(GameObject* o) { return o->GetComponent<Image>()->fillAmount; }
    // Collects the steps, numbered from 1 to 10, that satisfy the test. Comparing the whole set
    // catches a step that is wrongly marked as well as one that is missing.
    static std::set<int> Where(const std::function<bool(int)>& pred) {
        std::set<int> out;
        for (int k = 1; k <= 10; ++k)
            if (pred(k)) out.insert(k);
        return out;
    }
};

TEST_F(ParkingScreensTest, TheWinTrackShowsTheGroupDoneStepsAndFillsTheWonOne) {
    struct Case {
        int won;  // the raised selection the screen sees: the course just won, from 1
        bool firstGroup;
        std::set<int> done;
        int filling;  // 0: none
    };
    // The track shows steps 1 to 5 or 6 to 10. For 7 the second group is up, step 6 is done and 7
    // fills; for 11 the whole second group is done and nothing is left to fill.
    const Case cases[] = {{1, true, {}, 1},
                          {5, true, {1, 2, 3, 4}, 5},
                          {7, false, {6}, 7},
                          {10, false, {6, 7, 8, 9}, 10},
                          {11, false, {6, 7, 8, 9, 10}, 0}};
    for (const Case& c : cases) {
        ParkingManager& m = Load(0);
        auto* screen = m.levelCompletePannel->GetComponent<ParkingLevelComplete>();
        // Load has just written 0 here, and calling the panel directly skips the win that would
        // raise the number, so it is set by hand between the two calls.
        M::selectedLevel = c.won;
        m.CompletePannelAppear();
        SCOPED_TRACE("course " + std::to_string(c.won));
        EXPECT_EQ(screen->levelNoText->text, std::to_string(c.won));
        EXPECT_EQ(screen->outerRotater1->activeSelf(), c.firstGroup);
        EXPECT_EQ(screen->outerRotater2->activeSelf(), !c.firstGroup);
        // The bar of the course just won still stands at 0 at this point, so it is not among the
        // full ones.
        EXPECT_EQ(Where([&](int k) { return Fill(screen->Filler(k)) == 1.0f; }), c.done);
        EXPECT_EQ(Where([&](int k) { return screen->Tick(k)->activeSelf(); }), c.done);
        if (c.filling) {
            EXPECT_EQ(screen->currentFiller.get(), screen->Filler(c.filling)->GetComponent<Image>());
            EXPECT_EQ(Fill(screen->Filler(c.filling)), 0.0f);
            engine.RunFor(0.5f);
            EXPECT_NEAR(Fill(screen->Filler(c.filling)), 0.5f, 0.05f) << "a full bar takes a second";
            // This brings the time to 1.4 s: the bar is full but its tick is still hidden. The
            // next 0.15 s passes the 1.5 s mark.
            engine.RunFor(0.9f);
            EXPECT_EQ(Fill(screen->Filler(c.filling)), 1.0f);
            EXPECT_FALSE(screen->Tick(c.filling)->activeSelf());
            engine.RunFor(0.15f);
            EXPECT_TRUE(screen->Tick(c.filling)->activeSelf()) << "the tick comes 1.5 s after the screen";
        } else {
            EXPECT_EQ(screen->currentFiller.get(), nullptr);
            engine.RunFor(2.0f);  // the tick call finds nothing to show
            EXPECT_EQ(Where([&](int k) { return screen->Tick(k)->activeSelf(); }), c.done);
        }
    }
}

TEST_F(ParkingScreensTest, TheWinScreenPlaysItsSoundsInTurn) {
    ParkingManager& m = Load(0);
    auto* sound = m.levelCompletePannel->GetComponent<LevelCompleteParkingSound>();
    M::selectedLevel = 1;
    m.CompletePannelAppear();
    EXPECT_TRUE(sound->gameWin->isPlaying());
    EXPECT_FALSE(sound->loadingBar->isPlaying());
    // The looks at 0.45 s and 0.55 s bracket the start of the loading sound. The last look, at
    // 1.25 s, finds the star sound playing and the two later ones still silent.
    engine.RunFor(0.45f);
    EXPECT_FALSE(sound->loadingBar->isPlaying());
    engine.RunFor(0.1f);
    EXPECT_TRUE(sound->loadingBar->isPlaying());
    EXPECT_FALSE(sound->star->isPlaying());
    engine.RunFor(0.7f);
    EXPECT_TRUE(sound->star->isPlaying());
    EXPECT_FALSE(sound->swish->isPlaying());
    EXPECT_FALSE(sound->countown->isPlaying());
}

TEST_F(ParkingScreensTest, TheFailTrackShowsPassedStepsInYellowAndFillsTheLostOneInRed) {
    struct Case {
        int lost;  // from 1
        bool firstGroup;
        std::set<int> yellow;
    };
    // Steps before the lost one are yellow only within the group on show, so losing course 6, the
    // first of the second group, leaves no yellow at all.
    const Case cases[] = {{1, true, {}}, {3, true, {1, 2}}, {6, false, {}}, {10, false, {6, 7, 8, 9}}};
    for (const Case& c : cases) {
        // Load takes an index from 0, hence the minus one. Truck 1 drives instead of the default,
        // so the check for the hidden truck below looks at the chosen one.
        ParkingManager& m = Load(c.lost - 1, 1);
        auto* screen = m.levelFailPannel->GetComponent<ParkingLevelFailPannel>();
        m.FailedPannelAppear();
        SCOPED_TRACE("course " + std::to_string(c.lost));
        // A loss does not raise the selection, so the panel adds one itself: index 2 reads as "3".
        EXPECT_EQ(screen->levelNoText->text, std::to_string(c.lost));
        EXPECT_EQ(screen->outerRotater1->activeSelf(), c.firstGroup);
        EXPECT_EQ(screen->outerRotater2->activeSelf(), !c.firstGroup);
        EXPECT_EQ(Where([&](int k) { return screen->YellowFiller(k)->activeSelf(); }), c.yellow);
        EXPECT_EQ(screen->currentFiller.get(), screen->RedFiller(c.lost)->GetComponent<Image>());
        EXPECT_TRUE(screen->gameLoseSound->isPlaying());
        EXPECT_FALSE(m.allTruckPlayers[1]->activeSelf()) << "the truck is hidden";
        engine.RunFor(0.5f);
        EXPECT_NEAR(Fill(screen->RedFiller(c.lost)), 0.5f, 0.05f);
        // Just the lost step has any red in it; the red bars of the other nine stay empty.
        EXPECT_EQ(Where([&](int k) { return Fill(screen->RedFiller(k)) > 0.0f; }), std::set<int>{c.lost});
    }
}

TEST_F(ParkingScreensTest, PauseStopsTimeAndEveryWayOutRunsItAgain) {
    struct Case {
        const char* button;
        int scene;      // build index loaded, -1 none
        int levelAfter; // selectedLevel afterwards
    };
    // Resuming loads nothing, restarting loads the course scene again, and the menu button goes to
    // build index 0. The selection stays at 3 in all three, since nothing was won.
    const Case cases[] = {{"ResumeBtnPress", -1, 3}, {"RestartOnFail", 4, 3}, {"MenuBtnPress", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Load(3);
        Tap("PauseBtnPress");
        EXPECT_EQ(Time::timeScale, 0.0f);
        EXPECT_TRUE(Shown(UI().pausePannel));
        Vec3 at = Manager().SelectedTruck()->transform().position();
        // The engine still steps for a second here, but with a time scale of 0 the position must
        // come out exactly equal, so no tolerance is given.
        engine.RunFor(1.0f);
        EXPECT_EQ(Manager().SelectedTruck()->transform().position(), at) << "nothing moves while paused";
        // The tap happens while time is stopped, so the buttons must answer without scaled time
        // passing.
        Tap(c.button);
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_EQ(M::selectedLevel, c.levelAfter);
        if (c.scene < 0) {
            EXPECT_FALSE(Shown(UI().pausePannel));
            EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 4);
        } else {
            EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), c.scene);
        }
    }
}

TEST_F(ParkingScreensTest, TheResultScreensLeadOnEvenFromAPause) {
    struct Case {
        int levelIndexWon;
        const char* button;
        int scene;
        int levelAfter;
    };
    // The win raises index 2 to 3 before a button is pressed. Next and the menu keep 3, while
    // restart has to step back to 2 to replay the course just won. After index 9 there is no next
    // course, so Next loads the menu scene, and -1 skips the check of the selection.
    const Case cases[] = {{2, "NextBtnPress", 4, 3},
                          {2, "RestartBtnPress", 4, 2},
                          {2, "MenuBtnPress", 0, 3},
                          {9, "NextBtnPress", 1, -1},  // after the tenth: back to the menu (which sets its own)
                          {9, "RestartBtnPress", 4, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " after course " + std::to_string(c.levelIndexWon + 1));
        ParkingManager& m = Load(c.levelIndexWon);
        m.LevelCompleteParking();
        // The win screen comes four seconds after the win, so 4.1 s is just past it.
        engine.RunFor(4.1f);
        ASSERT_TRUE(Shown(m.levelCompletePannel));
        // Pausing on top of the win screen sets the time scale to 0, so the check after the tap
        // shows that the button itself starts time again.
        UI().PauseBtnPress();
        Tap(c.button);
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), c.scene);
        if (c.levelAfter >= 0) {
            EXPECT_EQ(M::selectedLevel, c.levelAfter);
        }
        if (c.scene == 4) {
            // Straight onto the course, not the course list.
            engine.Step();
            ASSERT_NE(ParkingManager::instance.get(), nullptr);
            EXPECT_TRUE(ParkingManager::instance->allParkingLevels[static_cast<std::size_t>(c.levelAfter)]->activeSelf());
        }
    }
    // The failure screen's retry plays the same course again.
    ParkingManager& m = Load(4);
    // Three hits use up the whole allowance of a course, and the wait lets the failure screen come
    // up before its button is tapped.
    for (int i = 0; i < 3; ++i) m.CarHitWithCollider();
    engine.RunFor(3.1f);
    Tap("RestartOnFail");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 4);
    EXPECT_EQ(M::selectedLevel, 4);
}

TEST_F(ParkingScreensTest, ResetStandsATruckUprightThreeUnitsHigherUnlessItHasParked) {
    ParkingManager& m = Load(0);
    engine.RunFor(0.5f);
    Transform& truck = m.SelectedTruck()->transform();
    // The yaw of 40 degrees has to survive the reset while the roll of 90 has to go.
    truck.SetPositionAndRotation(Vec3(20.0f, 1.2f, 10.0f), Euler(0.0f, 40.0f, 90.0f));  // on its side
    Tap("ResetCarBtn");
    // The height gets a wider tolerance than the other two axes because Tap runs engine frames, in
    // which the lifted truck can begin to fall.
    EXPECT_NEAR(truck.position().y, 1.2f + 3.0f, 0.25f);
    EXPECT_NEAR(truck.position().x, 20.0f, 0.05f);
    EXPECT_NEAR(truck.position().z, 10.0f, 0.05f);
    EXPECT_GT(glm::dot(truck.up(), kUp), 0.999f) << "upright";
    // The heading is the angle of the forward vector in the ground plane, 0 along +z and 90 along
    // +x.
    Vec3 f = truck.forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * Mathf::Rad2Deg, 40.0f, 0.5f) << "same heading";

    // Winning makes the body kinematic, and from then on the reset must leave position and
    // rotation exactly as they are.
    m.LevelCompleteParking();  // parked: frozen
    Vec3 at = truck.position();
    Quat q = truck.rotation();
    ASSERT_TRUE(m.SelectedTruck()->GetComponent<Rigidbody>()->isKinematic());
    UI().ResetCarBtn();
    engine.Step();
    EXPECT_EQ(truck.position(), at);
    EXPECT_EQ(truck.rotation(), q);
}

}  // namespace
