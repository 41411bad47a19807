/*
 * Carries jobs from any posting thread to whichever thread calls Drain, through one list guarded
 * by g_mutex.
 */
#include "engine/core/MainThread.h"

namespace haulage {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_jobs;
std::thread::id g_mainId = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> job) {
    std::lock_guard lock(g_mutex);
    g_jobs.push_back(std::move(job));
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_mainId; }

void MainThread::SetMainThread(std::thread::id id) { g_mainId = id; }

std::size_t MainThread::Pending() {
    std::lock_guard lock(g_mutex);
    return g_jobs.size();
}

void MainThread::Drain() {
    std::vector<std::function<void()>> jobs;
    {
        // The lock covers the swap but not the calls, so a job may itself use Post or Pending
        // without deadlocking on g_mutex.
        std::lock_guard lock(g_mutex);
        jobs.swap(g_jobs);
    }
    // Jobs posted while these run wait for the next frame.
    for (auto& job : jobs) job();
}

}  // namespace haulage
