// The script driver plays a test menu as a player would and reports failures by line.
#include "UITestScene.h"

#include "OverlayRaster.h"
#include "engine/input/Input.h"
#include "engine/ui/NameLookup.h"
#include "engine/ui/ScriptDriver.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIOverlay.h"

#include <filesystem>
#include <fstream>

using namespace haulage;
using namespace haulage::test;

namespace {

// Writes "jumped" when the Jump button goes down.
struct JumpWatcher : Component {
    // Set by the fixture right after the component is added; Update writes through it without a
    // check.
    Ref<Text> out;
    void Update() override {
        if (Input::GetButtonDown("Jump")) out->text = "jumped";
    }
};

class ScriptDriverTest : public UITestScene {
protected:
    // Builds the menu that the scripts act on. The status and key texts hang directly from the
    // canvas, so they stay shown when the panels swap, while the buttons belong to a panel and
    // vanish with it. Tests read the outcome of a click from the status text, so each listener
    // writes its own word there.
    void SetUp() override {
        engine.BuildScene([&] {
            Canvas* c = UIFactory::CreateCanvas("Menu");
            Transform* root = &c->transform();
            status = UIFactory::CreateText(root, "statusText", "-", 40, TextAnchor::UpperCenter);
            status->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -20}, {800, 80});
            Text* keyText = UIFactory::CreateText(root, "keyText", "", 30);
            keyText->GetComponent<RectTransform>()->Place({0, 1}, {20, -20}, {200, 60});
            root->gameObject().AddComponent<JumpWatcher>()->out = keyText;

            main = UIFactory::CreatePanel(root, "mainMenuPannel")->GetComponent<RectTransform>();
            main->Stretch(100, 100, 100, 120);
            garage = UIFactory::CreatePanel(root, "garagePannel")->GetComponent<RectTransform>();
            garage->Stretch(100, 100, 100, 120);

            Button* start = UIFactory::CreateButton(&main->transform(), "StartBtn", "START");
            start->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {-400, 0}, {300, 110});
            start->onClick.AddListener([this] { status->text = "Started"; });
            horn = UIFactory::CreateButton(&main->transform(), "HornBtn", "HORN");
            horn->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 110});
            // The horn reports down and up separately instead of a click, so a script can tell a
            // button that is still held from one that was let go.
            horn->onPointerDown.AddListener([this] { status->text = "held"; });
            horn->onPointerUp.AddListener([this] { status->text = "released"; });
            Button* next = UIFactory::CreateButton(&main->transform(), "MainMenuNextBtn", "NEXT");
            next->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {400, 0}, {300, 110});
            // Hides one panel and shows the other, which also changes which of the two back
            // buttons a click by name can reach.
            next->onClick.AddListener([this] {
                main->gameObject().SetActive(false);
                garage->gameObject().SetActive(true);
            });
            // Two buttons of one name, one on each panel.
            Button* mainBack = UIFactory::CreateButton(&main->transform(), "BackBtn", "BACK");
            mainBack->GetComponent<RectTransform>()->Place({0, 0}, {40, 40}, {300, 110});
            mainBack->onClick.AddListener([this] { status->text = "main back"; });
            Button* garageBack = UIFactory::CreateButton(&garage->transform(), "BackBtn", "BACK");
            garageBack->GetComponent<RectTransform>()->Place({1, 0}, {-40, 40}, {300, 110});
            garageBack->onClick.AddListener([this] { status->text = "garage back"; });
            // The garage starts hidden, so at first only the main panel's back button is shown.
            // Several cases below depend on this, among them the one that expects the garage to be
            // inactive.
            garage->gameObject().SetActive(false);
        });
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = std::string(HAULAGE_BINARY_DIR) + "/" + name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the driver opens it by the returned path.
        std::ofstream(path) << text;
        return path;
    }
    // The hook is static and outlives a test, while the lambda stored in it refers to that test's
    // local variables. Clearing it keeps a later shot from calling into a finished test.
    void TearDown() override { ScriptDriver::captureHook = nullptr; }

    // Filled by SetUp and owned by the scene; the tests only borrow them.
    Text* status = nullptr;
    Button* horn = nullptr;
    RectTransform *main = nullptr, *garage = nullptr;
};

}  // namespace

