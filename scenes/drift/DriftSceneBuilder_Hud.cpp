// The drift race's canvases: the start screen, the cut-scene's skip, the race canvas (count-
// down, place, progress, minimap), the in-race display with its touch controls, the pause
// panel, the finish panel with the win, loss and reward panels, and the fade with the
// loading bar. Buttons are bound to the race's controller and display as the scene binds them.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UI.h"
#include "game/drift/DriftManager.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/KeyHoldButton.h"
#include "game/drift/MiniMap.h"
#include "game/drift/MobileControl.h"
#include "game/drift/PlayerDriftTruck.h"
#include "game/drift/RacePlaceText.h"
#include "game/drift/RigUIDrag.h"
#include "game/drift/RunButton.h"
#include "scenes/career/CareerHudWidgets.h"
#include "scenes/drift/DriftSceneBuilder.h"
#include "scenes/drift/DriftTrack.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace haulage::drift_scene_detail {

using namespace career_hud;

namespace {

// Builds the race's user interface in code and hands its parts to the two objects that run it.
// BuildHud calls one function per canvas; each makes its canvas, fills it with widgets, stores the
// parts that change during a race in fields of DriftManager or GameUIDrift, and binds the buttons
// to methods of those two or of MobileControl. Panels shown on demand are built complete and then
// switched off, so their fields are already set when they are needed. The player's truck must be
// in the manager beforehand, because the cut-scene overlay is attached to it. Numbers given to the
// canvases, not the order of the calls, decide how they stack.
const Vec4 kStarOff{0.28f, 0.30f, 0.36f, 1.0f};  // a star not earned (GameUIDrift turns earned ones white)

// Uses the display's own formatter, so the times on the start card are written just like those
// GameUIDrift formats.
std::string Clock(float seconds) { return GameUIDrift::FormatSeconds(seconds); }

// For buttons that act while held. Buttons that act on a click get a RunButton with a single key
// instead.
void Keys(Button* b, std::vector<std::string> keys) { b->gameObject().AddComponent<KeyHoldButton>()->keys = std::move(keys); }

// A pedal or arrow: held, it holds its input; keys hold it as a finger would.
Button* HoldKey(Transform* parent, std::string name, std::string_view icon, Vec2 anchor, Vec2 pos, float d,
                std::vector<std::string> keys) {
    // Only the look and the keys are set here. The caller must add both the press and the release
    // listener, since without the release the input would stay at its pressed value.
    Button* b = RoundButton(parent, std::move(name), icon, anchor, pos, d);
    Keys(b, std::move(keys));
    return b;
}

// The orders in use are 10 for the race, 12 for the driving display, 15 for the start screen, 16
// for the cut-scene, 25 for pause, 30 for the finish and 45 for the fade. A new canvas has to be
// fitted into this sequence.
Canvas* MakeCanvas(const char* name, int order) { return UIFactory::CreateCanvas(name, order); }

// --- Start screen and cut-scene ----------------------------------------------------------------

void StartScreen(DriftManager& dm, const DriftTrack& track) {
    // Everything hangs under the dimming image, so switching that one object off removes the whole
    // start screen.
    Canvas* canvas = MakeCanvas("StartCanvas", 15);
    Image* dim = Screen(T(canvas), "startPannel", Vec4(0.0f, 0.0f, 0.0f, 0.35f));
    Image* card = Card(T(dim), "StartCard", {880.0f, 680.0f});
    Label(T(card), "TrackNumber", fmt::format("DRIFT RACE {}", track.number), 34.0f, {0.5f, 1.0f}, {0.0f, -60.0f},
          {800.0f, 50.0f}, kOrange);
    Label(T(card), "TrackName", track.name, 64.0f, {0.5f, 1.0f}, {0.0f, -130.0f}, {820.0f, 80.0f});
    // Track numbers count from 1 and the saved results from 0, so race 1 reads the results of
    // level 0.
    const int level = track.number - 1;
    const float best = GameUIDrift::TrackBestTime(level);
    // A best time of zero or less counts as no time yet and shows dashes instead of a false
    // 00:00.00.
    Label(T(card), "TrackBest", best > 0.0f ? "Best: " + Clock(best) : "Best: --:--.--", 36.0f, {0.5f, 1.0f},
          {0.0f, -210.0f}, {800.0f, 50.0f}, kMuted);
    const int stars = GameUIDrift::TrackStars(level);
    // Kept in star order, so index i gives the limit printed under star i + 1.
    const float limits[3] = {track.star1Time, track.star2Time, track.star3Time};
    for (int i = 0; i < 3; ++i) {
        // Three columns around the card's middle: x is -240, 0 and 240 for i = 0, 1 and 2. The
        // star and its time limit share it, so they stay lined up.
        const float x = -240.0f + 240.0f * static_cast<float>(i);
        // Stars fill from the left: with 2 earned, i = 0 and 1 are gold and i = 2 keeps the unlit
        // colour.
        Pic(T(card), fmt::format("TrackStar{}", i + 1), "star", i < stars ? kGold : kStarOff, {0.5f, 1.0f},
            {x, -300.0f}, {86.0f, 86.0f});
        Label(T(card), fmt::format("StarTime{}", i + 1), "under " + Clock(limits[i]), 26.0f, {0.5f, 1.0f},
              {x, -370.0f}, {230.0f, 36.0f}, kMuted);
    }
    Button* start = TextButton(T(card), "StartBtnPress", "START", kGo, {0.5f, 0.0f}, {110.0f, 60.0f}, {400.0f, 120.0f});
    // Added before the listener that hides the screen, so the manager is the first listener
    // registered for the click.
    start->onClick.AddListener(&dm, &DriftManager::StartBtnPress);
    // The listener outlives this function, so it keeps a Ref to the screen and asks for the object
    // again at each click, doing nothing if it is gone.
    Ref<GameObject> screen = &dim->gameObject();
    start->onClick.AddListener([screen] {
        if (GameObject* s = screen.get()) s->SetActive(false);
    });
    start->gameObject().AddComponent<RunButton>()->keyPress = "return";
    Button* home = TextButton(T(card), "Home", "MENU", kBack, {0.5f, 0.0f}, {-250.0f, 60.0f}, {260.0f, 120.0f});
    home->onClick.AddListener(&dm, &DriftManager::Home);
}

void CutSceneOverlay(DriftManager& dm, const DriftTrack& track) {
    // Each link may be missing: no truck (a race built for the opponents alone), no
    // PlayerDriftTruck on it, or no cut-scene object. In any of these cases no overlay is made,
    // and the rest of the display does not depend on it.
    auto* truck = dm.currentPlayerTruck ? dm.currentPlayerTruck->GetComponent<PlayerDriftTruck>() : nullptr;
    GameObject* cs = truck ? truck->startingCutScene.get() : nullptr;
    if (!cs) return;
    Canvas* canvas = MakeCanvas("CutSceneCanvas", 16);
    // As a child of the cut-scene object the overlay is switched on and off with it, so no field
    // of the manager has to hold it.
    canvas->transform().SetParent(&cs->transform());
    // Letterbox bars and the track's name, as a broadcast opens a race.
    Pic(T(canvas), "BarTop", "white", Vec4(0.0f, 0.0f, 0.0f, 0.85f), {0.5f, 1.0f}, {0.0f, 0.0f}, {4000.0f, 120.0f});
    // The bars are 4000 wide, far more than the layout needs, so that they reach both edges on
    // very wide screens too.
    Pic(T(canvas), "BarBottom", "white", Vec4(0.0f, 0.0f, 0.0f, 0.85f), {0.5f, 0.0f}, {0.0f, 0.0f}, {4000.0f, 120.0f});
    Label(T(canvas), "CutSceneTitle", track.name, 56.0f, {0.0f, 0.0f}, {60.0f, 30.0f}, {1000.0f, 70.0f}, kWhite,
          TextAnchor::MiddleLeft);
    Button* skip = TextButton(T(canvas), "DisableStartingCamCS", "SKIP", kBack, {1.0f, 0.0f}, {-40.0f, 20.0f},
                              {220.0f, 84.0f});
    skip->onClick.AddListener(&dm, &DriftManager::DisableStartingCamCS);
    // The start button uses the same key, so return serves both to start and to skip.
    skip->gameObject().AddComponent<RunButton>()->keyPress = "return";
}

// --- Race canvas: count-down, place, progress, minimap -----------------------------------------

void RaceCanvas(DriftManager& dm, GameUIDrift& ui, const DriftTrack& track) {
    Canvas* canvas = MakeCanvas("canvasRace", 10);
    // Unlike the driving display, this canvas is left active when the building ends.
    dm.canvasRace = &canvas->gameObject();
    RectTransform* start = UIFactory::CreateRect(T(canvas), "gameStart");
    start->Stretch();
    // The count-down has its own root beneath the canvas, so it can be hidden without taking the
    // place, the progress and the minimap with it.
    ui.panels.gameStart.root = &start->gameObject();
    Text* count = Label(T(start), "startTimeUI", "", 200.0f, {0.5f, 0.5f}, {0.0f, 80.0f}, {900.0f, 300.0f}, kGold);
    // The source must not sound when the scene opens; it stays silent until something plays it.
    count->gameObject().AddComponent<AudioSource>()->playOnAwake = false;
    ui.panels.gameStart.startTimeUI = count;

    Image* place = Plate(T(canvas), "PlacePlate", kInk, {0.0f, 1.0f}, {kMargin, -kMargin}, {380.0f, 100.0f});
    Text* pos = Label(T(place), "RacePlace", "", 50.0f, {0.0f, 0.5f}, {20.0f, 0.0f}, {240.0f, 90.0f}, kWhite,
                      TextAnchor::MiddleLeft);
    // The component sits on the plate and is given the label it writes to, so the label starts
    // empty.
    place->gameObject().AddComponent<RacePlaceText>()->text = pos;
    // Held by the manager, not by the display object, and anchored to the plate's right edge so
    // that it keeps clear of the place on the left.
    dm.percText = Label(T(place), "percText", "0%", 34.0f, {1.0f, 0.5f}, {-20.0f, 0.0f}, {120.0f, 90.0f}, kMuted,
                        TextAnchor::MiddleRight);

    // The minimap: a camera over the truck looking down into a small picture.
    auto* picture = Assets::Create<RenderTexture>(320, 320, "DriftMiniMap");
    GameObject* camObj = GameObject::Create("miniMapCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 70.0f;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 600.0f;
    // The camera draws into the picture instead of onto the screen. The image made further down
    // shows the same picture, and the two must go on sharing it.
    cam->targetTexture = picture;
    // The camera looks from high above, where the scene's fog would wash out the map.
    cam->allowFog = false;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Vec4(0.1f, 0.12f, 0.14f, 1.0f);
    // Starts far below any real height, so the first centre point replaces it even on a track that
    // lies below zero.
    float top = -1e30f;
    for (const DriftCentrePoint& c : track.centre) top = std::max(top, c.position.y);
    GameObject* plane = GameObject::Create("mapPlane");
    // The plane lies 2 units above the highest point of the centre line: with a top at 12 it is at
    // 14. A track without centre points would leave the start value of -1e30 in place, so the
    // height is then 0.
    plane->transform().SetPosition(Vec3(0.0f, track.centre.empty() ? 0.0f : top + 2.0f, 0.0f));
    auto* map = GameObject::Create("MiniMap")->AddComponent<MiniMap>();
    // MiniMap gets both transforms here, since nothing else in this function moves the camera or
    // ties it to the truck.
    map->mapPlane = &plane->transform();
    map->miniMapCamera = &camObj->transform();
    // Placed under the place and times plates. Those are 380 wide and this frame 260, so the extra
    // 60 on the left centres it below them.
    Image* frame = Plate(T(canvas), "MiniMapFrame", kInk, {0.0f, 1.0f}, {kMargin + 60.0f, -kMargin - 300.0f}, {260.0f, 260.0f});
    Image* view = UIFactory::CreateImage(T(frame), "MiniMapPicture", {}, Vec4(1.0f));
    view->texture = picture;
    view->raycastTarget = false;
    // An inset of 8 on each side leaves 244 by 244 of the 260 frame for the picture. Both are
    // square, so the map is not distorted.
    RT(view)->Stretch(8.0f, 8.0f, 8.0f, 8.0f);
    // The arrow is fixed in the middle of the map, over the picture, and nothing here turns it.
    Pic(T(frame), "MiniMapNorth", "arrow_up", kOrange, {0.5f, 0.5f}, {0.0f, 0.0f}, {36.0f, 36.0f});
}

// --- In-race display -------------------------------------------------------------------------------

void Pedals(Transform* group, MobileControl* mobile, const std::string& suffix) {
    // Called once for each steering layout. The suffix keeps the object names apart
    // ("CarAccelForwardBtn" and "CarAccelForwardBtnTilt"), while both sets drive the same
    // MobileControl.
    Button* gas = HoldKey(group, "CarAccelForwardBtn" + suffix, "pedal_gas", {1.0f, 0.0f}, {-kMargin - 90.0f, kMargin + 110.0f},
                          180.0f, {"up", "w"});
    gas->onPointerDown.AddListener(mobile, &MobileControl::CarAccelForward, 1.0f);
    // Letting go sends 0 to the same method that got 1 on the press; the other pedals follow the
    // same pattern.
    gas->onPointerUp.AddListener(mobile, &MobileControl::CarAccelForward, 0.0f);
    Button* back = HoldKey(group, "CarAccelBackBtn" + suffix, "pedal_brake", {1.0f, 0.0f}, {-kMargin - 300.0f, kMargin + 80.0f},
                           150.0f, {"down", "s"});
    // Reverse and braking go through their own method with a negative value, so a press sends -1
    // and not 1.
    back->onPointerDown.AddListener(mobile, &MobileControl::CarAccelBack, -1.0f);
    back->onPointerUp.AddListener(mobile, &MobileControl::CarAccelBack, 0.0f);
    Button* hand = HoldKey(group, "CarHandBrakeBtn" + suffix, "hand", {1.0f, 0.0f}, {-kMargin - 300.0f, kMargin + 250.0f}, 130.0f,
                           {"space"});
    hand->onPointerDown.AddListener(mobile, &MobileControl::CarHandBrake, true);
    hand->onPointerUp.AddListener(mobile, &MobileControl::CarHandBrake, false);
}

void Controls(GameUIDrift& ui, Transform* play) {
    // One component on the parent of both layouts, so it stays active whichever of the two is
    // showing.
    auto* mobile = play->gameObject().AddComponent<MobileControl>();
    RectTransform* buttons = UIFactory::CreateRect(play, "buttonsUI");
    buttons->Stretch();
    Button* left = HoldKey(T(buttons), "CarSteerLeftBtn", "arrow_left", {0.0f, 0.0f}, {kMargin + 100.0f, kMargin + 110.0f}, 190.0f,
                           {"left", "a"});
    // Steering is signed: -1 is left, 1 is right and 0 is straight, which either arrow sends when
    // it is released.
    left->onPointerDown.AddListener(mobile, &MobileControl::CarSteer, -1.0f);
    left->onPointerUp.AddListener(mobile, &MobileControl::CarSteer, 0.0f);
    Button* right = HoldKey(T(buttons), "CarSteerRightBtn", "arrow_right", {0.0f, 0.0f}, {kMargin + 320.0f, kMargin + 110.0f},
                            190.0f, {"right", "d"});
    right->onPointerDown.AddListener(mobile, &MobileControl::CarSteer, 1.0f);
    right->onPointerUp.AddListener(mobile, &MobileControl::CarSteer, 0.0f);
    Pedals(T(buttons), mobile, "");
    ui.panels.gamePlay.buttonsUI = &buttons->gameObject();

    // The tilt layout has no arrows, only a hint picture in their corner and its own pedals.
    RectTransform* tilt = UIFactory::CreateRect(play, "accelUI");
    tilt->Stretch();
    Pic(T(tilt), "TiltHint", "tilt_phone", kMuted, {0.0f, 0.0f}, {kMargin + 110.0f, kMargin + 110.0f}, {150.0f, 150.0f});
    Pedals(T(tilt), mobile, "Tilt");
    ui.panels.gamePlay.accelUI = &tilt->gameObject();
    // The arrows are the layout shown at first. Only one of the two should be active, since their
    // pedals occupy the same places.
    tilt->gameObject().SetActive(false);
}

void Tachometer(GameUIDrift& ui, Transform* play) {
    // Beside the truck, short of the pedals: the orbit view has the truck at the bottom middle.
    Image* dial = Pic(play, "Tachometer", "gauge", kWhite, {0.5f, 0.0f}, {300.0f, kMargin + 24.0f}, {210.0f, 210.0f});
    // A child of the dial, centred on it, so turning the needle swings it about the middle of the
    // gauge.
    Image* needle = Pic(T(dial), "tachometerNeedle", "needle", kRed, {0.5f, 0.5f}, {0.0f, 0.0f}, {22.0f, 160.0f});
    ui.carUI.tachometerNeedle = needle;
    ui.carUI.speedText = Label(T(dial), "speedText", "0", 48.0f, {0.5f, 0.5f}, {0.0f, -40.0f}, {170.0f, 60.0f});
    Label(T(dial), "SpeedUnit", "KM/H", 17.0f, {0.5f, 0.5f}, {0.0f, -74.0f}, {140.0f, 22.0f}, kMuted);
    ui.carUI.GearText = Label(T(dial), "GearText", "N", 38.0f, {0.5f, 0.5f}, {0.0f, 34.0f}, {80.0f, 50.0f});
    Image* bar = Plate(play, "BoostBarBack", kInk, {0.5f, 0.0f}, {300.0f, kMargin}, {240.0f, 18.0f});
    Image* fill = Pic(T(bar), "barShiftGUI", "white", kOrange, {0.0f, 0.5f}, {4.0f, 0.0f}, {232.0f, 10.0f});
    // With the pivot on the left edge the bar keeps its left end when its width or scale changes.
    // It starts 4 in from the back plate and is 232 of its 240 wide, which leaves 4 on the right
    // as well.
    RT(fill)->pivot = {0.0f, 0.5f};
    ui.carUI.barShiftGUI = fill;
}

void Timing(GameUIDrift& ui, Transform* play) {
    // A reference, not a copy: the assignments below must land in the display's own fields.
    GameUIDrift::GamePlay& g = ui.panels.gamePlay;
    Image* plate = Plate(play, "TimesPlate", kInk, {0.0f, 1.0f}, {kMargin, -kMargin - 115.0f}, {380.0f, 150.0f});
    g.currentTime = Label(T(plate), "currentTime", "Time: 00:00.00", 34.0f, {0.0f, 1.0f}, {20.0f, -8.0f}, {350.0f, 44.0f}, kWhite,
                          TextAnchor::MiddleLeft);
    g.bestTime = Label(T(plate), "bestTime", "Best: 00:00.00", 28.0f, {0.0f, 1.0f}, {20.0f, -56.0f}, {350.0f, 40.0f}, kMuted,
                       TextAnchor::MiddleLeft);
    g.penaltyText = Label(T(plate), "penaltyText", "Penalty: 00:00.00", 28.0f, {0.0f, 1.0f}, {20.0f, -100.0f}, {350.0f, 40.0f},
                          kWhite, TextAnchor::MiddleLeft);

    // The drift gauge: fills with the drift counter, spins while a drift scores.
    Image* ring = Pic(play, "DriftGaugeBack", "ring", Vec4(1.0f, 1.0f, 1.0f, 0.3f), {0.5f, 1.0f}, {0.0f, -kMargin - 90.0f},
                      {170.0f, 170.0f});
    // The same size as the faint ring behind it, so the part not yet filled still shows as a pale
    // track.
    Image* wheel = Pic(T(ring), "driftWheel", "ring", kOrange, {0.5f, 0.5f}, {0.0f, 0.0f}, {170.0f, 170.0f});
    wheel->type = ImageType::Filled;
    wheel->fillMethod = FillMethod::Radial360;
    // Empty until the first drift; the filled type makes this a share of the circle, from 0 to 1.
    wheel->fillAmount = 0.0f;
    g.driftWheel = wheel;
    g.driftText = Label(T(ring), "driftText", "", 46.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {160.0f, 60.0f});
    Text* x = Label(play, "driftXText", "1X", 54.0f, {0.5f, 1.0f}, {150.0f, -kMargin - 90.0f}, {120.0f, 70.0f}, kGold);
    auto* pop = x->gameObject().AddComponent<Animator>();
    // Drops from 1.6 times to full size in 0.35 seconds. The back easing runs slightly past the
    // target before settling, which gives the bounce.
    pop->AddState("Pop", 0.35f).ScaleLocal("", Vec3(1.6f), Vec3(1.0f), Ease::OutBack);
    x->gameObject().SetActive(false);
    g.driftXText = x;
    g.driftCoins = Label(play, "driftCoins", "Drift Coins: 0", 30.0f, {0.5f, 1.0f}, {0.0f, -kMargin - 200.0f}, {460.0f, 44.0f},
                         kGold);

    Image* wrong = Plate(play, "wrongWay", kRed, {0.5f, 0.5f}, {0.0f, 120.0f}, {560.0f, 120.0f});
    Label(T(wrong), "WrongWayText", "WRONG WAY", 64.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {540.0f, 110.0f});
    // The plate is hidden together with its text, because the label is its child.
    wrong->gameObject().SetActive(false);
    g.wrongWay = wrong;
    // Not switched off like the wrong-way plate: at rest it stays on screen as a faint sign with
    // an alpha of 0.2.
    Image* brake = Pic(play, "brakeWarning", "hazard", Vec4(1.0f, 1.0f, 1.0f, 0.2f), {0.5f, 1.0f}, {-190.0f, -kMargin - 90.0f},
                       {90.0f, 90.0f});
    g.brakeWarning = brake;
}

void RaceButtons(DriftManager& dm, GameUIDrift& ui, Transform* play) {
    Button* pause = RoundButton(play, "PauseGame", "pause", {1.0f, 1.0f}, {-kMargin - 60.0f, -kMargin - 60.0f});
    // Both objects have a part in pausing, and the display's listener is added before the
    // manager's. The resume button adds its pair in the same order.
    pause->onClick.AddListener(&ui, &GameUIDrift::PauseGame);
    pause->onClick.AddListener(&dm, &DriftManager::PauseBtnPress);
    pause->gameObject().AddComponent<RunButton>()->keyPress = "escape";
    // The three buttons stand 130 apart, at 60, 190 and 320 from the right margin; a fourth would
    // go at 450.
    Button* cam = WordButton(play, "SwitchCamBtnPress", "CAM", {1.0f, 1.0f}, {-kMargin - 190.0f, -kMargin - 60.0f});
    cam->onClick.AddListener(&dm, &DriftManager::SwitchCamBtnPress);
    cam->gameObject().AddComponent<RunButton>()->keyPress = "c";
    Button* reset = RoundButton(play, "ResetPlayerTruck", "restart", {1.0f, 1.0f}, {-kMargin - 320.0f, -kMargin - 60.0f});
    reset->onClick.AddListener(&dm, &DriftManager::ResetPlayerTruck);
    reset->gameObject().AddComponent<RunButton>()->keyPress = "r";

    // The nitro: its reserve round the boost button, shown once a pick-up was driven through.
    Image* gauge = Pic(play, "NitroGauge", "circle", kInk, {1.0f, 0.0f}, {-kMargin - 90.0f, kMargin + 360.0f}, {170.0f, 170.0f});
    Image* fill = Pic(T(gauge), "nitroFiller", "ring", Vec4(0.3f, 0.8f, 1.0f, 1.0f), {0.5f, 0.5f}, {0.0f, 0.0f}, {170.0f, 170.0f});
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Radial360;
    fill->fillAmount = 0.0f;
    dm.nitroFiller = fill;
    Button* boost = WordButton(T(gauge), "Booster", "NITRO", {0.5f, 0.5f}, {0.0f, 0.0f}, 130.0f, kBlue);
    // The boost lasts as long as the press: 1 on the way down and 0 on release, for a finger or
    // for either shift key.
    boost->onPointerDown.AddListener(&dm, &DriftManager::Booster, 1);
    boost->onPointerUp.AddListener(&dm, &DriftManager::Booster, 0);
    Keys(boost, {"left shift", "right shift"});
    // The manager gets the gauge, not the button inside it, so that showing one object brings up
    // the ring and the button together.
    dm.boosterBtn = &gauge->gameObject();
    gauge->gameObject().SetActive(false);

    // Finger drags anywhere else turn the orbit camera.
    Image* drag = UIFactory::CreateImage(play, "RigUIDrag", "white", Vec4(0.0f));
    RT(drag)->Stretch();
    drag->gameObject().AddComponent<RigUIDrag>();
    drag->transform().SetSiblingIndex(0);  // beneath every control
}

void DriftRaceCanvas(DriftManager& dm, GameUIDrift& ui) {
    Canvas* canvas = MakeCanvas("canvasDriftRace", 12);
    dm.canvasDriftRace = &canvas->gameObject();
    RectTransform* play = UIFactory::CreateRect(T(canvas), "gamePlay");
    play->Stretch();
    ui.panels.gamePlay.root = &play->gameObject();
    // This must not be moved behind the others without care: it puts the drag area at the bottom
    // of the siblings, and whatever is created later lands above it.
    RaceButtons(dm, ui, T(play));
    Controls(ui, T(play));
    Tachometer(ui, T(play));
    Timing(ui, T(play));
    // Switched off only after its contents are built. The manager holds the canvas and the display
    // holds the inner root, so each can hide the controls by its own object.
    canvas->gameObject().SetActive(false);
}

// --- Pause ---------------------------------------------------------------------------------------

void PausePanel(DriftManager& dm, GameUIDrift& ui) {
    Canvas* canvas = MakeCanvas("PauseCanvas", 25);
    Image* dim = Screen(T(canvas), "pausePannel");
    dim->raycastTarget = true;  // nothing beneath takes a touch while paused
    Image* card = Card(T(dim), "PauseCard", {760.0f, 620.0f});
    Label(T(card), "PauseTitle", "PAUSED", 70.0f, {0.5f, 1.0f}, {0.0f, -70.0f}, {700.0f, 90.0f});
    // Both toggles are created switched on, and the listeners are added afterwards, so building
    // the panel does not report a change.
    Toggle* sound = UIFactory::CreateToggle(T(card), "audioToggle", "Sound", true);
    RT(sound)->Place({0.5f, 1.0f}, {-150.0f, -190.0f}, {260.0f, 70.0f});
    sound->onValueChanged.AddListener(&ui, &GameUIDrift::DisableAudio);
    Toggle* music = UIFactory::CreateToggle(T(card), "musicToggle", "Music", true);
    RT(music)->Place({0.5f, 1.0f}, {150.0f, -190.0f}, {260.0f, 70.0f});
    music->onValueChanged.AddListener(&ui, &GameUIDrift::DisableMusic);
    ui.panels.gamePuased.audioToggle = sound;
    ui.panels.gamePuased.musicToggle = music;
    Button* resume = TextButton(T(card), "ResumeGame", "RESUME", kGo, {0.5f, 0.0f}, {0.0f, 250.0f}, {460.0f, 110.0f});
    resume->onClick.AddListener(&ui, &GameUIDrift::ResumeGame);
    resume->onClick.AddListener(&dm, &DriftManager::ResumeBtnPress);
    resume->gameObject().AddComponent<RunButton>()->keyPress = "escape";
    Button* restart = TextButton(T(card), "RestartGame", "RESTART", kBlue, {0.5f, 0.0f}, {-125.0f, 100.0f}, {230.0f, 100.0f});
    restart->onClick.AddListener(&ui, &GameUIDrift::RestartGame);
    // Restart and menu go to the display object here, while the buttons of the same kind on the
    // finish panel call the manager.
    Button* menu = TextButton(T(card), "MainMenu", "MENU", kBack, {0.5f, 0.0f}, {125.0f, 100.0f}, {230.0f, 100.0f});
    menu->onClick.AddListener(&ui, &GameUIDrift::MainMenu);
    // The display and the manager both point to this one object, so either of them hiding it hides
    // it for the other too.
    ui.panels.gamePuased.root = &dim->gameObject();
    dm.pausePannel = &dim->gameObject();
    dim->gameObject().SetActive(false);
}

// --- Finish ----------------------------------------------------------------------------------------

Image* Banner(Transform* canvas, const char* name, const char* text, Vec4 color) {
    // The win and loss banners are built at the same spot, so only one may be shown at a time.
    Image* b = Plate(canvas, name, color, {0.5f, 0.5f}, {0.0f, 420.0f}, {900.0f, 150.0f});
    Label(T(b), "BannerText", text, 90.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 140.0f});
    b->gameObject().SetActive(false);
    return b;
}

void FinishPanels(DriftManager& dm, GameUIDrift& ui, const DriftTrack& track) {
    Canvas* canvas = MakeCanvas("FinishCanvas", 30);
    GameUIDrift::GameFinish& f = ui.panels.gameFinish;
    Image* dim = Screen(T(canvas), "gameFinish");
    dim->raycastTarget = true;
    f.root = &dim->gameObject();
    // Lowered by 40 to make room for the banner: the card's top edge is then at 340, and the
    // banner, 150 high around 420, ends at 345.
    Image* card = Card(T(dim), "FinishCard", {1100.0f, 760.0f}, {0.0f, -40.0f});
    dm.playerPosRankUI = Label(T(card), "playerPosRankUI", "", 110.0f, {0.5f, 1.0f}, {0.0f, -30.0f}, {600.0f, 130.0f}, kGold);
    Label(T(card), "FinishTrack", track.name, 34.0f, {0.5f, 1.0f}, {0.0f, -165.0f}, {900.0f, 44.0f}, kMuted);
    // The display has three separately named star fields; pointers to them let one loop fill them
    // in order.
    Ref<Image>* starRefs[3] = {&f.stars.Star1, &f.stars.Star2, &f.stars.Star3};
    for (int i = 0; i < 3; ++i)
        *starRefs[i] = Pic(T(card), fmt::format("Star{}", i + 1), "star", kStarOff, {0.5f, 1.0f},
                           {-130.0f + 130.0f * static_cast<float>(i), -260.0f - (i == 1 ? 20.0f : 0.0f)}, {120.0f, 120.0f});
    // The display gets the same limits that the start card prints, so what the player was promised
    // is what the stars are judged by.
    f.stars.Star1Time = track.star1Time;
    f.stars.Star2Time = track.star2Time;
    f.stars.Star3Time = track.star3Time;
    // Left column for the times. The second helper makes the right column for the prizes, and
    // equal y values keep the two in line. The texts stay empty until a race ends.
    auto row = [&](const char* name, float y, Vec4 color) {
        return Label(T(card), name, "", 36.0f, {0.5f, 1.0f}, {-230.0f, y}, {440.0f, 48.0f}, color, TextAnchor::MiddleLeft);
    };
    auto row2 = [&](const char* name, float y, Vec4 color) {
        return Label(T(card), name, "", 36.0f, {0.5f, 1.0f}, {250.0f, y}, {440.0f, 48.0f}, color, TextAnchor::MiddleLeft);
    };
    f.yourTime = row("yourTime", -380.0f, kWhite);
    f.penaltyTime = row("penaltyTime", -430.0f, kMuted);
    f.bestTime = row("bestTime", -480.0f, kMuted);
    f.racePrize = row2("racePrize", -380.0f, kWhite);
    f.driftPrize = row2("driftPrize", -430.0f, kWhite);
    f.totalPrize = row2("totalPrize", -480.0f, kGold);

    Button* next = TextButton(T(card), "nextBtn", "NEXT", kGo, {0.5f, 0.0f}, {300.0f, 90.0f}, {300.0f, 110.0f});
    next->onClick.AddListener(&dm, &DriftManager::DriftingLevelComplete);
    // Kept as an object beside the grey sprite below, so the manager can reach the button as well
    // as its alternative picture.
    dm.nextBtn = &next->gameObject();
    dm.greyNextSprite = SpriteAtlas::Get("outline");
    Button* restart = TextButton(T(card), "Restart", "RESTART", kBlue, {0.5f, 0.0f}, {0.0f, 90.0f}, {260.0f, 110.0f});
    restart->onClick.AddListener(&dm, &DriftManager::Restart);
    Button* home = TextButton(T(card), "Home", "MENU", kBack, {0.5f, 0.0f}, {-290.0f, 90.0f}, {260.0f, 110.0f});
    home->onClick.AddListener(&dm, &DriftManager::Home);
    dim->gameObject().SetActive(false);

    // The banners hang on the canvas and not on the finish screen, so each is shown or hidden on
    // its own.
    dm.victoryUIScreen = &Banner(T(canvas), "victoryUIScreen", "YOU WIN!", kGo)->gameObject();
    dm.lossUIScreen = &Banner(T(canvas), "lossUIScreen", "TRY AGAIN", kRed)->gameObject();

    // The reward offer: the coins for watching an advert.
    Image* rdim = Screen(T(canvas), "amazingDriveRewardPannel");
    rdim->raycastTarget = true;
    Image* rcard = Card(T(rdim), "RewardCard", {820.0f, 560.0f});
    Label(T(rcard), "RewardTitle", "AMAZING DRIVE!", 64.0f, {0.5f, 1.0f}, {0.0f, -80.0f}, {780.0f, 84.0f}, kGold);
    Label(T(rcard), "RewardOffer", "Watch an advert to win", 34.0f, {0.5f, 1.0f}, {0.0f, -160.0f}, {780.0f, 44.0f}, kMuted);
    Pic(T(rcard), "RewardCoin", "coin", kGold, {0.5f, 1.0f}, {-120.0f, -250.0f}, {90.0f, 90.0f});
    dm.rewardAmountText = Label(T(rcard), "rewardAmountText", "0", 70.0f, {0.5f, 1.0f}, {60.0f, -250.0f}, {300.0f, 90.0f});
    dm.adNotifyText = Label(T(rcard), "adNotifyText", "", 30.0f, {0.5f, 0.0f}, {0.0f, 200.0f}, {760.0f, 40.0f}, kOrange);
    Button* watch = TextButton(T(rcard), "WatchRewardedAdBtnPress", "WATCH AD", kGo, {0.5f, 0.0f}, {0.0f, 100.0f}, {420.0f, 110.0f});
    watch->onClick.AddListener(&dm, &DriftManager::WatchRewardedAdBtnPress);
    Button* close = RoundButton(T(rcard), "CloseAmazingRewardUIPannel", "cross", {1.0f, 1.0f}, {-50.0f, -50.0f}, 80.0f, kBack);
    close->onClick.AddListener(&dm, &DriftManager::CloseAmazingRewardUIPannel);
    dm.amazingDriveRewardPannel = &rdim->gameObject();
    rdim->gameObject().SetActive(false);

    // The last child of this canvas, so it appears over the reward card if both are active.
    Image* congrats = Plate(T(canvas), "congratulationsPannel", kGo, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 220.0f});
    Label(T(congrats), "CongratulationsText", "CONGRATULATIONS!", 70.0f, {0.5f, 0.5f}, {0.0f, 30.0f}, {880.0f, 90.0f});
    Label(T(congrats), "CongratulationsCoins", "The coins are yours", 34.0f, {0.5f, 0.5f}, {0.0f, -50.0f}, {880.0f, 44.0f});
    dm.congratulationsPannel = &congrats->gameObject();
    congrats->gameObject().SetActive(false);
}

