// The settings panel (music, sound, controls, tabs, graphics) and the run-long music switch
// of the simpler panel and the gameplay music.
#include <limits>
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/SettingPanel.h"
#include "game/frontend/SettingPannelAssigner.h"
#include "game/frontend/SettingsHandler.h"

#include <string>

using namespace haulage;

namespace {

using S = SettingPannelAssigner;

// Every stored value as text, to compare whole profiles.
std::vector<std::string> Dump(const ProfileDatabase& db) {
    // Each entry carries its integer, float and text value, so a change in any of them shows.
    // Floats are printed with six decimals; a smaller difference would go unnoticed.
    std::vector<std::string> out;
    for (const auto& e : db.All())
        out.push_back(e.key + "=" + std::to_string(e.i) + "/" + std::to_string(e.f) + "/" + e.s);
    return out;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The listener volume and the music switch are static and outlive a scene, so they are
        // reset before and after each test.
        AudioListener::volume = 1.0f;
        SettingPanel::isMusicStopped = false;
        ProfileStore::Use(db.get());
        // These three rows are all that a new profile holds here; the test of the run-long switch
        // counts them to show that nothing was added.
        db->SetInt("Music", 1);
        db->SetInt("Sound", 1);
        db->SetInt("Controls", 0);
    }
    void TearDown() override {
        ProfileStore::Use(nullptr);
        AudioListener::volume = 1.0f;
        SettingPanel::isMusicStopped = false;
    }
    // The panel, shown for the first time (its first frame reads the store).
    void Open() {
        // Can be called again within a test: each call builds a new scene over the same store and
        // replaces both references.
        engine.BuildScene([this] {
            GameObject* music = GameObject::Create("bgmMusic");
            bgm = music->AddComponent<AudioSource>();
            bgm->clip = ClipFactory::Tone(220.0f, 1.0f);
            bgm->loop = true;
            bgm->volume = 0.55f;
            GameObject* panel = GameObject::Create("settingPannel");
            s = panel->AddComponent<SettingPannelAssigner>();
            // The panel is the component's own object, so closing it also deactivates the
            // component.
            s->settingPannel = panel;
            s->bgmMusic = bgm;
            // Pointers to members let one loop fill these fields. An object field that On() is to
            // read has to be listed here, or On() would go through an empty reference.
            Ref<GameObject> S::*objects[] = {&S::yesMusicBtn, &S::noMusicBtn, &S::yesSoundBtn, &S::noSoundBtn,
                                             &S::controlHilighter, &S::privacyHilighter, &S::audioHilighter,
                                             &S::graphicHilighter, &S::controlPannel, &S::privacyPannel,
                                             &S::audioPannel, &S::graphicPannel, &S::steerBright, &S::arrowsBright,
                                             &S::tiltBright, &S::steerHover, &S::arrowHover, &S::lowHilighter,
                                             &S::mediumHilighter, &S::highHilighter};
            for (auto field : objects) s.get()->*field = GameObject::Create("part", &panel->transform());
            s->musicSlider = GameObject::Create("musicSlider", &panel->transform())->AddComponent<Slider>();
        });
        engine.Step();
    }
    bool On(Ref<GameObject> S::*field) const { return (s.get()->*field)->activeSelf(); }
    // Declared before the engine, so the store is still alive while the scene is torn down.
    std::unique_ptr<ProfileDatabase> db = ProfileDatabase::OpenInMemory();
    Engine engine;
    Ref<SettingPannelAssigner> s;
    Ref<AudioSource> bgm;
};

}  // namespace

