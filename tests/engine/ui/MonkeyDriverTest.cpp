// The monkey on small screens: it tells a screen that stops answering from one that keeps
// changing, opens the game again after a quit, and plays the same way for the same seed.
#include "UITestScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/MonkeyDriver.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

using namespace haulage;
using namespace haulage::test;

namespace {

// What the fixture's buttons were pressed, in order ("A", "B", "Quit").
std::string g_presses;

// A screen of buttons: "A" and "B" write their name in a text when `answers` (else nothing
// changes on screen); "Quit" asks the game to end.
void BuildButtons(bool answers, bool quit) {
    Canvas* c = UIFactory::CreateCanvas("Screen");
    Transform* root = &c->transform();
    Text* shown = UIFactory::CreateText(root, "shownText", "-", 40);
    shown->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -40}, {600, 60});
    int x = -300;
    for (const char* name : {"A", "B"}) {
        Button* b = UIFactory::CreateButton(root, std::string(name) + "Btn", name);
        b->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {x, 0}, {240, 120});
        b->onClick.AddListener([shown, name, answers] {
            g_presses += name;
            if (answers) shown->text = std::string(name) + " " + std::to_string(g_presses.size());
        });
        x += 300;
    }
    if (quit) {
        Button* q = UIFactory::CreateButton(root, "QuitBtn", "QUIT");
        q->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {x, 0}, {240, 120});
        q->onClick.AddListener([] {
            g_presses += "Quit";
            Engine::Current().quitRequested = true;
        });
    }
}

class MonkeyDriverTest : public UITestScene {
protected:
    MonkeyDriverTest() { g_presses.clear(); }
    ~MonkeyDriverTest() override { SceneManager::ClearRegistry(); }

    // Frames of 1/60 s until `seconds` have passed or the monkey gave up; the monkey acts at the
    // end of each frame, as the engine calls it when it is one of its subsystems.
    void Run(MonkeyDriver& m, float seconds, bool attached = false) {
        for (float t = 0.0f; t < seconds && !m.stuck(); t += 1.0f / 60.0f) {
            Frame();
            if (!attached) m.EndFrame();
        }
    }
};

}  // namespace

TEST_F(MonkeyDriverTest, ReportsAScreenThatStopsAnsweringAndNotOneThatAnswers) {
    struct Case {
        bool answers;
        bool stuck;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.answers ? "answering screen" : "dead screen");
        g_presses.clear();
        engine.BuildScene([&] { BuildButtons(c.answers, false); }, "Buttons");
        engine.quitRequested = false;
        MonkeyDriver m(11);
        Run(m, 29.0f);
        EXPECT_FALSE(m.stuck()) << "not before 30 s: " << m.stuckReport();
        Run(m, 60.0f);
        EXPECT_GT(m.actions(), 40);
        EXPECT_NE(g_presses.find('A'), std::string::npos) << "the monkey taps the shown buttons";
        EXPECT_NE(g_presses.find('B'), std::string::npos);
        EXPECT_EQ(m.stuck(), c.stuck) << m.Summary();
        EXPECT_EQ(m.exitCode(), c.stuck ? 1 : 0);
        EXPECT_EQ(engine.quitRequested, c.stuck) << "a stuck run ends the game's loop";
        if (c.stuck) {
            EXPECT_NE(m.stuckReport().find("scene 'Buttons'"), std::string::npos) << m.stuckReport();
            EXPECT_NE(m.stuckReport().find("ABtn"), std::string::npos) << "names what is shown: " << m.stuckReport();
            EXPECT_NE(m.Summary().find("STUCK"), std::string::npos);
        }
    }
}

TEST_F(MonkeyDriverTest, OpensTheFirstSceneAgainAfterAQuit) {
    SceneManager::Register(0, "First", [](SceneLoader&) { BuildButtons(true, true); });
    engine.LoadSceneNow(0);
    MonkeyDriver& m = *engine.AddSubsystem(std::make_unique<MonkeyDriver>(3));
    Run(m, 60.0f, true);
    ASSERT_NE(g_presses.find("Quit"), std::string::npos) << g_presses;
    EXPECT_FALSE(engine.quitRequested) << "the game goes on after a quit";
    EXPECT_GE(m.scenesSeen().at("First"), 1);
    EXPECT_NE(m.Summary().find("never stuck"), std::string::npos) << m.Summary();
    EXPECT_EQ(m.Summary().find(" 0 restarts"), std::string::npos) << m.Summary();
    // After the restart the monkey still plays the new scene's buttons.
    const std::size_t lastQuit = g_presses.rfind("Quit");
    Run(m, 20.0f, true);
    EXPECT_GT(g_presses.size(), lastQuit + 4) << g_presses;
}

TEST_F(MonkeyDriverTest, TheSameSeedPlaysTheSameWay) {
    auto play = [&](std::uint64_t seed) {
        g_presses.clear();
        engine.BuildScene([] { BuildButtons(true, false); }, "Buttons");
        MonkeyDriver m(seed);
        Run(m, 30.0f);
        return g_presses;
    };
    const std::string first = play(5);
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(play(5), first);
    EXPECT_NE(play(6), first);
}
