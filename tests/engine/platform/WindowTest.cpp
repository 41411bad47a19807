/*
 * Drives a real offscreen window with hand-made SDL events and runs the game loop on it, checking
 * pausing, event delivery, the ways a run ends and the screenshot option. Events go either
 * straight to HandleEvent or through SDL's queue, which PumpEvents and the loop drain. Tests that
 * need a window are skipped where none can be made. Quit state is static, so it is reset after
 * each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/platform/Device.h"
#include "engine/platform/EventHub.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/PngReader.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace haulage;

namespace {

// Stamps the event with the window's own SDL id, because HandleEvent ignores window events that
// carry another id.
SDL_Event WindowEvent(const Window& w, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w.sdlWindow());
    e.window.event = what;
    return e;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = Window::CreateOffscreen(160, 120, &error);
        if (!window) GTEST_SKIP() << "no offscreen window here: " << error;
    }
    void TearDown() override { Device::ResetQuit(); }
    // Belongs to the fixture, so it outlives the Engine local to a test body, whose Renderer holds
    // a raw pointer to it.
    std::unique_ptr<Window> window;
};

// Sets an environment variable for one test and puts the old value back.
struct ScopedEnv {
    std::string name;
    std::string old;
    // Tells a variable that was unset from one set to an empty value, so the destructor knows
    // whether to restore or unset it.
    bool had;
    ScopedEnv(const char* n, const char* v) : name(n) {
        const char* o = std::getenv(n);
        had = o != nullptr;
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (had) old = o;
        setenv(n, v, 1);
    }
    ~ScopedEnv() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

}  // namespace

TEST_F(WindowTest, LosingFocusOrMinimisingPausesLikeAPhoneApp) {
    std::vector<bool> changes;
    window->onPauseChanged = [&](bool p) { changes.push_back(p); };
    struct Step {
        Uint8 event;
        bool paused;
    };
    // Restoring a minimised window is not enough to resume: focus was lost as well, so the fifth
    // step stays paused until focus returns in the sixth.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true},  {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT_FOCUS_LOST, true},  {SDL_WINDOWEVENT_RESTORED, true},      {SDL_WINDOWEVENT_FOCUS_GAINED, false},
    };
    for (const Step& s : steps) {
        window->HandleEvent(WindowEvent(*window, s.event));
        EXPECT_EQ(window->paused(), s.paused) << int(s.event);
    }
    // Six events give four entries, since the callback fires only when the paused state flips; the
    // repeated pauses in steps four and five add nothing.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
    // Another window's events are not ours; phones' background events are.
    SDL_Event other = WindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST);
    other.window.windowID += 1000;
    window->HandleEvent(other);
    EXPECT_FALSE(window->paused());
    // Application events carry no window id, so they apply without the id match.
    SDL_Event bg{};
    bg.type = SDL_APP_DIDENTERBACKGROUND;
    window->HandleEvent(bg);
    EXPECT_TRUE(window->paused());
    bg.type = SDL_APP_DIDENTERFOREGROUND;
    window->HandleEvent(bg);
    EXPECT_FALSE(window->paused());
}

TEST_F(WindowTest, PumpedEventsReachEveryListener) {
    std::vector<Uint32> seen;
    int id = EventHub::AddListener([&](const SDL_Event& e) { seen.push_back(e.type); });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window->PumpEvents();
    // The listener writes to a local vector, so it must be removed before that vector goes out of
    // scope.
    EventHub::RemoveListener(id);
    // Searches rather than compares the whole list, because SDL may queue events of its own.
    EXPECT_NE(std::find(seen.begin(), seen.end(), Uint32(SDL_KEYDOWN)), seen.end());
    EXPECT_TRUE(window->closeRequested());
}

TEST_F(WindowTest, LoopRunsFramesThenEndsOnQuit) {
    Engine engine;
    engine.AddSubsystem(std::make_unique<Renderer>(window.get()));
    LoopSettings s;
    s.maxFrames = 5;
    // A fixed step makes game time independent of the machine: 5 frames x 0.02 s = 0.1 s.
    s.fixedFrameSeconds = 0.02f;
    EXPECT_EQ(GameLoop::Run(engine, *window, s), 0);
    EXPECT_EQ(Time::frameCount, 5);
    EXPECT_NEAR(Time::time, 0.1f, 1e-4f);

    struct Quitter : Component {
        void Update() override {
            if (Time::frameCount >= 8) Device::Quit();
        }
    };
    engine.BuildScene([] { GameObject::Create("Quitter")->AddComponent<Quitter>(); });
    // Far above 8, so a frame count of 8 shows that Quit ended the run and not the frame limit.
    s.maxFrames = 1000;
    EXPECT_EQ(GameLoop::Run(engine, *window, s), 0);
    EXPECT_EQ(Time::frameCount, 8);
}

TEST_F(WindowTest, APausedLoopDoesNotAdvanceTheGame) {
    Engine engine;
    window->HandleEvent(WindowEvent(*window, SDL_WINDOWEVENT_FOCUS_LOST));
    // Asserted before the thread starts: a failed ASSERT returns at once, and destroying a thread
    // that was not joined terminates the program.
    ASSERT_TRUE(window->paused());
    // A paused loop runs no frames and so cannot reach maxFrames; the quit event pushed from this
    // thread is what ends the run.
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    LoopSettings s;
    s.maxFrames = 3;
    EXPECT_EQ(GameLoop::Run(engine, *window, s), 0);
    closer.join();
    EXPECT_EQ(Time::frameCount, 0);
}

TEST_F(WindowTest, ScreenshotOptionWritesAPictureOfTheFrame) {
    Engine engine;
    engine.AddSubsystem(std::make_unique<Renderer>(window.get()));
    std::string path = std::string(HAULAGE_BINARY_DIR) + "/screenshots/loop_shot.png";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Removes a picture left by an earlier run, so the file read below must come from this one.
    std::filesystem::remove(path);
    LoopSettings s;
    s.screenshotPath = path;
    // No frame limit is set here; the run ends by itself once frame 3 has been captured.
    s.screenshotFrame = 3;
    s.fixedFrameSeconds = 0.02f;
    EXPECT_EQ(GameLoop::Run(engine, *window, s), 0);
    EXPECT_EQ(Time::frameCount, 3);
    test::DecodedPng png;
    std::string why;
    ASSERT_TRUE(test::ReadPng(path, png, &why)) << why;
    EXPECT_EQ(png.width, window->width());
    EXPECT_EQ(png.height, window->height());
    // A picture that cannot be written turns the exit code into 1.
    s.screenshotPath = "/nonexistent-dir/x.png";
    EXPECT_EQ(GameLoop::Run(engine, *window, s), 1);
}

// Uses no fixture, because it asks about the display without opening a window. Each ScopedEnv sits
// in its own block so the driver name is restored before the next one is set.
TEST(WindowDisplayTest, OnlyARealOrRequestedDriverCountsAsADisplay) {
    {
        ScopedEnv env("SDL_VIDEODRIVER", "offscreen");
        std::string why;
        EXPECT_TRUE(Window::DisplayAvailable(&why)) << why;
    }
    {
        ScopedEnv env("SDL_VIDEODRIVER", "dummy");
        std::string why;
        EXPECT_FALSE(Window::DisplayAvailable(&why));
        EXPECT_FALSE(why.empty());
    }
}
