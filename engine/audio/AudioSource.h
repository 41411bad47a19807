#pragma once
// A sound emitter on a scene object: one main clip (Play/Stop/Pause, looping or not)
// plus any number of overlapping one-shots, all sharing the source's volume, pitch,
// mute, pause and routing. With an Audio subsystem the mixer plays them (through the
// device, or device-less advancing with the frames); without one only the flags are kept.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace haulage {

class Audio;

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

class AudioSource final : public Component {
public:
    // Clips are shared assets (not scene objects): the mixer's thread reads them, so a
    // playing clip must outlive whatever the scene does with its source.
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1 (higher values play as 1)
    float pitch = 1.0f;   // playback rate: 2 = an octave up and twice as fast; 0..16
    bool loop = false;
    bool mute = false;    // keeps playing (time runs), silently
    bool ignoreListenerVolume = false;
    bool ignoreListenerPause = false;
    bool playOnAwake = true;  // plays whenever the source becomes enabled
    float panStereo = 0.0f;   // -1 left .. 1 right, for flat sound
    // 0 = flat (same everywhere), 1 = fully positional relative to the AudioListener.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    // Custom roll-off: gain for distance / maxDistance in 0..1. Empty: linear to 0.
    std::function<float(float)> customRolloff;
    float dopplerLevel = 1.0f;  // 0 = no pitch shift from relative motion
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    void Play();
    void Stop();      // main clip and one-shots
    void Pause();     // holds the place; isPlaying reads false until UnPause
    void UnPause();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    // The main clip or a one-shot is sounding (true through the listener's pause).
    bool isPlaying() const;
    // Playback position of the main clip in seconds (0 when stopped).
    float time() const;
    // Seeks the main clip; before Play, the position the next Play starts from.
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

private:
    friend class Audio;
    struct VoiceRef {
        int voice = -1;
        std::uint32_t gen = 0;
    };
    // Playback state; a copy made by Instantiate starts silent.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        Audio* audio = nullptr;
        std::weak_ptr<void> audioAlive;
        int channel = -1;
        VoiceRef main;
        std::vector<VoiceRef> oneShots;
        bool playing = false;  // Play called and not stopped (no mixer: stays true)
        bool paused = false;
        float pendingStart = 0.0f;
        bool havePosition = false;
        Vec3 lastPosition{0.0f};
        Vec3 velocity{0.0f};
    };
    Audio* Mixer();  // the engine's Audio subsystem, remembered
    Audio* LiveMixer() const;
    void StartMain(float seconds);
    void Detach();

    Runtime rt_;
};

}  // namespace haulage
