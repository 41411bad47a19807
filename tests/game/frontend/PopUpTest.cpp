/*
 * Presses the pop-up's buttons, or passes their strings straight to the manager, and checks what
 * follows: an address handed to the opener, a quit request or nothing. Pressing an opening button
 * fills in the texts, shows the pop-up and leaves one listener on yes and one on no; the answer
 * then acts and hides it. The opener is replaced by one that records addresses, so no browser
 * starts. The opener and the quit flag belong to Device rather than to a scene, so the fixture
 * puts both back after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/OpenURL.h"
#include "game/frontend/PopUpManager.h"

#include <string>
#include <vector>

using namespace haulage;

namespace {

class PopUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures the fixture, so TearDown has to remove it before the fixture is
        // gone. Returning true reports the address as opened.
        Device::SetURLOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Device::ResetQuit();
        engine.BuildScene([this] {
            GameObject* holder = GameObject::Create("PopUpManager");
            manager = holder->AddComponent<PopUpManager>();
            // No field of the manager is given this object; it is only a child of the manager's
            // own, and the tests still expect the manager to show and hide it.
            popUp = GameObject::Create("PopUp", &holder->transform());
            popUp->SetActive(false);
            auto button = [](const char* name, Transform* parent = nullptr) {
                return GameObject::Create(name, parent)->AddComponent<Button>();
            };
            manager->yes = button("yes", &popUp->transform());
            manager->no = button("no", &popUp->transform());
            manager->heading = GameObject::Create("heading", &popUp->transform())->AddComponent<Text>();
            manager->description = GameObject::Create("description", &popUp->transform())->AddComponent<Text>();
            // The four opening buttons sit outside the pop-up, so hiding it does not deactivate
            // them.
            manager->rateButton = button("rateButton");
            manager->moreButton = button("moreButton");
            manager->exitButton = button("exitButton");
            manager->privacyButton = button("privacyButton");
            manager->moreGamesLink = "https://games.example.com/more";
            manager->privacyPolicyLink = "https://games.example.com/privacy";
        });
        // After this step the opening buttons have their listeners, which the tests need because
        // they invoke onClick directly.
        engine.Step();
    }
    void TearDown() override {
        Device::SetURLOpener(nullptr);
        Device::ResetQuit();
    }
    Engine engine;
    Ref<PopUpManager> manager;
    Ref<GameObject> popUp;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(PopUpTest, EachOpeningButtonShowsItsTopic) {
    EXPECT_EQ(PopUpManager::instance.get(), manager.get());
    struct Case {
        // A pointer to member lets the table name a button without a manager; the loop applies it
        // to the fixture's one.
        Ref<Button> PopUpManager::*button;
        const char* heading;
        const char* description;
    };
    const Case cases[] = {
        {&PopUpManager::rateButton, "RATE US", "DO YOU WANT TO RATE THIS GAME?"},
        {&PopUpManager::moreButton, "MORE GAMES", "DO YOU WANT TO VISIT OUR MORE GAMES"},
        {&PopUpManager::privacyButton, "PRIVACY POLICY", "DO YOU WANT TO VISIT OUR PRIVACY POLICY?"},
        {&PopUpManager::exitButton, "EXIT GAME", "DO YOU WANT TO QUIT THE GAME?"},
    };
    for (const Case& c : cases) {
        // Hidden by hand, so no answer gets to clear its listeners between topics. A count of 1 on
        // the second pass therefore means that opening a topic replaces the old listeners; adding
        // to them would give 2.
        popUp->SetActive(false);
        ((*manager).*c.button)->onClick.Invoke();
        EXPECT_TRUE(popUp->activeSelf());
        EXPECT_EQ(manager->heading->text, c.heading);
        EXPECT_EQ(manager->description->text, c.description);
        EXPECT_EQ(manager->yes->onClick.listenerCount(), 1);
        EXPECT_EQ(manager->no->onClick.listenerCount(), 1);
    }
}

TEST_F(PopUpTest, NoOnRateThenPrivacyCarriesOnlyThePrivacyAnswers) {
    manager->rateButton->onClick.Invoke();
    manager->no->onClick.Invoke();
    EXPECT_FALSE(popUp->activeSelf());
    manager->privacyButton->onClick.Invoke();
    EXPECT_EQ(manager->heading->text, "PRIVACY POLICY");
    manager->yes->onClick.Invoke();
    // Had the rate answer stayed on the yes button, this press would have recorded two addresses.
    EXPECT_EQ(opened, std::vector<std::string>{"https://games.example.com/privacy"}) << "the store page never opens";
    EXPECT_FALSE(popUp->activeSelf());
    // No step runs between the press and this count, so the listeners were removed inside the
    // Invoke call itself.
    EXPECT_EQ(manager->yes->onClick.listenerCount(), 0) << "a yes answer clears itself";
    EXPECT_FALSE(Device::quitRequested());
}

TEST_F(PopUpTest, YesAnswersOpenTheirAddressOrQuit) {
    manager->rateButton->onClick.Invoke();
    manager->yes->onClick.Invoke();
    manager->moreButton->onClick.Invoke();
    manager->yes->onClick.Invoke();
    // Stops the test here on a wrong count, because the next lines index both entries.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=" + Device::packageIdentifier);
    EXPECT_EQ(opened[1], "https://games.example.com/more");
    manager->exitButton->onClick.Invoke();
    manager->no->onClick.Invoke();
    EXPECT_FALSE(Device::quitRequested());
    // The exit topic is opened again because the no answer has just closed it.
    manager->exitButton->onClick.Invoke();
    manager->yes->onClick.Invoke();
    EXPECT_TRUE(Device::quitRequested());
}

TEST_F(PopUpTest, UnknownAnswersDoNothing) {
    manager->onMainButtonClicked("Rate");
    manager->onMainButtonClicked("rate");
    // Ends in Yes but matches no known answer as a whole, so it must neither open an address nor
    // close the pop-up.
    manager->onMainButtonClicked("MaybeYes");
    EXPECT_TRUE(popUp->activeSelf());
    EXPECT_TRUE(opened.empty());
}

TEST_F(PopUpTest, OnlyWebAddressesOpenAndAnEmptyLinkOnlyLogs) {
    manager->moreGamesLink.clear();
    // Created before the call so that the message is captured.
    LogCapture log;
    manager->onMainButtonClicked("MoreYes");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Contains("no address"));
    auto* tab = GameObject::Create("OpenURL")->AddComponent<OpenURL>();
    // The entries fail for different reasons: another scheme, nothing after the scheme, or a space
    // inside the address.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.example.com", "https://",
                            "https://a.example.com/ rm -rf", "sms:123"})
        tab->OpenTab(bad);
    EXPECT_TRUE(opened.empty());
    tab->OpenTab("HTTPS://games.example.com/a?b=c");
    tab->OpenTab("http://games.example.com");
    // The list was empty just before, so 2 means that both addresses opened; the scheme is matched
    // regardless of case.
    EXPECT_EQ(opened.size(), 2u);
}
