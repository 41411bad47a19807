/*
 * Holds a sound's samples, given at once, read from a WAV file or computed on a worker thread. For
 * a computed clip, MadeWhenPlayed stores the function and marks the clip not ready; the first
 * Prepare starts the worker, which fills the samples and then sets ready_. Readers on other
 * threads must see ready() true before they touch the samples, and the accessors wait for that.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace haulage {

struct AudioClip::Maker {
    std::function<std::vector<float>()> make;
    std::mutex mutex;
    std::condition_variable madeSignal;
    bool started = false;
    std::thread worker;
};

AudioClip::AudioClip(std::string n, int channels, int frequency, std::vector<float> samples)
    : name(std::move(n)) {
    if ((channels != 1 && channels != 2) || frequency < 1) {
        Log::Error("audio clip '{}': {} channels at {} Hz cannot be played (1 or 2 channels, 1 Hz or more)",
                   name, channels, frequency);
        return;
    }
    channels_ = channels;
    frequency_ = frequency;
    Fill(std::move(samples));
}

AudioClip::~AudioClip() {
    // The worker writes through a bare pointer to this clip, so the clip cannot go before it ends;
    // destroying a clip in the making waits for make to return.
    if (maker_ && maker_->worker.joinable()) maker_->worker.join();
}

void AudioClip::Fill(std::vector<float> samples) {
    // Five stereo samples give 2 frames, and the fifth is cut off.
    frames_ = static_cast<int>(samples.size() / std::size_t(channels_));
    samples.resize(std::size_t(frames_) * std::size_t(channels_));  // drop a torn last frame
    data_ = std::move(samples);
}

std::shared_ptr<AudioClip> AudioClip::MadeWhenPlayed(std::string n, int channels, int frequency,
                                                     std::function<std::vector<float>()> make) {
    auto clip = Create(std::move(n), channels, frequency, {});
    // The constructor leaves its defaults in place when it refuses the values, so a mismatch here
    // is the sign of a refusal.
    if (clip->frequency_ != frequency || clip->channels_ != channels || !make) return clip;  // refused: stays empty
    clip->maker_ = std::make_unique<Maker>();
    clip->maker_->make = std::move(make);
    clip->ready_.store(false, std::memory_order_release);
    return clip;
}

void AudioClip::Prepare() const {
    if (!maker_ || ready()) return;
    std::lock_guard<std::mutex> lock(maker_->mutex);
    // Tested under the lock, so two threads calling at once start one worker.
    if (maker_->started) return;
    maker_->started = true;
    auto* self = const_cast<AudioClip*>(this);  // the samples are written once, before ready() turns true
    maker_->worker = std::thread([self] {
        std::vector<float> samples = self->maker_->make();
        self->Fill(std::move(samples));
        {
            // Setting ready_ under the mutex keeps a waiter from testing it, finding false and
            // missing the signal sent before it sleeps.
            std::lock_guard<std::mutex> done(self->maker_->mutex);
            self->ready_.store(true, std::memory_order_release);
        }
        self->maker_->madeSignal.notify_all();
    });
}

void AudioClip::WaitForMaker() const {
    if (!maker_) return;
    Prepare();
    std::unique_lock<std::mutex> lock(maker_->mutex);
    maker_->madeSignal.wait(lock, [this] { return ready(); });
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string n, int channels, int frequency, std::vector<float> samples) {
    return std::make_shared<AudioClip>(std::move(n), channels, frequency, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    SDL_AudioSpec wavSpec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &wavSpec, &buffer, &length)) {
        Log::Error("audio clip {}: cannot read it as WAV ({})", path.string(), SDL_GetError());
        return nullptr;
    }
    int channels = wavSpec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavSpec.format, wavSpec.channels, wavSpec.freq, AUDIO_F32SYS, Uint8(channels), wavSpec.freq) < 0) {
        Log::Error("audio clip {}: unsupported sample format ({})", path.string(), SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest stage: len_mult times the
    // input.
    std::vector<Uint8> work(std::size_t(length) * std::size_t(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("audio clip {}: conversion failed ({})", path.string(), SDL_GetError());
        return nullptr;
    }
    // len_cvt holds the converted size only when a conversion ran; otherwise the bytes are still
    // the file's own.
    int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    std::vector<float> samples(std::size_t(bytes) / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return Create(path.stem().string(), channels, wavSpec.freq, std::move(samples));
}

}  // namespace haulage
