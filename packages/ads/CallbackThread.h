#pragma once
// A thread of an outside service's own, on which it calls the game back (advert
// rewards, cloud answers, push messages), as the real services do. Jobs run in the
// order posted. The thread starts with the first job and is joined on destruction.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace haulage {

class CallbackThread {
public:
    explicit CallbackThread(std::string name);
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    void Post(std::function<void()> job);
    // Blocks until every job posted before the call has run. Tests and bots use it
    // to make a callback's arrival deterministic.
    void WaitIdle();
    bool IsThisThread() const;
    const std::string& name() const { return name_; }

private:
    void Run();

    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    std::uint64_t posted_ = 0, finished_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace haulage
