#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <map>

namespace haulage {
namespace {
Renderer* g_instance = nullptr;
std::map<int, OverlayDrawList>& Layers() {
    static std::map<int, OverlayDrawList> l;
    return l;
}
}  // namespace

Renderer::Renderer(Window* window) : window_(window), previous_(g_instance) {
    g_instance = this;
    if (!window_) return;
    window_->MakeCurrent();
    std::string error;
    backend_ = gl::GlRenderer::Create(window_->settings().msaaSamples, &error);
    if (!backend_) Log::Error("renderer: {}; drawing nothing", error);
}

Renderer::~Renderer() {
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

void Renderer::SubmitOverlay(const OverlayDrawList& list, int layer) { Layers()[layer] = list; }

void Renderer::ClearOverlay(int layer) { Layers().erase(layer); }

void Renderer::ClearOverlays() { Layers().clear(); }

const OverlayDrawList* Renderer::Overlay(int layer) {
    auto it = Layers().find(layer);
    return it == Layers().end() ? nullptr : &it->second;
}

std::vector<const OverlayDrawList*> Renderer::Overlays() {
    std::vector<const OverlayDrawList*> out;
    for (const auto& [layer, list] : Layers())
        if (!list.commands.empty()) out.push_back(&list);
    return out;
}

}  // namespace haulage
