#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Log.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

using namespace haulage;

namespace {

// How far frame i strays from the straight line through the two before it (frames
// wrap round): a click or a broken phase at a loop's seam shows up as a large value.
float Bend(const AudioClip& c, int i) {
    const int n = c.samples(), k = c.channels();
    const int a = (i + n - 2) % n, b = (i + n - 1) % n;
    float m = 0.0f;
    for (int ch = 0; ch < k; ++ch)
        m = std::max(m, std::fabs(c.data()[i * k + ch] - 2.0f * c.data()[b * k + ch] + c.data()[a * k + ch]));
    return m;
}

}  // namespace

// Every clip the game can make: audible, never clipping, finite; loops join without a
// click (the seam bends the wave no more than anything inside the clip does) and
// one-shots end at rest.
TEST(ClipFactory, EveryClipIsCleanAndLoopsJoinSeamlessly) {
    for (const auto& entry : ClipFactory::Catalogue()) {
        SCOPED_TRACE(entry.name);
        auto clip = ClipFactory::ByName(entry.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, entry.name);
        EXPECT_EQ(clip->frequency(), ClipFactory::kFrequency);
        EXPECT_GT(clip->length(), 0.01f);
        EXPECT_LT(clip->length(), 15.0f);
        float peak = 0.0f;
        double energy = 0.0;
        bool finite = true;
        for (float v : clip->sampleData()) {
            finite = finite && std::isfinite(v);
            peak = std::max(peak, std::fabs(v));
            energy += double(v) * v;
        }
        ASSERT_TRUE(finite);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 0.95f);
        EXPECT_GT(std::sqrt(energy / double(clip->sampleData().size())), 0.01) << "not just a blip";
        const int n = clip->samples();
        if (entry.loop) {
            float largest = 0.0f;
            for (int i = 2; i < n; ++i) largest = std::max(largest, Bend(*clip, i));
            EXPECT_LE(std::max(Bend(*clip, 0), Bend(*clip, 1)), largest);
        } else {
            for (int ch = 0; ch < clip->channels(); ++ch)
                EXPECT_LT(std::fabs(clip->data()[(n - 1) * clip->channels() + ch]), 0.02f) << "ends at rest";
        }
    }
}

TEST(ClipFactory, ClipsAreMadeOnceAndShared) {
    EXPECT_EQ(ClipFactory::Horn(), ClipFactory::ByName("horn"));
    EXPECT_EQ(ClipFactory::Music(MusicMood::Drift), ClipFactory::Music(MusicMood::Drift));
    EXPECT_NE(ClipFactory::EngineLoop(EngineSound::Idle), ClipFactory::EngineLoop(EngineSound::High));
    LogCapture log;
    EXPECT_EQ(ClipFactory::ByName("kazoo"), nullptr);
    EXPECT_TRUE(log.Contains("'kazoo'"));
}

// The engine loop repeats with every firing (40 a second), which is what lets its pitch
// stand for the rpm: the strongest repetition is one firing period, 1200 frames.
TEST(ClipFactory, EngineLoopRepeatsOncePerFiring) {
    for (EngineSound kind : {EngineSound::Idle, EngineSound::Low, EngineSound::High}) {
        auto clip = ClipFactory::EngineLoop(kind);
        SCOPED_TRACE(clip->name);
        const float* x = clip->data();
        const int n = clip->samples();
        auto correlation = [&](int lag) {
            double num = 0, den = 0;
            for (int i = 0; i < n; ++i) {
                num += double(x[i]) * x[(i + lag) % n];
                den += double(x[i]) * x[i];
            }
            return num / den;
        };
        EXPECT_GT(correlation(1200), 0.6);
        EXPECT_GT(correlation(1200), correlation(900) + 0.2);
        EXPECT_GT(correlation(1200), correlation(600) + 0.1);
    }
}

TEST(AudioClipFile, LoadsAWavAndNamesABadFile) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("haulage-wav-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // 16-bit mono PCM at 22050 Hz: a ramp we can read back.
    std::vector<std::int16_t> pcm(2205);
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>(i * 10);
    auto put32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    {
        std::ofstream f(dir / "ramp.wav", std::ios::binary);
        std::uint32_t bytes = std::uint32_t(pcm.size() * 2);
        f.write("RIFF", 4);
        put32(f, 36 + bytes);
        f.write("WAVEfmt ", 8);
        put32(f, 16);
        put16(f, 1);
        put16(f, 1);
        put32(f, 22050);
        put32(f, 22050 * 2);
        put16(f, 2);
        put16(f, 16);
        f.write("data", 4);
        put32(f, bytes);
        f.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    }
    auto clip = AudioClip::LoadWav(dir / "ramp.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "ramp");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    ASSERT_EQ(clip->samples(), 2205);
    EXPECT_NEAR(clip->data()[1000], 10000.0f / 32768.0f, 1e-4f);
    EXPECT_NEAR(clip->length(), 0.1f, 1e-4f);

    { std::ofstream(dir / "broken.wav") << "not a wave file"; }
    LogCapture log;
    EXPECT_EQ(AudioClip::LoadWav(dir / "broken.wav"), nullptr);
    EXPECT_TRUE(log.Contains("broken.wav"));
    fs::remove_all(dir);
}

TEST(AudioClipFile, ImpossibleLayoutGivesAnEmptyClipAndALine) {
    LogCapture log;
    AudioClip c("surround", 6, 48000, std::vector<float>(600, 0.1f));
    EXPECT_EQ(c.samples(), 0);
    EXPECT_TRUE(log.Contains("surround"));
}

// The music is in tune: in the first bar, once the previous chord has rung out, the
// notes of its chord carry far more energy than the semitones beside them (menu: C
// major; drift: A minor, arpeggiated an octave up). Short windows, summed, so a chorus
// of slightly detuned voices counts as its note.
TEST(ClipFactory, MusicPlaysItsChordsInTune) {
    struct Case {
        MusicMood mood;
        float bpm;
        std::vector<int> chord;  // midi notes
    };
    const Case cases[] = {{MusicMood::Menu, 84.0f, {60, 64, 67}}, {MusicMood::Drift, 128.0f, {69, 72, 76}}};
    for (const Case& c : cases) {
        auto clip = ClipFactory::Music(c.mood);
        SCOPED_TRACE(clip->name);
        ASSERT_EQ(clip->channels(), 2);
        const int rate = clip->frequency();
        const int bar = static_cast<int>(4 * 60.0f / c.bpm * rate);
        const int window = rate / 4;
        auto power = [&](float midi) {
            const double w = 2.0 * 3.14159265358979 * 440.0 * std::pow(2.0, (midi - 69.0) / 12.0) / rate;
            const double k = 2.0 * std::cos(w);
            double total = 0;
            for (int from = static_cast<int>(0.9 * rate); from + window <= bar; from += window) {
                double s1 = 0, s2 = 0;
                for (int i = from; i < from + window; ++i) {
                    double s0 = clip->data()[2 * i] + k * s1 - s2;
                    s2 = s1;
                    s1 = s0;
                }
                total += s1 * s1 + s2 * s2 - k * s1 * s2;
            }
            return total;
        };
        for (int note : c.chord) {
            SCOPED_TRACE(note);
            EXPECT_GT(power(float(note)), 4.0 * power(note - 1.0f));
            EXPECT_GT(power(float(note)), 4.0 * power(note + 1.0f));
        }
    }
}
