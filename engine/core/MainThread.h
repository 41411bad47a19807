#pragma once
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace haulage {

// Jobs posted from any thread run on the main thread at the start of the next frame,
// in the order they were posted.
class MainThread {
public:
    static void Post(std::function<void()> job);
    static bool IsMainThread();
    // Runs the jobs posted so far (the engine calls this once per frame).
    static void Drain();
    static std::size_t Pending();
    static void SetMainThread(std::thread::id id);
};

}  // namespace haulage
