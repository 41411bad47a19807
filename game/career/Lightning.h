#pragma once
// The storm's lightning: from the moment its object is shown, a flash now and then, the
// thunder a moment after it, and the flash gone shortly after the thunder. Hidden, it
// stops; shown again, it starts from its first wait.
#include "engine/core/Core.h"

#include <memory>
#include <vector>

namespace haulage {

class AudioClip;
class AudioSource;

class Lightning : public Component {
public:
    float lightningOffMin = 5.0f, lightningOffMax = 30.0f;  // s between flashes
    float soundDelayMin = 0.25f, soundDelayMax = 2.0f;      // s from the flash to the thunder
    float lightningOnMin = 0.05f, lightningOnMax = 0.1f;    // s the flash stays after the thunder
    Ref<GameObject> lightning;
    std::vector<std::shared_ptr<AudioClip>> Thunder;

    void OnEnable() override;

private:
    Routine Storm();
};

}  // namespace haulage
