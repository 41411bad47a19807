#pragma once
// The ears of the scene. `volume` and `pause` are global (the settings' sound switch
// writes them); the component, usually on the active camera, gives positional sources
// their distance and side. Without any listener, positional sources play as flat ones.
#include "engine/core/Component.h"

namespace haulage {

class AudioListener final : public Component {
public:
    // Master volume of every source that does not ignore it (0 = silent).
    static inline float volume = 1.0f;
    // Holds every source that does not ignore the pause, keeping its place.
    static inline bool pause = false;

    // The most recently enabled listener, or nullptr.
    static AudioListener* main();

    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;
};

}  // namespace haulage
