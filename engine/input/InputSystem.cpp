/*
 * Queues SDL events from EventHub and hands them to Input once per frame, resetting Input when it
 * is created and destroyed.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/EventHub.h"
#include "engine/ui/UIScreen.h"

#include <SDL2/SDL.h>

namespace haulage {

InputSystem::InputSystem() {
    Input::ResetState();
    listener_ = EventHub::AddListener([this](const SDL_Event& e) {
        // Window events reach UIScreen at once, not at the next frame.
        if (e.type == SDL_WINDOWEVENT) UIScreen::HandleWindowEvent(e);
        queue_.push_back(e);
    });
    if (SDL_WasInit(SDL_INIT_SENSOR)) {
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) SDL_SensorOpen(i);
    }
}

InputSystem::~InputSystem() {
    // The listener captures this, so it must be removed before the object goes.
    EventHub::RemoveListener(listener_);
    Input::ResetState();
}

void InputSystem::BeginFrame() {
    std::vector<SDL_Event> events;
    events.swap(queue_);
    Input::ProcessFrame(events, Time::unscaledDeltaTime);
}

}  // namespace haulage
