#pragma once
// Feeds Input from the SDL events that reach EventHub (the window's, or ones a test or
// script injects). Events are queued as they arrive and applied at the start of the
// next frame, so a frame's input does not change under the components reading it.
// Opens game controllers and the accelerometer when SDL's subsystems for them are up.
#include "engine/core/Engine.h"

#include <SDL2/SDL_events.h>

#include <vector>

namespace haulage {

class InputSystem : public Subsystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void BeginFrame() override;

private:
    int listener_ = 0;
    std::vector<SDL_Event> queue_;
};

}  // namespace haulage
