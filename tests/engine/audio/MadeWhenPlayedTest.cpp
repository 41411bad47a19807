// Clips made when they first play (the music): nothing is made before a voice starts on
// the clip, the voice waits at the clip's start without a sound and then fades in, and a
// reader of the samples waits for them.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"

#include <atomic>
#include <cmath>
#include <future>
#include <thread>

using namespace haulage;

namespace {

constexpr int kRate = 48000;

float Peak(const std::vector<float>& s, int fromFrame, int toFrame) {
    float m = 0.0f;
    for (int i = fromFrame * 2; i < toFrame * 2; ++i) m = std::max(m, std::fabs(s[std::size_t(i)]));
    return m;
}

// A mono clip of a constant 0.5 that its test lets the worker finish.
struct GatedClip {
    std::atomic<int> makes{0};
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::shared_ptr<AudioClip> clip = AudioClip::MadeWhenPlayed("gated", 1, kRate, [this] {
        ++makes;
        open.wait();
        return std::vector<float>(std::size_t(kRate) * 4, 0.5f);
    });
};

}  // namespace

TEST(MadeWhenPlayedThread, MadeOnceOnFirstPlayAndReadersWaitForIt) {
    GatedClip g;
    EXPECT_FALSE(g.clip->ready());
    EXPECT_EQ(g.clip->channels(), 1);
    EXPECT_EQ(g.clip->frequency(), kRate);
    EXPECT_EQ(g.makes.load(), 0) << "made only when asked";

    auto reader = std::async(std::launch::async, [&] { return g.clip->samples(); });
    EXPECT_EQ(reader.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "waits for the worker";
    g.clip->Prepare();
    g.gate.set_value();
    EXPECT_EQ(reader.get(), kRate * 4);
    EXPECT_TRUE(g.clip->ready());
    EXPECT_FLOAT_EQ(g.clip->data()[123], 0.5f);
    EXPECT_FLOAT_EQ(g.clip->length(), 4.0f);
    EXPECT_EQ(g.makes.load(), 1) << "made once, however many asked";
}

TEST(MadeWhenPlayedThread, AVoiceWaitsSilentAtTheStartThenFadesIn) {
    Engine engine;
    Audio* audio = engine.AddSubsystem(std::make_unique<Audio>(AudioSettings{.useDevice = false, .advanceWithFrames = false}));
    GatedClip g;
    auto* source = GameObject::Create("bgm")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = g.clip;
    source->loop = true;
    source->Play();

    std::vector<float> out(std::size_t(kRate) * 2);
    audio->MixInto(out.data(), kRate / 2);
    EXPECT_EQ(Peak(out, 0, kRate / 2), 0.0f) << "silent while it is being made";
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f) << "and held at its start";
    for (int i = 0; i < 500 && g.makes.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(g.makes.load(), 1) << "playing started it";

    g.gate.set_value();
    (void)g.clip->samples();  // made
    audio->MixInto(out.data(), kRate);
    const float quarter = Peak(out, 0, kRate / 4), last = Peak(out, kRate * 9 / 10, kRate);
    EXPECT_GT(quarter, 0.0f);
    EXPECT_LT(quarter, 0.2f) << "comes in softly";
    EXPECT_NEAR(last, 0.5f, 1e-3f) << "at full volume after the fade";
    EXPECT_NEAR(source->time(), 1.0f, 1e-3f) << "playing from its start";
}
