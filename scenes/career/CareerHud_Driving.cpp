// The driving HUD, on the vehicle package's canvas (so cutscenes hide it with the controls):
// the package's pedals, arrows or wheel, gear and camera buttons and dashboard; the game's
// own buttons (indicators, lights, engine, controls kind, horn, radio) in simulatorUI; the
// minimap; level, clock and coins; the engine-start and uncouple buttons; the cab view's
// overlay and mirror buttons; the tutorial's hands.
//
// Thumb zones: the package keeps the bottom corners (steering left, pedals and gear right);
// the game's buttons stand in two rows above the steering, the horn left of the gear, the
// rarely used ones along the top edge.
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RectMask2D.h"
#include "game/career/DeactivateNow.h"
#include "game/career/GameManager.h"
#include "game/career/GameTimer.h"
#include "game/career/GameplayUIHandler.h"
#include "game/career/GearSprite.h"
#include "game/career/NeedleWorking.h"
#include "packages/minimap/MinimapCompass.h"
#include "packages/minimap/MinimapMap.h"
#include "packages/vehicle/RigButton.h"
#include "packages/vehicle/RigControls.h"
#include "packages/vehicle/RigDashboard.h"
#include "packages/vehicle/RigRegistry.h"
#include "packages/vehicle/RigSteeringWheel.h"
#include "packages/vehicle/VehicleRig.h"
#include "scenes/career/CareerHud.h"
#include "scenes/career/CareerHudWidgets.h"

