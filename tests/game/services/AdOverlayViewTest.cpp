// The advert overlay as a player sees it: full screen, a countdown, a close button that
// is tapped like any other, and nothing of the game reachable through it.
#include "support/ServicesFixture.h"

#include "engine/render/ScreenCapture.h"
#include "engine/ui/UI.h"
#include "game/services/AdOverlayView.h"
#include "packages/ads/AdOverlay.h"

using namespace haulage;
using haulage::test::ServicesTest;

namespace {

class AdOverlayViewTest : public ServicesTest {
protected:
    AdOverlayViewTest() {
        UISystem::Install(engine);
        InstallAdOverlayView();
        UIScreen::SetSize(1280, 720);
    }
    ~AdOverlayViewTest() override { AdNetwork::SetOverlayViewBuilder(nullptr); }

    void Tap(const char* name) {
        GameObject* o = GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        Vec2 c = o->GetComponent<RectTransform>()->ScreenCenter();
        EventSystem::InjectPointerDown(0, c.x, c.y);
        engine.Step();
        EventSystem::InjectPointerUp(0, c.x, c.y);
        engine.Step();
    }
};

}  // namespace

TEST_F(AdOverlayViewTest, CountdownShowsAndTheCloseButtonForfeitsTheReward) {
    // A game button beneath the overlay must not be reachable through it.
    Canvas* hud = UIFactory::CreateCanvas("HUD");
    Button* game = UIFactory::CreateButton(&hud->transform(), "GameButton", "GAME");
    game->GetComponent<RectTransform>()->Place({1, 1}, {-90, -90}, {300, 300});
    int gameClicks = 0;
    game->onClick.AddListener([&] { ++gameClicks; });
    engine.Step();

    int rewards = 0;
    AdService::Instance().ShowRewardedAd([&] { MainThread::Post([&] { ++rewards; }); });
    engine.Step();
    GameObject* text = GameObject::Find("AdCountdownText");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetComponent<Text>()->text.find("5"), std::string::npos) << text->GetComponent<Text>()->text;
    engine.RunFor(2.0f);
    // For looking at; skipped where no GL context can be made.
    std::filesystem::create_directories(std::string(HAULAGE_BINARY_DIR) + "/screenshots");
    CaptureScreenshot(std::string(HAULAGE_BINARY_DIR) + "/screenshots/ad_overlay.png");
    EXPECT_NE(text->GetComponent<Text>()->text.find("3"), std::string::npos) << text->GetComponent<Text>()->text;

    Tap("CloseAdBtn");
    Settle();
    EXPECT_EQ(GameObject::Find("AdCountdownText"), nullptr) << "the overlay hides when closed";
    engine.RunFor(6.0f);
    Settle();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(gameClicks, 0) << "the tap on the close button never reached the game";
}

TEST_F(AdOverlayViewTest, WatchedToTheEndPaysOnce) {
    int rewards = 0;
    AdService::Instance().ShowRewardedAd([&] { MainThread::Post([&] { ++rewards; }); });
    engine.RunFor(5.5f);
    Settle();
    Settle();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(GameObject::Find("AdCountdownText"), nullptr);
}
