#pragma once
// A sound: interleaved float samples (-1..1), one or two channels, at a frequency.
// Immutable once made, so the mixer's thread can read it while the game holds it.
#include "engine/core/Object.h"

#include <filesystem>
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

    std::string name;

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (samples per channel), as the clip's "samples" count.
    int samples() const { return frames_; }
    float length() const { return frequency_ > 0 ? float(frames_) / float(frequency_) : 0.0f; }
    const float* data() const { return data_.data(); }
    const std::vector<float>& sampleData() const { return data_; }

private:
    int channels_ = 1;
    int frequency_ = 48000;
    int frames_ = 0;
    std::vector<float> data_;
};

}  // namespace haulage
