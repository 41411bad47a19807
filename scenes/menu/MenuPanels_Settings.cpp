// The settings panel's contents: four tabs down the left, the chosen tab's content beside them.
#include "engine/audio/AudioSource.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/MenuServices.h"
#include "game/frontend/SettingPannelAssigner.h"
#include "game/profile/ControlChoice.h"
#include "scenes/menu/MenuPanels.h"
#include "scenes/menu/MenuWidgets.h"

#include <string>

namespace haulage::menu_panels {

using namespace menu_widgets;

namespace {
const Vec4 kChoice{0.16f, 0.20f, 0.28f, 1.0f};

// A gold outline laid over a button: the choice's highlight.
GameObject* Highlight(Button* on, std::string name, bool shown) {
    Image* h = UIFactory::CreatePanel(T(on), std::move(name), kGold, "outline");
    // Negative insets put the outline 8 units outside the button, so it frames the button and
    // leaves the label clear.
    RT(h)->Stretch(-8, -8, -8, -8);
    // The outline covers the whole button and would otherwise take the presses meant for it.
    h->raycastTarget = false;
    h->gameObject().SetActive(shown);
    return &h->gameObject();
}

// The content area of a tab, right of the tab column.
Transform* TabContent(Transform* box, std::string name, bool shown) {
    RectTransform* c = UIFactory::CreateRect(box, std::move(name));
    // Starts at 400, clear of the tab buttons, which run from 40 to 360, and level with the top of
    // the first tab at -140. All four contents share this place, so one at a time should be
    // active.
    c->Place({0.0f, 1.0f}, {400.0f, -140.0f}, {960.0f, 560.0f});
    c->gameObject().SetActive(shown);
    return &c->transform();
}
}  // namespace

// Builds the widgets and hands each one the component needs to a field of SettingPannelAssigner,
// which lives on the panel itself. The menu's bgmMusic must be set before the call: it is copied
// to the component here, and the volume slider takes its starting value from it.
void BuildSettingsPanel(GameObject* panel, Transform* box, MainMenuHandler* menu, const std::string& privacyLink) {
    auto* s = panel->AddComponent<SettingPannelAssigner>();
    s->settingPannel = panel;
    s->bgmMusic = menu->bgmMusic;

    // One row per tab. The pointers to members let a single loop bind each tab's handler and fill
    // its own highlight field.
    struct Tab {
        const char* name;
        const char* label;
        void (SettingPannelAssigner::*press)();
        Ref<GameObject> SettingPannelAssigner::*highlight;
        const char* highlightName;
    };
    const Tab tabs[4] = {
        {"ControlBtnPress", "CONTROLS", &SettingPannelAssigner::ControlBtnPress, &SettingPannelAssigner::controlHilighter,
         "controlHilighter"},
        {"PrivacyBtnPress", "PRIVACY", &SettingPannelAssigner::PrivacyBtnPress, &SettingPannelAssigner::privacyHilighter,
         "privacyHilighter"},
        {"AudioBtnPress", "AUDIO", &SettingPannelAssigner::AudioBtnPress, &SettingPannelAssigner::audioHilighter,
         "audioHilighter"},
        {"GraphicsBtnPress", "GRAPHICS", &SettingPannelAssigner::GraphicsBtnPress, &SettingPannelAssigner::graphicHilighter,
         "graphicHilighter"},
    };
    for (int i = 0; i < 4; ++i) {
        // Tabs start at -140, -285, -430 and -575. Each is 125 high, so 20 units stay free between
        // them.
        Button* b = BigButton(box, tabs[i].name, tabs[i].label, kBlue, {0.0f, 1.0f}, {40.0f, -140.0f - 145.0f * i},
                              {320.0f, 125.0f});
        Bind(b, s, tabs[i].press);
        // The first tab starts lit because controlPannel is the one content built as shown. The
        // two must be changed together.
        s->*tabs[i].highlight = Highlight(b, tabs[i].highlightName, i == 0);
    }

    // Controls: the arrow buttons, the steering wheel or tilting the phone, in the order of
    // their stored numbers (ControlChangePress passes the number plus one), and how fast
    // tilting steers.
    Transform* controls = TabContent(box, "controlPannel", true);
    s->controlPannel = &controls->gameObject();
    Label(controls, "ControlsTitle", "DRIVING CONTROLS", 44.0f, {0.5f, 1.0f}, {0.0f, -10.0f}, {900.0f, 70.0f},
          TextAnchor::MiddleCenter, kGold);
    // The pointer to member names the field that receives the choice's highlight, so the row order
    // has to match the numbers sent to ControlChangePress: row 0 sends 1, row 2 sends 3.
    struct Choice {
        const char* label;
        const char* icon;
        Ref<GameObject> SettingPannelAssigner::*bright;
        const char* brightName;
    };
    const Choice choices[3] = {{"BUTTONS", "", &SettingPannelAssigner::arrowsBright, "arrowsBright"},
                               {"WHEEL", "steering_wheel", &SettingPannelAssigner::steerBright, "steerBright"},
                               {"TILT", "tilt_phone", &SettingPannelAssigner::tiltBright, "tiltBright"}};
    for (int i = 0; i < 3; ++i) {
        // Centres at -310, 0 and 310 with buttons 280 wide, which leaves 30 between neighbours.
        Button* b = BigButton(controls, "ControlChangePress" + std::to_string(i + 1), "", kChoice, {0.5f, 0.5f},
                              {(i - 1) * 310.0f, 30.0f}, {280.0f, 270.0f});
        b->onClick.AddListener(s, &SettingPannelAssigner::ControlChangePress, i + 1);
        // Looks at the first character of the icon name, so the name may be empty but must not be
        // null.
        if (*choices[i].icon) {
            Image* icon = UIFactory::CreateImage(T(b), "ControlIcon", choices[i].icon);
            RT(icon)->Place({0.5f, 0.5f}, {0.0f, 36.0f}, {140.0f, 140.0f});
            icon->raycastTarget = false;
        } else {
            // The buttons choice: the pair of steering arrows it puts on the screen.
            for (int side = 0; side < 2; ++side) {
                Image* arrow = UIFactory::CreateImage(T(b), side ? "ControlIconRight" : "ControlIconLeft",
                                                      side ? "arrow_right" : "arrow_left");
                // Two arrows 90 wide with centres at -46 and 46 stand side by side with 2 units
                // between them.
                RT(arrow)->Place({0.5f, 0.5f}, {side ? 46.0f : -46.0f, 36.0f}, {90.0f, 90.0f});
                arrow->raycastTarget = false;
            }
        }
        Label(T(b), "ControlLabel", choices[i].label, 40.0f, {0.5f, 0.0f}, {0.0f, 18.0f}, {260.0f, 60.0f});
        // All three highlights start off, unlike the tabs and the quality choices: nothing in this
        // builder looks up which control is in use.
        s->*choices[i].bright = Highlight(b, choices[i].brightName, false);
    }
    Label(controls, "SensitivityLabel", "SENSITIVITY", 40.0f, {0.0f, 0.0f}, {40.0f, 30.0f}, {330.0f, 90.0f},
          TextAnchor::MiddleLeft, kWhite);
    // Range and starting value come from ControlChoice, so the slider cannot offer a value outside
    // the limits set there.
    Slider* sensitivity = UIFactory::CreateSlider(controls, "sensitivitySlider", ControlChoice::minSensitivity,
                                                  ControlChoice::maxSensitivity, ControlChoice::defaultSensitivity);
    RT(sensitivity)->Place({0.0f, 0.0f}, {380.0f, 30.0f}, {520.0f, 90.0f});
    // The handler takes no argument, so the new value is dropped here and has to be read from the
    // slider stored below. The captured Ref is tested first, so a change that arrives after the
    // component is gone does nothing.
    sensitivity->onValueChanged.AddListener([s = Ref<SettingPannelAssigner>(s)](float) {
        if (s) s->SensitivitySliderValueChange();
    });
    s->sensitivitySlider = sensitivity;

    // Privacy.
    Transform* privacy = TabContent(box, "privacyPannel", false);
    s->privacyPannel = &privacy->gameObject();
    Label(privacy, "PrivacyText",
          "Your profile, coins and progress stay on this device. Adverts and game statistics go to our partners "
          "as our privacy policy describes.",
          38.0f, {0.5f, 1.0f}, {0.0f, -20.0f}, {900.0f, 300.0f}, TextAnchor::MiddleCenter, kWhite, false);
    Button* policy = BigButton(privacy, "PrivacyPolicyLink", "PRIVACY POLICY", kBlue, {0.5f, 0.0f}, {0.0f, 40.0f},
                               {520.0f, 125.0f});
    // The link is captured by copy, because the parameter is a reference and the press comes long
    // after this function has returned.
    policy->onClick.AddListener([privacyLink] { MenuServices::OpenURL(privacyLink); });

    // Audio: music and sound switches, music volume.
    Transform* audio = TabContent(box, "audioPannel", false);
    s->audioPannel = &audio->gameObject();
    // Each switch is a pair of buttons that share one handler; the pair shows the state by which
    // of the two is active.
    struct Switch {
        const char* label;
        Ref<GameObject> SettingPannelAssigner::*yes;
        Ref<GameObject> SettingPannelAssigner::*no;
        const char* yesName;
        const char* noName;
        void (SettingPannelAssigner::*press)();
    };
    const Switch switches[2] = {
        {"MUSIC", &SettingPannelAssigner::yesMusicBtn, &SettingPannelAssigner::noMusicBtn, "yesMusicBtn", "noMusicBtn",
         &SettingPannelAssigner::MusicBtnPress},
        {"SOUND", &SettingPannelAssigner::yesSoundBtn, &SettingPannelAssigner::noSoundBtn, "yesSoundBtn", "noSoundBtn",
         &SettingPannelAssigner::SoundBtnPress},
    };
    for (int i = 0; i < 2; ++i) {
        // The rows start at -60 and -220, which puts the volume row at -380 on the same spacing of
        // 160.
        const float y = -60.0f - 160.0f * i;
        Label(audio, std::string(switches[i].label) + "Label", switches[i].label, 44.0f, {0.0f, 1.0f}, {40.0f, y},
              {300.0f, 125.0f}, TextAnchor::MiddleLeft, kWhite);
        // "No" stands while it is on (a press switches it off), "yes" while it is off.
        Button* no = BigButton(audio, switches[i].noName, "ON", kGo, {0.0f, 1.0f}, {380.0f, y}, {300.0f, 125.0f});
        Bind(no, s, switches[i].press);
        // Same place and size as the ON button, so exactly one of the pair should be active at a
        // time.
        Button* yes = BigButton(audio, switches[i].yesName, "OFF", kBack, {0.0f, 1.0f}, {380.0f, y}, {300.0f, 125.0f});
        Bind(yes, s, switches[i].press);
        // Both switches start as on; a stored setting is not looked up here.
        yes->gameObject().SetActive(false);
        s->*switches[i].yes = &yes->gameObject();
        s->*switches[i].no = &no->gameObject();
    }
    Label(audio, "VolumeLabel", "VOLUME", 44.0f, {0.0f, 1.0f}, {40.0f, -380.0f}, {300.0f, 125.0f},
          TextAnchor::MiddleLeft, kWhite);
    // The slider opens at the music source's present volume, or at full when there is no source.
    // MenuSceneBuilder sets the source to 0.55 before building this panel, so the slider opens at
    // 0.55.
    Slider* volume = UIFactory::CreateSlider(audio, "musicSlider", 0.0f, 1.0f,
                                             menu->bgmMusic ? menu->bgmMusic->volume : 1.0f);
    RT(volume)->Place({0.0f, 1.0f}, {380.0f, -400.0f}, {520.0f, 90.0f});
    // Guarded in the same way as the sensitivity slider, and MusicSliderValueChange likewise gets
    // no value passed in.
    volume->onValueChanged.AddListener([s = Ref<SettingPannelAssigner>(s)](float) {
        if (s) s->MusicSliderValueChange();
    });
    s->musicSlider = volume;

    // Graphics: a quality choice.
    Transform* graphics = TabContent(box, "graphicPannel", false);
    s->graphicPannel = &graphics->gameObject();
    Label(graphics, "GraphicsTitle", "QUALITY", 44.0f, {0.5f, 1.0f}, {0.0f, -10.0f}, {900.0f, 70.0f},
          TextAnchor::MiddleCenter, kGold);
    const char* quality[3] = {"LOW", "MEDIUM", "HIGH"};
    // Same order as the quality names and highlight names; the loop below uses one index for all
    // three and passes it plus one to GraphicsChangePress.
    Ref<GameObject> SettingPannelAssigner::*highlights[3] = {&SettingPannelAssigner::lowHilighter,
                                                             &SettingPannelAssigner::mediumHilighter,
                                                             &SettingPannelAssigner::highHilighter};
    const char* highlightNames[3] = {"lowHilighter", "mediumHilighter", "highHilighter"};
    for (int i = 0; i < 3; ++i) {
        Button* b = BigButton(graphics, "GraphicsChangePress" + std::to_string(i + 1), quality[i], kChoice,
                              {0.5f, 0.5f}, {(i - 1) * 310.0f, -20.0f}, {280.0f, 160.0f});
        b->onClick.AddListener(s, &SettingPannelAssigner::GraphicsChangePress, i + 1);
        // HIGH starts lit; its button sends 3.
        s->*highlights[i] = Highlight(b, highlightNames[i], i == 2);
    }
}

}  // namespace haulage::menu_panels
