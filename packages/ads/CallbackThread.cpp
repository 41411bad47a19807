/*
 * Runs posted jobs one at a time on a worker thread that the first Post starts. Run takes jobs
 * from the front of the queue and releases the mutex while each executes, so a job may itself call
 * Post. WaitIdle relies on the posted and finished counters, and the destructor lets the queue
 * empty before it joins.
 */
#include "packages/ads/CallbackThread.h"

namespace haulage {

CallbackThread::CallbackThread(std::string name) : name_(std::move(name)) {}

CallbackThread::~CallbackThread() {
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) return;
        // Set under the mutex so that Run cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CallbackThread::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        ++posted_;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void CallbackThread::WaitIdle() {
    std::unique_lock lock(mutex_);
    if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id()) return;  // would wait on itself
    // The target is fixed on entry: with 3 jobs posted and 1 finished, the wait ends when
    // finished_ reaches 3, even if more are posted meanwhile.
    std::uint64_t target = posted_;
    idle_.wait(lock, [&] { return finished_ >= target; });
}

bool CallbackThread::IsThisThread() const {
    std::lock_guard lock(mutex_);
    return thread_.joinable() && thread_.get_id() == std::this_thread::get_id();
}

void CallbackThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and everything posted has run
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        job = nullptr;  // whatever the job captured goes before it counts as finished
        lock.lock();
        ++finished_;
        idle_.notify_all();
    }
}

}  // namespace haulage
