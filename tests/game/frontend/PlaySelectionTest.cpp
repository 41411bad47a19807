/*
 * Checks the play selection that MainMenuHandler keeps in static fields, and the sound state a
 * menu start derives from stored settings. Static fields outlive a scene, so they are reset before
 * and after each test. A test first sets those fields or the stored values, then builds a scene
 * and steps the engine once, and only then reads the result. The profile database has to be
 * attached to ProfileStore before the scene is built and detached before it is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "game/frontend/MainMenuHandler.h"

using namespace haulage;

namespace {

using M = MainMenuHandler;

// A menu controller with just the chain panels it opens at start.
struct MiniMenu {
    Ref<MainMenuHandler> menu;
    Ref<GameObject> title, garage, upgrade;
};

class PlaySelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        M::ResetPlaySelection();
        ProfileStore::Use(db.get());
    }
    void TearDown() override {
        // The database is still alive here, since fixture members are destroyed after TearDown;
        // detaching now keeps the store from pointing at a destroyed one.
        ProfileStore::Use(nullptr);
        M::ResetPlaySelection();
    }
    // Can be called again within a test: the new scene replaces the old one, while static fields
    // and the database carry over.
    MiniMenu StartMenu() {
        MiniMenu m;
        engine.BuildScene(
            [&m] {
                m.title = GameObject::Create("mainMenuPannel");
                m.garage = GameObject::Create("garagePannel");
                m.upgrade = GameObject::Create("upgradePannel");
                // Only the title begins active, so a garage or upgrade panel found active later
                // was opened by the menu.
                m.garage->SetActive(false);
                m.upgrade->SetActive(false);
                m.menu = GameObject::Create("MainMenuHandler")->AddComponent<MainMenuHandler>();
                m.menu->mainMenuPannel = m.title;
                m.menu->garagePannel = m.garage;
                m.menu->upgradePannel = m.upgrade;
            },
            "Menu", 1);
        engine.Step();
        return m;
    }
    std::unique_ptr<ProfileDatabase> db = ProfileDatabase::OpenInMemory();
    Engine engine;
};

}  // namespace

TEST_F(PlaySelectionTest, MenuCreationAndStartSetTheirFieldsAndLeaveTheRest) {
    // What a Snow level hands back: its mode, a level, a truck and looks.
    M::selectedMode = 3;
    // Apart from the truck, each value set here differs from the one expected after the start, so
    // a field the menu failed to set would show.
    M::selectedLevel = 6;
    M::selectedGameplayTruck = 5;
    M::selectedCountry = 1;
    M::selectedTruckTexture = 2;
    M::selectedTruckRim = 3;
    M::selectedTruckFront = 1;
    M::selectedTruckProp = 4;
    M::selectedTruckTop = 2;
    M::selectedOffroadTexture = 3;

    MiniMenu m = StartMenu();
    EXPECT_EQ(M::instance.get(), m.menu.get());
    EXPECT_EQ(M::selectedMode, 1) << "City until a mode is chosen again";
    EXPECT_EQ(M::selectedLevel, 1);
    EXPECT_EQ(M::selectedCountry, 3);
    EXPECT_EQ(M::selectedOffroadTexture, 1);
    for (int look : {M::selectedTruckTexture, M::selectedTruckRim, M::selectedTruckFront, M::selectedTruckProp,
                     M::selectedTruckTop})
        EXPECT_EQ(look, 0);
    EXPECT_EQ(M::selectedGameplayTruck, 5) << "the menu start leaves the truck to the garage";
    EXPECT_TRUE(m.title->activeSelf());
    EXPECT_FALSE(m.garage->activeSelf());
}

TEST_F(PlaySelectionTest, UpgradeRequestOpensTheUpgradePanelOnce) {
    // Set before the scene is built, because the start consumes the request: it swaps the title
    // for the two panels and clears the flag.
    M::isUpgrade = true;
    MiniMenu first = StartMenu();
    EXPECT_FALSE(first.title->activeSelf());
    EXPECT_TRUE(first.garage->activeSelf());
    EXPECT_TRUE(first.upgrade->activeSelf());
    EXPECT_FALSE(M::isUpgrade);

    // Nothing is reset in between, so this start sees the flag just as the first one left it.
    MiniMenu second = StartMenu();
    EXPECT_TRUE(second.title->activeSelf());
    EXPECT_FALSE(second.garage->activeSelf());
    EXPECT_FALSE(second.upgrade->activeSelf());
}

TEST_F(PlaySelectionTest, ANewMenuTakesOverTheInstanceOnlyFromAGoneOne) {
    MiniMenu first = StartMenu();
    ASSERT_EQ(M::instance.get(), first.menu.get());
    // A second controller while the first lives does not take over.
    auto* extra = GameObject::Create("SecondMenu")->AddComponent<MainMenuHandler>();
    engine.Step();
    EXPECT_EQ(M::instance.get(), first.menu.get());
    EXPECT_NE(M::instance.get(), extra);
    // A scene load discards the first; the new menu's controller takes the field.
    MiniMenu next = StartMenu();
    // The Ref in first does not keep the controller alive; it tests false once the scene load has
    // discarded it.
    EXPECT_FALSE(first.menu);
    EXPECT_EQ(M::instance.get(), next.menu.get());
}

TEST(MenuStartSound, MusicFollowsMusicAloneAndSoundSilencesTheRest) {
    struct Case {
        int music, sound;
        bool musicOn;
        float listener;
        bool musicIgnoresListener;
    };
    // With Music 1 and Sound 0 the listener volume drops to 0, so the music source has to ignore
    // it to stay audible. With Music 0 and Sound 1 the source itself is disabled and the listener
    // stays at 1.
    for (Case c : {Case{1, 1, true, 1.0f, false}, Case{1, 0, true, 0.0f, true}, Case{0, 1, false, 1.0f, false},
                   Case{0, 0, false, 0.0f, true}}) {
        M::ResetPlaySelection();
        auto db = ProfileDatabase::OpenInMemory();
        ProfileStore::Use(db.get());
        Engine engine;
        // None of the cases expects 0.5, so the start has to write the volume each time.
        AudioListener::volume = 0.5f;
        db->SetInt("IsGameStartedFirstTime", 1);
        db->SetInt("Music", c.music);
        db->SetInt("Sound", c.sound);
        Ref<AudioSource> music;
        engine.BuildScene([&] {
            music = GameObject::Create("bgmMusic")->AddComponent<AudioSource>();
            GameObject::Create("MainMenuHandler")->AddComponent<MainMenuHandler>()->bgmMusic = music;
        });
        engine.Step();
        EXPECT_EQ(music->enabled(), c.musicOn) << "Music " << c.music << " Sound " << c.sound;
        EXPECT_EQ(AudioListener::volume, c.listener) << "Music " << c.music << " Sound " << c.sound;
        EXPECT_EQ(music->ignoreListenerVolume, c.musicIgnoresListener) << "Music " << c.music << " Sound " << c.sound;
        ProfileStore::Use(nullptr);
    }
    // The listener volume is static and the last case leaves it at 0, which would otherwise reach
    // later tests.
    AudioListener::volume = 1.0f;
    M::ResetPlaySelection();
}
