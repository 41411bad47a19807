#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "game/frontend/LoadingBarScript.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/SplashScreen.h"

using namespace haulage;

namespace {

class SplashAndLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainMenuHandler::ResetPlaySelection();
        SceneManager::ClearRegistry();
        SceneManager::Register(0, "Splash", [](SceneLoader&) { GameObject::Create("Splash")->AddComponent<SplashScreen>(); });
        SceneManager::Register(1, "Menu", [](SceneLoader&) {
            GameObject* loading = GameObject::Create("loadingPannel");
            auto* bar = loading->AddComponent<LoadingBarScript>();
            bar->LoadingSceneName = "CareerTest";
            bar->LoadingSceneName2 = "DriftTest";
            loading->SetActive(false);
        });
        // Gameplay scenes that take a few frames to build, as the real ones do.
        for (auto [index, name] : {std::pair{2, "CareerTest"}, std::pair{3, "DriftTest"}})
            SceneManager::Register(index, name, [](SceneLoader& loader) {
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
    EXPECT_NEAR(splash->progressPercentage, 0.99f, 0.01f);
    engine.RunFor(0.2f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(SplashAndLoadingTest, SplashBarStopsOnceFullEvenWhenTheLoadIsLate) {
    engine.LoadSceneNow(0);
    auto* splash = Scene::FindObjectOfType<SplashScreen>();
    splash->CancelInvoke();  // hold the menu back
    engine.RunFor(12.0f);
    EXPECT_GE(splash->progressPercentage, 1.0f);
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
        auto* bar = Scene::FindObjectOfType<LoadingBarScript>(true);
        bar->gameObject().SetActive(true);
        ASSERT_TRUE(bar->operation) << "the load starts as soon as the screen shows";
        auto op = bar->operation;
        ASSERT_TRUE(engine.RunUntil([&] { return op->isDone; }, 2.0f));
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), c.expectedIndex) << "mode " << c.mode;
    }
}