TEST_F(SettingsTest, OpeningShowsTheStoredStateAndWritesTheControlChoiceBack) {
    struct Case {
        int music, sound, controls;
        Ref<GameObject> S::*bright;
    };
    // The four cases cover every pairing of music and sound on and off, and each control choice at
    // least once.
    for (Case c : {Case{1, 1, 0, &S::arrowsBright}, Case{0, 1, 1, &S::steerBright}, Case{1, 0, 2, &S::tiltBright},
                   Case{0, 0, 2, &S::tiltBright}}) {
        SCOPED_TRACE("music " + std::to_string(c.music) + " sound " + std::to_string(c.sound) + " controls " +
                     std::to_string(c.controls));
        db->SetInt("Music", c.music);
        db->SetInt("Sound", c.sound);
        db->SetInt("Controls", c.controls);
        Open();
        // The visible button is the one for the opposite state: with music on, the "no" button is
        // offered. The sound pair works the same way.
        EXPECT_EQ(On(&S::noMusicBtn), c.music == 1);
        EXPECT_EQ(On(&S::yesMusicBtn), c.music != 1);
        EXPECT_EQ(bgm->enabled(), c.music == 1);
        EXPECT_EQ(On(&S::noSoundBtn), c.sound == 1);
        EXPECT_EQ(On(&S::yesSoundBtn), c.sound != 1);
        // Comparing the member pointers demands that exactly the expected highlight is on and the
        // other two are off.
        for (auto b : {&S::steerBright, &S::arrowsBright, &S::tiltBright}) EXPECT_EQ(On(b), b == c.bright);
        EXPECT_EQ(db->GetInt("Controls"), c.controls);
        // SetUp stores no "ControlMode", so opening the panel has to write it, derived from the
        // number: 2 gives "Accel", 0 and 1 give "Buttons".
        EXPECT_EQ(db->GetString("ControlMode"), c.controls == 2 ? "Accel" : "Buttons");
        // The two-choice selector shows the same choice (neither for tilt).
        EXPECT_EQ(On(&S::steerHover), c.controls == 1);
        EXPECT_EQ(On(&S::arrowHover), c.controls == 0);
    }
}

// One meaning everywhere: 0 buttons, 1 steering wheel, 2 tilt, with the drift race's
// layout ("ControlMode") written beside it.
TEST_F(SettingsTest, ControlChoicesAreStoredAsButtonsWheelTilt) {
    Open();
    // Buttons are numbered from 1 and stored values from 0, so press 3 stores 2.
    struct Case {
        int press;
        Ref<GameObject> S::*bright;
        int stored;
        const char* drift;
    };
    // The store starts at 0, and this order takes it to 2, 0 and 1, so each press has to change
    // the stored number.
    for (Case c : {Case{3, &S::tiltBright, 2, "Accel"}, Case{1, &S::arrowsBright, 0, "Buttons"},
                   Case{2, &S::steerBright, 1, "Buttons"}}) {
        s->ControlChangePress(c.press);
        for (auto b : {&S::steerBright, &S::arrowsBright, &S::tiltBright}) EXPECT_EQ(On(b), b == c.bright) << c.press;
        EXPECT_EQ(db->GetInt("Controls"), c.stored);
        EXPECT_EQ(db->GetString("ControlMode"), c.drift);
    }
    // Any other number hides the three and stores nothing.
    for (int other : {0, 4, -1}) {
        s->ControlChangePress(other);
        EXPECT_FALSE(On(&S::steerBright) || On(&S::arrowsBright) || On(&S::tiltBright)) << other;
        EXPECT_EQ(db->GetInt("Controls"), 1) << other;
    }
    // Back to tilt first, so that the wheel button has to change both the number, 2 to 1, and the
    // layout, "Accel" to "Buttons".
    s->ControlChangePress(3);
    s->SteerControlBtn();
    EXPECT_TRUE(On(&S::steerHover));
    EXPECT_FALSE(On(&S::arrowHover));
    EXPECT_EQ(db->GetInt("Controls"), 1);
    EXPECT_EQ(db->GetString("ControlMode"), "Buttons");
    s->ArrowControlBtn();
    EXPECT_TRUE(On(&S::arrowHover));
    EXPECT_FALSE(On(&S::steerHover));
    EXPECT_EQ(db->GetInt("Controls"), 0);
}

TEST_F(SettingsTest, TheSensitivitySliderShowsAndStoresTheFactor) {
    db->SetFloat("Sensitivity", 1.5f);
    Open();
    // The fixture leaves this slider unset, so the panel also has to open without one. It is added
    // after the first frame, which is why the start values are applied again by hand below.
    Slider* slider = GameObject::Create("sensitivitySlider", &s->transform())->AddComponent<Slider>();
    // The range from 0.5 to 2 holds all the values used here: 1.5, 0.75 and 1.
    slider->minValue = 0.5f;
    slider->maxValue = 2.0f;
    s->sensitivitySlider = slider;
    s->SettingValuesAtStart();
    EXPECT_FLOAT_EQ(slider->value(), 1.5f);
    slider->SetValue(0.75f);
    // Nothing connects the slider to the panel in this scene, so the handler is called by hand
    // after each change, as a real slider event would do.
    s->SensitivitySliderValueChange();
    EXPECT_FLOAT_EQ(db->GetFloat("Sensitivity"), 0.75f);
    // Never stored yet: the slider stands at the stock rate, which is written back.
    db->SetFloat("Sensitivity", 0.0f);
    // A stored 0 counts as "never stored", so it is replaced by 1 and not shown as a sensitivity
    // of zero.
    s->SettingValuesAtStart();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(db->GetFloat("Sensitivity"), 1.0f);
}