namespace haulage::career_hud {

namespace {

constexpr float kMinimapSize = 240.0f;
constexpr float kRow1 = 440.0f;  // above the steering wheel's top (410)
constexpr float kRow2 = 560.0f;
constexpr float kColumn[3] = {50.0f, 170.0f, 290.0f};

// A pointing hand that bobs toward what it points at (hidden until the tutorial shows it).
GameObject* Hand(Transform* parent, std::string name, Vec2 anchor, Vec2 pos, float turn) {
    Image* hand = Pic(parent, std::move(name), "hand", kWhite, anchor, pos, {130.0f, 130.0f});
    hand->transform().SetLocalEulerAngles({0.0f, 0.0f, turn});
    auto* anim = hand->gameObject().AddComponent<Animator>();
    // The bob runs along the hand's own pointing direction, down the screen when upright.
    const float rad = glm::radians(turn);
    const Vec2 along{std::sin(rad) * 22.0f, -std::cos(rad) * 22.0f};
    AnimatorState& bob = anim->AddState("Point", 0.9f);
    bob.loop = true;
    bob.Property<Vec2>("", [](GameObject& o, const Vec2& p) { SetAnchored(o, p); })
        .Key(0.0f, pos)
        .Key(0.45f, pos + along, Ease::InOutQuad)
        .Key(0.9f, pos, Ease::InOutQuad);
    hand->gameObject().SetActive(false);
    return &hand->gameObject();
}

void Minimap(GameManager& gm, Transform* root, CareerHudParts& parts) {
    RectTransform* group = UIFactory::CreateRect(root, "miniMap_ParentGameobject");
    group->Place({0.0f, 1.0f}, {kMargin, -kMargin}, {kMinimapSize, kMinimapSize});
    gm.miniMap_ParentGameobject = &group->gameObject();
    Transform* g = T(group);

    Image* bg = Plate(g, "bg_Minimap", Vec4(0.02f, 0.03f, 0.05f, 0.85f), {0.5f, 0.5f}, {0.0f, 0.0f},
                      {kMinimapSize, kMinimapSize});
    gm.bg_Minimap = bg;

    RectTransform* parent = UIFactory::CreateRect(g, "minimap_Parent");
    gm.minimap_Parent = &parent->gameObject();

    // The window: its first child carries the map and the compass; it clips what it shows.
    Image* window = Plate(T(parent), "Map", Vec4(0.16f, 0.22f, 0.18f, 1.0f), {0.5f, 0.5f}, {0.0f, 0.0f},
                          {kMinimapSize - 24.0f, kMinimapSize - 24.0f}, "white");
    window->gameObject().AddComponent<RectMask2D>();
    gm.mask_Minimap = window;
    auto* map = window->gameObject().AddComponent<MinimapMap>();
    auto* compass = window->gameObject().AddComponent<MinimapCompass>();
    // A live top-down view until the scene gives the map a picture of its own.
    Image* view = Pic(T(window), "Map View", {}, kWhite, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    RT(view)->Stretch();
    auto* picture = Assets::Create<RenderTexture>(256, 256, "Minimap View");
    view->texture = picture;
    GameObject* camObject = GameObject::Create("Minimap Camera");
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 70.0f;
    cam->targetTexture = picture;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Vec4(0.22f, 0.32f, 0.24f, 1.0f);
    cam->allowFog = false;
    cam->farClipPlane = 400.0f;
    map->mapCamera = cam;
    parts.mapCamera = cam;
    RectTransform* markers = UIFactory::CreateRect(T(window), "Markers");
    map->markerLayer = markers;
    // The compass's needle runs round the window's edge toward the active point.
    RectTransform* needle = UIFactory::CreateRect(T(window), "Compass Needle");
    Pic(T(needle), "Compass Arrow", "arrow_up", kGold, {0.5f, 1.0f}, {0.0f, -2.0f}, {34.0f, 34.0f});
    compass->needle = needle;
    compass->map = map;
    Image* me = Pic(T(window), "Player Arrow", "arrow_up", Vec4(0.2f, 0.8f, 1.0f, 1.0f), {0.5f, 0.5f}, {0.0f, 0.0f},
                    {36.0f, 36.0f});
    map->targetArrow = RT(me);
    parts.minimap = map;
    parts.compass = compass;
    parts.minimapWindow = RT(window);

    // The marker graphic the map copies for the active point: a pin with an "Icon".
    Image* item = Pic(T(parent), "itemTemplate", "circle", Vec4(0.05f, 0.05f, 0.05f, 0.9f), {0.5f, 0.5f},
                      {0.0f, 0.0f}, {44.0f, 44.0f});
    Pic(T(item), "Icon", "home", kWhite, {0.5f, 0.5f}, {0.0f, 0.0f}, {30.0f, 30.0f});
    item->gameObject().SetActive(false);
    gm.itemTemplate = &item->gameObject();
    gm.houseSprite = SpriteAtlas::Get("home");

    Image* border = Plate(g, "border_Minimap", Vec4(0.95f, 0.95f, 0.95f, 0.9f), {0.5f, 0.5f}, {0.0f, 0.0f},
                          {kMinimapSize - 14.0f, kMinimapSize - 14.0f}, "outline");
    gm.border_Minimap = border;
}

// Level, clock and coins along the top edge, with the "+20" of a ring under the coins.
void TopInfo(GameManager& gm, GameplayUIHandler& hud, Transform* root) {
    Image* bar = Plate(root, "Level Info", kInk, {0.5f, 1.0f}, {0.0f, -kMargin}, {660.0f, 84.0f});
    Transform* b = T(bar);
    gm.levelText = Label(b, "levelText", "LEVEL 1", 36.0f, {0.0f, 0.5f}, {24.0f, 0.0f}, {190.0f, 60.0f}, kGold);

    RectTransform* clock = UIFactory::CreateRect(b, "gameTimerScript");
    clock->Place({0.5f, 0.5f}, {-20.0f, 0.0f}, {190.0f, 60.0f});
    auto* timer = clock->gameObject().AddComponent<GameTimer>();
    Pic(T(clock), "Clock Icon", "ring", kMuted, {0.0f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f});
    timer->timer = Label(T(clock), "timer", "00:00", 40.0f, {1.0f, 0.5f}, {0.0f, 0.0f}, {140.0f, 60.0f});
    gm.gameTimerScript = timer;

    RectTransform* coins = UIFactory::CreateRect(b, "coin_BG");
    coins->Place({1.0f, 0.5f}, {-18.0f, 0.0f}, {230.0f, 60.0f});
    // The first child is the text the ring bonus writes.
    Label(T(coins), "coinsText", "COINS 0", 32.0f, {0.0f, 0.5f}, {56.0f, 0.0f}, {174.0f, 60.0f}, kWhite,
          TextAnchor::MiddleLeft);
    Pic(T(coins), "Coin Icon", "coin", kWhite, {0.0f, 0.5f}, {0.0f, 0.0f}, {46.0f, 46.0f});
    gm.coin_BG = &coins->gameObject();

    RectTransform* plus = UIFactory::CreateRect(root, "coins_Addition_Parent");
    plus->Place({0.5f, 1.0f}, {230.0f, -120.0f}, {200.0f, 70.0f});
    Text* plusText = Label(T(plus), "coinAddition", "+20", 48.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 70.0f}, kGold);
    auto* rise = plusText->gameObject().AddComponent<Animator>();
    rise->AddState("Coin_Addition_Anim", 1.2f)
        .Tween<Vec2>("", [](GameObject& o, const Vec2& p) { SetAnchored(o, p); }, {0.0f, -30.0f}, {0.0f, 20.0f},
                     Ease::OutQuad)
        .Tween<float>("", [](GameObject& o, const float& a) { SetAlpha(o, a); }, 1.0f, 0.0f, Ease::InQuad);
    plus->gameObject().SetActive(false);
    gm.coins_Addition_Parent = &plus->gameObject();

    // The follow camera's hint, shown for a moment when the view comes back to it.
    Image* hint = Pic(root, "img_360", "ring", kWhite, {0.5f, 1.0f}, {0.0f, -170.0f}, {110.0f, 110.0f});
    Label(T(hint), "Hint", "360°", 30.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 60.0f});
    hint->gameObject().SetActive(false);
    hud.img_360 = &hint->gameObject();
}

// The game's own driving buttons: shown with the controls, hidden with them.
GameObject* SimulatorButtons(GameManager& gm, GameplayUIHandler& hud, Transform* root) {
    RectTransform* group = UIFactory::CreateRect(root, "simulatorUI");
    Transform* s = T(group);
    gm.simulatorUI = &group->gameObject();

    // Row 1: indicators, over the steering. They wear a car's blinker symbols (amber heads
    // with no shaft, a red warning triangle) and say what they are, so that they never pass
    // for a second pair of steering arrows.
    auto indicator = [&](const char* name, const char* sprite, const char* word, float column, Vec4 tint) {
        Button* b = RoundButton(s, name, sprite, {0, 0}, {column, kRow1});
        if (Transform* icon = T(b)->Find("Icon")) {
            icon->gameObject().GetComponent<Image>()->color = tint;
            RT(&icon->gameObject())->Place({0.5f, 0.5f}, {0.0f, 12.0f}, {50.0f, 50.0f});
        }
        Text* t = Label(T(b), "Word", word, 19.0f, {0.5f, 0.0f}, {0.0f, 24.0f}, {86.0f, 24.0f}, kWhite);
        t->wrap = false;
        t->bestFit = true;
        t->bestFitMinSize = 12.0f;
        return b;
    };
    const Vec4 amber{1.0f, 0.62f, 0.10f, 1.0f};
    Button* left = indicator("LeftIndicatorBtn", "indicator_left", "TURN", kColumn[0], amber);
    left->onClick.AddListener(&hud, &GameplayUIHandler::LeftIndicatorBtn);
    hud.leftIndYellow = Lamp(left, "leftIndYellow");
    Button* hazard = indicator("BothIndicatorBtn", "hazard", "HAZARD", kColumn[1], Vec4(1.0f, 0.30f, 0.22f, 1.0f));
    hazard->onClick.AddListener(&hud, &GameplayUIHandler::BothIndicatorBtn);
    hud.hazardIndYellow = Lamp(hazard, "hazardIndYellow");
    Button* right = indicator("RightIndicatorBtn", "indicator_right", "TURN", kColumn[2], amber);
    right->onClick.AddListener(&hud, &GameplayUIHandler::RightIndicatorBtn);
    hud.rightIndYellow = Lamp(right, "rightIndYellow");

    // Row 2: lights, engine, controls kind.
    Button* lights = WordButton(s, "Headlights", "LIGHT", {0, 0}, {kColumn[0], kRow2});
    lights->onClick.AddListener(&hud, &GameplayUIHandler::Headlights);
    hud.headLightYellow = Lamp(lights, "headLightYellow");  // the truck starts with its lights off
    Button* engine = WordButton(s, "EngineOn_OffSide", "ENGINE", {0, 0}, {kColumn[1], kRow2});
    engine->onClick.AddListener(&hud, &GameplayUIHandler::EngineOn_OffSide);
    Image* off = UIFactory::CreateImage(T(engine), "engineOnSideImg", "cross", Vec4(1.0f, 0.25f, 0.2f, 0.9f));
    off->raycastTarget = false;
    RT(off)->Stretch(18.0f, 18.0f, 18.0f, 18.0f);
    off->gameObject().SetActive(false);
    hud.engineOnSideImg = &off->gameObject();
    Button* kind = RoundButton(s, "ChangeControls", "white", {0, 0}, {kColumn[2], kRow2});
    kind->onClick.AddListener(&hud, &GameplayUIHandler::ChangeControls);
    if (Transform* icon = T(kind)->Find("Icon")) icon->gameObject().SetActive(false);
    // The icon shows the kind a press switches to.
    Image* wheel = Pic(T(kind), "steerSmallImg", "steering_wheel", kWhite, {0.5f, 0.5f}, {0.0f, 0.0f}, {70.0f, 70.0f});
    RectTransform* arrows = UIFactory::CreateRect(T(kind), "arrowSmallImg");
    Pic(T(arrows), "Left", "arrow_left", kWhite, {0.5f, 0.5f}, {-18.0f, 0.0f}, {40.0f, 40.0f});
    Pic(T(arrows), "Right", "arrow_right", kWhite, {0.5f, 0.5f}, {18.0f, 0.0f}, {40.0f, 40.0f});
    hud.steerSmallImg = &wheel->gameObject();
    hud.arrowSmallImg = &arrows->gameObject();
    arrows->gameObject().SetActive(false);

    // Horn under the right thumb, left of the gear button and above the brake.
    Button* horn = WordButton(s, "HornBtnDown", "HORN", {1, 0}, {-270.0f, 290.0f}, 112.0f);
    horn->onPointerDown.AddListener(&hud, &GameplayUIHandler::HornBtnDown);
    horn->onPointerUp.AddListener(&hud, &GameplayUIHandler::HornBtnUp);
    hud.hornYellowImg = Lamp(horn, "hornYellowImg");

    // Radio down the right edge under the view button, clear of the level bar on any screen.
    Button* radio = WordButton(s, "BGMMusicGameplay", "RADIO", {1, 1}, {-58.0f, -196.0f});
    radio->onClick.AddListener(&hud, &GameplayUIHandler::BGMMusicGameplay);
    Button* fm = WordButton(s, "FMBtnPress", "FM ▶", {1, 1}, {-58.0f, -320.0f});
    fm->onClick.AddListener(&hud, &GameplayUIHandler::FMBtnPress);
    return &group->gameObject();
}

// The cab view's overlay (pillars and a decorative gauge) and its two mirror buttons.
void CabView(GameManager& gm, Transform* root) {
    RectTransform* cab = UIFactory::CreateRect(root, "innerCamParent");
    cab->ignoreSafeArea = true;
    Transform* c = T(cab);
    // The windscreen's frame: pillars down the sides and the roof's edge along the top.
    const Vec4 pillar{0.03f, 0.03f, 0.035f, 0.9f};
    auto bar = [&](const char* name, Vec2 min, Vec2 max, Vec2 pivot, Vec2 size) {
        Image* b = Plate(c, name, pillar, {0.0f, 0.0f}, {0.0f, 0.0f}, size, "white");
        RT(b)->SetAnchors(min, max);
        RT(b)->pivot = pivot;
        RT(b)->anchoredPosition = {0.0f, 0.0f};
        RT(b)->sizeDelta = size;
    };
    bar("Left Pillar", {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {56.0f, 0.0f});
    bar("Right Pillar", {1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {56.0f, 0.0f});
    bar("Roof Edge", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 18.0f});
    // An oil-pressure dial beside the rev counter, its needle swinging.
    Image* dial = Pic(c, "Oil Gauge", "gauge", Vec4(1.0f, 1.0f, 1.0f, 0.85f), {0.5f, 0.0f}, {-300.0f, 80.0f},
                      {170.0f, 170.0f});
    Image* needle = Pic(T(dial), "Oil Needle", "needle", kRed, {0.5f, 0.5f}, {0.0f, 0.0f}, {16.0f, 130.0f});
    RT(needle)->pivot = {0.5f, 0.125f};
    RT(needle)->anchoredPosition = {0.0f, 0.0f};
    needle->transform().SetLocalEulerAngles({0.0f, 0.0f, 60.0f});
    auto* swing = dial->gameObject().AddComponent<NeedleWorking>();
    swing->needleParent = &needle->transform();
    cab->gameObject().SetActive(false);
    gm.innerCamParent = &cab->gameObject();

    RectTransform* mirrors = UIFactory::CreateRect(root, "innerCamLeftRightBtn_Parent");
    auto mirror = [&](const char* name, const char* icon, Vec2 anchor, Vec2 pos, void (GameManager::*down)(),
                      void (GameManager::*up)()) {
        Button* b = UIFactory::CreateButton(T(mirrors), name, "", kKey, {150.0f, 100.0f});
        RT(b)->Place(anchor, pos, {150.0f, 100.0f});
        Pic(T(b), "Icon", icon, kWhite, {0.5f, 0.5f}, {0.0f, 4.0f}, {60.0f, 60.0f});
        b->onPointerDown.AddListener(&gm, down);
        b->onPointerUp.AddListener(&gm, up);
    };
    mirror("LeftInsideDown", "arrow_left", {0.0f, 1.0f}, {300.0f, -200.0f}, &GameManager::LeftInsideDown,
           &GameManager::LeftInsideUp);
    mirror("RightInsideDown", "arrow_right", {1.0f, 1.0f}, {-300.0f, -200.0f}, &GameManager::RightInsideDown,
           &GameManager::RightInsideUp);
    mirrors->gameObject().SetActive(false);
    gm.innerCamLeftRightBtn_Parent = &mirrors->gameObject();

    // Outside the cab: how to look around the truck.
    Text* info = Label(root, "info_UI", "Swipe the screen to look around", 24.0f, {0.5f, 1.0f}, {0.0f, -122.0f},
                       {520.0f, 36.0f}, Vec4(1.0f, 1.0f, 1.0f, 0.75f));
    info->bold = false;
    // A hint, not a label: it shows for two seconds each time the outside view comes back.
    info->gameObject().AddComponent<DeactivateNow>();
    gm.info_UI = &info->gameObject();
}

// The package's gear button also drives the gear picture and the game's gear hints; its
// camera button cycles the career's views.
void RebindPackageButtons(GameManager& gm, CareerHudParts& parts) {
    VehicleTemplates::HudParts& rig = parts.rig;
    if (Button* camera = rig.cameraButton ? rig.cameraButton->GetComponent<Button>() : nullptr) {
        rig.cameraButton->name = "ChangeCameraCustom";
        if (Transform* icon = T(rig.cameraButton)->Find("Icon")) icon->gameObject().SetActive(false);
        Text* word = Label(T(rig.cameraButton), "Word", "VIEW", 30.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 50.0f});
        (void)word;
        camera->onClick.RemoveAllListeners();
        camera->onClick.AddListener(&gm, &GameManager::ChangeCameraCustom);
    }
    Button* gear = rig.gearButton ? rig.gearButton->GetComponent<Button>() : nullptr;
    if (!gear) return;
    Transform* g = T(rig.gearButton);
    Image* up = Pic(g, "gearUp", "circle", kGo, {1.0f, 1.0f}, {14.0f, 14.0f}, {54.0f, 54.0f});
    Label(T(up), "Letter", "D", 32.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {54.0f, 54.0f});
    Image* down = Pic(g, "gearDown", "circle", kRed, {1.0f, 1.0f}, {14.0f, 14.0f}, {54.0f, 54.0f});
    Label(T(down), "Letter", "R", 32.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {54.0f, 54.0f});
    down->gameObject().SetActive(false);
    auto* sprite = rig.gearButton->AddComponent<GearSprite>();
    sprite->gearUp = &up->gameObject();
    sprite->gearDown = &down->gameObject();
    gm.gearSpriteScript = sprite;
    parts.gearSprite = sprite;

    // One binding, so the gear is read before the shift: from reverse the truck goes
    // forward (the guide line goes), otherwise into reverse (the gear hints move on).
    gear->onClick.RemoveAllListeners();
    Ref<GameManager> manager(&gm);
    Ref<RigControls> controls(rig.controls);
    Ref<GearSprite> picture(sprite);
    gear->onClick.AddListener([manager, controls, picture] {
        VehicleRig* vehicle = RigRegistry::activePlayerVehicle();
        if (!vehicle || !controls) return;
        const bool toForward = vehicle->currentGear < 0;
        controls->GearButton();
        if (picture) picture->ChangeGearSprite(toForward ? 1 : -1);
        if (GameManager* m = manager.get()) {
            if (toForward)
                m->GearUpHappen();
            else
                m->GearDownHappen();
        }
    });
}

}  // namespace

