/*
 * Keeps the availability setting and the check counter as process-wide atomics, so they can be
 * used from several threads without a lock. Answers and posted jobs go through one shared
 * CallbackThread, created on first use. WaitIdle and IsLibraryThread ask that same thread.
 */
#include "packages/cloud/CloudApp.h"

#include "engine/core/Log.h"
#include "packages/ads/CallbackThread.h"

#include <atomic>

namespace haulage {

namespace {
std::atomic<bool> g_available{true};
std::atomic<int> g_checks{0};

CallbackThread& LibraryThread() {
    static CallbackThread thread("cloud services");
    return thread;
}
}  // namespace

void CloudApp::SetPlatformServicesAvailable(bool available) { g_available = available; }
bool CloudApp::PlatformServicesAvailable() { return g_available; }

void CloudApp::Reset() {
    g_available = true;
    g_checks = 0;
}

void CloudApp::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    ++g_checks;
    // The setting is read when the check is asked, so changing it later doesn't alter an answer
    // already queued.
    DependencyStatus status = g_available ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    Log::Debug("cloud: dependency check asked");
    // The job owns its copy of the status and the callback, because it can run after this call has
    // returned.
    LibraryThread().Post([status, done = std::move(done)] {
        if (done) done(status);
    });
}

int CloudApp::DependencyChecksAsked() { return g_checks; }

CloudApp* CloudApp::DefaultInstance() {
    static CloudApp app("[DEFAULT]");
    return &app;
}

void CloudApp::WaitIdle() { LibraryThread().WaitIdle(); }
bool CloudApp::IsLibraryThread() { return LibraryThread().IsThisThread(); }
void CloudApp::PostToLibraryThread(std::function<void()> job) { LibraryThread().Post(std::move(job)); }

}  // namespace haulage