TEST_F(ScriptDriverTest, PlaysClicksHoldsKeysAndShots) {
    int heldFrames = 0;
    // Adds one for every update in which the button is held, which turns the length of a press
    // into a number of frames.
    struct Counter : Component {
        Button* b;
        int* n;
        void Update() override { *n += b->IsPressed() ? 1 : 0; }
    };
    // Sits on the status text because that object stays active for the whole script. On the horn
    // it would stop counting once the main panel is hidden.
    Counter* counter = status->gameObject().AddComponent<Counter>();
    counter->b = horn;
    counter->n = &heldFrames;

    std::vector<std::string> shots;
    std::string shownAtShot;
    // Stands in for the screen capture: it draws the current overlay in software and saves that.
    // The status text is copied at this moment, so the test can check when the shot was taken and
    // not just that it was.
    ScriptDriver::captureHook = [&](const std::string& path) {
        shownAtShot = status->text;
        OverlayRaster r(1280, 720);
        r.Draw(UIOverlay::Current());
        shots.push_back(path);
        return r.SaveBmp(path);
    };
    std::string shot = std::string(HAULAGE_BINARY_DIR) + "/ui_script_shot.bmp";
    // Removes a picture left by an earlier run, so the existence check at the end can only pass if
    // this run wrote one.
    std::filesystem::remove(shot);
    // The order of the steps matters. The first click on BackBtn comes while the main panel is
    // shown and the second after the switch to the garage, so the same name must reach two
    // different buttons. The key step writes to its own text and leaves the status at "garage
    // back" for the shot.
    std::string path = Write("ui_script_ok.txt",
                             "# the test menu, as a player\n"
                             "click StartBtn\n"
                             "expect-text statusText Started\n"
                             "press HornBtn\n"
                             "wait 0.5\n"
                             "expect-text statusText held\n"
                             "release HornBtn\n"
                             "expect-text statusText released\n"
                             "\n"
                             "click BackBtn\n"
                             "expect-text statusText \"main back\"\n"
                             "click MainMenuNextBtn\n"
                             "expect-active garagePannel true\n"
                             "expect-active mainMenuPannel false\n"
                             "click BackBtn\n"
                             "expect-text statusText \"garage back\"\n"
                             "key space 0.2\n"
                             "expect-text keyText jumped\n"
                             "shot " + shot + "\n");
    EXPECT_EQ(ScriptDriver::Run(engine, path), 0);
    // Held through the half-second wait (30 frames at 60 Hz), released on command.
    EXPECT_GE(heldFrames, 30);
    // The upper bound allows four frames beyond the wait, for the press and release steps
    // themselves. A release that came late would exceed it.
    EXPECT_LE(heldFrames, 34);
    EXPECT_FALSE(horn->IsPressed());
    // A fatal check: the script has one shot line, so the hook must have run once, with the path
    // exactly as written.
    ASSERT_EQ(shots, std::vector<std::string>{shot});
    EXPECT_EQ(shownAtShot, "garage back");
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(ScriptDriverTest, FailedExpectationExitsOneNamingTheLine) {
    LogCapture log;
    std::string path = Write("ui_script_fail.txt",
                             "click StartBtn\n"
                             "# a comment\n"
                             "expect-text statusText Stopped\n"
                             "click MainMenuNextBtn\n");
    auto* before = engine.GetSubsystem<ScriptDriver>();
    // No driver exists until a script is run. It stays registered after the run, which is how its
    // failure can be read below.
    EXPECT_EQ(before, nullptr);
    EXPECT_EQ(ScriptDriver::Run(engine, path), 1);
    const std::string want = path + ":3: expected text \"Stopped\" on statusText, got \"Started\"";
    EXPECT_EQ(engine.GetSubsystem<ScriptDriver>()->failure(), want);
    // The same message has to reach the log as well as the driver's own failure text.
    EXPECT_TRUE(log.Contains(want));
    // It stopped there: the next click never happened.
    EXPECT_TRUE(main->gameObject().activeSelf());
}

TEST_F(ScriptDriverTest, BadLinesAndMissingObjectsFailWithTheirLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 0.1\nclik StartBtn\n", "t.txt:2: expected a command (wait, click, press, release, tap, drag, key, type, "
                                      "expect-text, expect-active, shot), got \"clik\""},
        {"wait soon\n", "t.txt:1: expected seconds after wait, got \"soon\""},
        {"tap 10\n", "t.txt:1: expected X Y after tap, got \"10\""},
        {"key warp 1\n", "t.txt:1: expected a key name after key, got \"warp 1\""},
        {"expect-active garagePannel maybe\n",
         "t.txt:1: expected an object name and true or false after expect-active, got \"garagePannel maybe\""},
        {"wait 0\nclick NoSuchBtn\n", "t.txt:2: expected a shown object named \"NoSuchBtn\", got none"},
        {"click garagePannel\n", "t.txt:1: expected a shown object named \"garagePannel\", got only hidden ones"},
        {"release HornBtn\n", "t.txt:1: expected \"HornBtn\" to be pressed first, got it not held"},
        {"expect-active garagePannel true\n", "t.txt:1: expected garagePannel active true, got false"},
    };
    // The cases share one scene, so a script added here must not leave changes that a later case
    // would notice. The log capture is made anew for each case, so a message from one cannot
    // satisfy another.
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(ScriptDriver::RunText(engine, c.script, "t.txt"), 1) << c.script;
        // On a mismatch the last logged line is printed, with a guard because taking the last of
        // an empty list is undefined.
        EXPECT_TRUE(log.Contains(c.message)) << c.script << (log.Lines().empty() ? "" : log.Lines().back());
    }
}

