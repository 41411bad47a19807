#pragma once
// The sound subsystem: owns the mixer, the output device (SDL, float32 stereo 48 kHz)
// and the game-side bookkeeping of voices. Windowed, SDL's audio thread pulls from the
// mixer; device-less (headless runs, tests, or no device found) the same mixer runs on
// the game thread, advanced by each frame's real time so that isPlaying and time behave
// exactly as they do with a device. Add one per Engine:
//   engine.AddSubsystem(std::make_unique<Audio>(AudioSettings{.useDevice = windowed}));
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <SDL2/SDL_audio.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace haulage {

class AudioClip;
class AudioSource;

struct AudioSettings {
    bool useDevice = false;          // open the default output device
    bool advanceWithFrames = true;   // device-less: mix each frame's real time at EndFrame
    int sampleRate = 48000;
    int deviceBufferFrames = 1024;   // ~21 ms at 48 kHz
};

class Audio final : public Subsystem {
public:
    explicit Audio(AudioSettings settings = {});
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool hasDevice() const { return device_ != 0; }
    int sampleRate() const { return mixer_.sampleRate(); }

    // Device-less only: brings the mixer up to date with the sources, then mixes
    // `frames` stereo frames (interleaved L, R) into `out`. Tests render through it.
    void MixInto(float* out, int frames);

    void EndFrame() override;

    int voicesInUse() const;
    int droppedSounds() const { return dropped_; }

private:
    friend class AudioSource;
    struct VoiceSlot {
        std::shared_ptr<const AudioClip> clip;  // held until the mixer reports the voice ended
        std::uint32_t gen = 0;
        int channel = -1;
        double startPosition = 0.0;
        bool used = false;
    };
    struct ChannelSlot {
        AudioSource* source = nullptr;
        int voices = 0;
        bool used = false;
    };

    bool OpenDevice(const AudioSettings& s);
    static void DeviceCallback(void* user, Uint8* stream, int len);

    // --- used by AudioSource (game thread) ---------------------------------------------
    int AcquireChannel(AudioSource& source);
    // A new voice on the channel; -1 when every voice is busy (the sound is dropped).
    // `main`: the source's main clip (follows its loop flag); otherwise a one-shot.
    int StartVoice(int channel, const std::shared_ptr<AudioClip>& clip, bool main, float volumeScale,
                   double startFrame, std::uint32_t& gen);
    void StopVoice(int voice, std::uint32_t gen);
    bool VoiceEnded(int voice, std::uint32_t gen) const;
    double VoicePosition(int voice, std::uint32_t gen) const;  // frames into its clip
    void DetachSource(AudioSource& source);
    void SyncChannel(int channel);

    void Send(const MixCommand& c);
    void Flush();
    void SyncAll();
    void Reap();
    void UpdateMotion();  // velocities for the doppler shift, once a frame

    AudioMixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool advanceWithFrames_ = true;
    std::vector<VoiceSlot> voices_;
    std::vector<ChannelSlot> channels_;
    std::vector<MixCommand> overflow_;  // commands waiting for room in the queue
    double pendingFrames_ = 0.0;
    int nextVoice_ = 0;
    int dropped_ = 0;
    bool warnedFull_ = false;
    Vec3 listenerPosition_{0.0f};
    Vec3 listenerVelocity_{0.0f};
    bool haveListenerPosition_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace haulage
