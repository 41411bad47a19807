/*
 * Plays generated tones through the mixer and checks the sound that comes out, mostly against
 * arithmetic the tests do themselves. Source makes a component that waits for Play, and Render
 * pulls a stretch of interleaved stereo from the Audio subsystem, so in the first fixture a test
 * moves sound on by exactly the frames it asks for. Destroy is deferred, so tests that remove a
 * source follow it with a zero-length engine step before they render again. The last fixture
 * leaves mixing to the engine's own frames instead, and the final test has no audio subsystem at
 * all.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"

#include <cmath>

using namespace haulage;

namespace {

// Expected values index clip frames directly as output frames, which only works while the
// generated clips and the mixer share this rate.
constexpr int kRate = 48000;

// Rounds to the nearest frame, because a float product can land just under a whole number and
// truncating would lose a frame. 0.3 s gives 14400.
int Frames(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Sample i of a mono clip as the mixer plays it at pitch 1 (no interpolation needed).
float At(const AudioClip& c, int i, bool loop) {
    // A loop wraps round its length, while a clip played once reads as silence past its end, so a
    // sum of expected sounds may go on including a one-shot that is over.
    if (loop) return c.data()[i % c.samples()];
    return i < c.samples() ? c.data()[i] : 0.0f;
}

// Largest absolute sample of either channel from fromFrame up to, but not including, toFrame. A
// negative toFrame means the end of the buffer.
float Peak(const std::vector<float>& s, int fromFrame = 0, int toFrame = -1) {
    int end = toFrame < 0 ? int(s.size() / 2) : toFrame;
    float m = 0.0f;
    // Positions are given in frames and there are two samples to a frame, hence the doubling.
    for (int i = fromFrame * 2; i < end * 2; ++i) m = std::max(m, std::fabs(s[std::size_t(i)]));
    return m;
}

// Counts sign changes in the left channel only, by stepping two samples at a time. Zero counts as
// positive, so a wave that lands exactly on zero between a negative and a positive sample is
// counted once, not twice.
int ZeroCrossings(const std::vector<float>& s) {
    int n = 0;
    for (std::size_t i = 2; i < s.size(); i += 2)
        if ((s[i - 2] < 0.0f) != (s[i] < 0.0f)) ++n;
    return n;
}

class MixerTest : public ::testing::Test {
protected:
    // Must be declared before audio, whose initialiser uses it. The engine is handed ownership of
    // the subsystem, and audio is just a pointer for the tests to reach it by.
    Engine engine;
    // With no device and no advancing by frames, engine steps do not use up sound behind a test's
    // back, and sample positions stay exact.
    Audio* audio = engine.AddSubsystem(std::make_unique<Audio>(AudioSettings{.useDevice = false, .advanceWithFrames = false}));

    // The object is active, so the component is awake before these fields are set; tests therefore
    // start it with Play. The clip may be null for a source that is used for one-shots alone.
    AudioSource* Source(const std::shared_ptr<AudioClip>& clip, bool loop, const char* name = "source") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        s->loop = loop;
        return s;
    }
    // Returns two floats per frame, left then right. The next call carries on where this one
    // ended, so tests add up the lengths to know where a clip should be.
    std::vector<float> Render(float seconds) {
        std::vector<float> out(std::size_t(Frames(seconds)) * 2);
        audio->MixInto(out.data(), Frames(seconds));
        return out;
    }
};

}  // namespace

// The sound switch: listener volume 0 silences everything except sources told to
// ignore it (the music), which play on at their own volume. Checked sample by sample.
TEST_F(MixerTest, ListenerVolumeScalesAllButSourcesThatIgnoreIt) {
    struct Case {
        float listenerVolume;
        bool musicIgnores, effectsIgnore;
    };
    const Case cases[] = {{0.0f, false, false}, {0.0f, true, false}, {0.0f, false, true},
                          {0.0f, true, true},   {0.5f, true, false}, {1.0f, false, false}};
    // In the 0.3 s rendered below neither loop reaches its end, but the horn stops after 0.1 s, so
    // frames with and without it are both compared. The amplitudes add up to 0.75, below full
    // scale.
    auto musicClip = ClipFactory::Tone(220.0f, 1.0f, 0.3f);
    auto engineClip = ClipFactory::Tone(330.0f, 0.5f, 0.2f);
    auto hornClip = ClipFactory::Tone(880.0f, 0.1f, 0.25f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "listener " << c.listenerVolume << " music ignores " << c.musicIgnores
                                        << " effects ignore " << c.effectsIgnore);
        AudioSource* music = Source(musicClip, true, "bgm");
        AudioSource* truck = Source(engineClip, true, "engine");
        music->ignoreListenerVolume = c.musicIgnores;
        truck->ignoreListenerVolume = c.effectsIgnore;
        AudioListener::volume = c.listenerVolume;
        music->Play();
        truck->Play();
        // The one-shot belongs to the truck's source, so it has to follow that source's
        // ignoreListenerVolume flag just as the loop does.
        truck->PlayOneShot(hornClip, 1.0f);
        std::vector<float> out = Render(0.3f);

        // Expected gain for each source: 1 if it ignores the listener, otherwise the listener's
        // volume. With the listener at 0.5 and only the music ignoring it, the music is expected
        // at 1 and the truck at 0.5.
        const float gm = c.musicIgnores ? 1.0f : c.listenerVolume;
        const float ge = c.effectsIgnore ? 1.0f : c.listenerVolume;
        float worst = 0.0f;
        for (int i = 0; i < Frames(0.3f); ++i) {
            float want = gm * At(*musicClip, i, true) + ge * (At(*engineClip, i, true) + At(*hornClip, i, false));
            // These sources are not positional, so left and right must both equal the same mono
            // sum.
            worst = std::max({worst, std::fabs(out[std::size_t(2 * i)] - want), std::fabs(out[std::size_t(2 * i + 1)] - want)});
        }
        EXPECT_LT(worst, 1e-5f);
        if (gm == 0.0f && ge == 0.0f) {
            EXPECT_EQ(Peak(out), 0.0f) << "exactly silent";
        }
        // Silenced is not stopped: the sources keep their place.
        EXPECT_TRUE(truck->isPlaying());
        EXPECT_NEAR(truck->time(), 0.3f, 1e-3f);
        Destroy(&music->gameObject());
        Destroy(&truck->gameObject());
        // Carries out the two Destroy calls. Without it both loops would still be sounding in the
        // next case's output.
        engine.Step(0.0f);
    }
}

TEST_F(MixerTest, PitchResamplesFrequencyAndPlaybackRate) {
    auto tone = ClipFactory::Tone(441.0f, 2.0f, 0.5f);  // 882 whole periods: loops cleanly
    // At the highest pitch half a second of output uses 1.5 s of the 2 s clip, so no case wraps
    // and time() can be compared directly.
    for (float pitch : {0.5f, 1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        AudioSource* s = Source(tone, true);
        s->pitch = pitch;
        s->Play();
        std::vector<float> out = Render(0.5f);
        // Two zero crossings a period: 441 Hz for half a second is 441 crossings at pitch 1.
        EXPECT_NEAR(ZeroCrossings(out), 441.0f * pitch, 2.0f);
        EXPECT_NEAR(s->time(), 0.5f * pitch, 1e-3f);
        Destroy(&s->gameObject());
        engine.Step(0.0f);
    }
}

TEST_F(MixerTest, PitchChangesWhilePlayingTakeEffect) {
    AudioSource* s = Source(ClipFactory::Tone(441.0f, 2.0f, 0.5f), true);
    s->Play();
    Render(0.25f);
    s->pitch = 2.0f;  // an engine sound following the rpm
    std::vector<float> out = Render(0.5f);
    // The pitch is now 2, so 882 Hz for half a second at two crossings a period gives 882.
    EXPECT_NEAR(ZeroCrossings(out), 882.0f, 2.0f);
    // 0.25 s at pitch 1 plus 0.5 s at pitch 2 moves the clip on by 1.25 s.
    EXPECT_NEAR(s->time(), 1.25f, 1e-3f);
}

TEST_F(MixerTest, NonLoopingClipEndsAndLoopingClipWraps) {
    auto clip = ClipFactory::Tone(400.0f, 0.25f, 0.5f);
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        AudioSource* s = Source(clip, loop);
        s->Play();
        EXPECT_TRUE(s->isPlaying()) << "playing from the moment Play is called";
        // Longer than the 0.25 s clip: the loop ends up 0.15 s into its second pass, while the
        // single play runs out and its time goes back to 0.
        std::vector<float> out = Render(0.4f);
        const int end = clip->samples();
        EXPECT_GT(Peak(out, 0, end), 0.4f);
        if (loop) {
            EXPECT_TRUE(s->isPlaying());
            EXPECT_NEAR(s->time(), 0.15f, 1e-3f);
            EXPECT_GT(Peak(out, end), 0.4f);
        } else {
            EXPECT_FALSE(s->isPlaying());
            EXPECT_EQ(s->time(), 0.0f);
            EXPECT_EQ(Peak(out, end + 1), 0.0f) << "nothing after the end";
            EXPECT_EQ(audio->voicesInUse(), 0) << "the voice is given back";
        }
        Destroy(&s->gameObject());
        engine.Step(0.0f);
    }
}

TEST_F(MixerTest, TurningLoopOffLetsTheClipFinishItsPass) {
    AudioSource* s = Source(ClipFactory::Tone(400.0f, 0.25f, 0.5f), true);
    s->Play();
    Render(0.3f);  // into the second pass
    s->loop = false;
    // The first render left the clip 0.05 s into its second pass, so this brings it to 0.20 s of
    // 0.25 s and it must still play. The 0.1 s after that takes it past the end.
    Render(0.15f);
    EXPECT_TRUE(s->isPlaying());
    Render(0.1f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(MixerTest, MuteSilencesButKeepsTime) {
    AudioSource* s = Source(ClipFactory::Tone(300.0f, 1.0f, 0.5f), false);
    s->mute = true;
    s->Play();
    std::vector<float> out = Render(0.5f);
    EXPECT_EQ(Peak(out), 0.0f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    s->mute = false;
    // The bound sits below the tone's 0.5 peak, so the test needs the sound to be back but not an
    // exact level.
    EXPECT_GT(Peak(Render(0.1f)), 0.4f);
}

TEST_F(MixerTest, VolumeAboveOnePlaysAsOne) {
    auto clip = ClipFactory::Tone(300.0f, 1.0f, 0.4f);
    AudioSource* s = Source(clip, true);
    s->volume = 10.0f;
    s->Play();
    // Unclamped, a volume of 10 would give a peak of 4.0 from this 0.4 tone.
    EXPECT_NEAR(Peak(Render(0.2f)), 0.4f, 1e-3f);
}

TEST_F(MixerTest, PauseHoldsThePlaceAndUnPauseResumesFromIt) {
    auto clip = ClipFactory::Tone(250.0f, 1.0f, 0.5f);
    AudioSource* s = Source(clip, false);
    s->Play();
    Render(0.1f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Peak(Render(0.3f)), 0.0f);
    // Still 0.1 s after 0.3 s of rendering: a paused source does not move on.
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    std::vector<float> out = Render(0.05f);
    // The first sample after resuming is the clip's sample at 0.1 s.
    const int at = Frames(0.1f);
    // The comparison starts at the first frame after UnPause, so a fade-in on resuming would fail
    // here as surely as a wrong position.
    for (int i = 0; i < 100; ++i) ASSERT_NEAR(out[std::size_t(2 * i)], clip->data()[at + i], 1e-5f) << i;
    EXPECT_NEAR(s->time(), 0.15f, 1e-3f);
}

TEST_F(MixerTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    AudioSource* effects = Source(ClipFactory::Tone(300.0f, 2.0f, 0.3f), true, "effects");
    AudioSource* menu = Source(ClipFactory::Tone(500.0f, 2.0f, 0.3f), true, "menu");
    menu->ignoreListenerPause = true;
    effects->Play();
    menu->Play();
    Render(0.1f);
    AudioListener::pause = true;
    std::vector<float> out = Render(0.2f);
    EXPECT_NEAR(effects->time(), 0.1f, 1e-4f) << "held";
    EXPECT_TRUE(effects->isPlaying()) << "the listener's pause is not the source's";
    // 0.1 s before the listener's pause plus 0.2 s during it, since this source ignores the pause.
    EXPECT_NEAR(menu->time(), 0.3f, 1e-3f);
    EXPECT_NEAR(ZeroCrossings(out), 2 * 500 * 0.2f, 2.0f) << "only the 500 Hz source sounds";
    AudioListener::pause = false;
    Render(0.1f);
    // The held source goes on from 0.1 s, so the 0.2 s spent paused is not skipped over.
    EXPECT_NEAR(effects->time(), 0.2f, 1e-3f);
}

TEST_F(MixerTest, MixerGroupVolumesMultiply) {
    struct Case {
        float parent, child;
        bool childMute;
        float expected;
    };
    const Case cases[] = {{1.0f, 1.0f, false, 1.0f}, {1.0f, 0.5f, false, 0.5f}, {0.5f, 0.5f, false, 0.25f},
                          {1.0f, 0.8f, true, 0.0f},  {0.0f, 1.0f, false, 0.0f}};
    auto clip = ClipFactory::Tone(300.0f, 1.0f, 0.4f);
    auto master = AudioMixerGroup::Create("Master");
    // Brake is a child of Master, so a source sent to it is scaled by both volumes, and a mute on
    // the child silences it whatever the parent says.
    auto brake = AudioMixerGroup::Create("Brake", master);
    AudioSource* a = Source(clip, true, "wheel0");
    AudioSource* b = Source(clip, true, "wheel1");
    a->outputAudioMixerGroup = brake;
    b->outputAudioMixerGroup = brake;
    a->Play();
    b->Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parent << " x " << c.child << (c.childMute ? " muted" : ""));
        master->volume = c.parent;
        brake->volume = c.child;
        brake->mute = c.childMute;
        // Both sources play the same clip in step, so their peaks add: 0.5 x 0.5 gives 2 x 0.4 x
        // 0.25 = 0.2. The sources keep playing from case to case and the gain glides to its new
        // value, so the ramp frames are left out; they could still hold the previous case's louder
        // level.
        EXPECT_NEAR(Peak(Render(0.1f), AudioMixer::kRampFrames), 2 * 0.4f * c.expected, 1e-3f);
    }
}

TEST_F(MixerTest, OneShotsOverlapTheLoopAndEachOther) {
    auto loopClip = ClipFactory::Tone(200.0f, 1.0f, 0.2f);
    auto shot = ClipFactory::Tone(1000.0f, 0.1f, 0.3f);
    AudioSource* s = Source(loopClip, true);
    s->Play();
    Render(0.05f);
    s->PlayOneShot(shot, 0.5f);
    std::vector<float> first = Render(0.05f);
    s->PlayOneShot(shot, 1.0f);  // a second one while the first is half done
    std::vector<float> second = Render(0.2f);
    // 0.05 s is 2400 frames, half of the 4800-frame shot.
    const int base = Frames(0.05f);
    float worst = 0.0f;
    for (int i = 0; i < Frames(0.05f); ++i) {
        float want = At(*loopClip, base + i, true) + 0.5f * At(*shot, i, false);
        worst = std::max(worst, std::fabs(first[std::size_t(2 * i)] - want));
    }
    for (int i = 0; i < Frames(0.2f); ++i) {
        // When the second shot starts, the loop has played two stretches of 2400 frames and the
        // first shot one. The first shot therefore ends at i = 2400 and the second at 4800, and
        // after that the loop is expected alone.
        float want = At(*loopClip, 2 * base + i, true) + 0.5f * At(*shot, base + i, false) + At(*shot, i, false);
        worst = std::max(worst, std::fabs(second[std::size_t(2 * i)] - want));
    }
    EXPECT_LT(worst, 1e-5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 1e-3f) << "one-shots leave the main clip's time alone";
    s->PlayOneShot(shot, 1.0f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Peak(Render(0.1f)), 0.0f) << "Stop ends the one-shots too";
}

TEST_F(MixerTest, OneShotKeepsTheSourcePlayingUntilItEnds) {
    // There is no main clip, so isPlaying can be true only because of the one-shot.
    AudioSource* s = Source(nullptr, false);
    s->PlayOneShot(ClipFactory::Tone(600.0f, 0.1f, 0.3f));
    EXPECT_TRUE(s->isPlaying());
    Render(0.12f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(MixerTest, PlayRestartsAndSetTimeSeeks) {
    auto clip = ClipFactory::Tone(250.0f, 1.0f, 0.5f);
    AudioSource* s = Source(clip, false);
    s->SetTime(0.5f);  // before Play: where the next Play starts
    s->Play();
    Render(0.1f);
    EXPECT_NEAR(s->time(), 0.6f, 1e-3f);
    // The start time set earlier was used up by the first Play, so this one begins at 0.
    s->Play();
    EXPECT_NEAR(s->time(), 0.0f, 1e-6f);
    Render(0.1f);
    s->SetTime(0.8f);
    std::vector<float> out = Render(0.01f);
    EXPECT_NEAR(out[0], clip->data()[Frames(0.8f)], 1e-5f);
    // 0.8 + 0.01 + 0.25 s runs past the end of the 1 s clip.
    Render(0.25f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(MixerTest, PositionalSourceFadesWithDistanceAndPansToItsSide) {
    auto* ears = GameObject::Create("camera")->AddComponent<AudioListener>();
    ears->transform().SetPosition(Vec3(0.0f));
    AudioSource* s = Source(ClipFactory::Tone(300.0f, 1.0f, 0.5f), true);
    s->spatialBlend = 1.0f;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->minDistance = 1.0f;
    s->maxDistance = 21.0f;
    // The source jumps between positions below; with Doppler off those moves cannot bend its
    // pitch.
    s->dopplerLevel = 0.0f;
    s->Play();
    struct Case {
        Vec3 at;
        float left, right;
    };
    // Linear rolloff falls from 1 at distance 1 to 0 at 21, so at 11 the gain is (21 - 11) / 20 =
    // 0.5 and the 0.5 tone peaks at 0.25. A source straight ahead reaches both ears at that full
    // level, and one directly to the side reaches the near ear alone.
    const Case cases[] = {
        {{0, 0, 1}, 0.5f, 0.5f},       // straight ahead, at the minimum distance
        {{0, 0, 11}, 0.25f, 0.25f},    // half way to the maximum
        {{11, 0, 0}, 0.0f, 0.25f},     // to the right (+X)
        {{-11, 0, 0}, 0.25f, 0.0f},    // to the left
        {{0, 0, -30}, 0.0f, 0.0f},     // beyond the maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
        s->transform().SetPosition(c.at);
        Render(0.01f);  // let the gain glide settle
        std::vector<float> out = Render(0.1f);
        // Peak merges the two channels, so each ear's level is measured here separately.
        float l = 0, r = 0;
        for (std::size_t i = 0; i < out.size(); i += 2) {
            l = std::max(l, std::fabs(out[i]));
            r = std::max(r, std::fabs(out[i + 1]));
        }
        EXPECT_NEAR(l, c.left, 2e-3f);
        EXPECT_NEAR(r, c.right, 2e-3f);
    }
    // Turned round, the listener hears the same source on its left.
    s->transform().SetPosition(Vec3(11, 0, 0));
    ears->transform().SetRotation(Euler(0, 180, 0));
    Render(0.01f);
    std::vector<float> out = Render(0.1f);
    float l = 0, r = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        l = std::max(l, std::fabs(out[i]));
        r = std::max(r, std::fabs(out[i + 1]));
    }
    EXPECT_NEAR(l, 0.25f, 2e-3f);
    EXPECT_EQ(r, 0.0f);
}

TEST_F(MixerTest, HiddenSourceCannotPlayAndHidingStopsIt) {
    LogCapture log;
    AudioSource* s = Source(ClipFactory::Tone(300.0f, 1.0f, 0.5f), true);
    s->Play();
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Peak(Render(0.1f)), 0.0f);
    // Play on a hidden object is refused with a log line, not remembered for later.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("cannot play while its object is hidden"));
}

TEST_F(MixerTest, MoreSoundsThanVoicesDropsTheRestWithOneLine) {
    LogCapture log;
    auto clip = ClipFactory::Tone(500.0f, 0.05f, 0.001f);
    AudioSource* s = Source(nullptr, false);
    // Each one-shot takes a voice of its own even though they share one source, so the last 20
    // find none free.
    for (int i = 0; i < AudioMixer::kVoices + 20; ++i) s->PlayOneShot(clip);
    EXPECT_EQ(audio->droppedSounds(), 20);
    EXPECT_EQ(audio->voicesInUse(), AudioMixer::kVoices);
    int lines = 0;
    for (const auto& l : log.Lines())
        if (l.find("voices busy") != std::string::npos) ++lines;
    // Twenty refusals in a row must log a single line, not flood the log.
    EXPECT_EQ(lines, 1);
    Render(0.1f);
    EXPECT_EQ(audio->voicesInUse(), 0);
    s->PlayOneShot(clip);
    EXPECT_TRUE(s->isPlaying()) << "voices come back once the sounds end";
}

TEST_F(MixerTest, DestroyingAPlayingSourceSilencesIt) {
    AudioSource* s = Source(ClipFactory::Tone(300.0f, 1.0f, 0.5f), true);
    s->Play();
    Render(0.05f);
    Destroy(&s->gameObject());
    // The object goes at the end of a frame, so this step is what ends its sound and frees the
    // voice.
    engine.Step(0.0f);
    EXPECT_EQ(Peak(Render(0.1f)), 0.0f);
    EXPECT_EQ(audio->voicesInUse(), 0);
}

// --- advancing with the frames (headless runs) ---------------------------------------

namespace {
class HeadlessAudioTest : public ::testing::Test {
protected:
    Engine engine;
    // advanceWithFrames keeps its default here, and the tests move sound on with RunFor instead of
    // Render.
    Audio* audio = engine.AddSubsystem(std::make_unique<Audio>(AudioSettings{.useDevice = false}));
};
}  // namespace

TEST_F(HeadlessAudioTest, PlayOnAwakeStartsWhenShownAndClipsEndInRealTime) {
    AudioSource* sound = nullptr;
    GameObject* holder = nullptr;
    engine.BuildScene([&] {
        holder = GameObject::Create("All Audio Sources");
        holder->SetActive(false);  // the engine is off until started
        // playOnAwake is left as it is by default, but the parent is hidden, so the sound waits
        // until the holder is shown.
        sound = GameObject::Create("start", &holder->transform())->AddComponent<AudioSource>();
        sound->clip = ClipFactory::Tone(300.0f, 0.5f, 0.3f);
    });
    engine.RunFor(0.2f);
    EXPECT_FALSE(sound->isPlaying());
    holder->SetActive(true);
    EXPECT_TRUE(sound->isPlaying());
    Time::timeScale = 0.0f;  // sound runs in real time, not game time
    engine.RunFor(0.3f);
    EXPECT_TRUE(sound->isPlaying());
    // The time scale is 0, yet the clip has moved on 0.3 s. The wider tolerance leaves room for
    // sound that advances a whole frame at a time.
    EXPECT_NEAR(sound->time(), 0.3f, 0.02f);
    // Brings the total to 0.6 s, past the end of the 0.5 s clip.
    engine.RunFor(0.3f);
    EXPECT_FALSE(sound->isPlaying());
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_TRUE(sound->isPlaying()) << "shown again: plays again";
}

TEST_F(HeadlessAudioTest, InstantiatedSourceStartsSilentOnItsOwn) {
    auto* tmpl = GameObject::Create("WheelParticle");
    auto* src = tmpl->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = ClipFactory::Tone(300.0f, 1.0f, 0.3f);
    src->loop = true;
    src->Play();
    // Copied while the original is playing: the clip and loop settings carry over, the playing
    // state does not.
    GameObject* copy = Instantiate(*tmpl);
    auto* copySource = copy->GetComponent<AudioSource>();
    EXPECT_FALSE(copySource->isPlaying());
    EXPECT_EQ(copySource->clip, src->clip);
    EXPECT_TRUE(copySource->loop);
    copySource->Play();
    // Stopping the original must leave the copy alone, which shows that the two do not share
    // playback.
    src->Stop();
    engine.RunFor(0.1f);
    EXPECT_TRUE(copySource->isPlaying());
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioWithoutSubsystem, SourcesKeepTheirFlags) {
    Engine engine;
    auto* s = GameObject::Create("radio")->AddComponent<AudioSource>();
    s->clip = ClipFactory::Tone(300.0f, 0.1f, 0.3f);
    s->Play();
    engine.RunFor(0.5f);
    // The clip lasts 0.1 s and 0.5 s have passed, but with no mixer to play it through nothing
    // ends it; the flag holds until Stop.
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}