TEST_F(SettingsTest, TheMusicButtonFlipsTheMusicAndItsStoredFlag) {
    Open();
    bgm->Play();
    s->MusicBtnPress();
    EXPECT_EQ(db->GetInt("Music"), 0);
    // Music is switched by disabling its source, not by muting it or turning down its volume.
    EXPECT_FALSE(bgm->enabled());
    EXPECT_TRUE(On(&S::yesMusicBtn));
    EXPECT_FALSE(On(&S::noMusicBtn));
    s->MusicBtnPress();
    EXPECT_EQ(db->GetInt("Music"), 1);
    EXPECT_TRUE(bgm->enabled());
    EXPECT_TRUE(On(&S::noMusicBtn));
    EXPECT_FALSE(On(&S::yesMusicBtn));
}

TEST_F(SettingsTest, SoundOffSilencesEverythingButTheMusic) {
    Open();
    bgm->Play();
    s->SoundBtnPress();
    EXPECT_EQ(db->GetInt("Sound"), 0);
    // Sound is switched at the listener, which reaches every source that obeys it. The music is
    // exempted by its own flag, so it needs no separate handling here.
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
    EXPECT_TRUE(bgm->ignoreListenerVolume) << "the music keeps playing";
    EXPECT_TRUE(bgm->enabled());
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_TRUE(On(&S::yesSoundBtn));
    s->SoundBtnPress();
    EXPECT_EQ(db->GetInt("Sound"), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
    EXPECT_TRUE(On(&S::noSoundBtn));
}

TEST_F(SettingsTest, TheVolumeSliderSetsTheMusicVolumeWithoutStoringIt) {
    Open();
    // Taken after Open(), because opening the panel writes "ControlMode" itself; an earlier
    // snapshot would differ for that reason alone.
    const auto before = Dump(*db);
    s->musicSlider->SetValue(0.2f);
    s->MusicSliderValueChange();
    EXPECT_FLOAT_EQ(bgm->volume, 0.2f);
    s->SoundSliderValueChange();
    EXPECT_EQ(Dump(*db), before) << "nothing of the slider is stored";
}

TEST_F(SettingsTest, TabsShowOneContentAndGraphicsOnlyMovesItsHighlight) {
    Open();
    // Entry i of the highlights, the contents and the presses belongs to the same tab, so the
    // three tables must keep the same order.
    Ref<GameObject> S::*highlights[4] = {&S::controlHilighter, &S::privacyHilighter, &S::audioHilighter,
                                         &S::graphicHilighter};
    Ref<GameObject> S::*contents[4] = {&S::controlPannel, &S::privacyPannel, &S::audioPannel, &S::graphicPannel};
    const std::function<void(S&)> presses[4] = {[](S& x) { x.ControlBtnPress(); }, [](S& x) { x.PrivacyBtnPress(); },
                                                [](S& x) { x.AudioBtnPress(); }, [](S& x) { x.GraphicsBtnPress(); }};
    // Every press after the first has to hide what the one before it showed, as well as show its
    // own content.
    for (int tab = 3; tab >= 0; --tab) {
        presses[tab](*s.get());
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(On(highlights[i]), i == tab) << tab;
            EXPECT_EQ(On(contents[i]), i == tab) << tab;
        }
    }
    const auto before = Dump(*db);
    // The levels are numbered from 1 for low to 3 for high, and the press moves only the
    // highlight: the store is compared again below.
    s->GraphicsChangePress(1);
    EXPECT_TRUE(On(&S::lowHilighter));
    EXPECT_FALSE(On(&S::mediumHilighter) || On(&S::highHilighter));
    s->GraphicsChangePress(3);
    EXPECT_TRUE(On(&S::highHilighter));
    EXPECT_FALSE(On(&S::lowHilighter) || On(&S::mediumHilighter));
    EXPECT_EQ(Dump(*db), before);
    s->SettingPannelClose();
    EXPECT_FALSE(s->gameObject().activeSelf());
}

