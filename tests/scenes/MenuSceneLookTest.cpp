// The menu as it shows on phones of different shapes: every button on screen and big enough
// to hit with a thumb, and the picture showing what it should where it should.
#include "support/ServicesFixture.h"
#include "tests/engine/render/OffscreenFixture.h"

#include "engine/platform/Window.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/NameLookup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptDriver.h"
#include "engine/ui/UIScreen.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/Scenes.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace haulage;

namespace {

class MenuSceneLookTest : public test::ServicesTest {
protected:
    MenuSceneLookTest() {
        MainMenuHandler::ResetPlaySelection();
        UIScreen::Reset();
        RegisterScenes();
        AddGameSubsystems(engine, /*windowed=*/false);
        // A returning player: no welcome panel over the title.
        test::WriteReturningPlayer();
        ProfileStore::SetInt("Coins", 1000);
        ProfileStore::SetString("PlayerName", "Sam");
    }
    ~MenuSceneLookTest() override {
        SceneManager::ClearRegistry();
        UIScreen::Reset();
        MainMenuHandler::ResetPlaySelection();
    }
    // Every button a player can see right now.
    static std::vector<Button*> ShownButtons() {
        std::vector<Button*> out;
        for (Button* b : Scene::FindObjectsOfType<Button>())
            if (NameLookup::Find(b->gameObject().name) == &b->gameObject()) out.push_back(b);
        return out;
    }
};

// Every screen of the menu as a player reaches it from the title: the taps that lead there and
// the layer on top of it (a dialog, or a panel of the chain with the top bar).
struct Screen {
    const char* taps;
    std::vector<const char*> layer;
};
const std::vector<Screen>& MenuWalk() {
    static const std::vector<Screen> walk = {
        {"", {"mainMenuPannel", "TopBar"}},
        {"click OpenCompanyPannelBtn\n", {"createAccountPannel"}},
        {"click BrowseBtn\n", {"createAccountPannel"}},
        {"click CreateAccountCloseBtn\nclick SettingBtnPress\n", {"settingPannel"}},
        {"click PrivacyBtnPress\n", {"settingPannel"}},
        {"click AudioBtnPress\n", {"settingPannel"}},
        {"click GraphicsBtnPress\n", {"settingPannel"}},
        {"click SettingBtnBack\nclick AchivementBtnPress\n", {"achievementPannel"}},
        {"click DailyRewardBtnPress\n", {"dailyRewardPannel"}},
        {"click IncreaseDailyRewardDay\n", {"dailyRewardPannel"}},
        {"click DailyRewardCloseBtn\nclick CoinsPlusBtnPress\n", {"coinsAdRewardPannel"}},
        {"click coinsPlusBackBtn\nclick WatchVideoBtnPress\n", {"watchVideoPannel"}},
        {"click WatchVideoNoPress\nclick rateButton\n", {"PopUp"}},
        {"click no\nclick MainMenuNextBtn\n", {"garagePannel", "TopBar"}},
        {"click RightArrowTruck\n", {"garagePannel", "TopBar"}},
        {"click LeftArrowTruck\nclick UpgradeBtnPress\n", {"upgradePannel"}},
        {"click UpgradeBtnBack\nclick CustomizeBtn\n", {"garagePannel", "TopBar"}},
        {"click TextureBtnPress1\n", {"garagePannel", "TopBar"}},
        {"click WatchAdBtn\n", {"videoAdPannel"}},
        {"click BackAdPannelBtn\nclick CustomizeBackBtn\nclick nextBtn\n", {"modePannel", "TopBar"}},
        {"click SnowModeBtnPress\n", {"modeLockPannelNotify"}},
        {"click modeLockPannelBack\nclick CityModeBtnPress\n", {"levelPannel", "TopBar"}},
        {"click LevelBackBtn\nclick JungleModeBtnPress\n", {"levelPannel", "TopBar"}},
        {"click ModeLevelBtnPress4\n", {"modeLockPannelNotify"}},
        {"click modeLockPannelBack\nclick LevelBackBtn\nclick DriftModeBtnPress\n", {"levelPannel", "TopBar"}},
    };
    return walk;
}

constexpr std::pair<int, int> kShapes[] = {{1920, 1080}, {2400, 1080}, {1440, 1080}};

bool Under(GameObject* o, const std::vector<GameObject*>& roots) {
    for (Transform* t = &o->transform(); t; t = t->parent())
        if (std::find(roots.begin(), roots.end(), &t->gameObject()) != roots.end()) return true;
    return false;
}

// What a shown text takes on screen: its rectangle, the box its letters fill at the size it is
// drawn at (best fit shrinks it), and that size.
struct Ink {
    Rect rect, box;
    float size = 0.0f;
    bool fits = true;
};
Ink InkOf(Text& t) {
    Ink ink;
    auto* rt = t.GetComponent<RectTransform>();
    ink.rect = rt->GetScreenRect();
    const Rect local = rt->rect();
    const float px = local.width > 0.0f ? ink.rect.width / local.width : 1.0f;
    const float keep = t.fontSize;
    Vec2 pref = t.PreferredSize(t.wrap ? local.width : 0.0f);
    ink.size = t.fontSize;
    auto fits = [&](Vec2 p) { return p.x <= local.width + 1.0f && p.y <= local.height + 1.0f; };
    if (t.bestFit)
        while (!fits(pref) && t.fontSize > t.bestFitMinSize) {
            t.fontSize = std::max(t.bestFitMinSize, t.fontSize - 1.0f);
            pref = t.PreferredSize(t.wrap ? local.width : 0.0f);
        }
    ink.size = t.fontSize;
    ink.fits = fits(pref);
    t.fontSize = keep;
    const Vec2 size = pref * px;
    const int a = static_cast<int>(t.alignment);
    const float x = a % 3 == 0 ? ink.rect.x : a % 3 == 1 ? ink.rect.center().x - size.x / 2 : ink.rect.x + ink.rect.width - size.x;
    const float y = a / 3 == 0 ? ink.rect.y : a / 3 == 1 ? ink.rect.center().y - size.y / 2 : ink.rect.y + ink.rect.height - size.y;
    ink.box = {x, y, std::min(size.x, ink.rect.width), std::min(size.y, ink.rect.height)};
    return ink;
}

float Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}
bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - 1.0f && inner.y >= outer.y - 1.0f && inner.x + inner.width <= outer.x + outer.width + 1.0f &&
           inner.y + inner.height <= outer.y + outer.height + 1.0f;
}

