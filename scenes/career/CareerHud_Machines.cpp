// The working machines' controls on the driving HUD: the crane's panel (four held buttons,
// left and right under the left thumb, up and down under the right, where the pedals are
// while the crane works), its hints (an arrow and a yellow ring over the button to use),
// the drop buttons, and the forklift's lift panel (raise over lower, left of the right
// thumb's pedals, with the hint on the raise button). And the notice of a level that
// cannot go on, with its restart and menu buttons, over everything but the fade.
#include "game/career/GameManager.h"
#include "game/career/GameplayUIHandler.h"
#include "scenes/career/CareerHud.h"
#include "scenes/career/CareerHudWidgets.h"

namespace haulage::career_hud {

namespace {

constexpr float kCraneKey = 170.0f;
const Vec4 kDeadIcon{0.35f, 0.37f, 0.40f, 1.0f};  // an arrow on a white (working) or black button

// A bobbing arrow over a button, pointing down at it (hidden until a hint shows it).
GameObject* HintArrow(Transform* parent, std::string name, Vec2 anchor, Vec2 pos) {
    Image* arrow = Pic(parent, std::move(name), "arrow_down", kGold, anchor, pos, {90.0f, 90.0f});
    auto* anim = arrow->gameObject().AddComponent<Animator>();
    AnimatorState& bob = anim->AddState("Point", 0.8f);
    bob.loop = true;
    bob.Property<Vec2>("", [](GameObject& o, const Vec2& p) { SetAnchored(o, p); })
        .Key(0.0f, pos + Vec2(0.0f, 24.0f))
        .Key(0.4f, pos, Ease::InOutQuad)
        .Key(0.8f, pos + Vec2(0.0f, 24.0f), Ease::InOutQuad);
    arrow->gameObject().SetActive(false);
    return &arrow->gameObject();
}

// A yellow ring round a button (hidden).
GameObject* Hover(Transform* parent, std::string name, Vec2 anchor, Vec2 pos, float d) {
    Image* ring = Pic(parent, std::move(name), "ring", kLit, anchor, pos, {d + 36.0f, d + 36.0f});
    ring->preserveAspect = false;
    ring->gameObject().SetActive(false);
    return &ring->gameObject();
}

Button* CraneKey(Transform* panel, std::string name, std::string_view icon, Vec2 anchor, Vec2 pos) {
    Button* b = RoundButton(panel, std::move(name), icon, anchor, pos, kCraneKey, kWhite);
    if (Transform* i = T(b)->Find("Icon"))
        if (auto* img = i->gameObject().GetComponent<Image>()) img->color = kDeadIcon;
    return b;
}

void CranePanel(GameManager& gm, Transform* root) {
    RectTransform* panel = UIFactory::CreateRect(root, "craneControllerBtns");
    panel->Stretch();
    Transform* p = T(panel);
    const Vec2 left{0.0f, 0.0f}, right{1.0f, 0.0f};
    const Vec2 at[4] = {{150.0f, 150.0f}, {360.0f, 150.0f}, {-170.0f, 360.0f}, {-170.0f, 150.0f}};
    const Vec2 anchors[4] = {left, left, right, right};
    const char* names[4] = {"OnCrane_LeftBtnPress", "OnCrane_RightBtnPress", "OnCrane_UpBtnPress", "OnCrane_DownBtnPress"};
    const char* icons[4] = {"arrow_left", "arrow_right", "arrow_up", "arrow_down"};
    Ref<Button>* fields[4] = {&gm.leftCraneBtn, &gm.rightCraneBtn, &gm.upCraneBtn, &gm.downCraneBtn};
    Ref<GameObject>* arrows[4] = {&gm.leftCraneArrow, &gm.rightCraneArrow, &gm.upCraneArrow, &gm.downCraneArrow};
    const char* arrowNames[4] = {"leftCraneArrow", "rightCraneArrow", "upCraneArrow", "downCraneArrow"};
    // The panel's children are its four buttons, in the order the crane reads them.
    for (int i = 0; i < 4; ++i) *fields[i] = CraneKey(p, names[i], icons[i], anchors[i], at[i]);
    // Hints stand beside the panel, so that they can show while it is hidden too.
    gm.allYellowArrowHover.clear();
    for (int i = 0; i < 4; ++i) {
        gm.allYellowArrowHover.emplace_back(
            Hover(root, "allYellowArrowHover" + std::to_string(i), anchors[i], at[i], kCraneKey));
        *arrows[i] = HintArrow(root, arrowNames[i], anchors[i], at[i] + Vec2(0.0f, kCraneKey * 0.5f + 60.0f));
    }
    panel->gameObject().SetActive(false);
    gm.craneControllerBtns = &panel->gameObject();
}

// The drop buttons, one per kind of load, big, between the thumbs.
void DropButtons(GameManager& gm, Transform* root) {
    struct Drop {
        const char* field;
        const char* op;
        const char* label;
        Ref<GameObject>* target;
        void (GameManager::*handler)();
    };
    const Drop drops[5] = {
        {"dropCarBtn", "DropCarFromCrane", "DROP CAR", &gm.dropCarBtn, &GameManager::DropCarFromCrane},
        {"dropPrisonCageBtn", "DropPrisonCageFromCrane", "DROP CAGE", &gm.dropPrisonCageBtn,
         &GameManager::DropPrisonCageFromCrane},
        {"dropWoodBtn", "DropWoodPackFromCrane", "DROP WOOD", &gm.dropWoodBtn, &GameManager::DropWoodPackFromCrane},
        {"dropAnimalCageBtn", "DropAnimalCageFromCrane", "DROP CAGE", &gm.dropAnimalCageBtn,
         &GameManager::DropAnimalCageFromCrane},
        {"dropPoleBtn", "DropPoleFromCrane", "DROP POLE", &gm.dropPoleBtn, &GameManager::DropPoleFromCrane},
    };
    for (const Drop& d : drops) {
        RectTransform* holder = UIFactory::CreateRect(root, d.field);
        holder->Place({0.5f, 0.0f}, {0.0f, 150.0f}, {400.0f, 140.0f});
        Button* b = TextButton(T(holder), d.op, d.label, kOrange, {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 140.0f});
        b->onClick.AddListener(&gm, d.handler);
        holder->gameObject().SetActive(false);
        *d.target = &holder->gameObject();
    }
}

void LiftPanel(GameManager& gm, GameplayUIHandler& hud, Transform* root) {
    RectTransform* panel = UIFactory::CreateRect(root, "lifterControllerBtns");
    panel->Stretch();
    Transform* p = T(panel);
    const Vec2 anchor{1.0f, 0.0f};
    const Vec2 raiseAt{-260.0f, 580.0f}, lowerAt{-260.0f, 440.0f};
    // Raise first, then lower: the order the forklift reads them in.
    Button* raise = WordButton(p, "OnLifter_UpBtnPress", "LIFT ▲", anchor, raiseAt, 118.0f);
    raise->onPointerUp.AddListener(&hud, &GameplayUIHandler::OnFLPressUp);
    WordButton(p, "OnLifter_DownBtnPress", "LOWER ▼", anchor, lowerAt, 118.0f);
    // The hint that the forks want raising, on the raise button (it goes with the panel).
    Image* ring = UIFactory::CreateImage(T(raise), "yellowHover_FL", "ring", kLit);
    ring->raycastTarget = false;
    ring->preserveAspect = false;
    RT(ring)->Stretch(-16.0f, -16.0f, -16.0f, -16.0f);
    ring->gameObject().SetActive(false);
    gm.yellowHover_FL = &ring->gameObject();
    gm.yellowArrow_FL = HintArrow(T(raise), "yellowArrow_FL", {0.5f, 1.0f}, {0.0f, 60.0f});
    panel->gameObject().SetActive(false);
    gm.lifterControllerBtns = &panel->gameObject();
}

void StuckNotice(GameManager& gm, Transform* canvas) {
    Image* card = Card(canvas, "levelStuckPannel", {900.0f, 460.0f}, {0.0f, 40.0f});
    Transform* c = T(card);
    Label(c, "Stuck Title", "THE JOB CAN'T GO ON", 54.0f, {0.5f, 1.0f}, {0.0f, -50.0f}, {840.0f, 76.0f}, kGold);
    Text* why = Label(c, "levelStuckText", "", 36.0f, {0.5f, 1.0f}, {0.0f, -150.0f}, {820.0f, 110.0f}, kMuted);
    why->wrap = true;
    gm.levelStuckText = why;
    Button* restart = TextButton(c, "RestartBtn", "RESTART", kGo, {0.5f, 0.0f}, {-190.0f, 70.0f}, {330.0f, 116.0f});
    restart->onClick.AddListener(&gm, &GameManager::RestartBtn);
    Button* menu = TextButton(c, "HomeBtn", "MENU", kBack, {0.5f, 0.0f}, {190.0f, 70.0f}, {330.0f, 116.0f});
    menu->onClick.AddListener(&gm, &GameManager::HomeBtn);
    card->gameObject().SetActive(false);
    gm.levelStuckPannel = &card->gameObject();
}

}  // namespace

void BuildMachinePanels(GameManager& gm, GameplayUIHandler& hud, CareerHudParts& parts) {
    Transform* root = &parts.rigCanvas->transform();
    CranePanel(gm, root);
    DropButtons(gm, root);
    LiftPanel(gm, hud, root);
    StuckNotice(gm, T(parts.panelCanvas));
}

}  // namespace haulage::career_hud
