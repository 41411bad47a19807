// The parking HUD: on-screen controls, hits left, pause and reset, the top camera's
// picture, the gear indicator, the pause panel, both result screens and the unlock panel.
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UI.h"
#include "game/frontend/DrivingControlsSetting.h"
#include "game/frontend/SettingPannelAssigner.h"
#include "game/parking/LevelCompleteParkingSound.h"
#include "game/parking/ParkingLevelComplete.h"
#include "game/parking/ParkingLevelFailPannel.h"
#include "game/parking/ParkingManager.h"
#include "game/parking/ParkingUIManager.h"
#include "packages/vehicle/RigControls.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "scenes/parking/ParkingSceneBuilder.h"

#include <string>

namespace haulage::parking_detail {

namespace {

// The HUD's palette. kGreen goes with moving on (the win track, NEXT, RESUME, CLAIM, the forward
// gear) and kRed with failure and the reverse gear.
const Vec4 kGreen{0.18f, 0.72f, 0.30f, 1.0f};
const Vec4 kRed{0.86f, 0.16f, 0.12f, 1.0f};
const Vec4 kYellow{0.98f, 0.80f, 0.12f, 1.0f};
// The alpha of 0.75 lets the course show through the hits box; kStep is opaque, so an empty track
// slot reads the same on any card.
const Vec4 kDark{0.05f, 0.06f, 0.08f, 0.75f};
const Vec4 kStep{0.16f, 0.18f, 0.22f, 1.0f};

// The callers use the result without a check, so pass only components whose object has a
// RectTransform, as those made by UIFactory do.
RectTransform* RectOf(Component* c) { return c->GetComponent<RectTransform>(); }

// The anchor is a point of the parent given as fractions, with {0.5, 1} the middle of the top
// edge, and pos is the offset from it with y upwards. A title at pos y -70 therefore hangs 70
// units below the top of its card.
Text* Label(Transform* parent, const std::string& name, const std::string& text, float size, Vec2 anchor, Vec2 pos,
            Vec2 box, Vec4 color = UIFactory::textColor) {
    Text* t = UIFactory::CreateText(parent, name, text, size, TextAnchor::MiddleCenter, color);
    t->bold = true;
    t->shadow = true;
    RectOf(t)->Place(anchor, pos, box);
    return t;
}

// T is deduced from the target, so one helper serves ParkingUIManager, ParkingManager and
// SettingPannelAssigner alike. The target must exist before the button is made. The size goes to
// the factory and to Place, which keeps the two in agreement.
template <class T>
Button* ButtonTo(Transform* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 pos, T* target,
                 void (T::*method)(), Vec4 color = UIFactory::buttonColor, Vec2 size = {300.0f, 110.0f}) {
    Button* b = UIFactory::CreateButton(parent, name, label, color, size);
    RectOf(b)->Place(anchor, pos, size);
    b->onClick.AddListener(target, method);
    return b;
}

// Like ButtonTo, but for a square button with a picture in place of a caption; one number gives
// both sides.
template <class T>
Button* IconTo(Transform* parent, const std::string& name, std::string_view icon, Vec2 anchor, Vec2 pos, T* target,
               void (T::*method)(), float size = 110.0f) {
    Button* b = UIFactory::CreateIconButton(parent, name, icon, Vec4(0.12f, 0.14f, 0.18f, 0.85f), size);
    RectOf(b)->Place(anchor, pos, {size, size});
    b->onClick.AddListener(target, method);
    return b;
}

// A dark cover at 0.82 alpha for the pause, result and unlock screens. Ignoring the safe area
// carries it to the screen's real edges, so no bright strip is left beside a notch.
Image* FullScreen(Transform* parent, const std::string& name) {
    Image* p = UIFactory::CreatePanel(parent, name, Vec4(0.02f, 0.03f, 0.05f, 0.82f), "white");
    RectOf(p)->ignoreSafeArea = true;
    return p;
}

// The cards keep to the default panel look and sit in the middle of their screen; what goes on
// them is anchored to the card and not to the screen.
Image* Card(Transform* parent, const std::string& name, Vec2 size) {
    Image* c = UIFactory::CreatePanel(parent, name);
    RectOf(c)->Place({0.5f, 0.5f}, {0.0f, 0.0f}, size);
    return c;
}

// One step of a track: a dark slot with its number; the caller fills it.
RectTransform* Slot(Transform* group, int k, int indexInGroup) {
    Image* back = UIFactory::CreateImage(group, "Step " + std::to_string(k), "rounded", kStep);
    back->type = ImageType::Sliced;
    // The slots are 160 wide and start 176 apart, which leaves gaps of 16. Index 0 goes to x = 20
    // and index 4 to x = 724, inside the 920 wide frame. The place comes from the index in the
    // group (0 to 4), while k (1 to 10) gives only the name.
    RectOf(back)->Place({0.0f, 0.5f}, {20.0f + 176.0f * static_cast<float>(indexInGroup), 0.0f}, {160.0f, 60.0f});
    return RectOf(back);
}

// Both pointers lead to the same object: the frame is what the screen component is given, and
// steps is its transform, the parent of the slots. Hiding the frame therefore hides its label and
// five slots too.
struct Group {
    GameObject* frame;
    Transform* steps;
};

// A first of 1 gives "COURSES 1 - 5" and a first of 6 gives "COURSES 6 - 10". Both groups of a
// screen take the same place on the card and are left active here; the screen component gets their
// frames as outerRotater1 and outerRotater2 to tell them apart.
Group TrackGroup(Transform* parent, const std::string& name, int first) {
    Image* frame = UIFactory::CreateImage(parent, name, "outline", Vec4(1.0f, 1.0f, 1.0f, 0.6f));
    frame->type = ImageType::Sliced;
    RectOf(frame)->Place({0.5f, 0.5f}, {0.0f, -50.0f}, {920.0f, 130.0f});
    Label(&frame->transform(), "Group Label", "COURSES " + std::to_string(first) + " - " + std::to_string(first + 4), 26.0f,
          {0.5f, 1.0f}, {0.0f, 22.0f}, {500.0f, 40.0f});
    return {&frame->gameObject(), &frame->transform()};
}

// Call this after the slot's fills are made, so that the number is a later child and stays
// readable on top of the colour.
void NumberOn(Transform* slot, int k) {
    Text* t = UIFactory::CreateText(slot, "Number", std::to_string(k), 30.0f);
    t->bold = true;
}

// Builds the win screen, giving its components their texts, tracks and sounds as each is made,
// then hides it and hands it to the manager. A new field of ParkingLevelComplete has to be set
// here before the screen is first opened.
void WinScreen(ParkingManager& manager, ParkingUIManager& ui, Transform* canvas) {
    Image* screen = FullScreen(canvas, "levelCompletePannel");
    Transform* s = &screen->transform();
    // The sounds sit on the screen itself, ahead of the components that play them as it
    // opens (a source plays only once it is enabled itself).
    GameObject* audio = &screen->gameObject();
    // Each call adds one more source to the screen's object. With playOnAwake off, the five stay
    // silent when the screen opens until a component plays them.
    auto src = [audio](std::shared_ptr<AudioClip> clip) {
        auto* a = audio->AddComponent<AudioSource>();
        a->clip = std::move(clip);
        a->playOnAwake = false;
        return a;
    };
    AudioSource* gameWin = src(ClipFactory::Victory());
    AudioSource* loadingBar = src(ClipFactory::Swish());
    AudioSource* star = src(ClipFactory::Coin());
    // The same clip factory as the loading bar, but on a source of its own, so playing or stopping
    // one sound does not cut the other.
    AudioSource* swish = src(ClipFactory::Swish());
    AudioSource* countown = src(ClipFactory::Beep(false));
    auto* win = screen->gameObject().AddComponent<ParkingLevelComplete>();
    auto* sound = screen->gameObject().AddComponent<LevelCompleteParkingSound>();
    sound->gameWin = gameWin;
    sound->loadingBar = loadingBar;
    sound->star = star;
    sound->swish = swish;
    sound->countown = countown;
    Image* card = Card(s, "Win Card", {1100.0f, 760.0f});
    Transform* c = &card->transform();
    Label(c, "Win Title", "PARKED SUCCESSFULLY!", 64.0f, {0.5f, 1.0f}, {0.0f, -70.0f}, {1000.0f, 90.0f}, kYellow);
    Label(c, "Course Label", "COURSE", 34.0f, {0.5f, 1.0f}, {-60.0f, -160.0f}, {240.0f, 60.0f});
    // The "1" is only a starting text; the component keeps the label so the number can be changed
    // later.
    win->levelNoText = Label(c, "levelNoText", "1", 48.0f, {0.5f, 1.0f}, {90.0f, -160.0f}, {120.0f, 60.0f}, kYellow);
    Image* coin = UIFactory::CreateImage(c, "Coin", "coin");
    RectOf(coin)->Place({0.5f, 1.0f}, {-90.0f, -240.0f}, {64.0f, 64.0f});
    // The amount is read from the manager's constant, so the screen follows when the reward is
    // changed.
    Label(c, "Reward Text", "+" + std::to_string(ParkingManager::coinsPerWin), 44.0f, {0.5f, 1.0f}, {30.0f, -240.0f},
          {200.0f, 64.0f}, kYellow);

    // The numbered fields cannot be reached by index, so these tables of pointers to them let the
    // loop below fill them. The order matters: entry k - 1 must be the field for course k, so
    // course 7 writes through fillers[6] into filler7.
    Ref<GameObject>* fillers[] = {&win->filler1, &win->filler2, &win->filler3, &win->filler4, &win->filler5,
                                  &win->filler6, &win->filler7, &win->filler8, &win->filler9, &win->filler10};
    Ref<GameObject>* ticks[] = {&win->tick1, &win->tick2, &win->tick3, &win->tick4, &win->tick5,
                                &win->tick6, &win->tick7, &win->tick8, &win->tick9, &win->tick10};
    for (int g = 0; g < 2; ++g) {
        Group group = TrackGroup(c, g == 0 ? "outerRotater1" : "outerRotater2", g * 5 + 1);
        (g == 0 ? win->outerRotater1 : win->outerRotater2) = group.frame;
        for (int i = 0; i < 5; ++i) {
            // k runs from 1 to 10 across both groups: g = 1 and i = 2 give 1 * 5 + 2 + 1 = 8, the
            // third slot of the second group.
            int k = g * 5 + i + 1;
            RectTransform* slot = Slot(group.steps, k, i);
            // The fill amount starts at 0, so the step looks empty although its object is active;
            // raising the amount makes the green grow sideways.
            Image* fill = UIFactory::CreateFillImage(&slot->transform(), "filler" + std::to_string(k), "white",
                                                     FillMethod::Horizontal, 0.0f, kGreen);
            // The inset of 4 on each side leaves the dark slot visible as a border round the fill.
            RectOf(fill)->Stretch(4.0f, 4.0f, 4.0f, 4.0f);
            *fillers[k - 1] = &fill->gameObject();
            NumberOn(&slot->transform(), k);
            Image* tick = UIFactory::CreateImage(&slot->transform(), "tick" + std::to_string(k), "tick", Vec4(1.0f));
            // The offset of 14 both ways pushes the tick out past the slot's top right corner,
            // clear of the number.
            RectOf(tick)->Place({1.0f, 1.0f}, {14.0f, 14.0f}, {48.0f, 48.0f});
            tick->gameObject().SetActive(false);
            *ticks[k - 1] = &tick->gameObject();
        }
    }
    ButtonTo(c, "MenuBtnPress", "MENU", {0.5f, 0.0f}, {-340.0f, 60.0f}, &ui, &ParkingUIManager::MenuBtnPress,
             Vec4(0.35f, 0.38f, 0.45f, 1.0f));
    // The win screen has a restart of its own. The fail and pause panels use RestartOnFail, since
    // there is no win to take back there.
    ButtonTo(c, "RestartBtnPress", "RESTART", {0.5f, 0.0f}, {0.0f, 60.0f}, &ui, &ParkingUIManager::RestartBtnPress,
             UIFactory::accentColor);
    ButtonTo(c, "NextBtnPress", "NEXT", {0.5f, 0.0f}, {340.0f, 60.0f}, &ui, &ParkingUIManager::NextBtnPress, kGreen);

    // Hidden as the last step, with everything on it wired; the manager opens it through the
    // pointer set next.
    screen->gameObject().SetActive(false);
    manager.levelCompletePannel = &screen->gameObject();
}

// Laid out like the win screen, but each step carries two colours and there is no way on to the
// next course, only the menu and a retry.
void FailScreen(ParkingManager& manager, ParkingUIManager& ui, Transform* canvas) {
    Image* screen = FullScreen(canvas, "levelFailPannel");
    Transform* s = &screen->transform();
    auto* lose = screen->gameObject().AddComponent<AudioSource>();  // ahead of the screen that plays it
    lose->clip = ClipFactory::Fail();
    lose->playOnAwake = false;
    auto* fail = screen->gameObject().AddComponent<ParkingLevelFailPannel>();
    Image* card = Card(s, "Fail Card", {1100.0f, 700.0f});
    Transform* c = &card->transform();
    Label(c, "Fail Title", "COURSE FAILED", 64.0f, {0.5f, 1.0f}, {0.0f, -70.0f}, {1000.0f, 90.0f}, kRed);
    Label(c, "Course Label", "COURSE", 34.0f, {0.5f, 1.0f}, {-60.0f, -160.0f}, {240.0f, 60.0f});
    fail->levelNoText = Label(c, "levelNoText", "1", 48.0f, {0.5f, 1.0f}, {90.0f, -160.0f}, {120.0f, 60.0f}, kRed);
    Label(c, "Fail Hint", "Three knocks and the course is over.", 30.0f, {0.5f, 1.0f}, {0.0f, -230.0f}, {900.0f, 50.0f});

    // Two tables in the same order as on the win screen: yellow[k - 1] and red[k - 1] belong to
    // the same slot, so g = 1 and i = 4 fill entry 9 of both, for course 10.
    Ref<GameObject>* yellow[] = {&fail->yellowFiller1, &fail->yellowFiller2, &fail->yellowFiller3, &fail->yellowFiller4,
                                 &fail->yellowFiller5, &fail->yellowFiller6, &fail->yellowFiller7, &fail->yellowFiller8,
                                 &fail->yellowFiller9, &fail->yellowFiller10};
    Ref<GameObject>* red[] = {&fail->redFiller1, &fail->redFiller2, &fail->redFiller3, &fail->redFiller4,
                              &fail->redFiller5, &fail->redFiller6, &fail->redFiller7, &fail->redFiller8,
                              &fail->redFiller9, &fail->redFiller10};
    for (int g = 0; g < 2; ++g) {
        Group group = TrackGroup(c, g == 0 ? "outerRotater1" : "outerRotater2", g * 5 + 1);
        (g == 0 ? fail->outerRotater1 : fail->outerRotater2) = group.frame;
        for (int i = 0; i < 5; ++i) {
            int k = g * 5 + i + 1;
            RectTransform* slot = Slot(group.steps, k, i);
            // Yellow is a plain image, either shown whole or not at all, so it has to start
            // inactive. Red is a fill image that starts active at amount 0 and covers the yellow
            // as it grows, being the later child over the same area.
            Image* y = UIFactory::CreateImage(&slot->transform(), "yellowFiller" + std::to_string(k), "white", kYellow);
            RectOf(y)->Stretch(4.0f, 4.0f, 4.0f, 4.0f);
            y->gameObject().SetActive(false);
            *yellow[k - 1] = &y->gameObject();
            Image* r = UIFactory::CreateFillImage(&slot->transform(), "redFiller" + std::to_string(k), "white",
                                                  FillMethod::Horizontal, 0.0f, kRed);
            RectOf(r)->Stretch(4.0f, 4.0f, 4.0f, 4.0f);
            *red[k - 1] = &r->gameObject();
            NumberOn(&slot->transform(), k);
        }
    }
    ButtonTo(c, "MenuBtnPress", "MENU", {0.5f, 0.0f}, {-200.0f, 60.0f}, &ui, &ParkingUIManager::MenuBtnPress,
             Vec4(0.35f, 0.38f, 0.45f, 1.0f));
    ButtonTo(c, "RestartOnFail", "RETRY", {0.5f, 0.0f}, {200.0f, 60.0f}, &ui, &ParkingUIManager::RestartOnFail,
             UIFactory::accentColor);
    // The screen component plays the sound through this field, so it must be set before the panel
    // is first opened.
    fail->gameLoseSound = lose;
    screen->gameObject().SetActive(false);
    manager.levelFailPannel = &screen->gameObject();
}

// CLAIM is the only button here and calls the manager itself, where the buttons of the other
// screens go through ParkingUIManager.
void UnlockPanel(ParkingManager& manager, Transform* canvas) {
    Image* screen = FullScreen(canvas, "playerUnlockPannel");
    Image* card = Card(&screen->transform(), "Unlock Card", {900.0f, 600.0f});
    Transform* c = &card->transform();
    Label(c, "Unlock Title", "NEW TRUCK UNLOCKED!", 60.0f, {0.5f, 1.0f}, {0.0f, -80.0f}, {860.0f, 90.0f}, kYellow);
    Image* truck = UIFactory::CreateImage(c, "Unlocked Truck", "rounded", Vec4(0.12f, 0.36f, 0.80f, 1.0f));
    truck->type = ImageType::Sliced;
    RectOf(truck)->Place({0.5f, 0.5f}, {0.0f, 10.0f}, {380.0f, 160.0f});
    Label(&truck->transform(), "Truck Name", "TRUCK 2", 44.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {360.0f, 80.0f});
    ButtonTo(c, "OnClaimUnlockPlayer", "CLAIM", {0.5f, 0.0f}, {0.0f, 70.0f}, &manager,
             &ParkingManager::OnClaimUnlockPlayer, kGreen, {360.0f, 120.0f});
    screen->gameObject().SetActive(false);
    manager.playerUnlockPannel = &screen->gameObject();
}

}  // namespace

// The order counts. The vehicle's controls come first, as their gear button and control settings
// are hooked up further down; ParkingUIManager comes before the buttons that call it; the covering
// panels come last. The manager must already have its maxHitCount, and level counts from 0.
void BuildHud(ParkingManager& manager, int level, RenderTexture* topPicture) {
    VehicleTemplates::HudParts controls = VehicleTemplates::OnScreenControls();

    GameObject* uiObject = GameObject::Create("ParkingUIManager");
    auto* ui = uiObject->AddComponent<ParkingUIManager>();

    Canvas* canvas = UIFactory::CreateCanvas("ParkingCanvas", 20);
    Transform* root = &canvas->transform();

    // Top left: pause and reset; top middle: hits left and the course.
    IconTo(root, "PauseBtnPress", "pause", {0.0f, 1.0f}, {40.0f, -40.0f}, ui, &ParkingUIManager::PauseBtnPress);
    IconTo(root, "ResetCarBtn", "restart", {0.0f, 1.0f}, {170.0f, -40.0f}, ui, &ParkingUIManager::ResetCarBtn);
    Image* hits = UIFactory::CreateImage(root, "Hits Box", "rounded", kDark);
    hits->type = ImageType::Sliced;
    RectOf(hits)->Place({0.5f, 1.0f}, {0.0f, -30.0f}, {420.0f, 110.0f});
    Label(&hits->transform(), "Hits Label", "HITS LEFT", 30.0f, {0.0f, 0.5f}, {30.0f, 0.0f}, {230.0f, 60.0f});
    // The counter starts from the manager's own limit, so the first number shown agrees with the
    // hits allowed; the manager keeps the label to update it.
    manager.hitCounterText = Label(&hits->transform(), "hitCounterText", std::to_string(manager.maxHitCount), 64.0f,
                                   {1.0f, 0.5f}, {-40.0f, 0.0f}, {110.0f, 90.0f}, kYellow);
    // Level 0 shows as COURSE 1 and level 9 as COURSE 10.
    Label(root, "Course Title", "COURSE " + std::to_string(level + 1), 34.0f, {0.5f, 1.0f}, {0.0f, -150.0f},
          {400.0f, 50.0f});

    // The top camera's picture, shown near obstacles.
    Image* frame = UIFactory::CreateImage(root, "renderCamImage", {}, Vec4(0.95f, 0.95f, 0.95f, 1.0f));
    RectOf(frame)->Place({1.0f, 1.0f}, {-200.0f, -40.0f}, {372.0f, 282.0f});
    Image* picture = UIFactory::CreateImage(&frame->transform(), "Top Camera Picture", {}, Vec4(1.0f));
    picture->texture = topPicture;
    // The inset of 6 turns the 372 by 282 frame into a 360 by 270 picture, a 4:3 shape; change the
    // two together or the picture is stretched.
    RectOf(picture)->Stretch(6.0f, 6.0f, 6.0f, 6.0f);
    // Neither the picture nor its frame takes touches, so a finger landing there is not kept from
    // what lies beneath.
    picture->raycastTarget = false;
    frame->raycastTarget = false;
    // The manager gets the frame and not the picture, so switching it off takes both away.
    manager.renderCamImage = &frame->gameObject();

    // The gear indicator beside the vehicle's gear button, which also swaps it.
    Image* gearUp = UIFactory::CreateImage(root, "gearUp", "circle", kGreen);
    RectOf(gearUp)->Place({1.0f, 0.0f}, {-230.0f, 360.0f}, {90.0f, 90.0f});
    Label(&gearUp->transform(), "Gear Letter", "D", 50.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f});
    // The two discs share one place, so just one may be active at a time. The HUD starts in D with
    // the R disc hidden, and ParkingUIManager swaps them through gearUp and gearDown.
    Image* gearDown = UIFactory::CreateImage(root, "gearDown", "circle", kRed);
    RectOf(gearDown)->Place({1.0f, 0.0f}, {-230.0f, 360.0f}, {90.0f, 90.0f});
    Label(&gearDown->transform(), "Gear Letter", "R", 50.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f});
    gearDown->gameObject().SetActive(false);
    gearUp->raycastTarget = gearDown->raycastTarget = false;
    ui->gearUp = &gearUp->gameObject();
    ui->gearDown = &gearDown->gameObject();
    if (controls.gearButton)
        if (Button* b = controls.gearButton->GetComponent<Button>()) b->onClick.AddListener(ui, &ParkingUIManager::GearSwap);

    // The settings' driving controls, kept up when the pause panel's selector changes them.
    if (controls.controls)
        controls.controls->gameObject().AddComponent<DrivingControlsSetting>()->controls = controls.controls;

    // Pause: the course stops until resumed or left. Under the ways out, the controls
    // selector: the buttons or the steering wheel (tilt is chosen in the menu's settings).
    Image* pause = FullScreen(root, "pausePannel");
    Image* card = Card(&pause->transform(), "Pause Card", {760.0f, 860.0f});
    Transform* c = &card->transform();
    Label(c, "Pause Title", "PAUSED", 64.0f, {0.5f, 1.0f}, {0.0f, -70.0f}, {600.0f, 90.0f}, kYellow);
    // The three ways out are 130 apart and 110 high (200, 70, -60), which leaves gaps of 20.
    ButtonTo(c, "ResumeBtnPress", "RESUME", {0.5f, 0.5f}, {0.0f, 200.0f}, ui, &ParkingUIManager::ResumeBtnPress, kGreen,
             {400.0f, 110.0f});
    // A course under way restarts as it is (no win to take back).
    ButtonTo(c, "RestartOnFail", "RESTART", {0.5f, 0.5f}, {0.0f, 70.0f}, ui, &ParkingUIManager::RestartOnFail,
             UIFactory::accentColor, {400.0f, 110.0f});
    ButtonTo(c, "MenuBtnPress", "MENU", {0.5f, 0.5f}, {0.0f, -60.0f}, ui, &ParkingUIManager::MenuBtnPress,
             Vec4(0.35f, 0.38f, 0.45f, 1.0f), {400.0f, 110.0f});
    Label(c, "Controls Title", "CONTROLS", 36.0f, {0.5f, 0.5f}, {0.0f, -170.0f}, {600.0f, 50.0f}, kYellow);
    auto* selector = card->gameObject().AddComponent<SettingPannelAssigner>();
    // Makes one choice button with its hover outline and returns the outline for the selector to
    // show or hide. It captures by reference, which holds because it is only called within this
    // function.
    auto choice = [&](const char* name, const char* label, float x, void (SettingPannelAssigner::*press)(),
                      const char* hoverName) {
        Button* b = ButtonTo(c, name, label, {0.5f, 0.5f}, {x, -270.0f}, selector, press, Vec4(0.22f, 0.26f, 0.34f, 1.0f),
                             {320.0f, 110.0f});
        Image* h = UIFactory::CreatePanel(&b->transform(), hoverName, kYellow, "outline");
        // Negative insets grow the outline 8 units past each side, so round a 320 by 110 button it
        // measures 336 by 126.
        RectOf(h)->Stretch(-8.0f, -8.0f, -8.0f, -8.0f);
        // The outline lies over the whole button and would otherwise catch the presses meant for
        // it.
        h->raycastTarget = false;
        h->gameObject().SetActive(false);
        return &h->gameObject();
    };
    // Offsets of -170 and 170 with a width of 320 put the two choices side by side with 20 between
    // them.
    selector->arrowHover = choice("ArrowControlBtn", "BUTTONS", -170.0f, &SettingPannelAssigner::ArrowControlBtn, "arrowHover");
    selector->steerHover = choice("SteerControlBtn", "WHEEL", 170.0f, &SettingPannelAssigner::SteerControlBtn, "steerHover");
    pause->gameObject().SetActive(false);
    ui->pausePannel = &pause->gameObject();

    // The result screens are added to the canvas after the controls and the pause panel, so they
    // cover both when opened.
    WinScreen(manager, *ui, root);
    FailScreen(manager, *ui, root);
    UnlockPanel(manager, root);
}

}  // namespace haulage::parking_detail
