/*
 * Turns play, pause, seek and stop requests on a scene object into voices on the Audio mixer, and
 * keeps the flags that answer for them when no mixer exists. Starting a sound goes through
 * Mixer(), which finds the subsystem and remembers it; stopping, pausing and queries go through
 * LiveMixer(), which gives null once the remembered mixer is gone. A voice is held as an index
 * plus a generation, handed back together when the mixer is asked about it. Enabling may start the
 * main clip, disabling stops everything, and destruction detaches the source.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace haulage {

// The weak pointer guards the raw one: rt_.audio is handed out while audioAlive still holds, so a
// destroyed mixer reads as null.
Audio* AudioSource::LiveMixer() const { return rt_.audioAlive.expired() ? nullptr : rt_.audio; }

Audio* AudioSource::Mixer() {
    if (Audio* a = LiveMixer()) return a;
    if (!Engine::Exists()) return nullptr;
    Audio* a = Engine::Current().GetSubsystem<Audio>();
    if (a) {
        rt_.audio = a;
        rt_.audioAlive = a->alive_;
    }
    return a;
}

void AudioSource::StartMain(float seconds) {
    Audio* a = Mixer();
    if (!a || !clip) return;
    int ch = a->AcquireChannel(*this);
    // The start is in clip frames: 0.5 s into a 44100 Hz clip is frame 22050.
    rt_.main.voice = a->StartVoice(ch, clip, /*main=*/true, 1.0f, double(std::max(0.0f, seconds)) * clip->frequency(),
                                   rt_.main.gen);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warn("audio source on '{}': cannot play while its object is hidden or the source disabled", name());
        return;
    }
    // Taken once: a SetTime before Play affects that one start, and the next Play begins at 0.
    float start = rt_.pendingStart;
    rt_.pendingStart = 0.0f;
    if (Audio* a = LiveMixer()) a->StopVoice(rt_.main.voice, rt_.main.gen);
    rt_.main = VoiceRef{};
    rt_.paused = false;
    rt_.playing = clip != nullptr;
    if (!clip) return;
    if (Audio* a = Mixer(); a && rt_.channel >= 0) a->SyncChannel(rt_.channel);  // unpaused before it starts
    StartMain(start);
}

void AudioSource::Stop() {
    if (Audio* a = LiveMixer()) {
        a->StopVoice(rt_.main.voice, rt_.main.gen);
        for (const VoiceRef& v : rt_.oneShots) a->StopVoice(v.voice, v.gen);
    }
    rt_.main = VoiceRef{};
    rt_.oneShots.clear();
    rt_.playing = false;
    rt_.paused = false;
}

void AudioSource::Pause() {
    if (!rt_.playing && rt_.oneShots.empty()) return;
    rt_.paused = true;
    if (Audio* a = LiveMixer(); a && rt_.channel >= 0) a->SyncChannel(rt_.channel);
}

void AudioSource::UnPause() {
    if (!rt_.paused) return;
    rt_.paused = false;
    if (Audio* a = LiveMixer(); a && rt_.channel >= 0) a->SyncChannel(rt_.channel);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warn("audio source on '{}': cannot play a one-shot while its object is hidden or the source disabled",
                  name());
        return;
    }
    if (!oneShot) return;
    Audio* a = Mixer();
    if (!a) return;
    // Ended voices are dropped here, so the list doesn't grow with each shot fired.
    std::erase_if(rt_.oneShots, [a](const VoiceRef& v) { return a->VoiceEnded(v.voice, v.gen); });
    int ch = a->AcquireChannel(*this);
    VoiceRef v;
    v.voice = a->StartVoice(ch, oneShot, /*main=*/false, std::max(0.0f, volumeScale), 0.0, v.gen);
    if (v.voice >= 0) rt_.oneShots.push_back(v);
}

bool AudioSource::isPlaying() const {
    if (rt_.paused) return false;
    const Audio* a = LiveMixer();
    if (!a) return rt_.playing;  // nothing mixes: the flag is all there is
    if (rt_.playing && !a->VoiceEnded(rt_.main.voice, rt_.main.gen)) return true;
    return std::any_of(rt_.oneShots.begin(), rt_.oneShots.end(),
                       [a](const VoiceRef& v) { return !a->VoiceEnded(v.voice, v.gen); });
}

float AudioSource::time() const {
    const Audio* a = LiveMixer();
    if (!a || !rt_.playing || a->VoiceEnded(rt_.main.voice, rt_.main.gen)) return 0.0f;
    const auto& slot = a->voices_[std::size_t(rt_.main.voice)];
    return float(a->VoicePosition(rt_.main.voice, rt_.main.gen) / slot.clip->frequency());
}

void AudioSource::SetTime(float seconds) {
    Audio* a = LiveMixer();
    // A sounding clip is sought by stopping its voice and starting a new one at the target;
    // otherwise the position waits for Play.
    if (a && rt_.playing && !a->VoiceEnded(rt_.main.voice, rt_.main.gen)) {
        a->StopVoice(rt_.main.voice, rt_.main.gen);
        rt_.main = VoiceRef{};
        StartMain(seconds);
        return;
    }
    rt_.pendingStart = std::max(0.0f, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Detach() {
    if (Audio* a = LiveMixer()) a->DetachSource(*this);
    rt_.main = VoiceRef{};
    rt_.oneShots.clear();
    rt_.playing = false;
}

void AudioSource::OnDestroy() { Detach(); }

// Can follow OnDestroy's Detach, which has already emptied the voice references.
AudioSource::~AudioSource() { Detach(); }

}  // namespace haulage
