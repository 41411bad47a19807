#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (vsync, resizable, any
// aspect). It pumps SDL's events, handing every one to the EventHub's listeners, and
// tracks focus and minimising: a window that loses focus or is minimised is `paused`,
// as a phone app is when sent to the background, and the loop stops the game then.
// SDL's offscreen driver gives the same window without a display (tests, screenshots).
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

namespace haulage {

struct WindowSettings {
    std::string title = "Haulage";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool resizable = true;
    bool hidden = false;
    bool pauseOnFocusLoss = true;
    int msaaSamples = -1;  // anti-aliasing: -1 chosen for the device (4x on a GPU), 0: none
    // Ask for OpenGL ES 3.0 first, as a phone gives (tests use it to keep the shaders
    // within ES 3.0); otherwise desktop GL 3.3 core first, ES where that fails.
    bool openGLES = false;
    // The game's window keeps UIScreen at its size; a window made only to take a
    // picture leaves it alone.
    bool drivesScreen = true;
};

class Window {
public:
    // True when a window can be shown: a real video driver, or the offscreen driver asked
    // for by name (SDL_VIDEODRIVER=offscreen). False (with the reason) with no display at all.
    static bool DisplayAvailable(std::string* reason = nullptr);
    // Null (with the reason) when no window or no GL 3.3 context can be made.
    static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string* error = nullptr);
    // A hidden window on SDL's offscreen driver (or the current driver if video is already up).
    static std::unique_ptr<Window> CreateOffscreen(int width, int height, std::string* error = nullptr,
                                                   int msaaSamples = -1, bool openGLES = false);
    static std::unique_ptr<Window> CreateOffscreen(WindowSettings settings, std::string* error = nullptr);
    bool isGLES() const { return gles_; }
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The most recently created window that still exists.
    static Window* Current();

    int width() const { return width_; }  // drawable pixels
    int height() const { return height_; }
    bool focused() const { return focused_; }
    bool minimized() const { return minimized_; }
    bool paused() const { return minimized_ || (settings_.pauseOnFocusLoss && !focused_); }
    bool closeRequested() const { return closeRequested_; }
    bool offscreen() const { return offscreen_; }
    const WindowSettings& settings() const { return settings_; }
    const std::string& videoDriver() const { return driver_; }
    const std::string& glVersion() const { return glVersion_; }
    const std::string& glRenderer() const { return glRenderer_; }
    SDL_Window* sdlWindow() const { return window_; }

    // Called whenever `paused` changes (the game shows its pause menu, audio pauses).
    std::function<void(bool paused)> onPauseChanged;

    // Handles every pending SDL event and dispatches it to the EventHub.
    void PumpEvents();
    // Waits up to `ms` for one event (a paused loop idles here), then pumps.
    void WaitEvents(int ms);
    // What PumpEvents does with one event (tests feed events straight in).
    void HandleEvent(const SDL_Event& e);
    void MakeCurrent();
    void SwapBuffers();
    void SetSize(int w, int h);

private:
    Window() = default;
    void RefreshSize();
    void SetPausedState(bool focused, bool minimized);

    WindowSettings settings_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::uint32_t id_ = 0;
    int width_ = 0, height_ = 0;
    bool focused_ = true, minimized_ = false, closeRequested_ = false, offscreen_ = false, gles_ = false;
    std::string driver_, glVersion_, glRenderer_;
    Window* previous_ = nullptr;
};

}  // namespace haulage
