// The level panel's country strip (shown for City in place of the mode tabs) and the radio
// stations of each country.
#include "engine/audio/ClipFactory.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/menu/MenuPanels.h"
#include "scenes/menu/MenuWidgets.h"

#include <string>

namespace haulage::menu_panels {

using namespace menu_widgets;

// Adds one entry to hover_Countries and one to allCountry_RedIcon per button, in button order, so
// index i in both lists is the country whose number is passed to CountryLevelBtnPress: 0 is WORLD,
// 3 is PAKISTAN. The entries are appended, so a second call on the same menu would break that
// match.
void BuildCountryStrip(Transform* strip, MainMenuHandler* menu, LevelSelection* levels) {
    const char* names[4] = {"WORLD", "BRAZIL", "INDIA", "PAKISTAN"};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        Button* b = UIFactory::CreateButton(strip, "CountryLevelBtnPress" + n, names[i], kBack, {290.0f, 110.0f});
        PlaceInRow(RT(b), i, 4);
        b->onClick.AddListener(levels, &LevelSelection::CountryLevelBtnPress, i);
        Image* glow = UIFactory::CreateImage(T(b), "hover_Countries" + n, "rounded", kGold);
        // Sliced and free of its own aspect, so the rounded sprite can be drawn as a flat bar 200
        // wide and 10 high.
        glow->type = ImageType::Sliced;
        glow->preserveAspect = false;
        RT(glow)->Place({0.5f, 0.0f}, {0.0f, 8.0f}, {200.0f, 10.0f});
        glow->raycastTarget = false;
        glow->gameObject().SetActive(false);
        menu->hover_Countries.emplace_back(&glow->gameObject());
        Image* marker = UIFactory::CreatePanel(T(b), "allCountry_RedIcon" + n, Vec4(0.90f, 0.18f, 0.16f, 1.0f), "outline");
        // The marker lies over the button, so it must let presses through to it.
        marker->raycastTarget = false;
        marker->gameObject().SetActive(false);
        levels->allCountry_RedIcon.emplace_back(&marker->gameObject());
    }
    // Each country's stations, its first one played when it is picked.
    menu->worldBGM = {ClipFactory::Music(MusicMood::City), ClipFactory::Music(MusicMood::Drift)};
    // The same two moods as the world list in the opposite order, so the two countries open on
    // different music.
    menu->brazilBGM = {ClipFactory::Music(MusicMood::Drift), ClipFactory::Music(MusicMood::City)};
    menu->indiaBGM = {ClipFactory::Music(MusicMood::Menu), ClipFactory::Music(MusicMood::Offroad)};
    menu->pakistanBGM = {ClipFactory::Music(MusicMood::Offroad), ClipFactory::Music(MusicMood::Menu)};
}

}  // namespace haulage::menu_panels