// Shown objects of the canvas in the order they are drawn (parents before children, earlier
// siblings first).
void DrawOrder(Transform* t, std::vector<GameObject*>& out) {
    if (!t->gameObject().activeInHierarchy()) return;
    out.push_back(&t->gameObject());
    for (Transform* c : t->children()) DrawOrder(c, out);
}

}  // namespace

TEST_F(MenuSceneLookTest, EveryShownButtonIsOnScreenAndThumbSizedOnEveryPanelAndShape) {
    for (auto [w, h] : kShapes) {
        UIScreen::SetSize(w, h);
        engine.LoadSceneNow(1);
        engine.Step();
        for (const Screen& screen : MenuWalk()) {
            const char* step = screen.taps;
            ASSERT_EQ(ScriptDriver::RunText(engine, std::string(step) + "wait 0.1\n"), 0) << step;
            std::vector<Button*> shown = ShownButtons();
            ASSERT_GE(shown.size(), 2u) << step;
            for (Button* b : shown) {
                Rect r = b->GetComponent<RectTransform>()->GetScreenRect();
                const std::string where = b->gameObject().name + " at " + std::to_string(w) + "x" + std::to_string(h);
                EXPECT_GE(r.x, 0.0f) << where;
                EXPECT_GE(r.y, 0.0f) << where;
                EXPECT_LE(r.x + r.width, float(w) + 0.5f) << where;
                EXPECT_LE(r.y + r.height, float(h) + 0.5f) << where;
                // About 7 mm on a phone: a tenth of a landscape screen's height at least.
                EXPECT_GE(std::min(r.width, r.height), 0.074f * float(h)) << where;
            }
        }
    }
}

TEST_F(MenuSceneLookTest, TheTitleShowsItsPlayButtonCoinsAndATruckOnTheStage) {
    std::string error;
    WindowSettings probe;
    probe.drivesScreen = false;
    probe.width = probe.height = 8;
    // The tiny window is only a test for OpenGL and is not kept; the pictures come from
    // CapturePixels.
    if (!Window::CreateOffscreen(probe, &error)) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    // The same shapes as 1920x1080 and 2400x1080 at a third of the size, which leaves fewer pixels
    // to draw and count.
    for (auto [w, h] : {std::pair{640, 360}, std::pair{800, 360}}) {
        UIScreen::SetSize(w, h);
        engine.LoadSceneNow(1);
        for (int i = 0; i < 3; ++i) engine.Step();
        test::Picture p;
        ASSERT_TRUE(CapturePixels(p.rgba, p.width, p.height));
        // The rectangles below are in screen units and are used directly as pixel positions, so
        // picture and screen must be equally wide.
        ASSERT_EQ(p.width, w);
        // Averages an element's colour after trimming the given share from each side. With an
        // inset of 0.1, a button from x = 50 to 150 is read from 60 to 140; the coin's 0.3 leaves
        // the middle 40 percent, clear of its corners.
        auto mean = [&](const char* name, float inset) {
            Rect r = NameLookup::Find(name)->GetComponent<RectTransform>()->GetScreenRect();
            return p.Mean(int(r.x + r.width * inset), int(r.y + r.height * inset), int(r.x + r.width * (1 - inset)),
                          int(r.y + r.height * (1 - inset)));
        };
        test::Rgb play = mean("MainMenuNextBtn", 0.1f);
        EXPECT_GT(play.g, play.r + 0.2f) << w << "x" << h << ": the play button is green";
        test::Rgb coin = mean("CoinIcon", 0.3f);
        EXPECT_GT(coin.r, 0.55f) << "the coin is gold";
        EXPECT_LT(coin.b, coin.g - 0.2f);
        // The first show truck is red: plenty of red pixels in the stage half of the screen.
        int red = 0;
        for (int y = h / 4; y < h * 3 / 4; ++y)
            for (int x = w / 2; x < w; ++x) {
                test::Rgb c = p.At(x, y);
                if (c.r > 0.45f && c.r > c.g * 2.0f && c.r > c.b * 2.0f) ++red;
            }
        // The region searched is a quarter of the screen, so one hundredth of the screen means 4
        // percent of it: 2304 of 57600 pixels at 640x360.
        EXPECT_GT(red, w * h / 100) << w << "x" << h << ": the red truck stands on the stage";
    }
}

