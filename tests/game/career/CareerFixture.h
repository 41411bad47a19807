/*
 * Builds a playable career scene in code and gives tests short verbs to act in it. The constructor
 * installs physics and the user interface and puts static state back to known values. Start then
 * stores the play selection, lets Build fill the game manager's fields and the level list, and
 * steps one frame. The helpers that tap, teleport or look things up work through gm and need Start
 * to have run. Those that act on the scene step the engine themselves, so triggers and clicks have
 * been handled by the time they return.
 */
#pragma once
// A small career scene for the career tests: a ground, the controller with the HUD
// objects it talks to, truck template 5 with the children the career needs, the career's
// crane and forklift templates, twelve trailers, cutscenes, traffic groups, and all forty levels built from level data (the
// live level with as many points, rings and poses as a test asks for; every other level
// a plain two-point route). Physics, input and the user interface are installed, so
// triggers fire and buttons can be pressed as a player would.
#include "support/ServicesFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"
#include "game/career/CareerLevelBuilder.h"
#include "game/career/CareerLevelData.h"
#include "game/career/CashCounter_Script.h"
#include "game/career/EndLevelAchievement.h"
#include "game/career/GameManager.h"
#include "game/career/GameTimer.h"
#include "game/career/GameplayUIHandler.h"
#include "game/career/LevelCompleteSound.h"
#include "game/career/LineRendererController.h"
#include "game/career/PlayerTruck.h"
#include "game/career/PointChecker.h"
#include "game/career/CheckPointChecker.h"
#include "game/career/TypingScript.h"
#include "game/frontend/MainMenuHandler.h"
#include "packages/analytics/EventLog.h"
#include "packages/minimap/MinimapCompass.h"
#include "packages/minimap/MinimapMap.h"
#include "packages/minimap/MinimapMarker.h"
#include "packages/traffic/TrafficManager.h"
#include "packages/vehicle/RigCamera.h"
#include "packages/vehicle/RigDashboard.h"
#include "packages/vehicle/VehicleRig.h"
#include "scenes/career/CareerSceneBuilder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace haulage::test {

// What the live level of a fixture looks like.
struct LiveLevel {
    // Point i stands at z = 40 * i, so 4 points lie at z = 0, 40, 80 and 120.
    int points = 4;     // point 0 and goals every 40 m along +Z
    // Ring r stands at z = 40 * r + 20, so 3 rings lie at z = 20, 60 and 100. The count is not
    // checked against the points: with more than points - 1 rings, the extra ones lie beyond the
    // last point.
    int rings = 3;      // half-way between points
    // Pose k stands at x = 15 + 10 * k, z = -10 and is turned by 90 * k degrees, so four poses
    // have four different headings.
    int poses = 4;      // children of point 0
    // Goes to the TimelinePlayer of every cutscene object Build makes, whichever mode it belongs
    // to.
    float cutSceneSeconds = 5.0f;
    // All forty levels from elsewhere (the level files) instead of made-up ones.
    const std::vector<CareerLevelData>* allLevels = nullptr;
};

// Fixture for tests that play a career level from its start. A test picks mode, level and level
// shape with Start, because the constructor builds no scene.
class CareerTest : public ServicesTest {
protected:
    static constexpr float kFrame = 0.02f;  // one frame = one physics step

    // Static state outlives the engine of a single test, so whatever an earlier test may have left
    // is reset here before a scene exists. The two instance pointers matter most: their old
    // objects belong to a scene that is gone.
    CareerTest() {
        world = engine.AddSubsystem(std::make_unique<PhysicsWorld>());
        UIScreen::Reset();
        UIScreen::SetSize(1280, 720);
        UISystem::Install(engine);
        MainMenuHandler::ResetPlaySelection();
        GameManager::modes = Modes::City;
        GameManager::instance = nullptr;
        GameplayUIHandler::instance = nullptr;
        AudioListener::volume = 1.0f;
        RenderSettings::skybox = nullptr;
        // A fixed seed makes random draws repeat from run to run.
        Random::InitState(7);
        // EventNames reads the whole log, so it must begin empty for a test to compare it with an
        // exact list.
        EventLog::ClearEvents();
        ProfileStore::SetInt("Music", 1);
        ProfileStore::SetInt("Sound", 1);
        // A known starting balance, so that a test can work out the total after a reward.
        ProfileStore::SetInt("Coins", 1000);
    }
    // Runs before the members are destroyed and before the base closes the engine. The sky is
    // cleared here so that the static setting does not go on naming stormSky, which belongs to
    // this fixture.
    ~CareerTest() override {
        RenderSettings::skybox = nullptr;
        AudioListener::volume = 1.0f;
        MainMenuHandler::ResetPlaySelection();
        GameManager::modes = Modes::City;
    }

