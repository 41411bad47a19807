#include "engine/ui/UISystem.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIOverlay.h"
#include "engine/ui/UIScreen.h"

#include <memory>

namespace haulage {

UISystem::UISystem() = default;

UISystem::~UISystem() {
    UIOverlay::Clear();
    UIScreen::Reset();
}

void UISystem::EndFrame() {
    if (!buildOverlay) return;
    // With nothing to draw it (headless), the list is made only when something asks for it.
    if (!overlayReady) {
        UIOverlay::MarkStale();
        return;
    }
    UIOverlay::Build();
    overlayReady(UIOverlay::Current());
}

// Adds just what is missing, dependencies first, so a repeated call returns the UISystem already
// there.
UISystem* UISystem::Install(Engine& engine) {
    if (!engine.GetSubsystem<InputSystem>()) engine.AddSubsystem(std::make_unique<InputSystem>());
    if (!engine.GetSubsystem<EventSystem>()) engine.AddSubsystem(std::make_unique<EventSystem>());
    if (UISystem* ui = engine.GetSubsystem<UISystem>()) return ui;
    return engine.AddSubsystem(std::make_unique<UISystem>());
}

}  // namespace haulage