// Both buttons have the same name, so the parent panel is what tells them apart. The steps go from
// one shown, to both shown in either stacking order, to only the other shown.
TEST_F(ScriptDriverTest, VisiblePanelWinsANameShared) {
    EXPECT_EQ(NameLookup::Find("BackBtn")->transform().parent(), &main->transform());
    garage->gameObject().SetActive(true);  // both shown; the garage panel lies on top
    // The garage panel was created after the main one, so as the later sibling it is drawn on top.
    EXPECT_EQ(NameLookup::Find("BackBtn")->transform().parent(), &garage->transform());
    main->transform().SetAsLastSibling();  // now the main panel covers the garage
    EXPECT_EQ(NameLookup::Find("BackBtn")->transform().parent(), &main->transform());
    main->gameObject().SetActive(false);
    EXPECT_EQ(NameLookup::Find("BackBtn")->transform().parent(), &garage->transform());
}

TEST_F(ScriptDriverTest, DragAndTypeReachWidgets) {
    Slider* s = nullptr;
    InputField* f = nullptr;
    engine.BuildScene([&] {
        Canvas* c = UIFactory::CreateCanvas();
        c->referenceResolution = Vec2(1280, 720);
        s = UIFactory::CreateSlider(&c->transform(), "volumeSlider", 0, 1, 0);
        s->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 100}, {400, 40});  // x 440..840, y 260
        f = UIFactory::CreateInputField(&c->transform(), "companyNameField", "Company", 10);
        f->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -100}, {500, 90});
    });
    // The drag ends at x 740, which is 300 of the slider's 400 pixels from its left edge at 440,
    // hence the 0.75 expected below. The typed name is longer than the field's limit of 10
    // characters, so only "Haul & Son" remains. Return then ends the editing.
    EXPECT_EQ(ScriptDriver::RunText(engine,
                                    "drag 450 260 740 260 0.3\n"
                                    "click companyNameField\n"
                                    "type \"Haul & Sons Ltd\"\n"
                                    "key return 0.05\n"
                                    "expect-text companyNameField \"Haul & Son\"\n"),
              0)
        << engine.GetSubsystem<ScriptDriver>()->failure();
    // The tolerance of 0.01 equals four pixels along the slider.
    EXPECT_NEAR(s->value(), 0.75f, 0.01f);
    EXPECT_FALSE(f->isFocused());
}