    // The level data of a fixture level: point 0 at the origin facing +Z, goals every
    // 40 m, rings between them, poses to the right of the start.
    static CareerLevelData MakeLevel(int mode, int index, int points, int rings, int poses) {
        CareerLevelData d;
        d.mode = mode;
        d.levelIndex = index;
        d.file = "fixture";
        for (int i = 0; i < points; ++i) {
            CareerPoint p;
            p.position = Vec3(0.0f, 0.0f, 40.0f * i);
            // The truck starts at point 0, so only the later points are goals that a trigger
            // volume reports.
            p.reachedBy = i == 0 ? PointReach::Start : PointReach::Trigger;
            p.size = Vec3(8.0f, 4.0f, 8.0f);
            p.willPannelCome = false;
            // The marker stands 2 m further along the route than the point itself, so the two
            // positions can be told apart.
            p.marker = p.position + Vec3(0.0f, 0.0f, 2.0f);
            if (i == 0)
                for (int k = 0; k < poses; ++k) p.poses.push_back({Vec3(15.0f + 10.0f * k, 0.0f, -10.0f), 90.0f * k});
            d.points.push_back(p);
        }
        // For r = 0 the ring is at z = 20, half-way between point 0 at z = 0 and point 1 at z =
        // 40.
        for (int r = 0; r < rings; ++r) d.rings.push_back({Vec3(0.0f, 0.0f, 40.0f * r + 20.0f), 0.0f, 6.0f});
        // A single arrow, between the start and the place of the first ring.
        d.routeArrows.push_back({Vec3(0.0f, 0.0f, 10.0f), 0.0f});
        return d;
    }

    // Builds the scene for a play selection and runs its first frame (creation and start).
    void Start(int selectedMode, int selectedLevel, LiveLevel live = {},
               const std::function<void()>& extra = nullptr) {
        // Written before the build, so the selection is in place when the first component of the
        // scene is created.
        MainMenuHandler::selectedMode = selectedMode;
        MainMenuHandler::selectedLevel = selectedLevel;
        // Must come before BuildScene, because Build reads the level shape and the cutscene length
        // from this copy. The copy holds only the pointer allLevels, so the caller's vector has to
        // live through the call.
        live_ = live;
        // The extra callback runs inside the same build, after Build. It can therefore use gm and
        // hud, and what it creates takes part in the first frame like the rest of the scene.
        engine.BuildScene([&] {
            Build(selectedMode, selectedLevel);
            if (extra) extra();
        }, "Career", 2);
        // This step comes before the touch loop below, so pictures created during the first frame
        // are covered too. A picture made later keeps its own raycastTarget setting.
        engine.Step(kFrame);
        // Only buttons take touches in this HUD; pictures and gauges let them through.
        for (Image* image : Scene::FindObjectsOfType<Image>(true))
            if (!image->GetComponent<Button>()) image->raycastTarget = false;
    }

