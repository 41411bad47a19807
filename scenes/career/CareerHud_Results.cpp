// The end of a level: the complete panel (victory banner, the bonus offer, the
// congratulations, the statistics counting up, the distance achievement, next / restart /
// home), the failed panel, the pause panel and the coin offer opened from it.
#include "engine/audio/ClipFactory.h"
#include "game/career/CashCounter_Script.h"
#include "game/career/EndLevelAchievement.h"
#include "game/career/GameManager.h"
#include "game/career/GameplayUIHandler.h"
#include "game/career/LevelCompleteSound.h"
#include "game/services/NativeBannerAdSCript.h"
#include "scenes/career/CareerHud.h"
#include "scenes/career/CareerHudModal.h"
#include "scenes/career/CareerHudWidgets.h"

namespace haulage::career_hud {

namespace {

// Distance from one statistics row to the next, not the height of a row: each band is drawn 6
// shorter (56), which leaves the gap between rows. StatRow and the hand-built time row both use
// it, so a change here moves rows 1 to 5 down toward the achievement strip, which has a fixed
// place of its own.
constexpr float kStatsRowHeight = 62.0f;

// Hangs three stars from the parent's top edge, with y measured down from it (negative).
void Stars(Transform* parent, float y, float size) {
    // The outer two stand 1.1 sizes either side of the centre, and the middle one is raised by 24
    // and a fifth larger. With size 150 the stars sit at x -165, 0 and 165, and measure 150, 180
    // and 150.
    for (int i = 0; i < 3; ++i) {
        const float lift = i == 1 ? 24.0f : 0.0f;
        const float s = i == 1 ? size * 1.2f : size;
        Pic(parent, "Star" + std::to_string(i + 1), "star", kWhite, {0.5f, 1.0f},
            {(static_cast<float>(i) - 1.0f) * size * 1.1f, y + lift}, {s, s});
    }
}

// First stage of the complete panel. Ribbon and words share the centre anchor: the ribbon covers y
// from 60 down to -200, which holds both the title (25 to -105) and the hint (-105 to -175).
// Moving one means moving the others.
void Victory(GameManager& gm, Transform* panel) {
    RectTransform* v = UIFactory::CreateRect(panel, "victoryCompleteUI");
    Transform* t = T(v);
    Plate(t, "Ribbon", Vec4(0.02f, 0.03f, 0.06f, 0.85f), {0.5f, 0.5f}, {0.0f, -70.0f}, {1500.0f, 260.0f}, "panel");
    Stars(t, -250.0f, 150.0f);
    Label(t, "Victory Title", "LEVEL COMPLETE!", 96.0f, {0.5f, 0.5f}, {0.0f, -40.0f}, {1400.0f, 130.0f}, kGold);
    Label(t, "Victory Hint", "Well driven!", 44.0f, {0.5f, 0.5f}, {0.0f, -140.0f}, {900.0f, 70.0f}, kWhite);
    // The animator sits on the group itself, so ribbon, stars and words grow together from 0.4 to
    // full size as one piece.
    auto* anim = v->gameObject().AddComponent<Animator>();
    anim->AddState("Pop", 0.5f).ScaleLocal("", Vec3(0.4f), Vec3(1.0f), Ease::OutBack);
    v->gameObject().SetActive(false);
    gm.victoryCompleteUI = &v->gameObject();
}

// The bonus stage. Both answers go to GameManager, which also keeps the two labels it may have to
// rewrite: the amount and the red notice line.
void BonusOffer(GameManager& gm, Transform* panel) {
    Image* card = Card(panel, "amazingDriveRewardPannel", {1000.0f, 620.0f});
    Transform* c = T(card);
    Label(c, "Offer Title", "AMAZING DRIVE!", 68.0f, {0.5f, 1.0f}, {0.0f, -56.0f}, {900.0f, 90.0f}, kGold);
    Label(c, "Offer Hint", "Watch a video for bonus coins", 34.0f, {0.5f, 1.0f}, {0.0f, -140.0f}, {900.0f, 50.0f},
          kMuted);
    Pic(c, "Coin", "coin", kWhite, {0.5f, 0.5f}, {-150.0f, 10.0f}, {120.0f, 120.0f});
    gm.rewardAmountText = Label(c, "rewardAmountText", "1000", 84.0f, {0.5f, 0.5f}, {90.0f, 10.0f}, {320.0f, 120.0f},
                                kGold, TextAnchor::MiddleLeft);
    // Built empty, so the card shows no notice until some text is put here.
    gm.adNotifyText = Label(c, "adNotifyText", "", 32.0f, {0.5f, 0.0f}, {0.0f, 180.0f}, {900.0f, 50.0f}, kRed);
    Button* no = TextButton(c, "CloseAmazingRewardUIPannel", "NO THANKS", kBack, {0.5f, 0.0f}, {-200.0f, 50.0f});
    no->onClick.AddListener(&gm, &GameManager::CloseAmazingRewardUIPannel);
    Button* watch = TextButton(c, "WatchRewardedAdBtnPress", "WATCH", kGo, {0.5f, 0.0f}, {200.0f, 50.0f});
    watch->onClick.AddListener(&gm, &GameManager::WatchRewardedAdBtnPress);
    card->gameObject().SetActive(false);
    gm.amazingDriveRewardPannel = &card->gameObject();
}

// This card has no button, so the player cannot dismiss it; whatever shows it through
// gm.congratulationsPannel also has to take it away.
void Congratulations(GameManager& gm, Transform* panel) {
    Image* card = Card(panel, "congratulationsPannel", {1000.0f, 440.0f});
    Transform* c = T(card);
    Label(c, "Congratulations Title", "CONGRATULATIONS!", 72.0f, {0.5f, 1.0f}, {0.0f, -70.0f}, {900.0f, 100.0f}, kGold);
    Pic(c, "Coin", "coin", kWhite, {0.5f, 0.5f}, {-230.0f, -50.0f}, {100.0f, 100.0f});
    Label(c, "Congratulations Hint", "Bonus coins added", 44.0f, {0.5f, 0.5f}, {50.0f, -50.0f}, {520.0f, 80.0f});
    card->gameObject().SetActive(false);
    gm.congratulationsPannel = &card->gameObject();
}

// A statistics row: its name on the left, the number on the right; the number's parent
// carries the count-up (off until the statistics reach it).
Text* StatRow(Transform* card, int row, const std::string& name, const std::string& caption, float duration) {
    // Row 0 would land at -130, where Statistics puts the time row by hand, so callers start at 1:
    // row 1 is at -192 and row 5 at -440. Two calls with the same row number would draw over each
    // other.
    const float y = -130.0f - kStatsRowHeight * static_cast<float>(row);
    // Even rows get the brighter stripe. The time row counts as row 0 and uses the same 0.09,
    // which keeps the stripes alternating from the top.
    Image* band = Plate(card, name + " Row", row % 2 ? Vec4(1.0f, 1.0f, 1.0f, 0.04f) : Vec4(1.0f, 1.0f, 1.0f, 0.09f),
                        {0.5f, 1.0f}, {0.0f, y}, {900.0f, kStatsRowHeight - 6.0f});
    Label(T(band), "Caption", caption, 32.0f, {0.0f, 0.5f}, {30.0f, 0.0f}, {520.0f, 50.0f}, kMuted,
          TextAnchor::MiddleLeft);
    auto* counter = band->gameObject().AddComponent<CashCounter_Script>();
    counter->duration = duration;
    counter->SetEnabled(false);
    Text* number = Label(T(band), name, "0", 38.0f, {1.0f, 0.5f}, {-30.0f, 0.0f}, {320.0f, 50.0f}, kWhite,
                         TextAnchor::MiddleRight);
    // The counter was added to the band before the number existed, so it gets its label only now;
    // it must not be enabled before this line.
    counter->CashCounter_text = number;
    return number;
}

// The last stage: the figures, the distance achievement and the three ways out of the level.
// GameManager receives the number labels, and reaches each count-up through the label's parent
// band.
void Statistics(GameManager& gm, Transform* panel) {
    Image* card = Card(panel, "innerDataLevelComplete", {1000.0f, 820.0f});
    Transform* c = T(card);
    Label(c, "Stats Title", "LEVEL COMPLETE", 60.0f, {0.5f, 1.0f}, {0.0f, -30.0f}, {900.0f, 80.0f}, kGold);
    // Built by hand instead of through StatRow because it carries no CashCounter_Script: its text
    // is a time, written whole, and its band has nothing to switch on.
    Image* timeBand = Plate(c, "timeTakenTxt Row", Vec4(1.0f, 1.0f, 1.0f, 0.09f), {0.5f, 1.0f}, {0.0f, -130.0f},
                            {900.0f, kStatsRowHeight - 6.0f});
    Label(T(timeBand), "Caption", "TIME TAKEN", 32.0f, {0.0f, 0.5f}, {30.0f, 0.0f}, {520.0f, 50.0f}, kMuted,
          TextAnchor::MiddleLeft);
    gm.timeTakenTxt = Label(T(timeBand), "timeTakenTxt", "00:00 MIN", 38.0f, {1.0f, 0.5f}, {-30.0f, 0.0f},
                            {320.0f, 50.0f}, kWhite, TextAnchor::MiddleRight);
    // The last argument is each row's count-up duration. Run one after another, the five add up to
    // 3.2, so a longer value here also holds back the rows after it.
    gm.trafficRulesText = StatRow(c, 1, "trafficRulesText", "TRAFFIC RULES", 0.8f);
    gm.levelScoreTxt = StatRow(c, 2, "levelScoreTxt", "LEVEL SCORE", 0.6f);
    gm.totalDistanceTxt = StatRow(c, 3, "totalDistanceTxt", "DISTANCE (M)", 0.5f);
    gm.coinsCollectedTxt = StatRow(c, 4, "coinsCollectedTxt", "COINS COLLECTED", 0.5f);
    gm.totalRewardTxt = StatRow(c, 5, "totalRewardTxt", "TOTAL REWARD", 0.8f);

    // The distance achievement: the career's kilometres against its goal.
    Image* ach = Plate(c, "achEndLevelBtn", Vec4(0.12f, 0.16f, 0.24f, 1.0f), {0.5f, 1.0f}, {0.0f, -512.0f},
                       {900.0f, 100.0f}, "panel");
    // Despite the field's name, the strip is a plain plate with no click listener attached here.
    Transform* a = T(ach);
    Pic(a, "Trophy", "star", kWhite, {0.0f, 0.5f}, {20.0f, 0.0f}, {70.0f, 70.0f});
    Label(a, "Achievement Caption", "DISTANCE DRIVER", 28.0f, {0.0f, 1.0f}, {110.0f, -8.0f}, {420.0f, 40.0f}, kGold,
          TextAnchor::MiddleLeft);
    Image* track = Plate(a, "Achievement Track", Vec4(0.0f, 0.0f, 0.0f, 0.5f), {0.0f, 0.0f}, {110.0f, 16.0f},
                         {560.0f, 30.0f});
    // The bar starts empty and fills sideways. The inset of 4 on each side leaves 552 by 22 of the
    // 560 by 30 track, so a dark rim stays visible even when it is full.
    Image* fill = UIFactory::CreateFillImage(T(track), "fillerBar", "white", FillMethod::Horizontal, 0.0f, kGo);
    fill->raycastTarget = false;
    RT(fill)->Stretch(4.0f, 4.0f, 4.0f, 4.0f);
    auto* achievement = ach->gameObject().AddComponent<EndLevelAchievement>();
    achievement->fillerBar = fill;
    achievement->achievementText = Label(a, "achievementText", "0 / 5000", 30.0f, {1.0f, 0.5f}, {-24.0f, 0.0f},
                                         {200.0f, 50.0f}, kWhite, TextAnchor::MiddleRight);
    gm.achEndLevelBtn = &ach->gameObject();

    // Three buttons 290 wide, set 330 apart, leave gaps of 40 and reach from -475 to 475, just
    // inside the 1000-wide card. A fourth would not fit in this row.
    Button* home = TextButton(c, "HomeBtn", "HOME", kBack, {0.5f, 0.0f}, {-330.0f, 40.0f}, {290.0f, 116.0f});
    home->onClick.AddListener(&gm, &GameManager::HomeBtn);
    Button* restart = TextButton(c, "RestartBtn", "RESTART", kOrange, {0.5f, 0.0f}, {0.0f, 40.0f}, {290.0f, 116.0f});
    restart->onClick.AddListener(&gm, &GameManager::RestartBtn);
    Button* next = TextButton(c, "NextLevelBtn", "NEXT", kGo, {0.5f, 0.0f}, {330.0f, 40.0f}, {290.0f, 116.0f});
    next->onClick.AddListener(&gm, &GameManager::NextLevelBtn);
    card->gameObject().SetActive(false);
    gm.innerDataLevelComplete = &card->gameObject();
}

// Builds the complete panel as one dimmed screen holding four stages, each hidden on its own.
// Activating levelCompletePannel alone therefore shows only the dimming; a stage has to be
// activated as well.
void LevelComplete(GameManager& gm, Transform* canvas) {
    Image* screen = Screen(canvas, "levelCompletePannel", Vec4(0.01f, 0.02f, 0.05f, 0.72f));
    // The sounds first: a source plays only once it is enabled itself.
    GameObject* host = &screen->gameObject();
    AudioSource* win = Sound(host, ClipFactory::Victory());
    AudioSource* bar = Sound(host, ClipFactory::Swish(), 0.7f);
    // The win and bar sources stand ahead of this component, so they are ready when it is enabled.
    // The star, swish and countown sources are added after it and are not ready at that moment, so
    // keep the first two above this line.
    auto* sound = host->AddComponent<LevelCompleteSound>();
    sound->gameWin = win;
    sound->loadingBar = bar;
    // This swish is a second source with the same clip as the bar's, so either can be started or
    // stopped without touching the other.
    sound->star = Sound(host, ClipFactory::Coin());
    sound->swish = Sound(host, ClipFactory::Swish());
    sound->countown = Sound(host, ClipFactory::Beep(false));
    Transform* s = T(screen);
    Victory(gm, s);
    BonusOffer(gm, s);
    Congratulations(gm, s);
    Statistics(gm, s);
    screen->gameObject().SetActive(false);
    gm.levelCompletePannel = &screen->gameObject();
}

// Unlike the complete panel this one has no stages: its card is never hidden separately, so
// activating the screen shows everything at once.
void LevelFailed(GameManager& gm, Transform* canvas) {
    Image* screen = Screen(canvas, "levelFailedPannel", Vec4(0.06f, 0.0f, 0.0f, 0.72f));
    // The panel brings its own sound, with no script to start it as LevelCompleteSound does for
    // the complete panel.
    Sound(&screen->gameObject(), ClipFactory::Fail())->playOnAwake = true;
    // The banner shows in the bottom-left corner while this panel does; the card keeps clear of it.
    GameObject::Create("bannerAd", T(screen))->AddComponent<NativeBannerAdSCript>();
    Image* card = Card(T(screen), "Failed Card", {1000.0f, 560.0f}, {0.0f, 60.0f});
    Transform* c = T(card);
    Label(c, "Failed Title", "LEVEL FAILED", 84.0f, {0.5f, 1.0f}, {0.0f, -60.0f}, {900.0f, 110.0f}, kRed);
    Label(c, "Failed Hint", "Try again, or upgrade your truck.", 36.0f, {0.5f, 1.0f}, {0.0f, -180.0f}, {900.0f, 60.0f},
          kMuted);
    Button* home = TextButton(c, "HomeBtn", "HOME", kBack, {0.5f, 0.0f}, {-330.0f, 50.0f}, {290.0f, 116.0f});
    home->onClick.AddListener(&gm, &GameManager::HomeBtn);
    Button* upgrade = TextButton(c, "UpgradeBtn", "UPGRADE", kBlue, {0.5f, 0.0f}, {0.0f, 50.0f}, {290.0f, 116.0f});
    upgrade->onClick.AddListener(&gm, &GameManager::UpgradeBtn);
    Button* restart = TextButton(c, "RestartBtn", "RESTART", kOrange, {0.5f, 0.0f}, {330.0f, 50.0f}, {290.0f, 116.0f});
    restart->onClick.AddListener(&gm, &GameManager::RestartBtn);
    screen->gameObject().SetActive(false);
    gm.levelFailedPannel = &screen->gameObject();
}

void Pause(GameManager& gm, GameplayUIHandler& hud, Transform* canvas) {
    Image* screen = Screen(canvas, "pausePannel");
    GameObject::Create("bannerAd", T(screen))->AddComponent<NativeBannerAdSCript>();
    Image* card = Card(T(screen), "Pause Card", {760.0f, 740.0f});
    Transform* c = T(card);
    Label(c, "Pause Title", "PAUSED", 72.0f, {0.5f, 1.0f}, {0.0f, -50.0f}, {700.0f, 100.0f}, kGold);
    const Vec2 size{460.0f, 116.0f};
    // The four buttons are 116 high and step down by 132, leaving gaps of 16. A fifth at -688
    // would run past the bottom of the 740-high card, so the card has to grow first.
    Button* resume = TextButton(c, "ResumeBtnPress", "RESUME", kGo, {0.5f, 1.0f}, {0.0f, -160.0f}, size);
    resume->onClick.AddListener(&gm, &GameManager::ResumeBtnPress);
    Button* restart = TextButton(c, "RestartBtn", "RESTART", kOrange, {0.5f, 1.0f}, {0.0f, -292.0f}, size);
    restart->onClick.AddListener(&gm, &GameManager::RestartBtn);
    Button* home = TextButton(c, "HomeBtn", "HOME", kBack, {0.5f, 1.0f}, {0.0f, -424.0f}, size);
    home->onClick.AddListener(&gm, &GameManager::HomeBtn);
    // The one button here that goes to the HUD handler instead of GameManager, because the offer's
    // panel and labels are held there.
    Button* coins = TextButton(c, "WatchVideoBtnPress", "FREE COINS", kBlue, {0.5f, 1.0f}, {0.0f, -556.0f}, size);
    coins->onClick.AddListener(&hud, &GameplayUIHandler::WatchVideoBtnPress);
    screen->gameObject().SetActive(false);
    gm.pausePannel = &screen->gameObject();
}

// Everything this panel exposes is stored on the HUD handler, so it needs no GameManager. It has
// its own dimmed screen, which lies over the pause panel that stays beneath it.
void CoinOffer(GameplayUIHandler& hud, Transform* canvas) {
    Image* dim = Screen(canvas, "watchVideoPannel");
    Image* card = Card(T(dim), "Offer Card", {900.0f, 560.0f});
    Transform* c = T(card);
    Label(c, "Offer Title", "FREE COINS", 60.0f, {0.5f, 1.0f}, {0.0f, -50.0f}, {800.0f, 80.0f}, kGold);
    Pic(c, "Coin", "coin", kWhite, {0.5f, 0.5f}, {-120.0f, 30.0f}, {110.0f, 110.0f});
    // Only the figure on display: changing this text does not change what is paid.
    hud.rewardText = Label(c, "rewardText", "2000", 72.0f, {0.5f, 0.5f}, {60.0f, 30.0f}, {260.0f, 110.0f}, kGold);
    // Watching the advert to its end pays (CoinsReward_2000 runs from its reward).
    Button* yes = TextButton(c, "WatchVideoAdBtnPress", "WATCH VIDEO", kGo, {0.5f, 0.0f}, {-190.0f, 50.0f});
    yes->onClick.AddListener(&hud, &GameplayUIHandler::WatchVideoAdBtnPress);
    // The field refers to the WATCH VIDEO button, so hiding btn2X leaves NO THANKS as the way out.
    hud.btn2X = &yes->gameObject();
    hud.videoAdNotifyText = Label(c, "videoAdNotifyText", "", 32.0f, {0.5f, 0.0f}, {0.0f, 180.0f}, {800.0f, 50.0f}, kRed);
    Button* no = TextButton(c, "WatchVideoNoPress", "NO THANKS", kBack, {0.5f, 0.0f}, {190.0f, 50.0f});
    no->onClick.AddListener(&hud, &GameplayUIHandler::WatchVideoNoPress);
    dim->gameObject().SetActive(false);
    hud.watchVideoPannel = &dim->gameObject();
}

}  // namespace

// Needs parts.panelCanvas, and parts.rigGroup as set by BuildDrivingHud, so the driving HUD has to
// be built first. The order of the calls is also the drawing order on the shared canvas.
void BuildResults(GameManager& gm, GameplayUIHandler& hud, CareerHudParts& parts) {
    Transform* canvas = T(parts.panelCanvas);
    LevelComplete(gm, canvas);
    LevelFailed(gm, canvas);
    Pause(gm, hud, canvas);
    CoinOffer(hud, canvas);  // opened from the pause panel, so above it
    // Runs after the four builders because it reads the handles they store; any earlier they would
    // still be null. Each screen gets a modal that is told which group it covers, the driving
    // controls. The stages inside the complete panel need none, as their screen has one. A new
    // full-screen panel that should cover the controls has to be added to this list.
    for (GameObject* modal : {gm.levelCompletePannel.get(), gm.levelFailedPannel.get(), gm.pausePannel.get(),
                              hud.watchVideoPannel.get()})
        modal->AddComponent<CareerHudModal>()->covered = parts.rigGroup;
}

}  // namespace haulage::career_hud