// --- Fade and loading ------------------------------------------------------------------------------

void FadeAndLoading(GameUIDrift& ui) {
    Canvas* canvas = MakeCanvas("FadeCanvas", 45);
    // Starts fully transparent; the animator below changes only its alpha.
    Image* black = Screen(T(canvas), "FadeBackGround", Vec4(0.0f, 0.0f, 0.0f, 0.0f));
    auto* anim = black->gameObject().AddComponent<Animator>();
    auto alpha = [](GameObject& o, const float& a) { SetAlpha(o, a); };
    anim->AddBool("FadeOut");
    // The resting state holds the alpha at 0, so the screen stays clear until FadeOut is set.
    anim->AddState("Clear").Property<float>("", alpha).Key(0.0f, 0.0f);
    // The fade takes 1.2 seconds and starts gently: with the quadratic easing, half-way through at
    // 0.6 seconds the alpha is only 0.25.
    anim->AddState("Fade Out", 1.2f).Property<float>("", alpha).Key(0.0f, 0.0f).Key(1.2f, 1.0f, Ease::InQuad);
    // There is no transition back, so clearing the flag does not bring the picture up again.
    anim->AddTransition("Clear", "Fade Out").When("FadeOut", true);
    ui.panels.gameStart.FadeBackGround = anim;

    // Created after the black image and opaque, so the loading screen remains visible when the
    // fade has reached full black.
    Image* loading = Screen(T(canvas), "loading", Vec4(0.02f, 0.03f, 0.05f, 1.0f));
    Label(T(loading), "LoadingText", "LOADING...", 50.0f, {0.5f, 0.5f}, {0.0f, 60.0f}, {800.0f, 70.0f});
    Image* back = Plate(T(loading), "LoadingBarBack", kInk, {0.5f, 0.5f}, {0.0f, -30.0f}, {900.0f, 40.0f});
    Image* bar = Pic(T(back), "loadingBar", "white", kOrange, {0.5f, 0.5f}, {0.0f, 0.0f}, {890.0f, 30.0f});
    // Filled from one side by its amount: at 0.5, 445 of its 890 units show.
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.0f;
    ui.panels.gameStart.loading = &loading->gameObject();
    ui.panels.gameStart.loadingBar = bar;
    loading->gameObject().SetActive(false);
}

}  // namespace

// Call this once per scene, with the truck already set in the manager. The steps do not read each
// other's results, so the order matters little, but each one sets fields that the manager or the
// display uses later.
void BuildHud(DriftManager& dm, GameUIDrift& ui, const DriftTrack& track) {
    RaceCanvas(dm, ui, track);
    DriftRaceCanvas(dm, ui);
    StartScreen(dm, track);
    CutSceneOverlay(dm, track);
    PausePanel(dm, ui);
    FinishPanels(dm, ui, track);
    FadeAndLoading(ui);
}

}  // namespace haulage::drift_scene_detail
