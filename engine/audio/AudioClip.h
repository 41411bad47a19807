#pragma once
// A sound: interleaved float samples (-1..1), one or two channels, at a frequency.
// Immutable once made, so the mixer's thread can read it while the game holds it.
//
// A long clip (music) can be made when it is first played, on a worker thread, so that
// building a scene never waits for it: until it is ready the mixer holds a voice on it at
// its start, silent, and fades it in once the samples are there.
#include "engine/core/Object.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace haulage {

class AudioClip final : public Object {
public:
    // Channels other than 1 or 2, or a frequency below 1, are refused with a logged
    // error and give an empty clip (plays as silence of length 0).
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples);
    // A WAV file from assets, converted to float. nullptr (and a log line naming the
    // file) when it cannot be read.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
    // A clip whose samples `make` computes on a worker thread, started by the first Prepare
    // (the audio system calls it when a voice starts on the clip). Channels and frequency
    // are known at once; the length, samples and data wait for it to be made.
    static std::shared_ptr<AudioClip> MadeWhenPlayed(std::string name, int channels, int frequency,
                                                     std::function<std::vector<float>()> make);
    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Starts making a MadeWhenPlayed clip (once; any thread). Nothing for any other clip.
    void Prepare() const;
    // The samples are there (always, except for a MadeWhenPlayed clip not yet made).
    bool ready() const { return ready_.load(std::memory_order_acquire); }

    std::string name;

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (samples per channel), as the clip's "samples" count.
    // These wait until a MadeWhenPlayed clip is made (starting it if need be).
    int samples() const {
        Wait();
        return frames_;
    }
    float length() const {
        Wait();
        return frequency_ > 0 ? float(frames_) / float(frequency_) : 0.0f;
    }
    const float* data() const {
        Wait();
        return data_.data();
    }
    const std::vector<float>& sampleData() const {
        Wait();
        return data_;
    }

private:
    struct Maker;
    void Wait() const {
        if (!ready()) WaitForMaker();
    }
    void WaitForMaker() const;
    void Fill(std::vector<float> samples);

    std::unique_ptr<Maker> maker_;
    std::atomic<bool> ready_{true};
    int channels_ = 1;
    int frequency_ = 48000;
    int frames_ = 0;
    std::vector<float> data_;
};

}  // namespace haulage
