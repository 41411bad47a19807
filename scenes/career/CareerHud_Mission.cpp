// The mission's panels over the driving HUD: the typed objective with its OK button, the
// pop-up notice that slides in from the top, the respawn offer, and the full-screen fade
// of the cutscenes (on a canvas of its own, above everything).
#include "game/career/GameManager.h"
#include "game/career/GameplayUIHandler.h"
#include "game/career/TypingScript.h"
#include "scenes/career/CareerHud.h"
#include "scenes/career/CareerHudWidgets.h"

namespace haulage::career_hud {

namespace {

// The pause per letter: 25 letters a second, so an objective of 50 letters takes about 2 s to
// type.
constexpr float kObjectiveLetterSeconds = 0.04f;
constexpr float kPopUpShown = -150.0f;  // below the level bar
// The banner is 110 tall and anchored to the top edge, so at +200 even its lower side stays at
// least 90 units off the screen.
constexpr float kPopUpHidden = 200.0f;  // above the screen's top edge

void Objective(GameManager& gm, Transform* canvas) {
    Image* card = Card(canvas, "objectivePannel_Parent", {1100.0f, 420.0f}, {0.0f, 60.0f});
    auto* typing = card->gameObject().AddComponent<TypingScript>();
    typing->delayInTextTyping = kObjectiveLetterSeconds;
    Transform* c = T(card);
    Image* badge = Plate(c, "Objective Badge", kOrange, {0.5f, 1.0f}, {0.0f, 34.0f}, {360.0f, 72.0f});
    Label(T(badge), "Objective Title", "OBJECTIVE", 40.0f, {0.5f, 0.5f}, {0.0f, 2.0f}, {340.0f, 64.0f});
    Text* chat = Label(c, "chatText", "", 46.0f, {0.5f, 0.5f}, {0.0f, 40.0f}, {980.0f, 200.0f});
    chat->wrap = true;
    typing->chatText = chat;

    // The button sits inside a plain rect of the same size, and gm.objectiveOkBtn refers to that
    // rect. Activating the rect is therefore what shows the button; the button object itself stays
    // active throughout.
    RectTransform* ok = UIFactory::CreateRect(c, "objectiveOkBtn");
    ok->Place({0.5f, 0.0f}, {0.0f, -50.0f}, {300.0f, 116.0f});
    Button* okBtn = TextButton(T(ok), "ObjectiveOKBtnPress", "OK", kGo, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 116.0f});
    okBtn->onClick.AddListener(&gm, &GameManager::ObjectiveOKBtnPress);
    ok->gameObject().SetActive(false);
    gm.objectiveOkBtn = &ok->gameObject();
    card->gameObject().SetActive(false);
    gm.objectivePannel_Parent = &card->gameObject();
}

// Unlike the cards, the banner is left active and is hidden only by its position. It is built at
// the hidden offset, and the two moves use the same pair of constants in opposite order, so each
// starts where the other ends.
void PopUp(GameManager& gm, Transform* canvas) {
    Image* banner = Plate(canvas, "popUpPannel", Vec4(0.06f, 0.08f, 0.12f, 0.94f), {0.5f, 1.0f},
                          {0.0f, kPopUpHidden}, {900.0f, 110.0f}, "panel");
    Image* stripe = Plate(T(banner), "Stripe", kOrange, {0.0f, 0.5f}, {10.0f, 0.0f}, {14.0f, 80.0f});
    (void)stripe;
    gm.popUpText = Label(T(banner), "popUpText", "", 40.0f, {0.5f, 0.5f}, {10.0f, 0.0f}, {820.0f, 90.0f});
    auto* anim = banner->gameObject().AddComponent<Animator>();
    auto move = [](GameObject& o, const Vec2& p) { SetAnchored(o, p); };
    anim->AddState("Hidden").Property<Vec2>("", move).Key(0.0f, {0.0f, kPopUpHidden});
    // OutBack runs a little past its target before settling, so the banner briefly drops below
    // kPopUpShown.
    anim->AddState("Popup Move IN", 0.35f).Tween<Vec2>("", move, {0.0f, kPopUpHidden}, {0.0f, kPopUpShown}, Ease::OutBack);
    anim->AddState("Popup Move OUT", 0.3f).Tween<Vec2>("", move, {0.0f, kPopUpShown}, {0.0f, kPopUpHidden}, Ease::InQuad);
    gm.popUpPannel = &banner->gameObject();
}

// This panel and its button belong to the GameplayUIHandler, not to the GameManager as the others
// here do.
void Respawn(GameplayUIHandler& hud, Transform* canvas) {
    Image* card = Card(canvas, "respawnPannel", {760.0f, 360.0f}, {0.0f, 80.0f});
    Label(T(card), "Respawn Title", "TRUCK IN TROUBLE?", 50.0f, {0.5f, 1.0f}, {0.0f, -40.0f}, {700.0f, 70.0f}, kGold);
    Label(T(card), "Respawn Hint", "Put it back on the road", 32.0f, {0.5f, 1.0f}, {0.0f, -115.0f}, {700.0f, 50.0f},
          kMuted);
    Button* b = TextButton(T(card), "ResetBtnPress", "RESPAWN", kOrange, {0.5f, 0.0f}, {0.0f, 40.0f});
    b->onClick.AddListener(&hud, &GameplayUIHandler::ResetBtnPress);
    card->gameObject().SetActive(false);
    hud.respawnPannel = &card->gameObject();
}

void Fade(GameManager& gm, CareerHudParts& parts) {
    parts.fadeCanvas = UIFactory::CreateCanvas("CareerFade", 40);
    Image* black = Screen(T(parts.fadeCanvas), "fadeInOutPannel", Vec4(0.0f, 0.0f, 0.0f, 0.0f));
    auto* anim = black->gameObject().AddComponent<Animator>();
    auto alpha = [](GameObject& o, const float& a) { SetAlpha(o, a); };
    // Clear is the resting state, with one key at zero opacity. In the state below the screen is
    // fully black from 0.6 s to 1.1 s, so a cut at 0.7 s has 0.1 s to spare before it and 0.4 s
    // after it. Retiming the cutscene means moving those two keys.
    anim->AddState("Clear").Property<float>("", alpha).Key(0.0f, 0.0f);
    // Black by the moment the cutscene ends (0.7 s in), clear again when the HUD is back.
    anim->AddState("Fade IN OUT", 2.0f)
        .Property<float>("", alpha)
        .Key(0.0f, 0.0f)
        .Key(0.6f, 1.0f, Ease::InQuad)
        .Key(1.1f, 1.0f)
        .Key(2.0f, 0.0f, Ease::OutQuad);
    gm.fadeInOutPannel = &black->gameObject();
}

}  // namespace

// Panels on the shared canvas are stacked in the order they are made, so the notice lies over the
// objective and the objective over the respawn offer. The fade makes its own canvas and leaves it
// in parts.fadeCanvas.
void BuildMissionPanels(GameManager& gm, GameplayUIHandler& hud, CareerHudParts& parts) {
    Transform* canvas = T(parts.panelCanvas);
    Respawn(hud, canvas);
    Objective(gm, canvas);
    PopUp(gm, canvas);
    Fade(gm, parts);
}

}  // namespace haulage::career_hud
