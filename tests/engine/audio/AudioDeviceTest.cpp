#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace haulage;

namespace {

// Picks SDL's audio driver for one test and puts the previous choice back.
class DriverChoice {
public:
    explicit DriverChoice(const char* driver) {
        // Copies the text, because the pointer from getenv may no longer be valid after setenv.
        // The flag keeps a variable that was set but empty apart from one that was not set at all.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old, hadPrevious_ = true;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverChoice() {
        if (hadPrevious_)
            setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string previous_;
    bool hadPrevious_ = false;
};

// Frames at wall-clock pace, as a windowed game runs, until pred holds.
bool RunRealTimeUntil(Engine& engine, const std::function<bool()>& pred, double limitSeconds) {
    // The steady clock is not moved by changes to the system time, so the limit stays true. On
    // reaching it the function returns false and the caller's check fails instead of hanging.
    auto start = std::chrono::steady_clock::now();
    while (!pred()) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limitSeconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Advances game time by the same 5 milliseconds just slept, keeping it roughly level with
        // the device thread.
        engine.Step(0.005f);
    }
    return true;
}

}  // namespace

TEST(AudioDevice, NoDeviceLogsOneLineAndRunsWithoutOne) {
    // Declared before the engine and so destroyed after it: the old driver setting returns only
    // once the audio is shut down.
    DriverChoice choice("no-such-driver");
    LogCapture log;
    Engine engine;
    Audio* audio = engine.AddSubsystem(std::make_unique<Audio>(AudioSettings{.useDevice = true}));
    EXPECT_FALSE(audio->hasDevice());
    int lines = 0;
    for (const auto& l : log.Lines())
        if (l.find("audio:") != std::string::npos) ++lines;
    // Exactly one line: a missing device should be mentioned, but not again for each step that
    // fails because of it.
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Contains("running without"));

    // State still advances with the frames.
    auto* s = GameObject::Create("horn")->AddComponent<AudioSource>();
    s->clip = ClipFactory::Tone(300.0f, 0.2f, 0.3f);
    s->Play();
    // The tone lasts 0.2 seconds. It is still playing at 0.1 and over by 0.25, although no device
    // is consuming it.
    engine.RunFor(0.1f);
    EXPECT_TRUE(s->isPlaying());
    engine.RunFor(0.15f);
    EXPECT_FALSE(s->isPlaying());
}

// SDL's dummy driver consumes audio on its own thread at the device's pace, so this
// runs the real callback path: commands cross threads, and voices end and are reaped.
TEST(AudioDevice, DeviceThreadPlaysClipsToTheirEnd) {
    DriverChoice choice("dummy");
    Engine engine;
    Audio* audio = engine.AddSubsystem(std::make_unique<Audio>(AudioSettings{.useDevice = true, .deviceBufferFrames = 256}));
    ASSERT_TRUE(audio->hasDevice()) << SDL_GetError();

    auto* s = GameObject::Create("click")->AddComponent<AudioSource>();
    s->clip = ClipFactory::Tone(300.0f, 0.15f, 0.3f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(RunRealTimeUntil(engine, [&] { return !s->isPlaying(); }, 5.0));
    // A second wait is needed because the source can report its end before the finished voice has
    // been given back.
    EXPECT_TRUE(RunRealTimeUntil(engine, [&] { return audio->voicesInUse() == 0; }, 2.0));

    LogCapture log;
    // Room for 32 frames of two channels. The call is expected to be turned down with a log line,
    // since the device thread is using the mixer.
    std::vector<float> out(64);
    audio->MixInto(out.data(), 32);
    EXPECT_TRUE(log.Contains("for runs without a device")) << "the device owns the mixer";
}

TEST(AudioDevice, ManyStartsAndStopsAcrossThreadsLeaveNothingBehind) {
    DriverChoice choice("dummy");
    Engine engine;
    Audio* audio = engine.AddSubsystem(std::make_unique<Audio>(AudioSettings{.useDevice = true, .deviceBufferFrames = 128}));
    ASSERT_TRUE(audio->hasDevice()) << SDL_GetError();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 8; ++i) {
        auto* s = GameObject::Create("s" + std::to_string(i))->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = ClipFactory::Tone(200.0f + 50.0f * float(i), 0.5f, 0.05f);
        s->loop = (i % 2) == 0;
        sources.push_back(s);
    }
    auto shot = ClipFactory::Tone(900.0f, 0.02f, 0.05f);
    for (int frame = 0; frame < 600; ++frame) {
        // A voice is free again only once the device thread reports it ended; a loaded
        // machine may not run that thread for a while, so the game side waits for it
        // (bounded) before starting more sounds than half the voices, as a game never
        // starts hundreds of sounds within one audio buffer.
        ASSERT_TRUE(RunRealTimeUntil(engine, [&] { return audio->voicesInUse() < AudioMixer::kVoices / 2; }, 5.0))
            << "the device thread never released the voices";
        AudioSource* s = sources[std::size_t(frame % 8)];
        switch (frame % 5) {
            case 0: s->Play(); break;
            case 1: s->PlayOneShot(shot, 0.5f); break;
            case 2: s->pitch = 0.5f + float(frame % 7) * 0.3f; break;
            case 3: s->SetTime(0.1f); break;
            default: s->Stop(); break;
        }
        engine.Step(0.002f);
        if (frame % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (AudioSource* s : sources) s->Stop();
    EXPECT_TRUE(RunRealTimeUntil(engine, [&] { return audio->voicesInUse() == 0; }, 5.0));
    EXPECT_EQ(audio->droppedSounds(), 0);
}
