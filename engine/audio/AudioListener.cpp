/*
 * Keeps the enabled listeners in order of enabling, so that when the newest goes away the one
 * enabled before it takes over.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace haulage {

namespace {
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> list;
    return list;
}
void Remove(AudioListener* l) {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), l), v.end());
}
}  // namespace

AudioListener* AudioListener::main() { return Enabled().empty() ? nullptr : Enabled().back(); }

void AudioListener::OnEnable() {
    // Removing first keeps a listener from being listed twice and moves a re-enabled one to the
    // end.
    Remove(this);
    Enabled().push_back(this);
}

void AudioListener::OnDisable() { Remove(this); }

AudioListener::~AudioListener() { Remove(this); }

}  // namespace haulage