    // Takes simulated time, not a frame count: one second is 50 steps of 0.02.
    void Run(float seconds) { engine.RunFor(seconds, kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }

    // A tap on a shown button, through the event system.
    void Tap(GameObject* button) {
        // A failed ASSERT leaves only this function, not the test that called it, so the test body
        // goes on after a tap on a hidden button. The message tells which condition broke.
        ASSERT_TRUE(button && button->activeInHierarchy()) << "button not shown";
        Vec2 p = button->GetComponent<RectTransform>()->ScreenCenter();
        // Press and release are injected with a frame between them, both with pointer id 0, so the
        // event system sees a finger go down and the same finger come up. The second frame lets
        // the click be handled before Tap returns.
        EventSystem::InjectPointerDown(0, p.x, p.y);
        engine.Step(kFrame);
        EventSystem::InjectPointerUp(0, p.x, p.y);
        engine.Step(kFrame);
    }

    // Puts a body at a place (the next physics step sees it there).
    static void Teleport(GameObject* o, const Vec3& p) {
        o->transform().SetPosition(p);
        // Without this the body would keep the speed it had before the jump and could leave the
        // target volume at once. Kinematic bodies are left out, and so are objects without a
        // Rigidbody.
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && !rb->isKinematic()) rb->SetVelocity(Vec3(0.0f));
    }
    // Drives the truck into point i's volume and lets the trigger fire.
    void ReachPoint(int i) {
        // The index is not checked, so i must be a point of the current level. The truck's box
        // reaches down to its origin (centre 1.5, height 3) and the ground's top is at y = 0, so
        // the 0.2 puts the truck just above the ground instead of touching it.
        Teleport(truck(), gm->levelPoints[i]->position() + Vec3(0.0f, 0.2f, 0.0f));
        // Three frames are 0.06 s, enough steps for physics to see the new place and for the game
        // to react to the trigger.
        Frames(3);
    }
    // Puts the truck, or another body given as who, into ring k of the current level. Passing
    // something else lets a test check who a ring counts for.
    void PassRing(int k, GameObject* who = nullptr) {
        GameObject* ring = gm->currentLevelCheckPoints[k];
        Teleport(who ? who : truck(), ring->transform().position() + Vec3(0.0f, 0.2f, 0.0f));
        Frames(3);
    }

    // Null as long as the game manager has no current truck. The three lookups below pass that
    // null on instead of following it, but gm itself must be set.
    GameObject* truck() const { return gm->currentTruck.get(); }
    Rigidbody* truckBody() const { return truck() ? truck()->GetComponent<Rigidbody>() : nullptr; }
    VehicleRig* truckRig() const { return truck() ? truck()->GetComponent<VehicleRig>() : nullptr; }
    PlayerTruck* playerTruck() const { return truck() ? truck()->GetComponent<PlayerTruck>() : nullptr; }
    // Build makes twelve trailers, so i runs from 0 to 11.
    GameObject* trailer(int i) const { return gm->allTrailer_Truck[i].get(); }

    // A null object counts as not shown. An object that is on under a parent that is off is not
    // shown either.
    static bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }
    static bool Shown(const Ref<GameObject>& o) { return Shown(o.get()); }

    // Gives each logged event as one line, in log order: kind, then a colon and the status if
    // there is one, then a space and the name. Kind "a", status "b" and name "c" give "a:b c";
    // with an empty status the line is "a c".
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const AnalyticsEvent& e : EventLog::Events())
            out.push_back(e.kind + (e.status.empty() ? "" : ":" + e.status) + " " + e.name);
        return out;
    }

    // The display type of the dashboard in the scene, or -1 if there is none.
    int DashboardKind() const {
        RigDashboard* d = RigDashboard::Find();
        return d ? d->displayTypeIndex() : -1;
    }

    PhysicsWorld* world = nullptr;
    // This pointer and the scene pointers below are null until Start has run Build. They only
    // point at objects; the scene owns those.
    GameManager* gm = nullptr;
    GameplayUIHandler* hud = nullptr;
    GameObject* truckTemplate = nullptr;
    TypingScript* typing = nullptr;
    Text* objectiveText = nullptr;
    Text* timerText = nullptr;
    std::vector<CareerLevelObjects> levels;
    // The game manager is handed the bare address, so this shared pointer is what keeps the
    // material alive during the test.
    std::shared_ptr<Material> stormSky = std::make_shared<Material>(ShaderKind::Skybox);
    // Owns the materials whose bare addresses NewMaterial gives out. When the vector grows it
    // moves the shared pointers, not the materials, so addresses given out earlier stay good.
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture2D>> textures;
    LiveLevel live_;

