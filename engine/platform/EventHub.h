#pragma once
// The window pumps SDL's events and hands each to every listener (input, UI, audio).
// Headless runs have no window; tests and scripts inject events the same way.
#include <SDL2/SDL_events.h>

#include <functional>
#include <vector>

namespace haulage {

class EventHub {
public:
    using Listener = std::function<void(const SDL_Event&)>;
    static int AddListener(Listener l);
    static void RemoveListener(int id);
    static void Dispatch(const SDL_Event& e);
};

}  // namespace haulage