void BuildDrivingHud(GameManager& gm, GameplayUIHandler& hud, CareerHudParts& parts) {
    parts.rig = VehicleTemplates::OnScreenControls();
    VehicleTemplates::HudParts& rig = parts.rig;
    parts.rigGroup = rig.canvasObject->AddComponent<CanvasGroup>();
    rig.canvasObject->name = "rig_Canvas";
    parts.rigCanvas = rig.canvas;
    gm.rig_Canvas = rig.canvasObject;
    hud.rig_MobileBtns = rig.controls;
    Transform* root = &rig.canvas->transform();

    // The cab overlay lies under the controls, just above the camera drag area.
    CabView(gm, root);
    if (Transform* cab = gm.innerCamParent ? &gm.innerCamParent->transform() : nullptr) cab->SetSiblingIndex(1);

    parts.simulatorUI = SimulatorButtons(gm, hud, root);
    Minimap(gm, root, parts);
    TopInfo(gm, hud, root);
    RebindPackageButtons(gm, parts);

    // Always in reach while the driving HUD shows (the controls may be off).
    Button* pause = RoundButton(root, "PauseBtnPress", "pause", {1, 1}, {-190.0f, -58.0f});
    pause->onClick.AddListener(&gm, &GameManager::PauseBtnPress);

    // The engine start that begins the level, big, right of the middle.
    RectTransform* start = UIFactory::CreateRect(root, "start_OffbtnMain");
    start->Place({0.5f, 0.5f}, {330.0f, 40.0f}, {250.0f, 250.0f});  // beside the truck, not over it
    Image* glow = Pic(T(start), "Glow", "circle", Vec4(0.95f, 0.25f, 0.15f, 0.35f), {0.5f, 0.5f}, {0.0f, 0.0f},
                      {250.0f, 250.0f});
    auto* pulse = glow->gameObject().AddComponent<Animator>();
    AnimatorState& beat = pulse->AddState("Pulse", 1.2f);
    beat.loop = true;
    beat.LocalScale("").Key(0.0f, Vec3(0.86f)).Key(0.6f, Vec3(1.0f), Ease::OutQuad).Key(1.2f, Vec3(0.86f), Ease::InQuad);
    Button* startBtn = UIFactory::CreateButton(T(start), "EngineStartBtnMain", "", Vec4(0.80f, 0.12f, 0.10f, 1.0f),
                                               {200.0f, 200.0f});
    startBtn->GetComponent<Image>()->SetSprite("circle");
    startBtn->GetComponent<Image>()->type = ImageType::Simple;
    startBtn->GetComponent<Image>()->alphaHitTestMinimumThreshold = 0.5f;
    RT(startBtn)->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});
    if (Transform* t = T(startBtn)->Find("Text")) {
        auto* label = t->gameObject().GetComponent<Text>();
        label->text = "START\nENGINE";
        label->fontSize = 38.0f;
        label->wrap = false;
        RT(label)->Stretch(14.0f, 20.0f, 14.0f, 20.0f);
    }
    startBtn->onClick.AddListener(&hud, &GameplayUIHandler::EngineStartBtnMain);
    start->gameObject().SetActive(false);
    gm.start_OffbtnMain = &start->gameObject();
    hud.start_OffMainBtn = &start->gameObject();

    // The uncouple prompt: the only control while the truck stands at a delivery point.
    RectTransform* detach = UIFactory::CreateRect(root, "detachTrailerUIBtn");
    detach->Place({1.0f, 0.0f}, {-60.0f, 80.0f}, {420.0f, 140.0f});
    Button* detachBtn = TextButton(T(detach), "DeattachTrailerBtn", "UNHOOK TRAILER", kOrange, {0.5f, 0.5f},
                                   {0.0f, 0.0f}, {420.0f, 140.0f});
    detachBtn->onClick.AddListener(&gm, &GameManager::DeattachTrailerBtn);
    detach->gameObject().SetActive(false);
    gm.detachTrailerUIBtn = &detach->gameObject();

    // The tutorial's hands, each by the control it points at.
    // The hand's fingertip (upper left of the picture) rests on the control's middle.
    parts.gasHand = Hand(root, "gasHand", {1.0f, 0.0f}, {-60.0f, 40.0f}, 0.0f);
    parts.steeringHand = Hand(root, "steeringHand", {0.0f, 0.0f}, {340.0f, 25.0f}, 0.0f);
    parts.gearHand = Hand(root, "gearHand", {1.0f, 0.0f}, {-60.0f, 285.0f}, 0.0f);
    gm.gearHand = parts.gearHand;
    auto object = [](Component* c) { return c ? &c->gameObject() : nullptr; };
    parts.gasBtn = object(rig.gas);
    parts.brakeBtn = object(rig.brake);
    parts.leftArrow = object(rig.left);
    parts.rightArrow = object(rig.right);
    parts.gearBtn = rig.gearButton;
}

}  // namespace haulage::career_hud
