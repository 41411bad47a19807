#pragma once
// For runs driven by a loop of their own (a bot playing a level in a window): every frame
// it pumps the window's events, asks the engine to quit when the window is closed, and
// holds each frame to its length in real time, so that the game on screen runs at the
// speed it is played rather than as fast as the machine can step it.
#include "engine/core/Engine.h"

#include <chrono>

namespace haulage {

class Window;

class WindowPacer : public Subsystem {
public:
    explicit WindowPacer(Window& window) : window_(window) {}
    void BeginFrame() override;
    void EndFrame() override;

private:
    using Clock = std::chrono::steady_clock;
    Window& window_;
    Clock::time_point due_{};
    bool started_ = false;
};

}  // namespace haulage
