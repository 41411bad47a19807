// The race controller's own steps on a small fixture: the next level and its unlock, the
// reward for an advert (its notices, the coins posted to the main thread, once), the camera
// button, the nitro boost and the truck's own power and grip after it.
#include "support/ServicesFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/drift/DriftManager.h"
#include "game/drift/PlayerDriftTruck.h"
#include "game/drift/VehicleControlDrift.h"
#include "game/frontend/MainMenuHandler.h"
#include "packages/ads/AdOverlay.h"

using namespace haulage;

namespace {

constexpr float kFrame = 0.02f;

// Builds a small scene by hand, just the controller, the objects it is given and a truck, so that
// tests call its methods directly and read the results from those objects and from the stored
// profile.
class DriftManagerTest : public test::ServicesTest {
protected:
    // The play selection is static and outlives a test, so it is reset on both sides of each one.
    DriftManagerTest() { MainMenuHandler::ResetPlaySelection(); }
    ~DriftManagerTest() override { MainMenuHandler::ResetPlaySelection(); }

    // May be called several times in a test. Each call builds the scene anew and points `dm` and
    // `car` at the new objects, so set the static selection a case needs before calling it.
    void Build() {
        engine.BuildScene([&] {
            dm = GameObject::Create("DriftManager")->AddComponent<DriftManager>();
            for (const char* n : {"Follow", "Orbit", "Extra"}) dm->playerCamera.emplace_back(GameObject::Create(n));
            dm->amazingDriveRewardPannel = GameObject::Create("amazingDriveRewardPannel");
            dm->congratulationsPannel = GameObject::Create("congratulationsPannel");
            // Starts hidden, so finding it active later shows that the controller switched it on.
            // The booster button and the particles are set up the same way.
            dm->congratulationsPannel->SetActive(false);
            dm->adNotifyText = GameObject::Create("adNotifyText")->AddComponent<Text>();
            dm->boosterBtn = GameObject::Create("boosterBtn");
            dm->boosterBtn->SetActive(false);
            dm->fallParticle = GameObject::Create("fallParticle");
            dm->fallParticle->SetActive(false);
            dm->nitroFiller = GameObject::Create("nitroFiller")->AddComponent<Image>();
            GameObject* truck = GameObject::Create("PlayerTruck");
            truck->tag = "Player";
            car = truck->AddComponent<VehicleControlDrift>();
            // Switched off, and given no wheels or body here: it serves to hold the settings and
            // the throttle that the controller writes.
            car->SetEnabled(false);
            // Both values differ from the boost's 100 and 3, so a restored setting cannot be
            // mistaken for a boosted one.
            car->carSetting.carPower = 140.0f;  // this truck's own
            car->carSetting.stiffness = 2.4f;
            truck->AddComponent<PlayerDriftTruck>();
            dm->currentPlayerTruck = truck;
        });
        engine.Step(kFrame);
    }
    int Coins() { return ProfileStore::GetInt("Coins"); }

    DriftManager* dm = nullptr;
    VehicleControlDrift* car = nullptr;
};

}  // namespace

TEST_F(DriftManagerTest, AWonLevelSelectsTheNextAndTheUnlockNeverFalls) {
    struct Case {
        int level, stored;      // selectedLevel, "DriftLevels" before
        int next, storedAfter;  // selectedLevel and "DriftLevels" after
    };
    // Replaying level 2 with 6 stored selects 3 and leaves 6 alone. Level 9 is the last, so the
    // selection wraps to 0 while the stored 9 stays. Level 8 with 3 stored lifts it straight to 9.
    for (Case c : {Case{0, 0, 1, 1}, Case{4, 4, 5, 5}, Case{2, 6, 3, 6}, Case{9, 9, 0, 9}, Case{8, 3, 9, 9}}) {
        MainMenuHandler::selectedMode = 6;
        MainMenuHandler::selectedLevel = c.level;
        ProfileStore::SetInt("DriftLevels", c.stored);
        Build();
        dm->IncrementNextLevel();
        EXPECT_EQ(MainMenuHandler::selectedLevel, c.next) << c.level;
        EXPECT_EQ(ProfileStore::GetInt("DriftLevels"), c.storedAfter) << c.level;
        EXPECT_EQ(MainMenuHandler::selectedMode, 6);
    }
}

