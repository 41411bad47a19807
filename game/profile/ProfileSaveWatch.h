#pragma once
// Tells the player on screen, once each time it starts, that progress cannot be saved (a full
// disk, a profile locked by another program): the store keeps the values in memory and saves
// them as soon as it can, but a player about to quit should know. Added with the game's
// subsystems; it only watches the store's failure count.
#include "engine/core/Engine.h"

#include <string>

namespace haulage {

class ProfileDatabase;

class ProfileSaveWatch : public Subsystem {
public:
    // The notice's text for the store's reason.
    static std::string Message(const std::string& reason);

    void EndFrame() override;

private:
    const ProfileDatabase* watched_ = nullptr;
    int seenFailures_ = 0;
};

}  // namespace haulage
