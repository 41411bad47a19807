// Without a device nobody listens, so a headless run only moves its voices on: positions,
// loops and ends must come out as if the sound had been mixed.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"

using namespace haulage;

namespace {

struct Outcome {
    float time;
    bool playing;
};

// One source played for `seconds` of 60 Hz frames: advanced with the frames (no sound made),
// or mixed frame by frame into a buffer.
Outcome Play(bool mixed, float clipSeconds, bool loop, float pitch, float seconds) {
    Engine engine;
    Audio* audio = engine.AddSubsystem(
        std::make_unique<Audio>(AudioSettings{.useDevice = false, .advanceWithFrames = !mixed}));
    auto* s = GameObject::Create("source")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = ClipFactory::Tone(440.0f, clipSeconds, 0.3f);
    s->loop = loop;
    s->pitch = pitch;
    s->Play();
    std::vector<float> out(800 * 2);
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
        engine.Step(1.0f / 60.0f);
        if (mixed) audio->MixInto(out.data(), 800);  // 48 kHz: a sixtieth of a second
    }
    return {s->time(), s->isPlaying()};
}

}  // namespace

TEST(SilentAdvance, VoicesMoveOnAsIfMixed) {
    struct Case {
        const char* name;
        float clip;
        bool loop;
        float pitch;
        float seconds;
    };
    const Case cases[] = {{"half way", 2.0f, false, 1.0f, 1.0f},
                          {"ended", 0.5f, false, 1.0f, 1.0f},
                          {"looped round twice", 0.4f, true, 1.0f, 1.0f},
                          {"faster", 2.0f, false, 1.5f, 1.0f},
                          {"faster, to its end", 1.0f, false, 2.0f, 1.0f},
                          {"held at pitch 0", 1.0f, true, 0.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome silent = Play(false, c.clip, c.loop, c.pitch, c.seconds);
        Outcome mixed = Play(true, c.clip, c.loop, c.pitch, c.seconds);
        EXPECT_EQ(silent.playing, mixed.playing);
        EXPECT_NEAR(silent.time, mixed.time, 1e-4f);
    }
}
