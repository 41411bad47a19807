#include "engine/platform/WindowPacer.h"

#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Window.h"

#include <thread>

namespace haulage {

void WindowPacer::BeginFrame() {
    window_.PumpEvents();
    if (window_.closeRequested() || Device::quitRequested()) Engine::Current().quitRequested = true;
}

void WindowPacer::EndFrame() {
    const auto now = Clock::now();
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Time::unscaledDeltaTime));
    // A frame that took longer than its length is not made up for later (no burst of
    // frames after a hitch): the next one is timed from now.
    if (!started_ || now > due_ + frame) due_ = now;
    started_ = true;
    due_ += frame;
    if (due_ > now) std::this_thread::sleep_until(due_);
}

}  // namespace haulage
