/*
 * Builds the whole main-menu scene in code: the truck stage, the controllers and sounds, and one
 * canvas with every panel on it. Title, garage, mode, country and level form a chain of full
 * panels of which the title starts active, and the top bar, dialogs, pop-up and loading screen are
 * laid over them in that order. Widgets are joined to behaviour in two ways: a button's press is
 * bound to a controller method, and an object a controller must show, hide or fill is stored in
 * one of its fields or lists. Several lists are matched by index, so the order of creation
 * matters. The loading screen receives a function that checks the chosen level when it is asked.
 */
#include "scenes/menu/MenuSceneBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UIFactory.h"
#include "game/frontend/GarageSelection.h"
#include "game/frontend/HidesWhileShown.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingBarScript.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/ModeSelection.h"
#include "game/frontend/PopUpManager.h"
#include "game/frontend/TruckCustomization.h"
#include "game/career/CareerLevelLoader.h"
#include "game/profile/LevelProgress.h"
#include "game/services/NativeBannerAdSCript.h"
#include "packages/dailyreward/DailyReward.h"
#include "scenes/drift/DriftTrackLoader.h"
#include "scenes/menu/GarageStage.h"
#include "scenes/menu/MenuPanels.h"
#include "scenes/menu/MenuWidgets.h"

#include <array>
#include <string>