private:
    // A null parent puts the object at the top of the scene. It is switched on or off before the
    // caller adds components, so a component added to the result of Child(name, parent, false)
    // joins an object that is already off.
    static GameObject* Child(const char* name, Transform* parent, bool active = true) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetActive(active);
        return o;
    }
    template <class T>
    static T* Add(const char* name, Transform* parent) {
        return GameObject::Create(name, parent)->AddComponent<T>();
    }
    // A full-size panel; its own picture catches no touches (the buttons on it do).
    static GameObject* Panel(const char* name, Transform* parent, bool active = false) {
        // Unlike Child, a panel is hidden unless the caller asks for it to be shown.
        Image* image = UIFactory::CreatePanel(parent, name);
        image->raycastTarget = false;
        GameObject* o = &image->gameObject();
        o->SetActive(active);
        return o;
    }
    // One short clip for every sound of the fixture (made once).
    static std::shared_ptr<AudioClip> Beep() {
        // Being static, the clip is shared by every test in the process and is not made again for
        // each fixture.
        static std::shared_ptr<AudioClip> clip = ClipFactory::Tone(440.0f, 0.5f);
        return clip;
    }
    static AudioSource* Sound(const char* name, std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->playOnAwake = playOnAwake;
        // One flag decides both: a sound that starts by itself is background and goes on, while
        // the others play through once when started.
        s->loop = playOnAwake;
        return s;
    }
    static Text* TextIn(const char* name, Transform* parent) { return UIFactory::CreateText(parent, name, ""); }
    Material* NewMaterial(const char* name) {
        materials.push_back(std::make_shared<Material>(ShaderKind::Lit, Vec4(1.0f), nullptr, name));
        return materials.back().get();
    }
    Texture2D* NewTexture(const char* name) {
        textures.push_back(std::make_shared<Texture2D>(2, 2, name));
        return textures.back().get();
    }
    // A statistics row: a count-up component (off) on the parent of the text.
    Text* StatRow(const char* name, Transform* parent) {
        GameObject* row = GameObject::Create(std::string(name) + " Row", parent);
        // GameObject::Create gives a plain object, so the row gets its RectTransform by hand
        // before the text is placed under it.
        row->AddComponent<RectTransform>();
        auto* counter = row->AddComponent<CashCounter_Script>();
        counter->duration = 0.5f;
        // The counter starts off, so the text stays as it is until something enables the
        // component.
        counter->SetEnabled(false);
        Text* t = TextIn(name, &row->transform());
        counter->CashCounter_text = t;
        return t;
    }

    // Makes the truck the career hands to the player: body, box, rig, PlayerTruck and the children
    // they work with. Some children are stored in fields of PlayerTruck; the interior camera, the
    // mirror transforms and the audio child are not, so only their names and places in the tree
    // identify them. Keep those names as they are.
    void BuildTruckTemplate() {
        truckTemplate = GameObject::Create("CareerTruck");
        truckTemplate->tag = "Player";
        auto* body = truckTemplate->AddComponent<Rigidbody>();
        body->mass = 8000.0f;
        auto* box = truckTemplate->AddComponent<BoxCollider>();
        box->size = Vec3(2.5f, 3.0f, 8.0f);
        // Half the height of 3, so the bottom of the box lies at the truck's origin and the truck
        // stands on the ground at y = 0.
        box->center = Vec3(0.0f, 1.5f, 0.0f);
        auto* rig = truckTemplate->AddComponent<VehicleRig>();
        rig->fuelTankCapacity = 100.0f;
        // Equal to the capacity, so the truck starts with a full tank.
        rig->fuelTank = 100.0f;
        auto* pt = truckTemplate->AddComponent<PlayerTruck>();
        Transform* t = &truckTemplate->transform();
        Child("Interior Cam", t, false);
        GameObject* mirrors = Child("Mirror Transform", t);
        Child("Left Mirror", &mirrors->transform())->transform().SetLocalEulerAngles({0, -60, 0});
        Child("Right Mirror", &mirrors->transform())->transform().SetLocalEulerAngles({0, 60, 0});
        Child("Straight", &mirrors->transform());
        Child("All Audio Sources", t)->AddComponent<AudioSource>();
        pt->leftCam = Child("Left Cam", t, false);
        pt->upCam = Child("Up Cam", t, false);
        pt->frontCam = Child("Front Cam", t, false);
        GameObject* attach = Child("Truck Attach Point", t);
        attach->tag = "TrailerAttachPoint";
        pt->truckAttachPoint = attach;
        pt->truckParticleEndPoint = Child("Finish Effect", t, false);
        pt->headLigt_Mesh = Child("Head Lights", t);
        pt->mirrors_Parent = Child("Mirrors", t);
        pt->reverse_Cam_Parent = Child("Reverse Cam", t, false);
        pt->truckLR = Child("Truck LR", t);
        truckTemplate->SetActive(false);  // a template stands hidden
    }

    // Creates the scene in an order that matters. The game manager comes first, since the buttons
    // bind to it and the later parts fill its fields. The levels come last, when the trailers and
    // templates handed over with it are already there.
    void Build(int selectedMode, int selectedLevel) {
        GameObject* ground = GameObject::Create("Ground");
        auto* g = ground->AddComponent<BoxCollider>();
        g->size = Vec3(4000.0f, 1.0f, 4000.0f);
        // With a thickness of 1 this puts the top at y = 0, the height of the route points. The
        // ground reaches 2000 m each way, well past the furthest trailer at x = -420.
        g->center = Vec3(0.0f, -0.5f, 0.0f);

        GameObject* gmObject = GameObject::Create("GameManager");
        gm = gmObject->AddComponent<GameManager>();
        hud = Add<GameplayUIHandler>("GameplayUIHandler", nullptr);
        hud->parkSound = Sound("parkSound", Beep());
        hud->typingSound = Sound("typingSound", Beep());
        // Loops once started, but does not start by itself: Sound was called without playOnAwake.
        hud->typingSound->loop = true;

        Canvas* canvas = UIFactory::CreateCanvas("HUD");
        Transform* c = &canvas->transform();
        // The dashboard that DashboardKind finds.
        Add<RigDashboard>("RigDashboard", c);
        gm->simulatorUI = &UIFactory::CreateRect(c, "simulatorUI")->gameObject();
        gm->rig_Canvas = &UIFactory::CreateRect(c, "rig_Canvas")->gameObject();
        hud->respawnPannel = Panel("respawnPannel", c);

        GameObject* objective = Panel("objectivePannel_Parent", c);
        gm->objectivePannel_Parent = objective;
        typing = objective->AddComponent<TypingScript>();
        typing->delayInTextTyping = 0.05f;
        objectiveText = TextIn("chatText", &objective->transform());
        typing->chatText = objectiveText;
        Button* ok = UIFactory::CreateButton(&objective->transform(), "objectiveOkBtn", "OK");
        ok->GetComponent<RectTransform>()->Place({0.5f, 0.15f}, {0, 0}, {240, 90});
        // Bound as a real click handler, so Tap on this button takes the same path as a player's
        // press.
        ok->onClick.AddListener(gm, &GameManager::ObjectiveOKBtnPress);
        // Hidden at first, so Tap fails its check until something has shown the button.
        ok->gameObject().SetActive(false);
        gm->objectiveOkBtn = &ok->gameObject();

        GameObject* popUp = Panel("popUpPannel", c, true);
        auto* popAnim = popUp->AddComponent<Animator>();
        // The animator's states are told apart by these exact strings, so a state must keep the
        // spelling that the code playing it uses. The same holds for the fade and coin animators.
        popAnim->AddState("Hidden");
        popAnim->AddState("Popup Move IN", 0.3f);
        popAnim->AddState("Popup Move OUT", 0.3f);
        gm->popUpPannel = popUp;
        gm->popUpText = TextIn("popUpText", &popUp->transform());
        GameObject* fade = Panel("fadeInOutPannel", c, true);
        auto* fadeAnim = fade->AddComponent<Animator>();
        fadeAnim->AddState("Clear");
        fadeAnim->AddState("Fade IN OUT", 2.0f);
        gm->fadeInOutPannel = fade;
        gm->levelText = TextIn("levelText", c);
        // This one and detachTrailerUIBtn are made as panels, not buttons. A test can see whether
        // they are shown, but they have no click handler for Tap to reach.
        gm->start_OffbtnMain = Panel("start_OffbtnMain", c);
        gm->detachTrailerUIBtn = Panel("detachTrailerUIBtn", c);
        gm->truckFuelNotifyPannel = Panel("truckFuelNotifyPannel", c);
        gm->oilTrailerFuelTankUI = Panel("oilTrailerFuelTankUI", c);
        gm->oilFillingValue = TextIn("oilFillingValue", &gm->oilTrailerFuelTankUI->transform());
        gm->oilCircleFiller = UIFactory::CreateFillImage(&gm->oilTrailerFuelTankUI->transform(), "oilCircleFiller", {},
                                                         FillMethod::Radial360, 0.0f);
        // Starts full, in line with the truck template's tank of 100 out of 100. The oil circle
        // above starts empty instead.
        gm->fuelFillerBar = UIFactory::CreateFillImage(c, "fuelFillerBar", {}, FillMethod::Horizontal, 1.0f);
        gm->fuelValueText = TextIn("fuelValueText", c);
        gm->bg_Minimap = UIFactory::CreateImage(c, "bg_Minimap");
        gm->border_Minimap = UIFactory::CreateImage(c, "border_Minimap");
        gm->mask_Minimap = UIFactory::CreateImage(c, "mask_Minimap");

        // Minimap: the map and compass on the first child of minimap_Parent.
        RectTransform* minimapGroup = UIFactory::CreateRect(c, "miniMap_ParentGameobject");
        minimapGroup->Place({0.0f, 1.0f}, {20.0f, -20.0f}, {220.0f, 220.0f});
        gm->miniMap_ParentGameobject = &minimapGroup->gameObject();
        gm->minimap_Parent = &UIFactory::CreateRect(&gm->miniMap_ParentGameobject->transform(), "minimap_Parent")->gameObject();
        // Created before itemTemplate, because the map and compass have to be on the first child
        // of minimap_Parent.
        GameObject* map = &UIFactory::CreateRect(&gm->minimap_Parent->transform(), "Map")->gameObject();
        map->AddComponent<MinimapMap>();
        map->AddComponent<MinimapCompass>();
        gm->itemTemplate = &UIFactory::CreateImage(&gm->minimap_Parent->transform(), "itemTemplate")->gameObject();
        gm->itemTemplate->SetActive(false);

        // Results.
        auto* timer = Add<GameTimer>("gameTimerScript", c);
        timer->gameObject().AddComponent<RectTransform>();
        timerText = TextIn("timer", &timer->transform());
        timer->timer = timerText;
        gm->gameTimerScript = timer;
        gm->coin_BG = Panel("coin_BG", c, true);
        TextIn("coinsText", &gm->coin_BG->transform());
        gm->coins_Addition_Parent = Panel("coins_Addition_Parent", c);
        GameObject* coinAnim = Panel("coinAddition", &gm->coins_Addition_Parent->transform(), true);
        coinAnim->AddComponent<Animator>()->AddState("Coin_Addition_Anim", 1.0f);
        gm->startSound = Sound("startSound", Beep());
        gm->arcadeBlueCircleParticles = Child("arcadeBlueCircleParticles", nullptr, false);
        gm->levelCompletePannel = Panel("levelCompletePannel", c);
        Transform* lc = &gm->levelCompletePannel->transform();
        gm->victoryCompleteUI = Panel("victoryCompleteUI", lc);
        gm->amazingDriveRewardPannel = Panel("amazingDriveRewardPannel", lc);
        Transform* offer = &gm->amazingDriveRewardPannel->transform();
        gm->rewardAmountText = TextIn("rewardAmountText", offer);
        gm->adNotifyText = TextIn("adNotifyText", offer);
        Button* close = UIFactory::CreateButton(offer, "CloseAmazingRewardUIPannel", "NO THANKS");
        // Anchored at a quarter of the width, with the other button at three quarters. On a panel
        // 1280 wide the centres are at 320 and 960, so two buttons 300 wide do not overlap and a
        // tap meant for one cannot land on the other.
        close->GetComponent<RectTransform>()->Place({0.25f, 0.2f}, {0, 0}, {300, 100});
        close->onClick.AddListener(gm, &GameManager::CloseAmazingRewardUIPannel);
        Button* watch = UIFactory::CreateButton(offer, "WatchRewardedAdBtnPress", "WATCH");
        watch->GetComponent<RectTransform>()->Place({0.75f, 0.2f}, {0, 0}, {300, 100});
        watch->onClick.AddListener(gm, &GameManager::WatchRewardedAdBtnPress);
        gm->congratulationsPannel = Panel("congratulationsPannel", lc);
        gm->innerDataLevelComplete = Panel("innerDataLevelComplete", lc);
        Transform* stats = &gm->innerDataLevelComplete->transform();
        gm->timeTakenTxt = TextIn("timeTakenTxt", stats);
        gm->trafficRulesText = StatRow("trafficRulesText", stats);
        gm->levelScoreTxt = StatRow("levelScoreTxt", stats);
        gm->totalDistanceTxt = StatRow("totalDistanceTxt", stats);
        gm->coinsCollectedTxt = StatRow("coinsCollectedTxt", stats);
        gm->totalRewardTxt = StatRow("totalRewardTxt", stats);
        gm->achEndLevelBtn = Panel("achEndLevelBtn", stats, true);
        auto* ach = gm->achEndLevelBtn->AddComponent<EndLevelAchievement>();
        ach->fillerBar = UIFactory::CreateFillImage(&gm->achEndLevelBtn->transform(), "fillerBar", {},
                                                    FillMethod::Horizontal, 0.0f);
        ach->achievementText = TextIn("achievementText", &gm->achEndLevelBtn->transform());
        gm->levelFailedPannel = Panel("levelFailedPannel", c);
        gm->pausePannel = Panel("pausePannel", c);
        gm->victoryBG = Sound("victoryBG", Beep());
        // Passing true makes this sound and the ambience below start on their own and loop.
        gm->bgmSound = Sound("bgmSound", Beep(), true);
        gm->mountainAmbienceSound = Sound("mountainAmbienceSound", Beep(), true);

        // Cameras.
        GameObject* rigCamera = GameObject::Create("rig_Camera");
        gm->rig_Camera = rigCamera;
        gm->rig_Cam = rigCamera->AddComponent<RigCamera>();
        gm->allCameras = {Child("Start Camera", nullptr, true)};

        // Script content: cutscenes, traffic groups, scenery.
        auto cutScene = [&](const char* name) {
            GameObject* cs = Child(name, nullptr, false);
            // At the default 5 seconds a cutscene lasts 250 frames of 0.02, so a test that plays
            // through one has to run at least that long, or ask for a shorter one in LiveLevel.
            cs->AddComponent<TimelinePlayer>()->duration = live_.cutSceneSeconds;
            return Ref<GameObject>(cs);
        };
        gm->level1ScenesCityMode = {cutScene("level1ScenesCityMode0"), cutScene("level1ScenesCityMode1")};
        gm->level2ScenesCityMode = {cutScene("level2ScenesCityMode0"), cutScene("level2ScenesCityMode1")};
        gm->level3ScenesCityMode = {cutScene("level3ScenesCityMode0"), cutScene("level3ScenesCityMode1")};
        gm->offroadModeCutScenes = {cutScene("offroadModeCutScenes0"), cutScene("offroadModeCutScenes1")};
        gm->snowModeCutScenes = {cutScene("snowModeCutScenes0"), cutScene("snowModeCutScenes1")};
        // The temporary string lives until the end of the full statement, so its c_str() is valid
        // for the whole call.
        for (int i = 0; i < 10; ++i) gm->CityTrafficPaths.emplace_back(Child(("CityTrafficPaths" + std::to_string(i)).c_str(), nullptr, false));
        gm->policeStationLvl9 = Child("policeStationLvl9", nullptr, false);
        // The gate starts closed: both closed leaves are on and both open ones are off.
        gm->leftGateClose = Child("leftGateClose", nullptr, true);
        gm->rightGateClose = Child("rightGateClose", nullptr, true);
        gm->leftGateOpen = Child("leftGateOpen", nullptr, false);
        gm->rightGateOpen = Child("rightGateOpen", nullptr, false);
        gm->oilTrailerFake = Child("oilTrailerFake", nullptr, false);
        gm->oilSmallPipeAnim = Child("oilSmallPipeAnim", nullptr, true)->AddComponent<Animator>();
        // The parameter is declared by name, so code that sets it has to use the same spelling.
        gm->oilSmallPipeAnim->AddBool("oilYes");
        gm->oilSmallPipeAnim->AddState("Idle");
        GameObject* guide = Child("lineRendController", nullptr, false);
        gm->lineRendController = guide->AddComponent<LineRendererController>();
        gm->thunderStorm = Child("thunderStorm", nullptr, false);
        gm->stormSkyMat = stormSky.get();
        for (int i = 0; i < 3; ++i) gm->transportTruckPos.emplace_back(&Child(("Slot" + std::to_string(i)).c_str(), nullptr)->transform());
        // Each slot starts with one child of its own, so a slot that looks empty still has a child
        // count of 1.
        for (auto& slot : gm->transportTruckPos) Child("Placeholder", slot.get());
        for (int i = 0; i < 3; ++i) gm->loadingCars.emplace_back(Child(("LoadingCar" + std::to_string(i)).c_str(), nullptr));

        // Environment of the modes.
        gm->cityEnvironment = Child("cityEnvironment", nullptr, true);
        gm->offroadEnvironment = Child("offroadEnvironment", nullptr, false);
        // Every material of the modes is an object of its own with its own name, so a test can
        // tell by address or name which one a renderer has been given.
        gm->jungleMat = NewMaterial("jungleMat");
        gm->jungleRoad = NewMaterial("jungleRoad");
        gm->jungleMountain = NewMaterial("jungleMountain");
        gm->junglePlatform = NewMaterial("junglePlatform");
        gm->snowMat = NewMaterial("snowMat");
        gm->snowRoad = NewMaterial("snowRoad");
        gm->snowMountain = NewMaterial("snowMountain");
        gm->snowPlatform = NewMaterial("snowPlatform");
        gm->dessertMat = NewMaterial("dessertMat");
        gm->dessertRoad = NewMaterial("dessertRoad");
        gm->dessertMountain = NewMaterial("dessertMountain");
        gm->dessertPlatform = NewMaterial("dessertPlatform");
        gm->dessertRoad2 = NewMaterial("dessertRoad2");
        gm->treeAllMat = NewMaterial("treeAllMat");
        gm->greenTree = NewTexture("greenTree");
        gm->snowTree = NewTexture("snowTree");
        // All the renderers below start with this one material, so a slot that holds anything else
        // has been changed since the build.
        Material* cityGround = NewMaterial("cityGround");
        auto renderer = [&](const char* name, int slots) {
            auto* r = Add<MeshRenderer>(name, &gm->offroadEnvironment->transform());
            // One entry for each slot. Code that swaps the second material of startingBase or
            // platform0 needs that entry to exist, which is why those two ask for 2.
            for (int i = 0; i < slots; ++i) r->materials.emplace_back(cityGround);
            return r;
        };
        gm->startingBase = renderer("startingBase", 2);
        gm->baseMeshesAll = {renderer("base0", 1), renderer("base1", 1)};
        gm->roadMeshesAll = {renderer("road0", 1)};
        gm->mountainMeshesAll = {renderer("mountain0", 1)};
        gm->platformMeshesAll = {renderer("platform0", 2)};
        gm->dessertRoad3Mesh = renderer("dessertRoad3Mesh", 1);
        for (int i = 0; i < 3; ++i) gm->offroadMapImages.emplace_back(Child(("offroadMapImages" + std::to_string(i)).c_str(), nullptr, false));

        // Truck template 5, the crane and forklift templates, and the trailers.
        BuildTruckTemplate();
        career_detail::BuildWorkMachines(*gm);
        // Six entries make index 5 valid. Entries 0 to 4 stay empty, so a test has to play with
        // truck 5.
        gm->allPlayer_TruckTemplate.resize(6);
        gm->allPlayer_TruckTemplate[5] = truckTemplate;
        for (int i = 0; i < 12; ++i) {
            GameObject* tr = GameObject::Create("Trailer" + std::to_string(i));
            tr->tag = "Trailer";
            tr->AddComponent<Rigidbody>()->mass = 1000.0f;
            auto* b = tr->AddComponent<BoxCollider>();
            b->size = Vec3(2.5f, 3.0f, 10.0f);
            b->center = Vec3(0.0f, 1.5f, 0.0f);
            // The trailers stand from x = -200 to x = -420, 20 m apart and 2.5 m wide. They touch
            // neither each other nor anything on the fixture's route, which runs along x = 0 with
            // its poses at positive x.
            tr->transform().SetPosition(Vec3(-200.0f - 20.0f * i, 0.0f, 0.0f));
            gm->allTrailer_Truck.emplace_back(tr);
        }

        // Forty levels: the live one as the test asks, every other a plain route.
        std::vector<CareerLevelData> data;
        // Modes count from 1 and levels from 0, so a level's entry is (mode - 1) * 10 + index:
        // mode 3, index 4 is entry 24.
        for (int mode = 1; mode <= 4; ++mode)
            for (int index = 0; index < 10; ++index) {
                // A selection outside modes 1 to 4 or levels 0 to 9 matches no entry, and then all
                // forty levels are plain ones.
                bool isLive = mode == selectedMode && index == selectedLevel;
                data.push_back(isLive ? MakeLevel(mode, index, live_.points, live_.rings, live_.poses)
                                      : MakeLevel(mode, index, 2, 0, 4));
            }
        // When allLevels is given it replaces the made-up data completely, so points, rings and
        // poses of LiveLevel have no effect; cutSceneSeconds still counts.
        levels = CareerLevelBuilder::BuildAll(live_.allLevels ? *live_.allLevels : data, *gm);
    }
};

}  // namespace haulage::test
