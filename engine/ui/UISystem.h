#pragma once
// The user interface's frame work: at the end of every frame it lays out the canvases
// and leaves the overlay in UIOverlay::Current() for the renderer.
// Install() adds everything the interface needs, in order: InputSystem (Input),
// EventSystem (touches to widgets) and UISystem. Add it before the renderer.
#include "engine/core/Engine.h"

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

    static UISystem* Install(Engine& engine);
};

}  // namespace haulage
