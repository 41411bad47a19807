#pragma once
// The real-time half of the sound system. MixInto runs on SDL's audio thread when a
// device is open, and on the game thread when there is none; either way it never
// allocates, never locks and never waits for the game. The game side (Audio) talks to
// it only through a command queue (start / stop a voice) and per-channel atomics
// (gains, pitch, paused), and reads back each voice's position and end through atomics.
#include "engine/audio/SpscRing.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace haulage {

class AudioClip;

struct MixCommand {
    enum class Type : std::uint8_t { Start, Stop };
    Type type = Type::Start;
    std::uint16_t voice = 0;
    std::uint16_t channel = 0;
    std::uint32_t gen = 0;
    const AudioClip* clip = nullptr;  // kept alive by the game side until the voice is reported ended
    double position = 0.0;            // start frame in the clip
    float volumeScale = 1.0f;
    bool main = false;  // the source's main clip: loops when the channel says so (one-shots never)
};

class AudioMixer {
public:
    static constexpr int kVoices = 128;
    static constexpr int kChannels = 256;
    static constexpr int kRampFrames = 64;  // gain changes glide over this many frames (no zipper clicks)
    // A voice that had to wait for its clip to be made fades in over this long.
    static constexpr float kFadeInSeconds = 1.0f;

    explicit AudioMixer(int sampleRate) : sampleRate_(sampleRate) {}
    int sampleRate() const { return sampleRate_; }

    // Real-time side: fills `frames` stereo frames (interleaved L, R) at the output rate.
    void MixInto(float* out, int frames);
    // What MixInto does to the voices (positions, ends, fades) without making the sound:
    // for runs without a device, where nobody listens.
    void Advance(int frames);

    // --- Game side ---------------------------------------------------------------------
    bool Push(const MixCommand& c) { return commands_.Push(c); }

    // One channel per playing AudioSource; every voice of that source reads it.
    struct Channel {
        std::atomic<float> gainL{0.0f};
        std::atomic<float> gainR{0.0f};
        std::atomic<float> pitch{1.0f};  // playback rate factor (source pitch, doppler)
        std::atomic<bool> paused{false};
        std::atomic<bool> loop{false};  // applies to the main clip, live
    };
    Channel& channel(int i) { return channels_[std::size_t(i)]; }

    // What the mixer last reported for a voice slot: the generation it is playing (or
    // played), whether that one ended, and its position in frames.
    struct Status {
        std::uint32_t gen;
        bool ended;
        double position;
    };
    Status status(int voice) const;

    // Applies queued commands without mixing. Only from the thread that mixes (the game
    // thread when there is no device).
    void DrainCommands();

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0.0;
        float volumeScale = 1.0f;
        float curL = 0.0f, curR = 0.0f;
        std::uint32_t gen = 0;
        std::uint16_t channel = 0;
        bool main = false;
        bool active = false;
        bool fresh = false;
        bool waited = false;  // held silent on a clip still being made: fades in when it is ready
        float fade = 1.0f;    // fade-in gain, 0..1
    };
    struct Published {
        std::atomic<std::uint64_t> state{0};  // gen << 1 | ended
        std::atomic<double> position{0.0};
    };
    void Apply(const MixCommand& c);
    void Publish(int i, const Voice& v, bool ended);
    // Adds one voice into `out`; false once a non-looping voice has run out.
    bool MixVoice(Voice& v, float* out, int frames);
    // MixVoice's effect on the voice alone.
    bool AdvanceVoice(Voice& v, int frames);

    int sampleRate_;
    SpscRing<MixCommand, 1024> commands_;
    std::array<Voice, kVoices> voices_{};
    std::array<Published, kVoices> published_{};
    std::array<Channel, kChannels> channels_{};
};

}  // namespace haulage
