/*
 * Runs frames one after another on a steady clock, timing each from the start of the step before
 * it. Events are pumped first, so a close or quit request returns 0 before another step, even if a
 * screenshot is still due.
 */
#include "engine/platform/GameLoop.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "engine/render/ScreenCapture.h"

#include <chrono>

namespace haulage {

int GameLoop::Run(Engine& engine, Window& window, const LoopSettings& settings) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frames = 0;
    while (true) {
        window.PumpEvents();
        if (window.closeRequested() || engine.quitRequested || Device::quitRequested()) return 0;
        if (settings.pauseWhenInactive && window.paused()) {
            window.WaitEvents(100);
            last = Clock::now();  // the time away is not game time
            continue;
        }
        auto now = Clock::now();
        float dt = settings.fixedFrameSeconds > 0.0f ? settings.fixedFrameSeconds
                                                     : std::chrono::duration<float>(now - last).count();
        last = now;
        engine.Step(dt);
        // For the start-up benchmark (bench/startup.py), which times the run up to this line.
        if (++frames == 1) Log::Info("first frame drawn");
        // Tested before the frame limit: with both at 60 the picture is still written, while a
        // limit of 30 ends the run without one.
        if (!settings.screenshotPath.empty() && frames >= settings.screenshotFrame)
            return CaptureScreenshot(settings.screenshotPath) ? 0 : 1;
        // Tested after the step, so a limit of 0 still lets one frame run.
        if (settings.maxFrames >= 0 && frames >= settings.maxFrames) return 0;
    }
}

}  // namespace haulage