// On every screen and shape: a tap on the centre of any button of the top layer reaches that
// button (nothing lies over it); no two texts, nor a text and an icon, are drawn over each
// other unless an opaque panel covers one of them; and every text fits its box at a readable
// size.
TEST_F(MenuSceneLookTest, NothingOverlapsIsCoveredOrClippedOnEveryScreenAndShape) {
    for (auto [w, h] : kShapes) {
        UIScreen::SetSize(w, h);
        engine.LoadSceneNow(1);
        engine.Step();
        for (const Screen& screen : MenuWalk()) {
            ASSERT_EQ(ScriptDriver::RunText(engine, std::string(screen.taps) + "wait 0.1\n"), 0) << screen.taps;
            const std::string where = std::string(screen.layer.front()) + " at " + std::to_string(w) + "x" +
                                      std::to_string(h) + " after \"" + screen.taps + "\"";
            std::vector<GameObject*> roots;
            for (const char* name : screen.layer) {
                GameObject* r = NameLookup::Find(name);
                ASSERT_NE(r, nullptr) << name << " is not shown: " << where;
                roots.push_back(r);
            }
            std::vector<GameObject*> order;
            for (Canvas* c : Scene::FindObjectsOfType<Canvas>()) DrawOrder(&c->transform(), order);
            auto drawnAt = [&](GameObject* o) { return std::find(order.begin(), order.end(), o) - order.begin(); };
            // Covered by an opaque picture drawn later (a lock over a level's number).
            auto covered = [&](GameObject* o, const Rect& r) {
                for (auto i = drawnAt(o) + 1; i < static_cast<std::ptrdiff_t>(order.size()); ++i) {
                    auto* img = order[static_cast<std::size_t>(i)]->GetComponent<Image>();
                    if (img && img->color.a >= 0.95f && !o->transform().IsChildOf(img->transform()) &&
                        Contains(img->GetComponent<RectTransform>()->GetScreenRect(), r))
                        return true;
                }
                return false;
            };

            auto* events = engine.GetSubsystem<EventSystem>();
            ASSERT_NE(events, nullptr);
            struct Item {
                GameObject* o;
                Rect box;
                bool text;
            };
            std::vector<Item> items;
            for (GameObject* o : order) {
                if (!Under(o, roots)) continue;
                if (auto* b = o->GetComponent<Button>()) {
                    GameObject* hit = events->Raycast(b->GetComponent<RectTransform>()->ScreenCenter());
                    EXPECT_TRUE(hit && (hit == o || hit->transform().IsChildOf(o->transform())))
                        << o->name << " is covered by " << (hit ? hit->name : std::string("nothing")) << ": " << where;
                }
                if (auto* t = o->GetComponent<Text>(); t && t->enabled() && !t->text.empty()) {
                    Ink ink = InkOf(*t);
                    EXPECT_TRUE(ink.fits) << o->name << " \"" << t->text << "\" runs out of its box: " << where;
                    if (t->bestFit) {
                        EXPECT_GE(ink.size, std::max(t->bestFitMinSize, 0.5f * t->fontSize))
                            << o->name << " \"" << t->text << "\" shrinks too far to fit: " << where;
                    }
                    if (!covered(o, ink.box)) items.push_back({o, ink.box, true});
                } else if (auto* img = o->GetComponent<Image>(); img && img->enabled() && img->sprite && img->type != ImageType::Sliced &&
                                                                 o->transform().childCount() == 0 && !img->raycastTarget) {
                    Rect r = img->GetComponent<RectTransform>()->GetScreenRect();
                    if (!covered(o, r)) items.push_back({o, r, false});
                }
            }
            for (std::size_t i = 0; i < items.size(); ++i)
                for (std::size_t j = i + 1; j < items.size(); ++j) {
                    if (!items[i].text && !items[j].text) continue;  // pictures may stack (a tick on a coin)
                    EXPECT_LT(Overlap(items[i].box, items[j].box), 4.0f)
                        << items[i].o->name << " and " << items[j].o->name << " are drawn over each other: " << where;
                }
        }
    }
}
