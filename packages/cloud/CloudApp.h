#pragma once
// The local cloud-services library: a dependency check whose answer arrives later on
// the library's own thread, and the default app handle. Whether the device has the
// platform services the library needs is a setting.
#include <functional>
#include <string>

namespace haulage {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

class CloudApp {
public:
    static void SetPlatformServicesAvailable(bool available);
    static bool PlatformServicesAvailable();
    // Back to defaults (services available, no check asked).
    static void Reset();

    // Checks (and would repair) the library's dependencies; `done` gets the answer on
    // the library's thread.
    static void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
    // How many checks were asked for since Reset (tests follow the sign-in with it).
    static int DependencyChecksAsked();

    static CloudApp* DefaultInstance();
    const std::string& name() const { return name_; }

    static void WaitIdle();
    static bool IsLibraryThread();
    // The library's thread, shared with messaging.
    static void PostToLibraryThread(std::function<void()> job);

private:
    explicit CloudApp(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

}  // namespace haulage
