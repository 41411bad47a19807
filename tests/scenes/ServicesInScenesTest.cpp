// The outside services where the game puts them: the cloud services start at the splash
// and stay for the whole run, once; the crash-report exercise runs in the splash when the
// service settings ask for it; the rectangle banner is a picture in the bottom-left corner
// while the career's pause or failed panel or the menu's loading screen shows, clear of
// every control; and the game is silent while a full-screen advert is up.
#include "support/ServicesFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/ui/NameLookup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIScreen.h"
#include "game/career/GameManager.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/services/AdBannerView.h"
#include "packages/ads/AdOverlay.h"
#include "packages/cloud/CloudMessaging.h"
#include "packages/cloud/CrashReporter.h"
#include "scenes/Scenes.h"

#include <string>

using namespace haulage;

namespace {

// Loads whole scenes for a returning player and checks what the services do inside them. No screen
// size is set here, so tests that measure the banner choose their own before loading a scene.
class ServicesInScenesTest : public test::ServicesTest {
protected:
    ServicesInScenesTest() {
        MainMenuHandler::ResetPlaySelection();
        UIScreen::Reset();
        RegisterScenes();
        AddGameSubsystems(engine, /*windowed=*/false);
        test::WriteReturningPlayer();
        ProfileStore::SetString("PlayerName", "Sam");
    }
    // Time scale and the listener's pause are global. The advert test ends with the listener
    // paused on purpose, which would silence later tests if it were not cleared here.
    ~ServicesInScenesTest() override {
        SceneManager::ClearRegistry();
        UIScreen::Reset();
        MainMenuHandler::ResetPlaySelection();
        Time::timeScale = 1.0f;
        AudioListener::pause = false;
    }
    // Counts switched-off managers too, so a duplicate cannot hide by being inactive.
    static int Managers() { return static_cast<int>(Scene::FindObjectsOfType<CloudServicesManager>(true).size()); }
    // The banner's picture on screen, or an empty rectangle while none shows.
    static Rect Banner() {
        // With no picture the rectangle is empty, and the tests read a width of 0 as no banner.
        GameObject* picture = NameLookup::Find("AdBannerPicture");
        return picture ? picture->GetComponent<RectTransform>()->GetScreenRect() : Rect{};
    }
    // Every control that can be pressed right now.
    static std::vector<Selectable*> Controls() {
        // Hidden or disabled controls cannot be pressed, so the banner may lie over them. The
        // advert's own close button is left out by name.
        std::vector<Selectable*> out;
        for (Selectable* s : Scene::FindObjectsOfType<Selectable>())
            if (s->isActiveAndEnabled() && s->interactable && s->gameObject().name != "CloseAdBtn") out.push_back(s);
        return out;
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        // The comparisons are strict, so rectangles that merely touch do not overlap: one ending
        // at x = 100 and another starting there are clear of each other.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
};

}  // namespace

TEST_F(ServicesInScenesTest, TheSplashStartsTheCloudServicesOnceForTheWholeRun) {
    // Both rounds expect one manager object, but Instance is set only in the round where the
    // platform's services are available.
    for (bool services : {true, false}) {
        SCOPED_TRACE(services ? "with the platform's services" : "without them");
        ResetServices();
        ProfileStore::SetInt("IsGameStartedFirstTime", 1);
        // Has to come before the splash loads, since the splash is what starts the services.
        CloudApp::SetPlatformServicesAvailable(services);
        engine.LoadSceneNow(0);
        // 10.5 seconds goes past the splash's ten, so the menu has loaded by the time the managers
        // are counted.
        engine.RunFor(10.5f, 0.05f);
        Settle();
        ASSERT_EQ(SceneManager::GetActiveScene().buildIndex(), 1) << "the splash has made way for the menu";
        EXPECT_EQ(Managers(), 1) << "kept across the load";
        EXPECT_EQ(CloudServicesManager::Instance.get() != nullptr, services);
        // The parking courses' menu button goes back through the splash.
        engine.LoadSceneNow(0);
        // Eight seconds stops short of the ten, so the count is taken with the splash still up,
        // where a second manager would show.
        engine.RunFor(8.0f, 0.05f);
        Settle();
        EXPECT_EQ(Managers(), 1) << "the splash's second manager stood down";
        EXPECT_EQ(CloudMessaging::TokenSubscribers(), 1);
        EXPECT_EQ(CloudApp::DependencyChecksAsked(), 1);
        engine.LoadSceneNow(1);  // leaves the running manager for the next round to clear
        // The manager outlives scene loads, so loading the menu does not remove it. The step
        // afterwards gives the destruction a frame to take effect before the next round.
        for (CloudServicesManager* m : Scene::FindObjectsOfType<CloudServicesManager>(true)) Destroy(&m->gameObject());
        engine.Step();
    }
}

TEST_F(ServicesInScenesTest, TheSplashExercisesCrashReportsOnlyWhenAskedTo) {
    engine.LoadSceneNow(0);
    // As many frames as the second half runs, so finding no reports here means something.
    for (int i = 0; i < 70; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(CrashReporter::Reports().empty()) << "players' crash logs hold their own crashes";

    ServiceSettings::SetForcedCrashTest(true);
    engine.LoadSceneNow(0);
    // The count is read before stepping, so the next step runs frame count + 1.
    const std::int64_t first = Time::frameCount + 1;
    for (int i = 0; i < 70; ++i) engine.Step(1.0f / 60.0f);
    std::vector<std::int64_t> frames;
    for (const CrashReport& r : CrashReporter::Reports()) frames.push_back(r.frame);
    // Comparing the whole list fixes the number of reports as well as their frames. The second
    // comes 61 frames after the first, so 62 frames are needed and 70 leave a few to spare.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{first, first + 61}));
}

TEST_F(ServicesInScenesTest, TheBannerIsAPictureInTheCornerClearOfEveryControl) {
    struct Phone {
        int w, h;
    };
    // Shapes of 16:9, 4:3 and 20:9 at one height, so what changes is the width left between banner
    // and controls.
    for (Phone phone : {Phone{1920, 1080}, Phone{1440, 1080}, Phone{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(phone.w) + "x" + std::to_string(phone.h));
        UIScreen::SetSize(phone.w, phone.h);
        MainMenuHandler::selectedMode = 1;
        MainMenuHandler::selectedLevel = 1;
        engine.LoadSceneNow(2);
        engine.Step(0.02f);
        EXPECT_EQ(Banner().width, 0.0f) << "no banner while driving";
        struct Panel {
            const char* name;
            std::function<void()> open;
        };
        GameManager* gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        // The panels are opened in this order: the failed panel's step first resumes from the
        // pause the previous one left.
        const Panel panels[] = {{"pause", [gm] { gm->PauseBtnPress(); }},
                                {"level failed", [gm] {
                                     gm->ResumeBtnPress();
                                     gm->LevelFailed();
                                 }}};
        for (const Panel& p : panels) {
            SCOPED_TRACE(p.name);
            p.open();
            engine.RunFor(2.2f, 0.02f);
            const Rect banner = Banner();
            ASSERT_GT(banner.width, 0.0f) << "the banner is drawn";
            // The margin is 8 units on a 1080-high layout and scales with the height, so here it
            // is 8 pixels and the banner's lower edge falls at 1080 - 8 = 1072.
            EXPECT_NEAR(banner.x, 8.0f * phone.h / 1080.0f, 1.0f) << "bottom-left";
            EXPECT_NEAR(banner.y + banner.height, phone.h - 8.0f * phone.h / 1080.0f, 1.0f);
            for (Selectable* s : Controls())
                EXPECT_FALSE(Overlap(banner, s->GetComponent<RectTransform>()->GetScreenRect()))
                    << "the banner covers " << s->gameObject().name;
        }
        gm->HomeBtn();
        engine.Step(0.02f);
        EXPECT_EQ(Banner().width, 0.0f) << "gone with the panel";
    }
}

TEST_F(ServicesInScenesTest, TheLoadingScreenShowsTheBannerWhileTheLevelLoads) {
    UIScreen::SetSize(1440, 1080);
    engine.LoadSceneNow(1);
    // The script ends on the tap with no wait, because the loading panel gives way to the career
    // scene soon after and the banner has to be measured before that.
    ASSERT_EQ(ScriptDriver::RunText(engine, "wait 0.2\nclick MainMenuNextBtn\nclick nextBtn\nclick CityModeBtnPress\n"
                                            "click LevelNextBtn\n"),
              0);
    ASSERT_TRUE(NameLookup::Find("loadingPannel"));
    const Rect banner = Banner();
    ASSERT_GT(banner.width, 0.0f);
    for (const char* text : {"LoadingTitle", "loadingText", "LoadingTip", "LoadingPicture"})
        EXPECT_FALSE(Overlap(banner, NameLookup::Find(text)->GetComponent<RectTransform>()->GetScreenRect())) << text;
}

TEST_F(ServicesInScenesTest, TheGameIsSilentWhileAFullScreenAdvertShows) {
    // Half-second adverts finish well inside the two seconds allowed below.
    AdNetwork::Settings().interstitialSeconds = 0.5f;
    AdNetwork::Settings().rewardedSeconds = 0.5f;
    engine.LoadSceneNow(1);
    engine.Step();
    ASSERT_FALSE(AudioListener::pause);
    AdService::Instance().ShowInterstitialAd(AdPlacement::Gameplay);
    engine.Step();
    EXPECT_TRUE(AudioListener::pause) << "the game's sounds hold while the advert plays";
    ASSERT_TRUE(engine.RunUntil([] { return !AdNetwork::Overlay()->showing(); }, 2.0f));
    EXPECT_FALSE(AudioListener::pause);
    // A rewarded advert closed early, on a listener already paused: it stays as it was.
    AudioListener::pause = true;
    // Starting from a paused listener tells restoring the earlier value apart from simply
    // unpausing when the advert closes.
    AdService::Instance().ShowRewardedAd([] {});
    engine.Step();
    AdNetwork::Overlay()->CloseAdBtn();
    engine.Step();
    EXPECT_TRUE(AudioListener::pause);
}