namespace haulage {

using namespace menu_widgets;

namespace {

// Why the level the play selection names cannot be played (its file's first problem), checked by
// the loading screen before it loads the level's scene.
std::string PlaySelectionProblem() {
    // Reads the static selection at the moment of the call, so the answer concerns the level
    // chosen by then and not the one chosen when the menu was built. An empty result means that no
    // problem was found.
    const int mode = MainMenuHandler::selectedMode, level = MainMenuHandler::selectedLevel;
    // A range test, so it depends on City and Dessert being the lowest and highest of the career
    // mode numbers.
    if (mode >= LevelProgress::City && mode <= LevelProgress::Dessert) return CareerLevelLoader::ProblemOf(mode, level);
    // The selection counts levels from 0 and the track loader from 1: level 0 loads track 1. The
    // loaded track is dropped, as this call is made for its errors.
    if (mode == LevelProgress::Drift) {
        std::vector<std::string> errors;
        // A failed load that lists no error still has to give a text, since an empty one would
        // read as playable.
        if (!DriftTrackLoader::Load(level + 1, &errors))
            return errors.empty() ? "track " + std::to_string(level + 1) + " did not load" : errors.front();
    }
    // Any other mode is not checked and counts as having no problem.
    return {};
}

}  // namespace

// The order of the blocks matters. The stage and controllers come first because buttons are bound
// to them, and the music source must exist before the settings panel reads its volume. The level
// block looks up mode cards by name, so the mode block must come before it. Under the canvas, what
// is created later lies over what was created earlier.
void MenuSceneBuilder::Build(SceneLoader&) {
    // The stage supplies the trucks, the spawn particle and the parts that the garage block hands
    // out further down.
    GarageStage stage = GarageStage::Build();

    // --- Controller and sounds ---------------------------------------------------------------
    GameObject* root = GameObject::Create("MainMenuHandler");
    auto* menu = root->AddComponent<MainMenuHandler>();
    // The garage controller has an object of its own, outside garagePannel, so switching that
    // panel off does not switch the controller off.
    auto* garage = GameObject::Create("GarageSelection")->AddComponent<GarageSelection>();

    GameObject* music = GameObject::Create("bgmMusic");
    auto* bgm = music->AddComponent<AudioSource>();
    bgm->clip = ClipFactory::Music(MusicMood::Menu);
    bgm->loop = true;
    // The settings panel's volume slider takes this as its starting value.
    bgm->volume = 0.55f;
    menu->bgmMusic = bgm;
    // A second handle on the menu track, which stays valid whatever clip the source is given
    // later.
    menu->mainMusicClip = bgm->clip;
    auto* reward = GameObject::Create("upgradeSound")->AddComponent<AudioSource>();
    reward->clip = ClipFactory::Coin();
    // Without this the coin sound would play as soon as the scene opens; the same goes for the
    // swish below.
    reward->playOnAwake = false;
    menu->upgradeSound = reward;
    auto* swish = GameObject::Create("swishSound")->AddComponent<AudioSource>();
    swish->clip = ClipFactory::Swish();
    swish->playOnAwake = false;

    // Created before the canvas because the daily-reward dialog is given this object when its
    // tiles are built.
    auto* calendar = GameObject::Create("DailyReward")->AddComponent<DailyReward>();

    // --- Canvas --------------------------------------------------------------------------------
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    // With the height matched, the canvas is 1080 units high on any screen and its width follows
    // the screen's shape: 1920 units at 16:9, 1440 at 4:3. Widgets near a side are therefore
    // anchored to that side and not placed from the centre.
    canvas->referenceResolution = {1920.0f, 1080.0f};
    canvas->matchWidthOrHeight = 1.0f;  // phones differ in width; the height stays put
    Transform* ui = T(canvas);

    // ===== Title =====
    GameObject* title = ChainPanel(ui, "mainMenuPannel", Vec4(0.0f));
    // The title is the one chain panel left active; garage, mode, country and level are each
    // switched off at the end of their blocks.
    menu->mainMenuPannel = title;
    {
        // The left part of the screen, beside the truck on the stage; the texts shrink to it on
        // narrow screens rather than running over the truck.
        Image* shade = UIFactory::CreateImage(&title->transform(), "TitleShade", {}, Vec4(0.02f, 0.03f, 0.06f, 0.70f));
        // The anchors alone set the size, since sizeDelta is zero: the full height and 45 percent
        // of the width, which is 864 units on a canvas 1920 wide.
        RT(shade)->SetAnchors({0.0f, 0.0f}, {0.45f, 1.0f});
        RT(shade)->pivot = {0.0f, 0.5f};
        RT(shade)->sizeDelta = {0.0f, 0.0f};
        RT(shade)->anchoredPosition = {0.0f, 0.0f};
        shade->raycastTarget = false;
        // Adds one line of text to the shade. The top is given as a distance down from the panel's
        // upper edge and is negated when placed, so callers pass positive numbers.
        auto column = [&](const char* name, const char* text, float size, float top, float height, Vec4 color,
                          bool bold) {
            Text* t = UIFactory::CreateText(T(shade), name, text, size, TextAnchor::MiddleLeft, color);
            t->bold = bold;
            t->shadow = true;
            // One line that shrinks to the width available; with wrapping on, a long title could
            // break into a second line and run into the next text.
            t->wrap = false;
            t->bestFit = true;
            RT(t)->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
            RT(t)->pivot = {0.0f, 1.0f};
            // Takes 136 off the shade's width: 96 for the left margin and 40 for the right. On a
            // shade 864 wide the text gets 728.
            RT(t)->sizeDelta = {-136.0f, height};
            RT(t)->anchoredPosition = {96.0f, -top};
            return t;
        };
        // The three texts are stacked by hand below the top bar: this one covers 40 to 240, the
        // subtitle 250 to 320 and the tagline 325 to 375. A change to one height or offset has to
        // be carried to those below.
        column("GameTitle", "HAULAGE", 160.0f, kTopBar + 40.0f, 200.0f, kOrange, true);
        column("GameSubtitle", "TRUCK DRIVING CAREER", 52.0f, kTopBar + 250.0f, 70.0f, kWhite, true);
        column("GameTagline", "40 missions  -  10 drift races  -  5 trucks", 34.0f, kTopBar + 325.0f, 50.0f, kMuted,
               false);
        // Lines up with the texts at 96 from the left, but belongs to the title panel and not to
        // the shade, so it keeps its width on narrow screens.
        Button* play = BigButton(&title->transform(), "MainMenuNextBtn", "PLAY", kGo, {0.0f, 0.0f}, {96.0f, 250.0f},
                                 {520.0f, 170.0f});
        Text* playLabel = play->GetComponentInChildren<Text>();
        playLabel->fontSize = 76.0f;
        // Best fit is switched off so that the label keeps the size set above.
        playLabel->bestFit = false;
        Bind(play, menu, &MainMenuHandler::MainMenuNextBtn);
    }

    // ===== Garage =====
    GameObject* garageP = ChainPanel(ui, "garagePannel", Vec4(0.0f));
    menu->garagePannel = garageP;
    // The garage and the menu get the same list of trucks, so a truck index means the same truck
    // to both.
    garage->allPlayerTruck = stage.trucks;
    menu->allTrucks = stage.trucks;
    garage->truckSpawnParticle = stage.spawnParticle;
    garage->swishSound = swish;
    {
        Transform* g = &garageP->transform();
        Button* left = RoundButton(g, "LeftArrowTruck", "arrow_left", kBlue, {0.0f, 0.5f}, {40.0f, -90.0f}, 160.0f);
        Bind(left, garage, &GarageSelection::LeftArrowTruck);
        Button* right = RoundButton(g, "RightArrowTruck", "arrow_right", kBlue, {1.0f, 0.5f}, {-40.0f, -90.0f}, 160.0f);
        Bind(right, garage, &GarageSelection::RightArrowTruck);

        // Performance bars, top left.
        Image* specs = UIFactory::CreatePanel(g, "SpecPanel", kBar);
        RT(specs)->Place({0.0f, 1.0f}, {40.0f, -kTopBar - 30.0f}, {560.0f, 330.0f});
        Label(T(specs), "SpecTitle", "PERFORMANCE", 40.0f, {0.5f, 1.0f}, {0.0f, -20.0f}, {500.0f, 56.0f},
              TextAnchor::MiddleLeft, kGold);
        // The names, the fields and the object names below are read with one index, so all three
        // must keep the same order. The fields are held by address so that the loop can store each
        // bar in the menu.
        const char* names[4] = {"ENGINE", "SUSPENSION", "BRAKE", "HANDLING"};
        Ref<Image>* fillers[4] = {&menu->engineSpecFiller, &menu->suspensionSpecFiller, &menu->brakeSpecFiller,
                                  &menu->handlingSpecFiller};
        const char* fillerNames[4] = {"engineSpecFiller", "suspensionSpecFiller", "brakeSpecFiller",
                                      "handlingSpecFiller"};
        for (int i = 0; i < 4; ++i) {
            // Rows start at -96, -152, -208 and -264. The last label ends at -308, inside the
            // panel's height of 330.
            float y = -96.0f - 56.0f * i;
            Label(T(specs), std::string(names[i]) + "Label", names[i], 28.0f, {0.0f, 1.0f}, {28.0f, y}, {210.0f, 44.0f},
                  TextAnchor::MiddleLeft, kMuted);
            Image* track = UIFactory::CreateImage(T(specs), std::string(names[i]) + "Track", "rounded",
                                                  Vec4(0.2f, 0.22f, 0.28f, 1.0f));
            // Sliced and free of its own aspect, so the rounded ends survive being drawn 290 wide
            // and 28 high.
            track->type = ImageType::Sliced;
            track->preserveAspect = false;
            // The track is 28 high beside a label 44 high, so 8 units down centres it on the
            // label.
            RT(track)->Place({0.0f, 1.0f}, {240.0f, y - 8.0f}, {290.0f, 28.0f});
            // The bars start on truck 0's first-start levels; they follow the trucks once the arrows move.
            const float startLevels[4] = {1.0f, 2.0f, 1.0f, 1.0f};
            // A full bar stands for level 5: level 1 fills 0.2 of it and level 2, the suspension's
            // start, 0.4.
            Image* fill = UIFactory::CreateFillImage(T(track), fillerNames[i], "white", FillMethod::Horizontal,
                                                     startLevels[i] / 5.0f, kOrange);
            // The inset of 3 leaves a rim of the track visible around the fill.
            RT(fill)->Stretch(3, 3, 3, 3);
            *fillers[i] = fill;
        }

        // At 4:3 the canvas is 1440 wide, so a plate 620 wide and 40 from the right edge starts at
        // 780, while the bars end at 600.
        Image* nameplate = UIFactory::CreatePanel(g, "TruckNamePlate", kBar);
        // Right of the performance bars, which it must not cover on a tablet's narrower screen.
        RT(nameplate)->Place({1.0f, 1.0f}, {-40.0f, -kTopBar - 30.0f}, {620.0f, 96.0f});
        // Starts with truck 0, the same truck the bars start on.
        Text* truckName = Label(T(nameplate), "TruckName", GarageStage::TruckName(0), 54.0f, {0.5f, 0.5f},
                                {0.0f, 0.0f}, {580.0f, 90.0f});
        truckName->bestFit = true;
        // After the garage has moved on, the plate names the truck on show.
        for (Button* arrow : {left, right})
            arrow->onClick.AddListener([name = Ref<Text>(truckName), g = Ref<GarageSelection>(garage)] {
                // This listener is added after LeftArrowTruck and RightArrowTruck were bound, so
                // the index it reads is the new one; added before them, it would show the name of
                // the truck just left. Both references are tested because the listener may outlive
                // what they point at.
                if (name && g) name->text = GarageStage::TruckName(g->currentTruckIndex);
            });

        Image* strip = UIFactory::CreatePanel(g, "GarageBottomStrip", kBar, {});
        // The strip runs to the screen's edges, behind any notch or rounded corner, while the
        // buttons on it are separate children of the panel.
        RT(strip)->ignoreSafeArea = true;
        RT(strip)->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        RT(strip)->pivot = {0.5f, 0.0f};
        RT(strip)->sizeDelta = {0.0f, 190.0f};
        RT(strip)->anchoredPosition = {0.0f, 0.0f};
        strip->raycastTarget = false;

        // The three left buttons run from 40 to 300, 320 to 620 and 640 to 960, with 20 between
        // them, so a wider one means moving those to its right.
        Button* back = BigButton(g, "GarageBackBtn", "BACK", kBack, {0.0f, 0.0f}, {40.0f, 30.0f}, {260.0f, 130.0f});
        Bind(back, menu, &MainMenuHandler::GarageBackBtn);
        Button* upgrade = BigButton(g, "UpgradeBtnPress", "UPGRADE", kBlue, {0.0f, 0.0f}, {320.0f, 30.0f},
                                    {300.0f, 130.0f});
        Bind(upgrade, menu, &MainMenuHandler::UpgradeBtnPress);
        // No listener is bound here: the button is passed to BuildCustomization below.
        Button* shopButton = BigButton(g, "CustomizeBtn", "PAINT SHOP", kOrange, {0.0f, 0.0f}, {640.0f, 30.0f},
                                       {320.0f, 130.0f});

        // Buy and next share one place and size, so just one of them should be active. Buy starts
        // hidden, and the garage is given both so that it can swap them.
        Button* buy = BigButton(g, "buyBtn", "15000", kOrange, {1.0f, 0.0f}, {-40.0f, 30.0f}, {400.0f, 130.0f});
        Bind(buy, garage, &GarageSelection::BuyTruck);
        Image* coin = UIFactory::CreateImage(T(buy), "BuyCoinIcon", "coin");
        RT(coin)->Place({0.0f, 0.5f}, {26.0f, 4.0f}, {76.0f, 76.0f});
        coin->raycastTarget = false;
        buy->gameObject().SetActive(false);
        garage->buyBtn = &buy->gameObject();

        Button* next = BigButton(g, "nextBtn", "NEXT", kGo, {1.0f, 0.0f}, {-40.0f, 30.0f}, {400.0f, 130.0f});
        Bind(next, menu, &MainMenuHandler::GarageNextBtn);
        garage->nextBtn = &next->gameObject();
        // Must come after next and the shop button, which it receives, and before the lookup
        // below, which needs the CustomizationPannel object to exist under this panel.
        menu_panels::BuildCustomization(g, menu, next, stage.parts, shopButton);
        // The shop takes the left of the screen: the arrows, bars and name plate make way (the
        // paint is shared by every truck, so there is nothing to browse while painting).
        auto* makeWay = g->Find("truckCustomizationScript/CustomizationPannel")->gameObject().AddComponent<HidesWhileShown>();
        // The list type is spelled out because buttons and images are different pointer types,
        // from which a plain braced list could not deduce a common one.
        for (Component* c : std::initializer_list<Component*>{left, right, specs, nameplate})
            makeWay->makeWay.emplace_back(&c->gameObject());

        Image* notice = UIFactory::CreatePanel(g, "notifyPannel", Vec4(0.05f, 0.08f, 0.14f, 0.95f));
        RT(notice)->Place({0.5f, 0.5f}, {0.0f, 160.0f}, {1000.0f, 140.0f});
        Text* noticeText = Label(T(notice), "NotifyText", "", 40.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {940.0f, 120.0f});
        // Keeps the text as the notice's first child. The garage is handed just the notice object,
        // so its text has to be reached through that object's children.
        noticeText->transform().SetSiblingIndex(0);
        notice->raycastTarget = false;
        notice->gameObject().SetActive(false);
        garage->notifyPannel = &notice->gameObject();

        // Upgrades: a dialog inside the garage.
        Dialog up = MakeDialog(g, "upgradePannel", "UPGRADES", {1300.0f, 780.0f});
        menu_panels::BuildUpgradeRows(up.box, menu);
        Bind(CloseButton(up.box, "UpgradeBtnBack"), menu, &MainMenuHandler::UpgradeBtnBack);
        menu->upgradePannel = up.root;
    }
    garageP->SetActive(false);

    // ===== Mode =====
    GameObject* modeP = ChainPanel(ui, "modePannel", kInk);
    menu->modePannel = modeP;
    // Sits on the mode panel itself; its notice dialog and that dialog's text are filled in much
    // later, once the dialogs are built.
    auto* modes = modeP->AddComponent<ModeSelection>();
    menu->modeSelectionScript = modes;
    {
        Transform* m = &modeP->transform();
        Label(m, "ModeHeading", "SELECT MODE", 72.0f, {0.5f, 1.0f}, {0.0f, -kTopBar - 20.0f}, {1200.0f, 100.0f},
              TextAnchor::MiddleCenter, kGold);
        // One row per mode card. The button name is more than a label: the level block finds the
        // cards again by it.
        struct Card {
            const char* button;
            const char* title;
            const char* sub;
            const char* sprite;
            Vec4 color;
            void (MainMenuHandler::*press)();
        };
        const Card cards[6] = {
            {"CityModeBtnPress", "CITY", "10 missions", "mode_city", {0.16f, 0.42f, 0.85f, 1.0f}, &MainMenuHandler::CityModeBtnPress},
            {"JungleModeBtnPress", "JUNGLE", "10 missions", "mode_jungle", {0.15f, 0.55f, 0.25f, 1.0f}, &MainMenuHandler::JungleModeBtnPress},
            {"SnowModeBtnPress", "SNOW", "10 missions", "mode_snow", {0.45f, 0.65f, 0.85f, 1.0f}, &MainMenuHandler::SnowModeBtnPress},
            {"DessertModeBtnPress", "DESSERT", "10 missions", "mode_dessert", {0.85f, 0.58f, 0.22f, 1.0f}, &MainMenuHandler::DessertModeBtnPress},
            {"DriftModeBtnPress", "DRIFT", "10 races", "mode_drift", {0.75f, 0.18f, 0.42f, 1.0f}, &MainMenuHandler::DriftModeBtnPress},
            {"ParkingModeBtnPress", "PARKING", "10 courses", "mode_parking", {0.45f, 0.35f, 0.75f, 1.0f}, &MainMenuHandler::ParkingModeBtnPress},
        };
        const Vec2 size{410.0f, 270.0f};
        for (int i = 0; i < 6; ++i) {
            const Card& c = cards[i];
            int col = i % 3, row = i / 3;
            // Three columns 446 apart and two rows 300 apart. Card 4 (DRIFT) is column 1 of row 1
            // and lands at 0, 95 - 300 = -205.
            Vec2 pos{(col - 1) * (size.x + 36.0f), 95.0f - row * (size.y + 30.0f)};
            Button* b = UIFactory::CreateButton(m, c.button, "", c.color, size);
            RT(b)->Place({0.5f, 0.5f}, pos, size);
            Bind(b, menu, c.press);
            Image* pic = UIFactory::CreateImage(T(b), "Picture", c.sprite);
            RT(pic)->Place({0.5f, 1.0f}, {0.0f, -16.0f}, {170.0f, 122.0f});
            pic->raycastTarget = false;
            Label(T(b), "Title", c.title, 52.0f, {0.5f, 0.0f}, {0.0f, 58.0f}, {380.0f, 66.0f});
            Label(T(b), "Sub", c.sub, 28.0f, {0.5f, 0.0f}, {0.0f, 20.0f}, {380.0f, 40.0f}, TextAnchor::MiddleCenter,
                  Vec4(1.0f, 1.0f, 1.0f, 0.85f), false);
            // Cards 2 and 3, Snow and Dessert, carry a lock overlay. The test goes by position, so
            // reordering the cards above would put the locks on the wrong modes. The overlays are
            // left active, so both cards start out locked.
            if (i == 2 || i == 3) {
                Image* lock = UIFactory::CreatePanel(T(b), i == 2 ? "snowModeLock" : "dessertModeLock",
                                                     Vec4(0.02f, 0.03f, 0.05f, 0.80f), "button");
                // A press on a locked card goes through the overlay to the card's own handler.
                lock->raycastTarget = false;
                Image* padlock = UIFactory::CreateImage(T(lock), "Padlock", "lock");
                RT(padlock)->Place({0.5f, 0.5f}, {0.0f, 52.0f}, {100.0f, 100.0f});
                padlock->raycastTarget = false;
                // Opaque, unlike the overlay, so the hint hides the mission count beneath it and
                // stays readable.
                Image* pill = UIFactory::CreatePanel(T(lock), "LockHintPill", Vec4(0.02f, 0.03f, 0.05f, 1.0f), "rounded");
                RT(pill)->Place({0.5f, 0.0f}, {0.0f, 14.0f}, {370.0f, 56.0f});
                pill->raycastTarget = false;
                Text* hint = Label(T(pill), "LockHint", i == 2 ? "PLAY 5 JUNGLE LEVELS" : "PLAY 5 SNOW LEVELS", 28.0f,
                                   {0.5f, 0.5f}, {0.0f, 0.0f}, {350.0f, 50.0f}, TextAnchor::MiddleCenter, kGold);
                hint->wrap = false;
                hint->bestFit = true;
                (i == 2 ? modes->snowModeLock : modes->dessertModeLock) = &lock->gameObject();
                // The Dessert overlay is held by both the mode script and the menu. It is one
                // object, so either of them switching it changes what the other sees.
                if (i == 3) menu->dessertModeLock = &lock->gameObject();
            }
        }
        Button* back = BigButton(m, "ModeBackBtn", "BACK", kBack, {0.0f, 0.0f}, {40.0f, 30.0f}, {300.0f, 130.0f});
        Bind(back, menu, &MainMenuHandler::ModeBackBtn);

    }
    modeP->SetActive(false);

    // ===== Country =====
    GameObject* countryP = ChainPanel(ui, "countryPannel", kInk);
    menu->countryPannel = countryP;
    {
        Transform* c = &countryP->transform();
        // This panel has a heading and two buttons; the countries themselves are picked on the
        // level panel's countryScroll strip.
        Label(c, "CountryHeading", "RADIO", 72.0f, {0.5f, 1.0f}, {0.0f, -kTopBar - 20.0f}, {1200.0f, 100.0f},
              TextAnchor::MiddleCenter, kGold);
        Bind(BigButton(c, "CountryBackBtn", "BACK", kBack, {0.0f, 0.0f}, {40.0f, 30.0f}, {300.0f, 130.0f}), menu,
             &MainMenuHandler::CountryBackBtn);
        Bind(BigButton(c, "CountryNextBtn", "NEXT", kGo, {1.0f, 0.0f}, {-40.0f, 30.0f}, {440.0f, 130.0f}), menu,
             &MainMenuHandler::CountryNextBtn);
    }
    countryP->SetActive(false);

    // ===== Level =====
    GameObject* levelP = ChainPanel(ui, "levelPannel", kInk);
    menu->levelPannel = levelP;
    auto* levels = levelP->AddComponent<LevelSelection>();
    {
        Transform* l = &levelP->transform();
        // Mode picture and tabs.
        const char* bigIcons[5] = {"mode_city", "mode_jungle", "mode_snow", "mode_dessert", "mode_drift"};
        // Five pictures on one spot, with City's active at the start. Index i in modeBigIcons
        // follows the order of the names above, so the list depends on it.
        for (int i = 0; i < 5; ++i) {
            Image* icon = UIFactory::CreateImage(l, "modeBigIcons" + std::to_string(i), bigIcons[i]);
            RT(icon)->Place({0.0f, 1.0f}, {40.0f, -kTopBar - 22.0f}, {170.0f, 128.0f});
            icon->gameObject().SetActive(i == 0);
            levels->modeBigIcons.emplace_back(&icon->gameObject());
        }
        RectTransform* tabs = HeaderStrip(l, "modeScroll", "MODE");
        // LevelSelection holds both this strip and countryScroll, which starts hidden, so that it
        // can show one in place of the other.
        levels->modeScroll = &tabs->gameObject();
        const char* tabNames[4] = {"CITY", "JUNGLE", "SNOW", "DESSERT"};
        for (int i = 0; i < 4; ++i) {
            Button* tab = UIFactory::CreateButton(T(tabs), "ModeLevelBtnPress" + std::to_string(i + 1), tabNames[i],
                                                  kBack, {290.0f, 110.0f});
            PlaceInRow(RT(tab), i, 4);
            // Modes are counted from 1 here, so the CITY tab sends 1 and DESSERT sends 4; the
            // button names carry the same number.
            tab->onClick.AddListener(levels, &LevelSelection::ModeLevelBtnPress, i + 1);
            if (i > 0) {
                // Jungle, Snow and Dessert tabs carry their mode's lock: the tab dimmed, its name
                // still readable, and a padlock badge on its corner.
                const char* lockNames[4] = {"", "jungleModeLevelLock", "snowModeLevelLock", "dessertModeLevelLock"};
                Image* lock = UIFactory::CreatePanel(T(tab), lockNames[i], Vec4(0.02f, 0.03f, 0.05f, 0.55f), "button");
                lock->raycastTarget = false;
                Image* padlock = UIFactory::CreateImage(T(lock), "Padlock", "lock");
                RT(padlock)->Place({1.0f, 1.0f}, {16.0f, 26.0f}, {46.0f, 46.0f});
                padlock->raycastTarget = false;
                // Jungle's lock starts off, while Snow's and Dessert's start on.
                lock->gameObject().SetActive(i != 1);
                // Slot 0 is null because the City tab has no lock; the test for i > 0 above keeps
                // it from being written through.
                Ref<GameObject>* locks[4] = {nullptr, &menu->jungleModeLevelLock, &menu->snowModeLevelLock,
                                             &menu->dessertModeLevelLock};
                *locks[i] = &lock->gameObject();
            }
            Image* marker = UIFactory::CreatePanel(T(tab), "selectedMode_RedIcon" + std::to_string(i),
                                                   Vec4(0.90f, 0.18f, 0.16f, 1.0f), "outline");
            marker->raycastTarget = false;
            marker->gameObject().SetActive(false);
            // The same marker goes into the menu's list and the level list, each in tab order, so
            // index i is the same tab in both.
            menu->selectedMode_RedIcon.emplace_back(&marker->gameObject());
            levels->allModes_RedIcon.emplace_back(&marker->gameObject());
        }
        RectTransform* countries = HeaderStrip(l, "countryScroll", "RADIO ON THE ROAD");
        countries->gameObject().SetActive(false);
        levels->countryScroll = &countries->gameObject();
        // Fills the strip and also the menu's radio lists, so it needs both the menu and the level
        // script.
        menu_panels::BuildCountryStrip(T(countries), menu, levels);

        // Ten levels in two rows of five.
        const Vec2 size{230.0f, 210.0f};
        for (int i = 0; i < kLevels; ++i) {
            int col = i % 5, row = i / 5;
            // Columns are 266 apart around the middle one and rows 250 apart. Level index 7 is
            // column 2 of row 1 and lands at 0, 40 - 250 = -210.
            Vec2 pos{(col - 2) * (size.x + 36.0f), 40.0f - row * (size.y + 40.0f)};
            // A bare holder, so that the button, the lock and the markers are its children in a
            // fixed order and can be told apart by index.
            RectTransform* card = UIFactory::CreateRect(l, "all_LevelBtns" + std::to_string(i));
            card->Place({0.5f, 0.5f}, pos, size);
            levels->all_LevelBtns.emplace_back(&card->gameObject());
            // 0: the button, 1: its lock marker, then the selection and newest markers.
            Button* b = UIFactory::CreateButton(T(card), "LevelBtnPress" + std::to_string(i), std::to_string(i + 1),
                                                kBlue, size);
            RT(b)->Stretch();
            b->GetComponentInChildren<Text>()->fontSize = 84.0f;
            // Sends the index counted from 0, although the face shows i + 1: the button marked 1
            // sends 0.
            b->onClick.AddListener(levels, &LevelSelection::LevelBtnPress, i);
            // Opaque, so that no part of the level's number shows from behind it, and saying
            // which level opens it.
            Image* lock = UIFactory::CreatePanel(T(card), i == 0 ? "LevelLock" : "allLevelsLock" + std::to_string(i - 1),
                                                 Vec4(0.07f, 0.10f, 0.17f, 1.0f), "button");
            lock->raycastTarget = false;  // the press still reaches the button, which ignores it
            Image* padlock = UIFactory::CreateImage(T(lock), "Padlock", "lock");
            RT(padlock)->Place({0.5f, 0.5f}, {0.0f, 22.0f}, {90.0f, 90.0f});
            padlock->raycastTarget = false;
            // The card with index i shows level i + 1, and the level before it is number i: the
            // card marked 5 reads FINISH LEVEL 4.
            Text* opens = Label(T(lock), "LockHint", "FINISH LEVEL " + std::to_string(i), 30.0f, {0.5f, 0.0f}, {0.0f, 16.0f},
                                {size.x - 24.0f, 44.0f}, TextAnchor::MiddleCenter, kMuted);
            opens->wrap = false;
            opens->bestFit = true;
            lock->gameObject().SetActive(false);
            // The first card gets a lock object so that its children stay in the same order as the
            // others', but the menu is not given it. The list is therefore one behind the cards:
            // allLevelsLock[0] belongs to the card marked 2.
            if (i > 0) menu->allLevelsLock.emplace_back(&lock->gameObject());
            Image* hover = UIFactory::CreatePanel(T(card), "all_HoverParent" + std::to_string(i), kGold, "outline");
            RT(hover)->Stretch(-10, -10, -10, -10);
            hover->raycastTarget = false;
            hover->gameObject().SetActive(false);
            // Filled on every pass, so here, as in allAvailable_Img below, index i is the card
            // with index i, unlike in allLevelsLock.
            levels->all_HoverParent.emplace_back(&hover->gameObject());
            Image* fresh = UIFactory::CreateImage(T(card), "allAvailable_Img" + std::to_string(i), "star", kGold);
            RT(fresh)->Place({1.0f, 1.0f}, {20.0f, 20.0f}, {70.0f, 70.0f});
            fresh->raycastTarget = false;
            fresh->gameObject().SetActive(false);
            menu->allAvailable_Img.emplace_back(&fresh->gameObject());
        }
        // The mode cards and the tabs refresh the strip over the list and the lock overlays.
        auto refresh = [menu = Ref<MainMenuHandler>(menu), levels = Ref<LevelSelection>(levels)] {
            // Runs after the button's own handler, which was bound when the button was made, so
            // both checks see the mode that was just picked. The references are tested because the
            // buttons keep this listener for as long as they live.
            if (levels) levels->CheckCountryOrModeSide();
            if (menu) menu->CheckModeLockUnlockAtStart();
        };
        // The names must match the first column of the card table in the mode block, because the
        // result of the lookup is used without a test. Parking is not in the list, so its press
        // does not run the refresh.
        for (const char* card : {"CityModeBtnPress", "JungleModeBtnPress", "SnowModeBtnPress", "DessertModeBtnPress",
                                 "DriftModeBtnPress"})
            modeP->transform().Find(card)->gameObject().GetComponent<Button>()->onClick.AddListener(refresh);
        // Counts from 1 to 4 because the tabs were named with i + 1.
        for (int i = 1; i <= 4; ++i)
            tabs->transform().Find("ModeLevelBtnPress" + std::to_string(i))->gameObject().GetComponent<Button>()->onClick.AddListener(refresh);
        Bind(BigButton(l, "LevelBackBtn", "BACK", kBack, {0.0f, 0.0f}, {40.0f, 30.0f}, {300.0f, 130.0f}), menu,
             &MainMenuHandler::LevelBackBtn);
        Bind(BigButton(l, "LevelNextBtn", "PLAY", kGo, {1.0f, 0.0f}, {-40.0f, 30.0f}, {440.0f, 130.0f}), menu,
             &MainMenuHandler::LevelNextBtn);
    }
    levelP->SetActive(false);

    // ===== Top bar: always there, above the chain =====
    {
        // Created after the chain panels, so it lies over them, and before the dialogs, so those
        // can cover it.
        Image* bar = UIFactory::CreatePanel(ui, "TopBar", kBar, {});
        RT(bar)->ignoreSafeArea = true;
        RT(bar)->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        RT(bar)->pivot = {0.5f, 1.0f};
        RT(bar)->sizeDelta = {0.0f, kTopBar};
        RT(bar)->anchoredPosition = {0.0f, 0.0f};
        RectTransform* inner = UIFactory::CreateRect(T(bar), "TopBarSafe");
        (void)inner;

        Image* pill = UIFactory::CreatePanel(T(bar), "CoinsPill", Vec4(0.0f, 0.0f, 0.0f, 0.55f), "rounded");
        // Positions are measured from the right edge: settings takes 40 to 140, achievements 180
        // to 280, this pill 330 to 750 and the video button 760 to 860. Widening one means moving
        // those to its left.
        RT(pill)->Place({1.0f, 0.5f}, {-330.0f, 0.0f}, {420.0f, 96.0f});
        Image* coin = UIFactory::CreateImage(T(pill), "CoinIcon", "coin");
        RT(coin)->Place({0.0f, 0.5f}, {8.0f, 0.0f}, {84.0f, 84.0f});
        coin->raycastTarget = false;
        Text* coins = Label(T(pill), "allCoinsText0", "0", 50.0f, {0.0f, 0.5f}, {104.0f, 0.0f}, {220.0f, 80.0f},
                            TextAnchor::MiddleLeft, kGold);
        // The menu keeps a list of coin texts; the zero on this one is a placeholder until the
        // menu writes the balance.
        menu->allCoinsText.emplace_back(coins);
        Button* plus = UIFactory::CreateButton(T(pill), "CoinsPlusBtnPress", "+", kGo, {84.0f, 84.0f});
        RT(plus)->Place({1.0f, 0.5f}, {-6.0f, 0.0f}, {84.0f, 84.0f});
        Bind(plus, menu, &MainMenuHandler::CoinsPlusBtnPress);

        Bind(RoundButton(T(bar), "WatchVideoBtnPress", "play", kOrange, {1.0f, 0.5f}, {-760.0f, 0.0f}, 100.0f), menu,
             &MainMenuHandler::WatchVideoBtnPress);
        Bind(RoundButton(T(bar), "AchivementBtnPress", "star", kBlue, {1.0f, 0.5f}, {-180.0f, 0.0f}, 100.0f), menu,
             &MainMenuHandler::AchivementBtnPress);
        Bind(RoundButton(T(bar), "SettingBtnPress", "gear", kBack, {1.0f, 0.5f}, {-40.0f, 0.0f}, 100.0f), menu,
             &MainMenuHandler::SettingBtnPress);
        Label(T(bar), "TopBarTitle", "HAULAGE", 48.0f, {0.0f, 0.5f}, {40.0f, 0.0f}, {280.0f, 80.0f},
              TextAnchor::MiddleLeft, kOrange);
        menu_panels::BuildProfileIcon(T(bar), menu);
    }

    // ===== Panels over the chain =====
    {
        Dialog s = MakeDialog(ui, "settingPannel", "SETTINGS", {1420.0f, 820.0f});
        // Needs menu->bgmMusic, set near the top of this function, for the starting value of the
        // volume slider.
        menu_panels::BuildSettingsPanel(s.root, s.box, menu, privacyPolicyLink);
        Bind(CloseButton(s.box, "SettingBtnBack"), menu, &MainMenuHandler::SettingBtnBack);
        menu->settingPannel = s.root;

        Dialog a = MakeDialog(ui, "achievementPannel", "ACHIEVEMENTS", {1500.0f, 900.0f});
        menu_panels::BuildAchievementPanel(a.root, a.box);
        Bind(CloseButton(a.box, "AchivementBtnBack"), menu, &MainMenuHandler::AchivementBtnBack);
        Bind(BigButton(a.box, "DailyRewardBtnPress", "DAILY REWARDS", kOrange, {0.5f, 0.0f}, {0.0f, 40.0f},
                       {480.0f, 120.0f}),
             menu, &MainMenuHandler::DailyRewardBtnPress);
        menu->achievementPannel = a.root;

        Dialog d = MakeDialog(ui, "dailyRewardPannel", "DAILY REWARDS", {1300.0f, 760.0f});
        // Made before the day tiles because BuildDailyRewardDays stores it as the panel's claim
        // button. It shares the bottom row with ACHIEVEMENTS: centres at 260 and -260 with widths
        // of 420 leave 100 between them.
        Button* claimDay = BigButton(d.box, "IncreaseDailyRewardDay", "CLAIM", kGo, {0.5f, 0.0f}, {260.0f, 40.0f},
                                     {420.0f, 120.0f});
        Bind(claimDay, menu, &MainMenuHandler::IncreaseDailyRewardDay);
        menu_panels::BuildDailyRewardDays(d.root, d.box, calendar, claimDay);
        Bind(BigButton(d.box, "AchievementBtnPressNew", "ACHIEVEMENTS", kBlue, {0.5f, 0.0f}, {-260.0f, 40.0f},
                       {420.0f, 120.0f}),
             menu, &MainMenuHandler::AchievementBtnPressNew);
        Button* closeDays = CloseButton(d.box, "DailyRewardCloseBtn");
        // Closes the dialog directly instead of going through a menu method. The reference is
        // tested in case the panel is already gone.
        closeDays->onClick.AddListener([panel = Ref<GameObject>(d.root)] {
            if (panel) panel->SetActive(false);
        });
        menu->dailyRewardPannel = d.root;

        // The mode lock notice, over the mode panel's cards and the level panel's tabs alike.
        Dialog notice = MakeDialog(ui, "modeLockPannelNotify", "LOCKED", {1000.0f, 460.0f});
        modes->modeLockPannelText = Label(notice.box, "modeLockPannelText", "", 44.0f, {0.5f, 0.5f}, {0.0f, 10.0f},
                                          {900.0f, 140.0f}, TextAnchor::MiddleCenter, kWhite, false);
        Button* ok = BigButton(notice.box, "modeLockPannelBack", "OK", kGo, {0.5f, 0.0f}, {0.0f, 40.0f},
                               {300.0f, 120.0f});
        Bind(ok, modes, &ModeSelection::modeLockPannelBack);
        modes->modeLockPannelNotify = notice.root;
        // Lets the level script reach the mode script, and through it the one lock notice that
        // both panels share.
        levels->modeSelection = modes;

        Dialog w = MakeDialog(ui, "watchVideoPannel", "FREE COINS", {1000.0f, 560.0f});
        Label(w.box, "FreeCoinsText", "Collect 500 coins on the house", 44.0f, {0.5f, 0.5f}, {0.0f, 30.0f},
              {900.0f, 120.0f}, TextAnchor::MiddleCenter, kWhite, false);
        Bind(BigButton(w.box, "CoinsReward_500", "GET 500", kGo, {0.5f, 0.0f}, {0.0f, 40.0f}, {420.0f, 130.0f}), menu,
             &MainMenuHandler::CoinsReward_500);
        Bind(CloseButton(w.box, "WatchVideoNoPress"), menu, &MainMenuHandler::WatchVideoNoPress);
        menu->watchVideoPannel = w.root;

        Dialog c = MakeDialog(ui, "coinsAdRewardPannel", "MORE COINS", {1000.0f, 560.0f});
        // Starts empty and is stored in the menu, which has to supply the wording before the
        // dialog is shown.
        menu->coinsAdRewardText = Label(c.box, "coinsAdRewardText", "", 44.0f, {0.5f, 0.5f}, {0.0f, 30.0f},
                                        {900.0f, 120.0f}, TextAnchor::MiddleCenter, kWhite, false);
        Bind(BigButton(c.box, "coinsWatchAdBtnPress", "WATCH", kGo, {0.5f, 0.0f}, {0.0f, 40.0f}, {420.0f, 130.0f}), menu,
             &MainMenuHandler::coinsWatchAdBtnPress);
        Bind(CloseButton(c.box, "coinsPlusBackBtn"), menu, &MainMenuHandler::coinsPlusBackBtn);
        menu->coinsAdRewardPannel = c.root;

        Dialog p = MakeDialog(ui, "createAccountPannel", "WELCOME, DRIVER", {1440.0f, 820.0f});
        menu_panels::BuildCreateAccount(p.root, p.box, menu);
        Button* close = CloseButton(p.box, "CreateAccountCloseBtn");
        // Hides the dialog without a menu method, in the same way as the daily-reward dialog.
        close->onClick.AddListener([panel = Ref<GameObject>(p.root)] {
            if (panel) panel->SetActive(false);
        });
        menu->createAccountPannel = p.root;
    }

    // ===== Pop-up: rate, more games, privacy, exit =====
    {
        // The manager sits on a holder of its own, so hiding the pop-up beneath it leaves the
        // manager running.
        RectTransform* holder = UIFactory::CreateRect(ui, "PopUpManager");
        auto* popUps = holder->gameObject().AddComponent<PopUpManager>();
        // The pop-up itself is the manager's first child.
        Dialog p = MakeDialog(T(holder), "PopUp", "", {1100.0f, 600.0f});
        // The dialog's own title serves as the heading. It must be fetched before the rename
        // below, after which a search for Title would no longer find it.
        popUps->heading = p.box->Find("Title")->gameObject().GetComponent<Text>();
        popUps->description = Label(p.box, "description", "", 44.0f, {0.5f, 0.5f}, {0.0f, 20.0f}, {960.0f, 160.0f},
                                    TextAnchor::MiddleCenter, kWhite, false);
        p.box->Find("Title")->gameObject().name = "heading";
        // Yes, no and the four round buttons below get no listener here; they are handed to
        // PopUpManager through its fields.
        popUps->yes = BigButton(p.box, "yes", "YES", kGo, {0.5f, 0.0f}, {200.0f, 40.0f}, {340.0f, 130.0f});
        popUps->no = BigButton(p.box, "no", "NO", kBack, {0.5f, 0.0f}, {-200.0f, 40.0f}, {340.0f, 130.0f});
        popUps->moreGamesLink = moreGamesLink;
        popUps->privacyPolicyLink = privacyPolicyLink;

        // The round buttons belong to the title panel, so they show just while the title does,
        // although the manager they report to sits directly under the canvas.
        Transform* t = &title->transform();
        // Four round buttons, each with its name under it (a star alone could mean anything).
        struct Round {
            const char* name;
            const char* icon;
            const char* caption;
            Vec4 color;
            Ref<Button> PopUpManager::*field;
        };
        const Round rounds[4] = {{"rateButton", "star", "RATE", kBlue, &PopUpManager::rateButton},
                                 {"moreButton", "play", "GAMES", kBlue, &PopUpManager::moreButton},
                                 {"privacyButton", "lock", "PRIVACY", kBlue, &PopUpManager::privacyButton},
                                 {"exitButton", "cross", "EXIT", Vec4(0.85f, 0.22f, 0.20f, 1.0f), &PopUpManager::exitButton}};
        for (int i = 0; i < 4; ++i) {
            // Buttons start at 96, 246, 396 and 546 and are 120 wide, so 30 stay free between
            // them.
            const float x = 96.0f + 150.0f * static_cast<float>(i);
            popUps->*rounds[i].field = RoundButton(t, rounds[i].name, rounds[i].icon, rounds[i].color, {0.0f, 0.0f},
                                                   {x, 84.0f}, 120.0f);
            // The caption is 150 wide and starts 15 to the left of its button, which puts both
            // centres at x + 60. It ends at a height of 78, just under the button's lower edge at
            // 84.
            Text* caption = Label(t, std::string(rounds[i].name) + "Caption", rounds[i].caption, 26.0f, {0.0f, 0.0f},
                                  {x - 15.0f, 34.0f}, {150.0f, 44.0f}, TextAnchor::MiddleCenter, kWhite);
            caption->wrap = false;
            caption->raycastTarget = false;
        }
    }

    // ===== Loading screen, on top of everything =====
    {
        // Has to stay the last child added to the canvas, so that it covers the top bar and any
        // open dialog.
        Image* loading = UIFactory::CreatePanel(ui, "loadingPannel", kInk, {});
        RT(loading)->ignoreSafeArea = true;
        Image* pic = UIFactory::CreateImage(T(loading), "LoadingPicture", "mode_city");
        RT(pic)->Place({0.5f, 0.5f}, {0.0f, 170.0f}, {360.0f, 270.0f});
        Label(T(loading), "LoadingTitle", "GET READY", 80.0f, {0.5f, 0.5f}, {0.0f, -20.0f}, {1000.0f, 110.0f},
              TextAnchor::MiddleCenter, kGold);
        auto* bar = loading->gameObject().AddComponent<LoadingBarScript>();
        // Two scenes can follow the menu, one for career levels and one for drift, and the loading
        // script is given both names.
        bar->LoadingSceneName = careerSceneName;
        bar->LoadingSceneName2 = driftSceneName;
        // Hands over the function and not its result, so the check is made when the script calls
        // it, with the selection of that moment.
        bar->levelProblem = PlaySelectionProblem;
        bar->loadingText = Label(T(loading), "loadingText", "Loading...", 56.0f, {0.5f, 0.5f}, {0.0f, -120.0f},
                                 {800.0f, 90.0f});
        Label(T(loading), "LoadingTip", "Tip: back up slowly to couple a trailer", 34.0f, {0.5f, 0.5f}, {0.0f, -200.0f},
              {1000.0f, 60.0f}, TextAnchor::MiddleCenter, kMuted, false);
        // The rectangle banner shows in the bottom-left corner while the level loads.
        GameObject::Create("bannerAd", T(loading))->AddComponent<NativeBannerAdSCript>();
        // Starts hidden and is given to the menu to show. The banner is its child, so it appears
        // and disappears with the loading screen.
        loading->gameObject().SetActive(false);
        menu->loadingPannel = &loading->gameObject();
    }
}

}  // namespace haulage
