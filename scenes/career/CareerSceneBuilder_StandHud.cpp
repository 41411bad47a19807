// The bare HUD the career needs until its real layout is in: the vehicle package's
// on-screen controls and dashboard, the engine-start button, the notices, the objective
// panel, the fade, the minimap and the result panels, each named after its field.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"
#include "engine/ui/UIFactory.h"
#include "game/career/CashCounter_Script.h"
#include "game/career/EndLevelAchievement.h"
#include "game/career/GameManager.h"
#include "game/career/GameTimer.h"
#include "game/career/GameplayUIHandler.h"
#include "game/career/TypingScript.h"
#include "packages/minimap/MinimapCompass.h"
#include "packages/minimap/MinimapMap.h"
#include "packages/vehicle/RigControls.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "scenes/career/CareerEnvironment.h"
#include "scenes/career/CareerSceneBuilder.h"

namespace haulage::career_detail {

namespace {

// Makes a full image panel that lets clicks through, because raycastTarget is off, and leaves it
// hidden unless active is passed. Children added to a hidden panel stay out of sight with it,
// whatever their own active flag says.
GameObject* Panel(const char* name, Transform* parent, bool active = false) {
    Image* image = UIFactory::CreatePanel(parent, name);
    image->raycastTarget = false;
    image->gameObject().SetActive(active);
    return &image->gameObject();
}

Text* TextIn(const char* name, Transform* parent) { return UIFactory::CreateText(parent, name, ""); }

// Builds a source on its own root object. It stays silent at creation because playOnAwake is off,
// so a caller has to start it. A looping one must also be stopped, since it does not end by
// itself.
AudioSource* Sound(const char* name, std::shared_ptr<AudioClip> clip, bool loop = false) {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->playOnAwake = false;
    s->loop = loop;
    return s;
}

// One line of the result panel. The counter sits on the row and the text is its child, but the
// text is what comes back and lands in a GameManager field. Code holding that text reaches the
// counter through the text's parent, so keep this nesting.
Text* StatRow(const char* name, Transform* parent) {
    GameObject* row = GameObject::Create(std::string(name) + " Row", parent);
    row->AddComponent<RectTransform>();
    auto* counter = row->AddComponent<CashCounter_Script>();
    counter->duration = 0.5f;
    // Disabled until something enables it, so the row does not count while the result panel is
    // still hidden.
    counter->SetEnabled(false);
    Text* t = TextIn(name, &row->transform());
    counter->CashCounter_text = t;
    return t;
}

}  // namespace

// Builds each widget and stores it in the field of the same name on gm or hud. Several children
// are parented through a field that was filled a few lines earlier, for example oilFillingValue
// under oilTrailerFuelTankUI, so a panel must be stored before its contents are made.
void StandInHud(GameManager& gm, GameplayUIHandler& hud) {
    VehicleTemplates::HudParts rig = VehicleTemplates::OnScreenControls();
    // The vehicle package brings its own canvas, so these controls do not live under the HUD
    // canvas made below. gm keeps the objects for showing and hiding, while hud keeps the controls
    // component.
    gm.rig_Canvas = rig.canvasObject;
    gm.simulatorUI = &rig.controls->gameObject();
    hud.rig_MobileBtns = rig.controls;
    // victoryBG at the end passes the same name and factory for its clip but has a source of its
    // own, so the two can be played and stopped independently.
    hud.parkSound = Sound("parkSound", CachedClip("Victory()", [] { return ClipFactory::Victory(); }));
    hud.typingSound = Sound("typingSound", CachedClip("Typing()", [] { return ClipFactory::Typing(); }), true);
    hud.engineStartAS = Sound("engineStartAS", CachedClip("EngineStart()", [] { return ClipFactory::EngineStart(); }));
    hud.hornAudioSource = Sound("hornAudioSource", CachedClip("Horn()", [] { return ClipFactory::Horn(); }), true);

    Canvas* canvas = UIFactory::CreateCanvas("HUD", 20);
    Transform* c = &canvas->transform();
    hud.respawnPannel = Panel("respawnPannel", c);

    GameObject* objective = Panel("objectivePannel_Parent", c);
    gm.objectivePannel_Parent = objective;
    auto* typing = objective->AddComponent<TypingScript>();
    typing->delayInTextTyping = 0.04f;
    typing->chatText = TextIn("chatText", &objective->transform());
    Button* ok = UIFactory::CreateButton(&objective->transform(), "objectiveOkBtn", "OK");
    ok->GetComponent<RectTransform>()->Place({0.5f, 0.15f}, {0, 0}, {240, 90});
    ok->onClick.AddListener(&gm, &GameManager::ObjectiveOKBtnPress);
    // Hidden separately from its panel: showing the objective panel does not bring up OK, which
    // has to be activated through objectiveOkBtn.
    ok->gameObject().SetActive(false);
    gm.objectiveOkBtn = &ok->gameObject();

    // A bare rect instead of Panel, so it has no image and starts active. Its Animator therefore
    // sits on a live object from the beginning.
    GameObject* popUp = &UIFactory::CreateRect(c, "popUpPannel")->gameObject();
    auto* popAnim = popUp->AddComponent<Animator>();
    popAnim->AddState("Hidden");
    // The states get a name and a length but no keys, so they take 0.3 without moving anything.
    // The strings are what tells the states apart, so a rename here must be matched where they are
    // played.
    popAnim->AddState("Popup Move IN", 0.3f);
    popAnim->AddState("Popup Move OUT", 0.3f);
    gm.popUpPannel = popUp;
    gm.popUpText = TextIn("popUpText", &popUp->transform());
    GameObject* fade = &UIFactory::CreateRect(c, "fadeInOutPannel")->gameObject();
    auto* fadeAnim = fade->AddComponent<Animator>();
    fadeAnim->AddState("Clear");
    fadeAnim->AddState("Fade IN OUT", 2.0f);
    gm.fadeInOutPannel = fade;
    gm.levelText = TextIn("levelText", c);
    gm.levelText->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0, -40}, {400, 60});

    Button* start = UIFactory::CreateButton(c, "EngineStartBtnMain", "START ENGINE", UIFactory::accentColor);
    start->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {420, 130});
    start->onClick.AddListener(&hud, &GameplayUIHandler::EngineStartBtnMain);
    start->gameObject().SetActive(false);
    // gm and hud point at the same button, so hiding it through one hides it for the other.
    gm.start_OffbtnMain = &start->gameObject();
    hud.start_OffMainBtn = &start->gameObject();

    Button* detach = UIFactory::CreateButton(c, "DeattachTrailerBtn", "UNHITCH");
    detach->GetComponent<RectTransform>()->Place({0.5f, 0.3f}, {0, 0}, {320, 110});
    detach->onClick.AddListener(&gm, &GameManager::DeattachTrailerBtn);
    detach->gameObject().SetActive(false);
    gm.detachTrailerUIBtn = &detach->gameObject();
    gm.truckFuelNotifyPannel = Panel("truckFuelNotifyPannel", c);
    gm.oilTrailerFuelTankUI = Panel("oilTrailerFuelTankUI", c);
    gm.oilFillingValue = TextIn("oilFillingValue", &gm.oilTrailerFuelTankUI->transform());
    // Starts empty at 0, while the truck's own fuel bar below starts full at 1. It lies under
    // oilTrailerFuelTankUI and shows when that panel does.
    gm.oilCircleFiller = UIFactory::CreateFillImage(&gm.oilTrailerFuelTankUI->transform(), "oilCircleFiller", {},
                                                    FillMethod::Radial360, 0.0f);
    gm.fuelFillerBar = UIFactory::CreateFillImage(c, "fuelFillerBar", {}, FillMethod::Horizontal, 1.0f);
    gm.fuelFillerBar->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-150, -40}, {240, 24});
    gm.fuelValueText = TextIn("fuelValueText", c);
    gm.fuelValueText->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-150, -80}, {240, 40});

    RectTransform* minimapGroup = UIFactory::CreateRect(c, "miniMap_ParentGameobject");
    // Anchored to the top left corner. With the rect centred on its offset, 130 less half of 220
    // leaves a margin of 20 to both edges.
    minimapGroup->Place({0.0f, 1.0f}, {130.0f, -130.0f}, {220.0f, 220.0f});
    gm.miniMap_ParentGameobject = &minimapGroup->gameObject();
    gm.bg_Minimap = UIFactory::CreateImage(&minimapGroup->transform(), "bg_Minimap", {}, Vec4(0.1f, 0.12f, 0.1f, 0.7f));
    gm.bg_Minimap->GetComponent<RectTransform>()->Stretch();
    // Border and mask have zero alpha, so they fill their fields without drawing anything visible.
    gm.border_Minimap = UIFactory::CreateImage(&minimapGroup->transform(), "border_Minimap", {}, Vec4(0.0f));
    gm.mask_Minimap = UIFactory::CreateImage(&minimapGroup->transform(), "mask_Minimap", {}, Vec4(0.0f));
    gm.minimap_Parent = &UIFactory::CreateRect(&minimapGroup->transform(), "minimap_Parent")->gameObject();
    GameObject* map = &UIFactory::CreateRect(&gm.minimap_Parent->transform(), "Map")->gameObject();
    map->AddComponent<MinimapMap>();
    map->AddComponent<MinimapCompass>();
    gm.itemTemplate = &UIFactory::CreateImage(&gm.minimap_Parent->transform(), "itemTemplate")->gameObject();
    // The item template stays hidden itself; copies taken from it need activating.
    gm.itemTemplate->SetActive(false);

    auto* timer = GameObject::Create("gameTimerScript", c)->AddComponent<GameTimer>();
    // The object was created bare instead of through UIFactory, so it gets its RectTransform here
    // before it can be placed.
    timer->gameObject().AddComponent<RectTransform>()->Place({0.5f, 1.0f}, {0, -90}, {300, 50});
    timer->timer = TextIn("timer", &timer->transform());
    gm.gameTimerScript = timer;
    // Shown from the start, unlike most panels here.
    gm.coin_BG = Panel("coin_BG", c, true);
    gm.coin_BG->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-150, -130}, {240, 50});
    // No field is set for this text, so whoever needs it has to look it up under coin_BG.
    TextIn("coinsText", &gm.coin_BG->transform());
    gm.coins_Addition_Parent = Panel("coins_Addition_Parent", c);
    // Active itself but under a hidden parent: activating coins_Addition_Parent is enough to show
    // it.
    GameObject* coinAnim = Panel("coinAddition", &gm.coins_Addition_Parent->transform(), true);
    coinAnim->AddComponent<Animator>()->AddState("Coin_Addition_Anim", 1.0f);
    gm.startSound = Sound("startSound", CachedClip("Coin()", [] { return ClipFactory::Coin(); }));
    gm.arcadeBlueCircleParticles = GameObject::Create("arcadeBlueCircleParticles");
    gm.arcadeBlueCircleParticles->SetActive(false);
    gm.levelCompletePannel = Panel("levelCompletePannel", c);
    Transform* lc = &gm.levelCompletePannel->transform();
    // The stages of the result screen are hidden children of a hidden panel, so showing one takes
    // two activations, levelCompletePannel and the stage itself.
    gm.victoryCompleteUI = Panel("victoryCompleteUI", lc);
    gm.amazingDriveRewardPannel = Panel("amazingDriveRewardPannel", lc);
    Transform* offer = &gm.amazingDriveRewardPannel->transform();
    gm.rewardAmountText = TextIn("rewardAmountText", offer);
    gm.adNotifyText = TextIn("adNotifyText", offer);
    Button* close = UIFactory::CreateButton(offer, "CloseAmazingRewardUIPannel", "NO THANKS");
    close->GetComponent<RectTransform>()->Place({0.25f, 0.2f}, {0, 0}, {300, 100});
    close->onClick.AddListener(&gm, &GameManager::CloseAmazingRewardUIPannel);
    Button* watch = UIFactory::CreateButton(offer, "WatchRewardedAdBtnPress", "WATCH");
    watch->GetComponent<RectTransform>()->Place({0.75f, 0.2f}, {0, 0}, {300, 100});
    watch->onClick.AddListener(&gm, &GameManager::WatchRewardedAdBtnPress);
    gm.congratulationsPannel = Panel("congratulationsPannel", lc);
    gm.innerDataLevelComplete = Panel("innerDataLevelComplete", lc);
    Transform* stats = &gm.innerDataLevelComplete->transform();
    // Plain text without a counter, unlike the five StatRow lines that follow.
    gm.timeTakenTxt = TextIn("timeTakenTxt", stats);
    gm.trafficRulesText = StatRow("trafficRulesText", stats);
    gm.levelScoreTxt = StatRow("levelScoreTxt", stats);
    gm.totalDistanceTxt = StatRow("totalDistanceTxt", stats);
    gm.coinsCollectedTxt = StatRow("coinsCollectedTxt", stats);
    gm.totalRewardTxt = StatRow("totalRewardTxt", stats);
    // Active under the hidden innerDataLevelComplete, so it appears together with the statistics.
    // Its bar starts empty.
    gm.achEndLevelBtn = Panel("achEndLevelBtn", stats, true);
    auto* ach = gm.achEndLevelBtn->AddComponent<EndLevelAchievement>();
    ach->fillerBar = UIFactory::CreateFillImage(&gm.achEndLevelBtn->transform(), "fillerBar", {}, FillMethod::Horizontal, 0.0f);
    ach->achievementText = TextIn("achievementText", &gm.achEndLevelBtn->transform());
    gm.levelFailedPannel = Panel("levelFailedPannel", c);
    gm.pausePannel = Panel("pausePannel", c);
    gm.victoryBG = Sound("victoryBG", CachedClip("Victory()", [] { return ClipFactory::Victory(); }));

}

}  // namespace haulage::career_detail
