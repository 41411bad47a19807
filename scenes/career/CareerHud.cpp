// The career HUD as a whole: the driving HUD, the panels and the fade, the HUD's sounds
// and the radio's playlists. The pieces are built in CareerHud_*.cpp.
#include "scenes/career/CareerHud.h"

#include "engine/audio/ClipFactory.h"
#include "engine/ui/IPointerHandler.h"
#include "game/career/GameManager.h"
#include "game/career/GameplayUIHandler.h"
#include "game/career/Level1Tutorial.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/career/CareerHudWidgets.h"

namespace haulage {

namespace {

using namespace career_hud;

void Sounds(GameManager& gm, GameplayUIHandler& hud) {
    const bool city = MainMenuHandler::selectedMode == 1;
    GameObject* host = GameObject::Create("HudSounds");
    hud.engineStartAS = Sound(host, ClipFactory::EngineStart());
    hud.hornAudioSource = Sound(host, ClipFactory::Horn(), 0.9f, true);
    hud.gamePlayAudioSource = Sound(host, nullptr, 0.8f, true);
    hud.parkSound = Sound(host, ClipFactory::Coin());
    hud.typingSound = Sound(host, ClipFactory::Typing(), 0.6f, true);
    gm.startSound = Sound(host, ClipFactory::Coin());
    gm.victoryBG = Sound(host, ClipFactory::Victory());

    // Level music and, off road, the wind of the hills; both play from the start.
    GameObject* music = GameObject::Create("LevelMusic");
    gm.bgmSound = Sound(music, ClipFactory::Music(city ? MusicMood::City : MusicMood::Offroad), 0.5f, true);
    gm.bgmSound->playOnAwake = true;
    gm.mountainAmbienceSound = Sound(music, ClipFactory::Wind(), 0.35f, true);
    gm.mountainAmbienceSound->playOnAwake = !city;

    // The radio's stations by country.
    hud.worldBGM = {ClipFactory::Music(MusicMood::City), ClipFactory::Music(MusicMood::Drift),
                    ClipFactory::Music(MusicMood::Offroad)};
    hud.brazilBGM = {ClipFactory::Music(MusicMood::Drift), ClipFactory::Music(MusicMood::City)};
    hud.indiaBGM = {ClipFactory::Music(MusicMood::Menu), ClipFactory::Music(MusicMood::Offroad)};
    hud.pakistanBGM = {ClipFactory::Music(MusicMood::Offroad), ClipFactory::Music(MusicMood::Menu)};
}

bool TakesPointers(const GameObject& o) {
    for (Component* c : o.GetComponents<Component>())
        if (dynamic_cast<IPointerHandler*>(c)) return true;
    return false;
}

// Only what handles a touch catches one; every picture and text lets it through to what
// lies beneath.
void LetPicturesThrough(Transform& t) {
    for (Graphic* g : t.gameObject().GetComponents<Graphic>())
        if (!TakesPointers(t.gameObject())) g->raycastTarget = false;
    for (Transform* child : t.children()) LetPicturesThrough(*child);
}

}  // namespace

void CareerHudParts::FillTutorial(Level1Tutorial& tutorial) const {
    tutorial.simulatorUI = simulatorUI;
    tutorial.gasBtn = gasBtn;
    tutorial.brakeBtn = brakeBtn;
    tutorial.leftArrow = leftArrow;
    tutorial.rightArrow = rightArrow;
    tutorial.gearBtn = gearBtn;
    tutorial.gasHand = gasHand;
    tutorial.steeringHand = steeringHand;
    tutorial.gearHand = gearHand;
}

CareerHudParts BuildCareerHud(GameManager& gm, GameplayUIHandler& hud) {
    CareerHudParts parts;
    BuildDrivingHud(gm, hud, parts);
    parts.panelCanvas = UIFactory::CreateCanvas("CareerPanels", 20);
    BuildFuelUi(gm, parts);
    BuildMissionPanels(gm, hud, parts);
    BuildResults(gm, hud, parts);
    Sounds(gm, hud);
    for (Canvas* c : {parts.rigCanvas, parts.panelCanvas, parts.fadeCanvas})
        if (c) LetPicturesThrough(c->transform());
    return parts;
}

}  // namespace haulage
