#pragma once
// On each parking truck: tells the controller what the truck touches. A solid obstacle
// tagged "Hurdle" costs a hit (once: it is retagged "Untagged"); the bay's trigger
// "ParkComplete" wins (once, the same way); the trigger volumes tagged "Hurdle" around
// obstacles show the top camera while the truck is inside one; "BridgeOffTrigger" makes
// the bridge of its course solid.
#include "engine/core/Core.h"

namespace haulage {

class ParkingHandler : public Component {
public:
    static constexpr const char* hurdleTag = "Hurdle";
    static constexpr const char* parkCompleteTag = "ParkComplete";
    static constexpr const char* bridgeOffTag = "BridgeOffTrigger";
    static constexpr const char* untagged = "Untagged";

    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;

    // How many of the truck's contacts with obstacle volumes are open now.
    int hurdleVolumeContacts() const { return hurdleVolumes_; }

private:
    void ShowTopCamera(bool shown);
    // The truck is several colliders, each entering and leaving a volume on its own, and
    // volumes of neighbouring obstacles overlap: the picture stays up until the last
    // contact with any of them has ended.
    int hurdleVolumes_ = 0;
};

}  // namespace haulage
