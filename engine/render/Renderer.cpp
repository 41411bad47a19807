/*
 * Connects the engine's frame loop to the OpenGL back end and keeps the overlay lists drawn over
 * the scene. Overlays sit in a static map reached through static methods, so they can be submitted
 * with no renderer at all. RenderNow gathers them and hands them to the back end as pointers;
 * EndFrame adds presenting on top of that. The methods that draw or read pixels give up early
 * without a back end and make the window's context current before GL is used.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/platform/Window.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/ScriptDriver.h"
#include "engine/ui/UISystem.h"

#include <epoxy/gl.h>

#include <map>

namespace haulage {
namespace {
Renderer* g_instance = nullptr;
// A submitted list with the life tokens of the textures it names: a texture freed before
// the list is replaced is drawn as plain colour instead of being read after its end.
struct Layer {
    OverlayDrawList list;
    std::vector<std::shared_ptr<detail::Life>> lives;  // one per command (null: no texture)
};
std::map<int, Layer>& Layers() {
    static std::map<int, Layer> l;
    return l;
}
}  // namespace

// previous_ remembers the renderer that was current, so that destroying this one while it is
// current hands Instance() back to it.
Renderer::Renderer(Window* window) : window_(window), previous_(g_instance) {
    g_instance = this;
    if (!window_) return;
    window_->MakeCurrent();
    std::string error;
    backend_ = gl::GlRenderer::Create(window_->settings().msaaSamples, &error);
    if (!backend_) {
        Log::Error("renderer: {}; drawing nothing", error);
        return;
    }
    // The hooks are set after the back end exists, and ownsHooks_ records that, so a headless
    // renderer's destructor leaves another renderer's hooks in place.
    UISystem::overlayReady = [](const OverlayDrawList& l) { SubmitOverlay(l, kUserInterfaceLayer); };
    ScriptDriver::captureHook = [](const std::string& path) { return CaptureScreenshot(path); };
    ownsHooks_ = true;
}

Renderer::~Renderer() {
    if (ownsHooks_) {
        UISystem::overlayReady = nullptr;
        ScriptDriver::captureHook = nullptr;
    }
    // GL calls act on the current context, so the window's must be current while the back end is
    // destroyed.
    if (backend_ && window_) window_->MakeCurrent();
    backend_.reset();
    if (g_instance == this) g_instance = previous_;
}

Renderer* Renderer::Instance() { return g_instance; }

bool Renderer::RenderNow() {
    if (!backend_) return false;
    window_->MakeCurrent();
    backend_->RenderFrame(window_->width(), window_->height(), Overlays(), stats_);
    ++frames_;
    return true;
}

void Renderer::EndFrame() {
    if (!backend_) return;
    if (window_->minimized()) return;  // nothing to show
    RenderNow();
    if (presentEachFrame && !window_->offscreen()) {
        backend_->BlitToWindow(window_->width(), window_->height());
        window_->SwapBuffers();
    }
}

void Renderer::WaitForGpu() {
    if (!backend_) return;
    window_->MakeCurrent();
    glFinish();
}

void Renderer::BeforeSceneUnload(Scene&) { ClearOverlays(); }

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!backend_ || frames_ == 0) return false;
    window_->MakeCurrent();
    return backend_->ReadScreen(rgba, width, height);
}

void Renderer::SubmitOverlay(const OverlayDrawList& list, int layer) {
    Layer& l = Layers()[layer];
    l.list = list;
    l.lives.clear();
    // A command without a texture still gets a null entry, which keeps index i the same in
    // commands and lives; Overlays() relies on that pairing.
    for (const OverlayCommand& c : list.commands) l.lives.push_back(c.texture ? c.texture->LifeToken() : nullptr);
}

void Renderer::ClearOverlay(int layer) { Layers().erase(layer); }

void Renderer::ClearOverlays() { Layers().clear(); }

const OverlayDrawList* Renderer::Overlay(int layer) {
    auto it = Layers().find(layer);
    return it == Layers().end() ? nullptr : &it->second.list;
}

std::vector<const OverlayDrawList*> Renderer::Overlays() {
    std::vector<const OverlayDrawList*> out;
    for (auto& [layer, l] : Layers()) {
        for (std::size_t i = 0; i < l.list.commands.size() && i < l.lives.size(); ++i)
            if (l.lives[i] && !l.lives[i]->alive) {
                l.list.commands[i].texture = nullptr;
                l.lives[i] = nullptr;
            }
        // The pointers refer to the stored lists, so they are good until that layer is cleared,
        // and submitting to it again changes what they show.
        if (!l.list.commands.empty()) out.push_back(&l.list);
    }
    return out;
}

}  // namespace haulage