TEST_F(SettingsTest, TheRunLongMusicSwitchReachesTheGameplayMusic) {
    Ref<SettingPanel> panel;
    Ref<SettingsHandler> gameplay;
    // Run twice to stand for two scenes in one run. The objects are new each time, so anything
    // that carries over must live outside the scene.
    auto build = [&] {
        engine.BuildScene([&] {
            panel = GameObject::Create("SettingPanel")->AddComponent<SettingPanel>();
            panel->MainMenuAudio = GameObject::Create("MainMenuAudio")->AddComponent<AudioSource>();
            panel->buttonSound = GameObject::Create("buttonSound")->AddComponent<AudioSource>();
            panel->buttonSound->playOnAwake = false;
            panel->buttonSound->clip = ClipFactory::Click();
            panel->musicToggle = GameObject::Create("musicToggle")->AddComponent<Toggle>();
            panel->soundToggle = GameObject::Create("soundToggle")->AddComponent<Toggle>();
            // Both toggles are set on without raising an event, so whatever they show after the
            // first frame was decided by the panel's own start.
            panel->musicToggle->SetIsOnWithoutNotify(true);
            panel->soundToggle->SetIsOnWithoutNotify(true);
            panel->musicCross = GameObject::Create("musicCross");
            panel->soundCross = GameObject::Create("soundCross");
            panel->musicCross->SetActive(false);
            panel->soundCross->SetActive(false);
            panel->settingPanelObj = GameObject::Create("settingPanelObj");
            gameplay = GameObject::Create("SettingsHandler")->AddComponent<SettingsHandler>();
            gameplay->gamePlayMusic = GameObject::Create("gamePlayMusic")->AddComponent<AudioSource>();
        });
        engine.Step();
    };
    build();
    EXPECT_TRUE(panel->MainMenuAudio->ignoreListenerVolume);
    EXPECT_FALSE(gameplay->gamePlayMusic->mute) << "music on after launch";
    EXPECT_TRUE(gameplay->gamePlayMusic->ignoreListenerVolume);

    panel->musicToggle->SetIsOn(false);
    // The toggle is not wired to the panel in this scene, so changing it and calling the handler
    // are two steps, here and below.
    panel->onMusicToggle();
    EXPECT_TRUE(SettingPanel::isMusicStopped);
    EXPECT_TRUE(panel->MainMenuAudio->mute);
    EXPECT_TRUE(panel->musicCross->activeSelf());
    EXPECT_TRUE(panel->buttonSound->isPlaying());
    panel->soundToggle->SetIsOn(false);
    panel->onSoundToggle();
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
    EXPECT_TRUE(panel->soundCross->activeSelf());
    // The three rows are those from SetUp. This scene has no SettingPannelAssigner, which would
    // add "ControlMode" when it starts.
    EXPECT_TRUE(db->All().size() == 3u) << "neither switch is stored";

    // The next scene: its music starts muted, and the panel shows both switches off.
    build();
    // The gameplay source is new and was not muted by the scene, so its own start must have read
    // the static switch set in the previous one.
    EXPECT_TRUE(gameplay->gamePlayMusic->mute);
    EXPECT_TRUE(panel->MainMenuAudio->mute);
    EXPECT_FALSE(panel->musicToggle->isOn());
    // The scene set this toggle on again, so showing it off means that the panel took the state
    // from something that outlived the scene.
    EXPECT_FALSE(panel->soundToggle->isOn());

    panel->musicToggle->SetIsOn(true);
    panel->onMusicToggle();
    // The panel flips the shared switch, and the gameplay music takes it over when this handler
    // runs.
    gameplay->HandleMusic();
    EXPECT_FALSE(gameplay->gamePlayMusic->mute);
    EXPECT_FALSE(panel->musicCross->activeSelf());
    panel->HideSettings();
    EXPECT_FALSE(panel->settingPanelObj->activeSelf());
    panel->ShowSettings();
    EXPECT_TRUE(panel->settingPanelObj->activeSelf());
}

TEST_F(SettingsTest, AControlsValueAtTheIntLimitShowsNoChoiceAndIsLeftAsItIs) {
    // Button numbers are one above the stored values, and one above this limit does not fit an
    // int. The value therefore has to be recognised as no choice without adding to it.
    db->SetInt("Controls", std::numeric_limits<int>::max());
    Open();
    for (auto b : {&S::steerBright, &S::arrowsBright, &S::tiltBright}) EXPECT_FALSE(On(b));
    // Opening writes a valid choice back, but an unknown number must not be replaced by a default.
    EXPECT_EQ(db->GetInt("Controls"), std::numeric_limits<int>::max());
}
