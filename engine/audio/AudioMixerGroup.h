#pragma once
// A named volume that sources route to ("Music", "Effects", the wheels' "Brake").
// Groups nest: a group's volume multiplies its parent's. Shared by the sources that
// use it; changes are heard from the next frame on.
#include <memory>
#include <string>

namespace haulage {

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string n, std::shared_ptr<AudioMixerGroup> parentGroup = nullptr)
        : name(std::move(n)), parent(std::move(parentGroup)) {}
    static std::shared_ptr<AudioMixerGroup> Create(std::string n, std::shared_ptr<AudioMixerGroup> parentGroup = nullptr) {
        return std::make_shared<AudioMixerGroup>(std::move(n), std::move(parentGroup));
    }

    std::string name;
    float volume = 1.0f;  // linear gain, 0 or more
    bool mute = false;
    std::shared_ptr<AudioMixerGroup> parent;

    // This group's gain times its parents'.
    float EffectiveVolume() const {
        float v = 1.0f;
        int depth = 0;
        for (const AudioMixerGroup* g = this; g && depth < 16; g = g->parent.get(), ++depth)
            v *= g->mute ? 0.0f : (g->volume > 0.0f ? g->volume : 0.0f);
        return v;
    }
};

}  // namespace haulage
