#pragma once
// The user interface's frame work: at the end of every frame it lays out the canvases
// and leaves the overlay in UIOverlay::Current() for the renderer.
// Install() adds everything the interface needs, in order: InputSystem (Input),
// EventSystem (touches to widgets) and UISystem. Add it before the renderer.
#include "engine/core/Engine.h"
#include "engine/render/OverlayDrawList.h"

#include <functional>

namespace haulage {

class UISystem : public Subsystem {
public:
    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    void EndFrame() override;
    // Builds the overlay on every frame (on by default; benchmarks of other parts may
    // switch it off headless).
    bool buildOverlay = true;
    // Called with the new overlay after every build, for a renderer that takes overlays
    // handed to it (e.g. `[](const OverlayDrawList& l) { Renderer::SubmitOverlay(l); }`).
    // Texture pointers in it stay valid until the next build.
    static inline std::function<void(const OverlayDrawList&)> overlayReady;

    static UISystem* Install(Engine& engine);
};

}  // namespace haulage
