/*
 * Keeps the game thread's tables of voices and channels and turns the state of the sources into
 * work for the mixer. A source takes one channel and starts voices on it; starts and stops travel
 * to the mixer as queued commands, while gain, pitch, loop and pause are stored straight into the
 * mixer's channel. The way back is the status the mixer publishes for a voice: Reap frees a slot
 * only when that status names the slot's own generation and says it ended. EndFrame ties this
 * together and, without a device, can also move the mixer on itself.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace haulage {

namespace {
constexpr float kSpeedOfSound = 343.0f;
}

Audio::Audio(AudioSettings settings)
    : mixer_(settings.sampleRate > 0 ? settings.sampleRate : 48000),
      advanceWithFrames_(settings.advanceWithFrames),
      voices_(AudioMixer::kVoices),
      channels_(AudioMixer::kChannels) {
    // A new sound system starts with the listener at full volume, unpaused.
    AudioListener::volume = 1.0f;
    AudioListener::pause = false;
    overflow_.reserve(256);
    if (settings.useDevice && !OpenDevice(settings)) advanceWithFrames_ = true;  // keep state honest without a device
}

Audio::~Audio() {
    if (device_) {
        // The callback reads mixer_ through a raw pointer, so the device has to be closed before
        // the members are destroyed.
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }
    for (ChannelSlot& c : channels_)
        if (c.source) c.source->rt_.channel = -1;
}

bool Audio::OpenDevice(const AudioSettings& s) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("audio: no sound system ({}); running without an output device", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = mixer_.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(std::clamp(s.deviceBufferFrames, 64, 8192));
    want.callback = &Audio::DeviceCallback;
    want.userdata = &mixer_;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Info("audio: no output device ({}); running without one", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Log::Debug("audio: {} output, {} Hz, {} frames a buffer", SDL_GetCurrentAudioDriver(), have.freq, have.samples);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Audio::DeviceCallback(void* user, Uint8* stream, int len) {
    static_cast<AudioMixer*>(user)->MixInto(reinterpret_cast<float*>(stream),
                                            len / static_cast<int>(2 * sizeof(float)));
}

// --- voices and channels -----------------------------------------------------------------

int Audio::AcquireChannel(AudioSource& source) {
    if (source.rt_.channel >= 0) return source.rt_.channel;
    for (int i = 0; i < int(channels_.size()); ++i) {
        ChannelSlot& c = channels_[std::size_t(i)];
        if (c.used) continue;
        // The new slot counts no voices yet, and Reap takes back a channel without voices, so a
        // voice must be started on it before the next Reap. Syncing here gives the first mixed
        // block the source's own gains instead of those left by the channel's earlier user.
        c = ChannelSlot{&source, 0, true};
        source.rt_.channel = i;
        SyncChannel(i);
        return i;
    }
    ++dropped_;
    if (!warnedFull_) Log::Warn("audio: more than {} sources sounding at once; some stay silent", channels_.size());
    warnedFull_ = true;
    return -1;
}

int Audio::StartVoice(int channel, const std::shared_ptr<AudioClip>& clip, bool main, float volumeScale,
                      double startFrame, std::uint32_t& gen) {
    if (channel < 0 || !clip) return -1;
    clip->Prepare();  // a clip made when played starts being made now
    const int n = int(voices_.size());
    // The search begins at the slot after the one taken last and wraps round: with 4 slots and
    // nextVoice_ at 3 it tries 3, 0, 1, 2.
    for (int k = 0; k < n; ++k) {
        int i = (nextVoice_ + k) % n;
        VoiceSlot& v = voices_[std::size_t(i)];
        if (v.used) continue;
        nextVoice_ = (i + 1) % n;
        v.used = true;
        v.clip = clip;
        v.channel = channel;
        v.startPosition = startFrame;
        if (++v.gen == 0) v.gen = 1;  // 0 is what a never-used slot reports
        gen = v.gen;
        ++channels_[std::size_t(channel)].voices;
        MixCommand c;
        c.type = MixCommand::Type::Start;
        c.voice = static_cast<std::uint16_t>(i);
        c.channel = static_cast<std::uint16_t>(channel);
        c.gen = gen;
        // The command carries a bare pointer; v.clip keeps the samples alive until Reap sees the
        // mixer finish with them.
        c.clip = clip.get();
        c.position = startFrame;
        c.volumeScale = volumeScale;
        c.main = main;
        Send(c);
        return i;
    }
    ++dropped_;
    if (!warnedFull_) Log::Warn("audio: all {} voices busy; a sound was dropped", n);
    warnedFull_ = true;
    return -1;
}

// Only asks the mixer to stop. The slot stays in use until the mixer publishes the end and Reap
// collects it, and the generation test keeps an old handle from stopping a newer sound in the same
// slot.
void Audio::StopVoice(int voice, std::uint32_t gen) {
    if (voice < 0) return;
    const VoiceSlot& v = voices_[std::size_t(voice)];
    if (!v.used || v.gen != gen) return;
    MixCommand c;
    c.type = MixCommand::Type::Stop;
    c.voice = static_cast<std::uint16_t>(voice);
    c.gen = gen;
    Send(c);
}

bool Audio::VoiceEnded(int voice, std::uint32_t gen) const {
    if (voice < 0) return true;
    const VoiceSlot& v = voices_[std::size_t(voice)];
    if (!v.used || v.gen != gen) return true;
    AudioMixer::Status s = mixer_.status(voice);
    // Before the mixer has applied the start, its status still shows the slot's earlier
    // generation, which must count as not ended.
    return s.gen == gen && s.ended;
}

double Audio::VoicePosition(int voice, std::uint32_t gen) const {
    if (voice < 0) return 0.0;
    const VoiceSlot& v = voices_[std::size_t(voice)];
    if (!v.used || v.gen != gen) return 0.0;
    AudioMixer::Status s = mixer_.status(voice);
    return s.gen == gen ? s.position : v.startPosition;  // not started by the mixer yet
}

void Audio::DetachSource(AudioSource& source) {
    int ch = source.rt_.channel;
    if (ch < 0) return;
    for (int i = 0; i < int(voices_.size()); ++i) {
        const VoiceSlot& v = voices_[std::size_t(i)];
        if (v.used && v.channel == ch) StopVoice(i, v.gen);
    }
    // The slot stays used with no source until its voices are reaped, so no new source gets a
    // channel on which old voices may still sound.
    channels_[std::size_t(ch)].source = nullptr;
    SyncChannel(ch);  // silent at once
    source.rt_.channel = -1;
}

void Audio::SyncChannel(int ch) {
    ChannelSlot& slot = channels_[std::size_t(ch)];
    AudioMixer::Channel& m = mixer_.channel(ch);
    const AudioSource* s = slot.source;
    if (!s) {
        m.gainL.store(0.0f);
        m.gainR.store(0.0f);
        return;
    }
    float gain = std::clamp(s->volume, 0.0f, 1.0f);
    if (s->mute) gain = 0.0f;
    if (!s->ignoreListenerVolume) gain *= std::max(0.0f, AudioListener::volume);
    if (s->outputAudioMixerGroup) gain *= s->outputAudioMixerGroup->EffectiveVolume();

    float pan = std::clamp(s->panStereo, -1.0f, 1.0f);
    float pitch = std::clamp(s->pitch, 0.0f, 16.0f);
    const float blend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
    const AudioListener* listener = AudioListener::main();
    if (blend > 0.0f && listener) {
        const Transform& lt = listener->transform();
        Vec3 d = s->transform().position() - lt.position();
        float dist = glm::length(d);
        float minD = std::max(s->minDistance, 1e-3f);
        float maxD = std::max(s->maxDistance, minD);
        float att = 1.0f;
        switch (s->rolloffMode) {
            // Full volume up to minD, then falling as minD / dist until maxD: with minD 2 and maxD
            // 50, a distance of 8 gives 0.25.
            case AudioRolloffMode::Logarithmic: att = minD / std::max(minD, std::min(dist, maxD)); break;
            case AudioRolloffMode::Linear: att = 1.0f - std::clamp((dist - minD) / std::max(maxD - minD, 1e-3f), 0.0f, 1.0f); break;
            case AudioRolloffMode::Custom: {
                float x = std::clamp(dist / maxD, 0.0f, 1.0f);
                att = s->customRolloff ? std::max(0.0f, s->customRolloff(x)) : 1.0f - x;
                break;
            }
        }
        // Blend moves the factor from 1 (flat) to att (fully positional): att 0.25 at blend 0.5
        // gives 0.625.
        gain *= 1.0f + (att - 1.0f) * blend;
        float side = 0.0f;
        if (dist > 1e-4f) {
            Vec3 dir = d / dist;
            side = glm::dot(dir, lt.right());
            if (s->dopplerLevel > 0.0f) {
                // Closing speeds: the source towards the listener, the listener towards the source.
                float vs = glm::dot(s->rt_.velocity, -dir) * s->dopplerLevel;
                float vl = glm::dot(listenerVelocity_, dir) * s->dopplerLevel;
                // At dopplerLevel 1, a source closing at 34.3 units a second on a still listener
                // gives 343 / 308.7, about 1.11 times the pitch. The floor of 1 in the divisor
                // keeps a source at or above the speed of sound from dividing by zero or turning
                // the ratio negative.
                float f = (kSpeedOfSound + vl) / std::max(kSpeedOfSound - vs, 1.0f);
                pitch *= 1.0f + (std::clamp(f, 0.5f, 2.0f) - 1.0f) * blend;
            }
        }
        pan = pan * (1.0f - blend) + side * blend;
    }
    // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1, and pan 0 leaves both
    // at full gain.
    m.gainL.store(gain * std::min(1.0f, 1.0f - pan));
    m.gainR.store(gain * std::min(1.0f, 1.0f + pan));
    m.pitch.store(std::clamp(pitch, 0.0f, 16.0f));
    m.loop.store(s->loop);
    m.paused.store(s->rt_.paused || (AudioListener::pause && !s->ignoreListenerPause));
}

// --- frame work ---------------------------------------------------------------------------

void Audio::Send(const MixCommand& c) {
    // Once a command waits in overflow_, later ones must line up behind it, or a stop could reach
    // the mixer before its start and be ignored.
    if (!overflow_.empty() || !mixer_.Push(c)) overflow_.push_back(c);
}

void Audio::Flush() {
    std::size_t sent = 0;
    while (sent < overflow_.size()) {
        if (mixer_.Push(overflow_[sent])) {
            ++sent;
            continue;
        }
        if (device_) break;      // the audio thread takes the rest later
        mixer_.DrainCommands();  // device-less we are the mixing thread
    }
    overflow_.erase(overflow_.begin(), overflow_.begin() + std::ptrdiff_t(sent));
}

void Audio::SyncAll() {
    for (int i = 0; i < int(channels_.size()); ++i)
        if (channels_[std::size_t(i)].used) SyncChannel(i);
}

void Audio::Reap() {
    for (int i = 0; i < int(voices_.size()); ++i) {
        VoiceSlot& v = voices_[std::size_t(i)];
        if (!v.used) continue;
        AudioMixer::Status s = mixer_.status(i);
        if (s.gen != v.gen || !s.ended) continue;
        v.used = false;
        v.clip.reset();
        --channels_[std::size_t(v.channel)].voices;
    }
    for (ChannelSlot& c : channels_) {
        if (!c.used || c.voices > 0) continue;
        if (c.source) c.source->rt_.channel = -1;
        c = ChannelSlot{};
    }
}

void Audio::UpdateMotion() {
    const float dt = Time::unscaledDeltaTime;
    if (const AudioListener* l = AudioListener::main()) {
        Vec3 p = l->transform().position();
        // The first frame with a position has nothing to compare with, and dt may be 0; both give
        // zero speed, so a listener that just appeared causes no doppler jump.
        listenerVelocity_ = (haveListenerPosition_ && dt > 0.0f) ? (p - listenerPosition_) / dt : Vec3(0.0f);
        listenerPosition_ = p;
        haveListenerPosition_ = true;
    } else {
        haveListenerPosition_ = false;
        listenerVelocity_ = Vec3(0.0f);
    }
    for (ChannelSlot& c : channels_) {
        if (!c.source || c.source->spatialBlend <= 0.0f) continue;
        auto& rt = c.source->rt_;
        Vec3 p = c.source->transform().position();
        rt.velocity = (rt.havePosition && dt > 0.0f) ? (p - rt.lastPosition) / dt : Vec3(0.0f);
        rt.lastPosition = p;
        rt.havePosition = true;
    }
}

void Audio::EndFrame() {
    UpdateMotion();
    Reap();
    SyncAll();
    Flush();
    if (device_ || !advanceWithFrames_) return;
    // The fraction is carried over: at 48000 Hz a frame of 1/144 s is 333.33 mixer frames, and
    // dropping the third each time would make sounds run slow.
    pendingFrames_ += double(Time::unscaledDeltaTime) * mixer_.sampleRate();
    int frames = static_cast<int>(pendingFrames_);
    if (frames <= 0) return;
    pendingFrames_ -= frames;
    mixer_.Advance(frames);  // no device: the voices move on, no sound is made
    Reap();
}

void Audio::MixInto(float* out, int frames) {
    if (device_) {
        Log::Error("audio: MixInto is for runs without a device; the device is mixing");
        std::fill(out, out + std::size_t(std::max(frames, 0)) * 2, 0.0f);
        return;
    }
    // Motion is left out here: velocities are measured from one EndFrame to the next, and a second
    // measurement in the same frame would find no movement and set them to zero.
    Reap();
    SyncAll();
    Flush();
    mixer_.MixInto(out, frames);
    Reap();
}

int Audio::voicesInUse() const {
    return int(std::count_if(voices_.begin(), voices_.end(), [](const VoiceSlot& v) { return v.used; }));
}

}  // namespace haulage
