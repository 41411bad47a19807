/*
 * Creates an SDL window with its GL context, turns SDL events into size, pause and close state,
 * and passes those events on to EventHub. Create starts the video subsystem, makes the window and
 * context, then reads the size; the destructor undoes this in reverse. Afterwards PumpEvents and
 * WaitEvents feed HandleEvent, which updates the window's own state before listeners run.
 * GameLoop::Run polls closeRequested and paused, while UIScreen is told the size directly.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/EventHub.h"
#include "engine/ui/UIScreen.h"

#include <epoxy/gl.h>

#include <array>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace haulage {
namespace {

Window* g_current = nullptr;

bool SameName(const char* a, const char* b) { return a && b && SDL_strcasecmp(a, b) == 0; }

// Mesa's EGL loads its DRI driver when the first window is made and unloads it when the
// last goes; the driver's one-time set-up would be redone each time, and what it keeps
// would look leaked once its code is unmapped. Keep the driver loaded for the process.
int PinDriver(dl_phdr_info* info, size_t, void*) {
    // RTLD_NOLOAD makes dlopen find only a library that is already loaded, and RTLD_NODELETE then
    // marks it to stay mapped after its last close.
    if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    // Zero tells dl_iterate_phdr to go on to the next library.
    return 0;
}

}  // namespace

bool Window::DisplayAvailable(std::string* reason) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // Video is started here only for the question and stopped again at the end; if it was already
    // running, it is left as it was.
    bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (reason) *reason = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    bool ok = true;
    if (name.empty() || name == "dummy") {
        ok = false;
        if (reason) *reason = "no video driver can draw";
    } else if (name == "offscreen" && !SameName(asked, "offscreen")) {
        // SDL falls back to offscreen by itself when nothing else works: no display.
        ok = false;
        if (reason) *reason = "no display (set SDL_VIDEODRIVER=offscreen to draw without one)";
    }
    if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Window> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // SDL counts these starts, so each success needs one SDL_QuitSubSystem: the destructor's when
    // a window was made, or the one in the failure branch below.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("video: ") + SDL_GetError());
    std::unique_ptr<Window> w(new Window());
    w->settings_ = settings;
    w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    w->offscreen_ = w->driver_ == "offscreen";

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Desktop GL 3.3 core first; OpenGL ES 3.0 where that is all there is (phones, boards).
    struct Attempt {
        int profile, major, minor;
    };
    const Attempt core{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0};
    const std::array<Attempt, 2> order = settings.openGLES ? std::array<Attempt, 2>{es, core} : std::array<Attempt, 2>{core, es};
    for (Attempt a : order) {
        // Attributes apply to windows created after they are set, so each attempt starts from the
        // defaults and sets them all before SDL_CreateWindow.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The scene is drawn into our own buffers and copied to the window: it needs none.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(1, settings.width), std::max(1, settings.height), flags);
        if (!w->window_) break;
        dl_iterate_phdr(PinDriver, nullptr);
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = a.profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        // The next attempt needs a window made with its own attributes, so this one goes. Clearing
        // the pointer also keeps the destructor from destroying it again.
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->window_ || !w->context_) {
        // The error text is taken before the clean-up, whose SDL calls could replace it.
        std::string why = std::string("no OpenGL 3.3 or ES 3.0 window: ") + SDL_GetError();
        w.reset();
        // window_ is null whenever this branch runs, so the destructor skipped its own
        // SDL_QuitSubSystem and the start is balanced here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Adaptive vsync where offered, plain vsync otherwise.
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    // HandleEvent compares this id with the one in window events to tell this window's from
    // another's.
    w->id_ = SDL_GetWindowID(w->window_);
    // glGetString needs a current context, hence after SDL_GL_MakeCurrent; a null answer becomes
    // an empty string.
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->glVersion_ = v ? v : "";
    w->glRenderer_ = r ? r : "";
    w->RefreshSize();
    if (Device::keepScreenAwake()) SDL_DisableScreenSaver();
    w->previous_ = g_current;
    g_current = w.get();
    Log::Info("window {}x{} on {} ({}, {})", w->width_, w->height_, w->driver_, w->glVersion_, w->glRenderer_);
    return w;
}

std::unique_ptr<Window> Window::CreateOffscreen(int width, int height, std::string* error, int msaaSamples,
                                                bool openGLES) {
    WindowSettings s;
    s.width = width;
    s.height = height;
    s.msaaSamples = msaaSamples;
    s.openGLES = openGLES;
    return CreateOffscreen(s, error);
}

// Takes the settings by value, so the three overrides stay out of the caller's copy.
std::unique_ptr<Window> Window::CreateOffscreen(WindowSettings s, std::string* error) {
    s.hidden = true;
    s.vsync = false;
    s.resizable = false;
    // The driver is chosen when video starts, so a running one is used as it is and the hint is
    // left alone.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return Create(s, error);
    // Pick the offscreen driver for this video start-up only.
    const char* before = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // Copied because setting the hint replaces SDL's own string, which would leave the old pointer
    // dangling.
    std::string saved = before ? before : "";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    auto w = Create(s, error);
    // With no earlier hint, null puts back the unset state rather than an empty value.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, before ? saved.c_str() : nullptr);
    return w;
}

Window::~Window() {
    // The context goes before its window, and the video subsystem after both.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (g_current == this) g_current = previous_;
}

Window* Window::Current() { return g_current; }

void Window::MakeCurrent() {
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void Window::SetSize(int w, int h) {
    SDL_SetWindowSize(window_, std::max(1, w), std::max(1, h));
    RefreshSize();
}

// Reads the size in drawable pixels, falling back to the window size if that is not positive, and
// keeps both sides at least 1 so that later divisions hold. The scale is pixels over points: 2560
// pixels across a 1280-point window give 2. With drivesScreen off, only this window's own size
// changes.
void Window::RefreshSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    if (!settings_.drivesScreen) return;
    int pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &pw, &ph);
    UIScreen::SetSize(width_, height_, pw > 0 ? static_cast<float>(width_) / static_cast<float>(pw) : 1.0f);
}

// Compares paused() before and after, so onPauseChanged fires on a real change only. With
// pauseOnFocusLoss set, losing focus pauses; minimising after that changes a flag but makes no
// second call, and restoring without focus stays paused.
void Window::SetPausedState(bool focused, bool minimized) {
    bool before = paused();
    focused_ = focused;
    minimized_ = minimized;
    if (paused() != before) {
        Log::Info("window {}", paused() ? "paused" : "resumed");
        if (onPauseChanged) onPauseChanged(paused());
    }
}

void Window::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: closeRequested_ = true; break;
        // App events carry no window id, so they apply without the check below; they change the
        // minimised flag and leave focus as it was.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: SetPausedState(focused_, true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetPausedState(focused_, false); break;
        case SDL_WINDOWEVENT:
            // Leaves only the switch: another window's event does not touch this one's state but
            // still reaches the listeners.
            if (e.window.windowID != id_) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: SetPausedState(true, minimized_); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: SetPausedState(false, minimized_); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: SetPausedState(focused_, true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: SetPausedState(focused_, false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
                case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
                default: break;
            }
            break;
        default: break;
    }
    EventHub::Dispatch(e);
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void Window::WaitEvents(int ms) {
    SDL_Event e;
    // On a timeout nothing was written to e, so it is not handled. PumpEvents then takes whatever
    // else has queued up.
    if (SDL_WaitEventTimeout(&e, ms)) HandleEvent(e);
    PumpEvents();
}

}  // namespace haulage
