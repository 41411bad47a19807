#pragma once
// Routines: C++20 coroutines run by the engine once per frame, after the Updates.
//
//   Routine Blink() { co_await WaitForSeconds(2); light->SetActive(false); }
//   StartCoroutine(Blink());
//
// Write routines as member functions (or free functions taking their arguments by
// value). A lambda with captures must outlive the routine, so do not start one from
// a temporary lambda.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace haulage {

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};  // scaled game time: stops while paused
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};  // real time: runs while paused
struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
};

using RoutineId = std::uint64_t;

namespace detail {
struct WaitState {
    enum class Kind { None, Scaled, Realtime, NextFrame, FixedStep, Until, Child } kind = Kind::None;
    double until = 0.0;
    std::int64_t frame = 0;
    std::function<bool()> pred;
    RoutineId child = 0;
};
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::WaitState wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForFixedUpdate);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        // Runs another routine to its end (it starts at once, owned by the same component).
        std::suspend_always await_transform(Routine child);
        std::suspend_always yield_value(std::nullptr_t) { return await_transform(NextFrame{}); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

}  // namespace haulage
