/*
 * Drives the splash screen, the loading panel and the sprite script through an Engine, one
 * simulated frame at a time. The fixture registers four light scenes, and a test loads or builds a
 * scene, sets what it needs, runs frames and compares the components with the expected values. The
 * order matters: the mode or a callback is set before the loading panel is switched on, because
 * switching it on starts the load. A scene switch takes the old components with it, so results
 * after one are read from SceneManager, the probe's static list or a kept load operation.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenNotice.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/frontend/LoadingBarScript.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/SplashScreen.h"
#include "game/frontend/SpriteAtlasScript.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace haulage;

namespace {

// Reads the loading text after the frame's routines, before the scene switch at its end.
struct TextProbe : Component {
    static inline std::vector<std::string> seen;  // outlives the scene it watched
    Ref<Text> text;
    void LateUpdate() override {
        // One entry is added per frame while the probe's scene lives, so the list gives both the
        // texts and how many frames they lasted.
        if (text) seen.push_back(text->text);
    }
};

// The engine is a member, so a test gets a fresh one, and it is built before SetUp registers the
// scenes. The registry and the mode selection are static and would carry over, so they are cleared
// on both sides of a test.
class SplashAndLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainMenuHandler::ResetPlaySelection();
        SceneManager::ClearRegistry();
        SceneManager::Register(0, "Splash", [](SceneLoader&) {
            auto* splash = GameObject::Create("Splash")->AddComponent<SplashScreen>();
            splash->barFiller = GameObject::Create("barFiller")->AddComponent<Image>();
            splash->percentageText = GameObject::Create("percentageText")->AddComponent<Text>();
        });
        SceneManager::Register(1, "Menu", [](SceneLoader&) {
            GameObject* loading = GameObject::Create("loadingPannel");
            auto* bar = loading->AddComponent<LoadingBarScript>();
            bar->LoadingSceneName = "CareerTest";
            bar->LoadingSceneName2 = "DriftTest";
            bar->loadingText = GameObject::Create("loadingText", &loading->transform())->AddComponent<Text>();
            // The probe has its own root object, outside the panel, because an inactive object
            // gets no LateUpdate and the panel is hidden when the scene is built.
            GameObject::Create("Probe")->AddComponent<TextProbe>()->text = bar->loadingText;
            loading->SetActive(false);
        });
        // Gameplay scenes that take a few frames to build, as the real ones do.
        for (auto [index, name] : {std::pair{2, "CareerTest"}, std::pair{3, "DriftTest"}})
            SceneManager::Register(index, name, [](SceneLoader& loader) {
                // Each slice is one unit of load progress, so four of them give steps of a
                // quarter.
                for (int i = 0; i < 4; ++i) loader.Slice([] { GameObject::Create("Part"); });
            });
    }
    void TearDown() override {
        SceneManager::ClearRegistry();
        MainMenuHandler::ResetPlaySelection();
    }
    Engine engine;
};

}  // namespace

TEST_F(SplashAndLoadingTest, SplashLoadsTheMenuAfterTenSecondsWithTheBarFull) {
    engine.LoadSceneNow(0);
    auto* splash = Scene::FindObjectOfType<SplashScreen>();
    ASSERT_NE(splash, nullptr);
    engine.RunFor(9.9f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    // The bar fills evenly over ten seconds: 9.9 s gives 9.9 / 10 = 0.99.
    EXPECT_NEAR(splash->progressPercentage, 0.99f, 0.01f);
    engine.RunFor(0.2f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(SplashAndLoadingTest, SplashTextCountsFromZeroToAHundredPerCent) {
    engine.LoadSceneNow(0);
    auto* splash = Scene::FindObjectOfType<SplashScreen>();
    std::vector<int> shown;
    // The cap of 700 frames is about 11.7 s at 60 frames a second, past the expected ten, so the
    // loop ends even if the menu does not come.
    while (SceneManager::GetActiveScene().buildIndex() == 0 && shown.size() < 700) {
        engine.Step(1.0f / 60.0f);
        // The switch happens inside Step and takes the splash with it, so the loop must leave
        // before it reads the pointer again.
        if (SceneManager::GetActiveScene().buildIndex() != 0) break;
        const std::string& text = splash->percentageText->text;
        ASSERT_EQ(text.back(), '%') << text;
        // std::stoi stops at the percent sign, so "42%" is stored as 42.
        shown.push_back(std::stoi(text));
        EXPECT_FLOAT_EQ(splash->barFiller->fillAmount, splash->progressPercentage);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(shown.front(), 1);
    EXPECT_GE(shown.back(), 99);
    EXPECT_LE(shown.back(), 101);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // A frame is 1/60 s, so 600 entries make ten seconds, and the 0.05 s tolerance allows about
    // three frames either way.
    EXPECT_NEAR(static_cast<float>(shown.size()) / 60.0f, 10.0f, 0.05f) << "the menu comes after ten seconds";
}

TEST_F(SplashAndLoadingTest, SplashAtALowFrameRateMayPassAHundredThenStops) {
    engine.LoadSceneNow(0);
    Ref<SplashScreen> splash = Scene::FindObjectOfType<SplashScreen>();
    // A frame runs before the cancel, since CancelInvoke can only drop a call that is already
    // pending.
    engine.Step(0.09f);
    splash->CancelInvoke();  // hold the menu back
    for (int i = 0; i < 130; ++i) engine.Step(0.09f);
    ASSERT_TRUE(splash);  // eleven frames a second: 0.9% a frame
    EXPECT_EQ(splash->percentageText->text, "101%");
    // A step adds 0.09 / 10 = 0.009. After 111 steps the bar is at 0.999, not yet full, so step
    // 112 still counts and ends at 1.008, shown as 101%. Without the stop, the 131 steps would
    // reach about 1.18.
    EXPECT_NEAR(splash->progressPercentage, 1.008f, 1e-3f) << "stopped after the first step past full";
}

TEST_F(SplashAndLoadingTest, SplashBarStopsOnceFullEvenWhenTheLoadIsLate) {
    engine.LoadSceneNow(0);
    Ref<SplashScreen> splash = Scene::FindObjectOfType<SplashScreen>();
    engine.Step();
    splash->CancelInvoke();  // hold the menu back
    engine.RunFor(12.0f);
    ASSERT_TRUE(splash);
    EXPECT_GE(splash->progressPercentage, 1.0f);
    // The upper bound is full plus one frame's share at 60 frames a second, 0.1 / 60 or about
    // 0.0017, with 1e-4 for float rounding. Twelve seconds without a stop would give about 1.2.
    EXPECT_LT(splash->progressPercentage, 1.0f + 0.1f / 60.0f + 1e-4f) << "no step after the bar is full";
}

TEST_F(SplashAndLoadingTest, LoadingScreenLoadsTheDriftSceneForDriftAndTheCareerSceneOtherwise) {
    struct Case {
        int mode;
        int expectedIndex;
    };
    for (Case c : {Case{1, 2}, Case{2, 2}, Case{4, 2}, Case{5, 2}, Case{6, 3}}) {
        engine.LoadSceneNow(1);
        MainMenuHandler::selectedMode = c.mode;
        // The argument true makes the search include inactive objects; the panel is still hidden
        // here.
        auto* bar = Scene::FindObjectOfType<LoadingBarScript>(true);
        bar->gameObject().SetActive(true);
        ASSERT_TRUE(bar->operation) << "the load starts as soon as the screen shows";
        // The operation is held separately because the bar goes away with the menu scene, while
        // the loop below still reads isDone.
        auto op = bar->operation;
        EXPECT_EQ(bar->loadingText->text, "0%") << "\"Loading...\" gives way to the first value in the same frame";
        // Clearing after the panel is switched on drops texts from earlier cases and from before
        // this load, so the list starts with the first stepped frame.
        TextProbe::seen.clear();
        for (int frame = 0; frame < 20 && !op->isDone; ++frame) engine.Step();
        const std::vector<std::string>& shown = TextProbe::seen;
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), c.expectedIndex) << "mode " << c.mode;
        // Four slices of the build, a quarter each (truncated); 100% is on screen before the switch.
        EXPECT_EQ(shown, (std::vector<std::string>{"0%", "0%", "25%", "50%", "74%", "100%"})) << "mode " << c.mode;
    }
}

TEST_F(SplashAndLoadingTest, SpriteAtlasScriptPutsTheNamedPictureOnItsImage) {
    Ref<Image> image;
    engine.BuildScene([&] {
        GameObject* o = GameObject::Create("Logo");
        image = o->AddComponent<Image>();
        // The name is set after AddComponent, which works because the script looks it up in its
        // first frame and not when it is added.
        o->AddComponent<SpriteAtlasScript>()->sprite_Name = "coin";
    });
    EXPECT_EQ(image->sprite, nullptr) << "nothing before its first frame";
    engine.Step();
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite, SpriteAtlas::Get("coin"));
}

// A level whose data cannot be played is not loaded: the screen says why and goes back to the
// menu panel it covered, and the player is told on screen.
TEST_F(SplashAndLoadingTest, ALevelThatCannotBePlayedIsNotLoadedAndTheScreenGoesBackSayingWhy) {
    engine.LoadSceneNow(1);
    MainMenuHandler::selectedMode = 1;
    auto* bar = Scene::FindObjectOfType<LoadingBarScript>(true);
    // A non-empty string from this callback refuses the level. It has to be set before the panel
    // is switched on, as that is when the load would start, and its text ends up after the fixed
    // opening of the notice.
    bar->levelProblem = [] { return std::string("city_03.json: points[0].position: must be three numbers"); };
    bar->gameObject().SetActive(true);
    EXPECT_FALSE(bar->operation) << "no load starts";
    engine.RunFor(0.2f);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_EQ(ScreenNotice::Current(), "This level cannot be played: city_03.json: points[0].position: must be three numbers");
    // Another second passes to show that no load starts late, after the panel has closed.
    engine.RunFor(1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

// Whatever stops a load (a scene missing from the build, a load dropped on the way), the screen
// gives up after ten seconds without progress and goes back with a message: never a hang.
TEST_F(SplashAndLoadingTest, ALoadWithoutProgressGivesUpAfterTenSecondsAndGoesBack) {
    struct Case {
        const char* what;
        int mode;
        const char* message;
    };
    for (Case c : {Case{"no such scene", 6, "This mode cannot be played yet: it is not in this build."},
                   Case{"the load dropped", 1, "Loading stopped: no progress for 10 seconds."}}) {
        SCOPED_TRACE(c.what);
        engine.LoadSceneNow(1);
        MainMenuHandler::selectedMode = c.mode;
        auto* bar = Scene::FindObjectOfType<LoadingBarScript>(true);
        // Only mode 6 uses the second scene name, so this breaks the first case and leaves mode 1
        // with "CareerTest".
        bar->LoadingSceneName2 = "Nowhere";
        bar->gameObject().SetActive(true);
        ASSERT_TRUE(bar->operation);
        if (c.mode == 1) {
            // The scene's builder is gone before the load begins: the load is dropped, the name known.
            SceneManager::ClearRegistry();
            engine.Step();
            // The name is registered again before the screen gives up, so the message speaks of
            // stopped progress and not of a mode outside the build. The empty builder is not run,
            // as the load was already dropped.
            SceneManager::Register(2, "CareerTest", [](SceneLoader&) {});
        }
        engine.RunFor(9.0f);
        EXPECT_TRUE(bar->gameObject().activeSelf()) << "still waiting after nine seconds";
        // 9.0 s and 1.5 s make 10.5 s, which puts the two checks on either side of the ten-second
        // limit.
        engine.RunFor(1.5f);
        EXPECT_FALSE(bar->gameObject().activeSelf());
        EXPECT_EQ(ScreenNotice::Current(), c.message);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
        // SetUp clears the registry before it registers, so calling it a second time leaves no
        // duplicates.
        SetUp();  // the registry as it was
    }
}
