// The career HUD as a whole: the driving HUD, the panels and the fade, the HUD's sounds,
// the radio's playlists and the ring sparkle. The pieces are built in CareerHud_*.cpp.
// The level's music and ambience are the scene's.
#include "scenes/career/CareerHud.h"

#include "engine/audio/ClipFactory.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/IPointerHandler.h"
#include "game/career/GameManager.h"
#include "game/career/GameplayUIHandler.h"
#include "game/career/Level1Tutorial.h"
#include "scenes/career/CareerHudWidgets.h"

namespace haulage {

namespace {

using namespace career_hud;

void Sounds(GameManager& gm, GameplayUIHandler& hud) {
    GameObject* host = GameObject::Create("HudSounds");
    hud.engineStartAS = Sound(host, ClipFactory::EngineStart());
    hud.hornAudioSource = Sound(host, ClipFactory::Horn(), 0.9f, true);
    hud.gamePlayAudioSource = Sound(host, nullptr, 0.8f, true);
    hud.parkSound = Sound(host, ClipFactory::Coin());
    hud.typingSound = Sound(host, ClipFactory::Typing(), 0.6f, true);
    gm.startSound = Sound(host, ClipFactory::Coin());
    gm.victoryBG = Sound(host, ClipFactory::Victory());

    // The radio's stations by country.
    hud.worldBGM = {ClipFactory::Music(MusicMood::City), ClipFactory::Music(MusicMood::Drift),
                    ClipFactory::Music(MusicMood::Offroad)};
    hud.brazilBGM = {ClipFactory::Music(MusicMood::Drift), ClipFactory::Music(MusicMood::City)};
    hud.indiaBGM = {ClipFactory::Music(MusicMood::Menu), ClipFactory::Music(MusicMood::Offroad)};
    hud.pakistanBGM = {ClipFactory::Music(MusicMood::Offroad), ClipFactory::Music(MusicMood::Menu)};
}

// The sparkle made where the truck passes a ring: a short fountain of blue.
void RingSparkle(GameManager& gm) {
    GameObject* fx = GameObject::Create("arcadeBlueCircleParticles");
    fx->transform().SetRotation(Euler(-90.0f, 0.0f, 0.0f));  // emits up
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->main.duration = 0.5f;
    ps->main.loop = false;
    ps->main.startLifetime = 1.1f;
    ps->main.startSpeed = 7.0f;
    ps->main.startSize = 0.45f;
    ps->main.startColor = Vec4(0.25f, 0.65f, 1.0f, 1.0f);
    ps->main.gravityModifier = 0.6f;
    ps->main.maxParticles = 200;
    ps->emission.rateOverTime = 160.0f;
    ps->shape.shape = ParticleShape::Cone;
    ps->shape.angle = 35.0f;
    ps->shape.radius = 1.2f;
    ps->endSizeMultiplier = 0.3f;
    fx->SetActive(false);  // a template, copied at each ring
    gm.arcadeBlueCircleParticles = fx;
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
    BuildMachinePanels(gm, hud, parts);
    Sounds(gm, hud);
    RingSparkle(gm);
    for (Canvas* c : {parts.rigCanvas, parts.panelCanvas, parts.fadeCanvas})
        if (c) LetPicturesThrough(c->transform());
    return parts;
}

}  // namespace haulage