TEST_F(DriftManagerTest, TheRewardsAdvertPaysOnceOnTheMainThreadAndItsNoticesClear) {
    AdNetwork::Settings().rewardedSeconds = 0.3f;
    AdNetwork::Settings().viewer = AdViewer::BotWatches;
    for (auto [level, reward] : {std::pair{0, 1000}, std::pair{4, 5000}, std::pair{7, 5000}}) {
        MainMenuHandler::selectedLevel = level;
        Build();
        dm->DisableVictoryCompleteUIScreen();
        EXPECT_EQ(dm->coinsAmount, reward);
    }
    // The controller of the last case, level 7, is still in place, so 5000 is the sum to expect
    // below.
    const int coins = Coins();
    dm->WatchRewardedAdBtnPress();
    ASSERT_TRUE(engine.RunUntil([] { return AdNetwork::Overlay() && !AdNetwork::Overlay()->showing(); }, 3.0f, kFrame));
    // Waiting for the advert's thread to finish first makes the unchanged balance meaningful: the
    // payment is posted by now, and the next step carries it out.
    AdNetwork::WaitIdle();
    EXPECT_EQ(Coins(), coins) << "the advert's thread only posts";
    engine.Step(kFrame);
    EXPECT_EQ(Coins(), coins + 5000);
    EXPECT_FALSE(dm->amazingDriveRewardPannel->activeSelf());
    EXPECT_TRUE(dm->congratulationsPannel->activeSelf());
    engine.RunFor(3.1f, kFrame);
    EXPECT_FALSE(dm->congratulationsPannel->activeSelf());
    // A second advert pays nothing more.
    dm->WatchRewardedAdBtnPress();
    engine.RunUntil([] { return AdNetwork::Overlay() && !AdNetwork::Overlay()->showing(); }, 3.0f, kFrame);
    AdNetwork::WaitIdle();
    engine.Step(kFrame);
    EXPECT_EQ(Coins(), coins + 5000);

    // Each case turns off one condition only, so the notice tells which of the two stopped the
    // advert.
    for (auto [reachable, available, text] : {std::tuple{false, true, "Connect to the Internet!"},
                                              std::tuple{true, false, "No AD Available"}}) {
        AdNetwork::Settings().networkReachable = reachable;
        AdNetwork::Settings().advertsAvailable = available;
        Build();
        dm->WatchRewardedAdBtnPress();
        EXPECT_EQ(dm->adNotifyText->text, text);
        engine.RunFor(2.1f, kFrame);
        EXPECT_EQ(dm->adNotifyText->text, "");
    }
}

TEST_F(DriftManagerTest, TheCameraButtonShowsTheCamerasInTurnFromTheSecond) {
    Build();
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        dm->SwitchCamBtnPress();
        // Records every active camera after a press, so two showing at once, or none, would also
        // break the expected list.
        for (int k = 0; k < 3; ++k)
            if (dm->playerCamera[static_cast<std::size_t>(k)]->activeSelf()) shown.push_back(k);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(DriftManagerTest, TheNitroDrainsInTenSecondsAndTheTruckGetsItsOwnPowerAndGripBack) {
    Build();
    dm->NitroPickUp(2);
    EXPECT_TRUE(dm->boosterBtn->activeSelf());
    EXPECT_FLOAT_EQ(dm->nitroFiller->fillAmount, 1.0f);
    dm->Booster(1);
    EXPECT_FLOAT_EQ(car->accelFwd, 1.0f);
    EXPECT_FLOAT_EQ(car->carSetting.carPower, 100.0f);
    EXPECT_FLOAT_EQ(car->carSetting.stiffness, 3.0f);
    EXPECT_TRUE(dm->fallParticle->activeSelf());
    engine.RunFor(5.0f, kFrame);
    // A full tank lasts ten seconds, so five leave half. The tolerance of 0.01 is a tenth of a
    // second, or five frames.
    EXPECT_NEAR(dm->nitroFiller->fillAmount, 0.5f, 0.01f);
    // A pick-up on the way stops the drain with the boost still on.
    dm->NitroPickUp(1);
    // Three seconds of draining would leave 0.7, so a full gauge shows that the drain has stopped.
    engine.RunFor(3.0f, kFrame);
    EXPECT_FLOAT_EQ(dm->nitroFiller->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(car->carSetting.carPower, 100.0f);
    // Pressed while the boost is still on: the truck's own 140 must stay remembered, as saving the
    // current 100 here would make the boost permanent.
    dm->Booster(1);
    engine.RunFor(10.1f, kFrame);
    EXPECT_FALSE(dm->boosterBtn->activeSelf()) << "used up";
    EXPECT_FALSE(dm->isNitroBoosterBtnPress);
    EXPECT_FLOAT_EQ(car->carSetting.carPower, 140.0f) << "its own, not a fixed value";
    EXPECT_FLOAT_EQ(car->carSetting.stiffness, 2.4f);
    // Letting go of the button ends a boost too.
    dm->NitroPickUp(1);
    dm->Booster(1);
    // The release takes effect within the call, as no frame runs before the checks.
    dm->Booster(0);
    EXPECT_FLOAT_EQ(car->carSetting.carPower, 140.0f);
    EXPECT_FALSE(dm->fallParticle->activeSelf());
}
