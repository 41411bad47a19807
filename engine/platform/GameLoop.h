#pragma once
// The windowed frame loop: pump events, step the engine by the real time elapsed (the
// renderer draws and presents at the frame's end), stop stepping while the window is
// paused, and end on a close, a quit request or a frame limit.
#include <string>

namespace haulage {

class Engine;
class Window;

struct LoopSettings {
    long long maxFrames = -1;        // -1: until quit
    float fixedFrameSeconds = 0.0f;  // > 0: every frame advances exactly this (reproducible runs)
    bool pauseWhenInactive = true;   // off for screenshots and scripts, which must not wait for focus
    // --screenshot: written after `screenshotFrame` frames, then the loop ends.
    std::string screenshotPath;
    long long screenshotFrame = 60;
};

class GameLoop {
public:
    // 0 on a normal end; 1 when the screenshot could not be written.
    static int Run(Engine& engine, Window& window, const LoopSettings& settings);
};

}  // namespace haulage
