#pragma once
// The render subsystem: at the end of every frame it draws the cameras and the UI
// overlays into the window and presents. Made without a window (headless) it draws
// nothing, while every render component keeps its state as usual.
//
// Overlays: triangles in screen pixels handed over with Renderer::SubmitOverlay before
// the frame's end; each layer keeps its last list until replaced or cleared, and layers
// draw in ascending order on top of the 3D view. A windowed renderer takes the user
// interface's overlay by itself (UISystem::overlayReady, into kUserInterfaceLayer; add
// the UI before the renderer) and serves the script driver's `shot`.
#include "engine/core/Engine.h"
#include "engine/render/OverlayDrawList.h"
#include "engine/render/RenderStats.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace haulage {

class Window;
namespace gl {
class GlRenderer;
}

class Renderer : public Subsystem {
public:
    // `window` null: headless. A window whose context cannot run our shaders also ends
    // up headless, with the reason logged.
    explicit Renderer(Window* window = nullptr);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer made last that still exists (null when none).
    static Renderer* Instance();

    bool windowed() const { return backend_ != nullptr; }
    Window* window() const { return window_; }
    void EndFrame() override;
    void BeforeSceneUnload(Scene& scene) override;

    // Draws the current state into the picture now, without presenting; false headless.
    bool RenderNow();
    // The last drawn picture, top row first, 4 bytes a pixel; false headless.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // Blocks until the GPU has finished the frame (benchmarks time whole frames this way).
    void WaitForGpu();
    const RenderStats& stats() const { return stats_; }
    std::int64_t framesRendered() const { return frames_; }
    bool presentEachFrame = true;

    // --- Overlays (work with or without a renderer) ------------------------------------
    static constexpr int kUserInterfaceLayer = 100;
    static void SubmitOverlay(const OverlayDrawList& list, int layer = 0);
    static void ClearOverlay(int layer);
    static void ClearOverlays();
    static const OverlayDrawList* Overlay(int layer);
    // Every non-empty layer, lowest first.
    static std::vector<const OverlayDrawList*> Overlays();

private:
    Window* window_ = nullptr;
    std::unique_ptr<gl::GlRenderer> backend_;
    RenderStats stats_;
    std::int64_t frames_ = 0;
    Renderer* previous_ = nullptr;
    bool ownsHooks_ = false;
};

}  // namespace haulage
