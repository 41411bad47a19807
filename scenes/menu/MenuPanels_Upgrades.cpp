// The upgrade panel's contents.
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/menu/MenuPanels.h"
#include "scenes/menu/MenuWidgets.h"

#include <string>

namespace haulage::menu_panels {

using namespace menu_widgets;

// The upgrade panel's four rows: name, level bar and text, and the buy button with its price
// and the maximum marker laid over it.
void BuildUpgradeRows(Transform* box, MainMenuHandler* menu) {
    // One row of the upgrade table. The Ref members are pointers to fields of the menu, so the
    // loop can store each new widget straight into the matching field. They stay usable only while
    // the menu object exists, which is enough for a table local to this call.
    struct Row {
        const char* title;
        const char* prefix;
        void (MainMenuHandler::*press)();
        Ref<Image>* slider;
        Ref<Text>* level;
        Ref<Text>* price;
        Ref<Button>* button;
        Ref<GameObject>* max;
        const char* operation;
    };
    // A row must name the fields of one part throughout: a mixed-up pointer would still compile,
    // because the same types recur in each row, and would show one part's level or price in
    // another part's row.
    const Row rows[4] = {
        {"ENGINE", "engine", &MainMenuHandler::EngineUpgrade, &menu->engineSliderFiller, &menu->engineLvlText,
         &menu->enginePrice, &menu->engineBtn, &menu->engineMaxLvl, "EngineUpgrade"},
        {"SUSPENSION", "suspension", &MainMenuHandler::SuspensionUpgrade, &menu->suspensionSliderFiller,
         &menu->suspensionLvlText, &menu->suspensionPrice, &menu->suspensionBtn, &menu->suspensionMaxLvl,
         "SuspensionUpgrade"},
        {"BRAKE", "brake", &MainMenuHandler::BrakeUpgrade, &menu->brakeSliderFiller, &menu->brakeLvlText,
         &menu->brakePrice, &menu->brakeBtn, &menu->brakeMaxLvl, "BrakeUpgrade"},
        {"HANDLING", "handling", &MainMenuHandler::HandlingUpgrade, &menu->handlingSliderFiller,
         &menu->handlingLvlText, &menu->handlingPrice, &menu->handlingBtn, &menu->handlingMaxLvl, "HandlingUpgrade"},
    };
    // Rows are 136 high and step by 150, leaving gaps of 14. The first lies at -140 and the fourth
    // at -590, which fits the 780 high dialog this is built into.
    for (int i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        const std::string prefix = r.prefix;
        Image* strip = UIFactory::CreatePanel(box, prefix + "UpgradeRow", Vec4(0.05f, 0.07f, 0.11f, 0.9f), "rounded");
        RT(strip)->Place({0.5f, 1.0f}, {0.0f, -140.0f - 150.0f * i}, {1200.0f, 136.0f});
        strip->raycastTarget = false;
        Label(T(strip), prefix + "UpgradeTitle", r.title, 40.0f, {0.0f, 0.5f}, {30.0f, 22.0f}, {360.0f, 60.0f},
              TextAnchor::MiddleLeft, kWhite);
        *r.level = Label(T(strip), prefix + "LvlText", "LEVEL 0/5", 32.0f, {0.0f, 0.5f}, {30.0f, -34.0f},
                         {360.0f, 50.0f}, TextAnchor::MiddleLeft, kMuted, false);
        Image* track = UIFactory::CreateImage(T(strip), prefix + "LevelTrack", "rounded", Vec4(0.2f, 0.22f, 0.28f, 1.0f));
        track->type = ImageType::Sliced;
        track->preserveAspect = false;
        track->raycastTarget = false;
        RT(track)->Place({0.0f, 0.5f}, {400.0f, 0.0f}, {400.0f, 40.0f});
        // The bar starts empty, matching the "LEVEL 0/5" text. Both are starting values; the
        // references stored in the menu are what let it show the real level.
        Image* fill = UIFactory::CreateFillImage(T(track), prefix + "SliderFiller", "white", FillMethod::Horizontal, 0.0f,
                                                 kOrange);
        // The 4 unit margin leaves a rim of the track visible around the fill.
        RT(fill)->Stretch(4, 4, 4, 4);
        fill->raycastTarget = false;
        *r.slider = fill;
        // Five notches, one per level.
        for (int n = 1; n < MainMenuHandler::maxUpgradeLevel; ++n) {
            Image* notch = UIFactory::CreateImage(T(track), "Notch", {}, kInk);
            // The x anchor is a fraction of the track's width: n = 1 stands at 0.2, n = 2 at 0.4.
            // The step is one fifth, so it has to change together with maxUpgradeLevel, as does
            // the "/5" in the level text.
            RT(notch)->Place({0.2f * n, 0.5f}, {0.0f, 0.0f}, {4.0f, 40.0f});
            notch->raycastTarget = false;
        }
        // The caption is left empty because the coin and a separate price label take its place:
        // the coin spans 22 to 92 and the price starts at 104.
        Button* buy = BigButton(T(strip), r.operation, "", kGo, {1.0f, 0.5f}, {-24.0f, 0.0f}, {330.0f, 112.0f});
        Bind(buy, menu, r.press);
        Image* coin = UIFactory::CreateImage(T(buy), "UpgradeCoinIcon", "coin");
        RT(coin)->Place({0.0f, 0.5f}, {22.0f, 0.0f}, {70.0f, 70.0f});
        coin->raycastTarget = false;
        *r.price = Label(T(buy), prefix + "Price", "0", 46.0f, {0.0f, 0.5f}, {104.0f, 0.0f}, {200.0f, 80.0f},
                         TextAnchor::MiddleLeft, kWhite);
        *r.button = buy;
        // Created after the buy button and given the same position and size, so it covers the
        // button completely once shown.
        Image* max = UIFactory::CreatePanel(T(strip), prefix + "MaxLvl", kGold, "button");
        RT(max)->Place({1.0f, 0.5f}, {-24.0f, 0.0f}, {330.0f, 112.0f});
        // The marker takes no presses itself, so covering the button doesn't disable it; a press
        // there can still reach the button underneath.
        max->raycastTarget = false;
        Label(T(max), "MaxText", "MAX", 54.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 90.0f}, TextAnchor::MiddleCenter,
              kInk);
        // Hidden at first so that the buy button shows. The menu gets both references and can swap
        // them when a part is at its top level.
        max->gameObject().SetActive(false);
        *r.max = &max->gameObject();
    }
    // The source gets its own scene object, outside the dialog, so closing the upgrade panel
    // doesn't switch it off. No clip is assigned here; the tones go into a separate list.
    auto* sound = GameObject::Create("upgradeUpLvlSound")->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    menu->upgradeUpLvlSound = sound;
    // A rising chime per part, so each part sounds its own.
    for (float hz : {523.25f, 587.33f, 659.25f, 783.99f}) menu->allUpgradingClips.push_back(ClipFactory::Tone(hz, 0.25f, 0.4f));
    // Designers' figures per level; no code reads them.
    menu->upgradeDefValues = {{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f},
                              {0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f}};
}


}  // namespace haulage::menu_panels
