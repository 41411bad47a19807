/*
 * Mixes active voices into interleaved stereo, or moves them on without making sound. Both paths
 * first drain the command queue, then take each active voice a block further and publish its
 * position and whether it ended, which is how the game side learns that a slot is free. Channel
 * gain, pitch, loop and pause are read from atomics at the start of a voice's block, so a change
 * takes effect at the next block. Advance and MixInto work on the same unlocked voices and must
 * not run at the same time.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace haulage {

AudioMixer::Status AudioMixer::status(int voice) const {
    const Published& p = published_[std::size_t(voice)];
    std::uint64_t s = p.state.load(std::memory_order_acquire);
    // Bit 0 is the ended flag and the rest the generation: a state of 11 means generation 5,
    // ended.
    return Status{static_cast<std::uint32_t>(s >> 1), (s & 1u) != 0, p.position.load(std::memory_order_acquire)};
}

void AudioMixer::Publish(int i, const Voice& v, bool ended) {
    Published& p = published_[std::size_t(i)];
    // Position goes out before state, so a reader who sees the new generation also sees a position
    // at least that recent, not one left by the slot's earlier voice.
    p.position.store(v.position, std::memory_order_release);
    p.state.store((std::uint64_t(v.gen) << 1) | (ended ? 1u : 0u), std::memory_order_release);
}

void AudioMixer::Apply(const MixCommand& c) {
    if (c.voice >= kVoices) return;
    Voice& v = voices_[c.voice];
    switch (c.type) {
        case MixCommand::Type::Start:
            v = Voice{};
            v.clip = c.clip;
            v.position = std::max(0.0, c.position);
            v.volumeScale = c.volumeScale;
            v.gen = c.gen;
            v.channel = c.channel < kChannels ? c.channel : 0;
            v.main = c.main;
            v.active = c.clip != nullptr;
            v.fresh = true;
            Publish(c.voice, v, !v.active);
            break;
        case MixCommand::Type::Stop:
            if (v.gen != c.gen) return;  // that voice already ended and the slot moved on
            v.active = false;
            Publish(c.voice, v, true);
            break;
    }
}

bool AudioMixer::MixVoice(Voice& v, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    if (!clip.ready()) {  // still being made: the voice waits at its start, silent
        v.waited = true;
        return true;
    }
    const int n = clip.samples();
    if (n <= 0) return false;
    const Channel& ch = channels_[v.channel];
    if (ch.paused.load(std::memory_order_relaxed)) return true;
    if (v.waited) {  // late music comes in softly rather than with a jump
        v.waited = false;
        v.fade = 0.0f;
    }
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 in a 48000 Hz mix moves 0.91875 a
    // frame.
    const double step = double(ch.pitch.load(std::memory_order_relaxed)) * clip.frequency() / sampleRate_;
    const float targetL = ch.gainL.load(std::memory_order_relaxed) * v.volumeScale;
    const float targetR = ch.gainR.load(std::memory_order_relaxed) * v.volumeScale;
    // A new voice takes its gains at once; ramping up to them would soften its attack.
    if (v.fresh) {
        v.curL = targetL;
        v.curR = targetR;
        v.fresh = false;
    }
    if (step <= 0.0) return true;  // pitch 0 holds the voice where it is

    const bool loop = v.main && ch.loop.load(std::memory_order_relaxed);
    const float* s = clip.data();
    const int chans = clip.channels();
    const int ramp = std::min(frames, kRampFrames);
    // Gains slide to their targets over the first frames of the block, because a sudden step would
    // click.
    const float dL = (targetL - v.curL) / float(std::max(ramp, 1));
    const float dR = (targetR - v.curR) / float(std::max(ramp, 1));
    float gl = v.curL, gr = v.curR;
    double pos = v.position;
    if (pos >= n) {  // started (or sought) past the end
        if (!loop) return false;
        pos = std::fmod(pos, double(n));
    }
    bool alive = true;
    for (int i = 0; i < frames; ++i) {
        if (i < ramp) {
            gl += dL;
            gr += dR;
        } else {
            gl = targetL;
            gr = targetR;
        }
        const int i0 = static_cast<int>(pos);
        int i1 = i0 + 1;
        // The last frame blends with the first when looping, and with itself otherwise, so reads
        // stay within the clip. At position 10.25 the output is three quarters of frame 10 and one
        // quarter of frame 11.
        if (i1 >= n) i1 = loop ? 0 : i0;
        const float f = static_cast<float>(pos - i0);
        float l, r;
        if (chans == 1) {
            l = r = s[i0] + (s[i1] - s[i0]) * f;
        } else {
            const float* a = s + std::size_t(i0) * 2;
            const float* b = s + std::size_t(i1) * 2;
            l = a[0] + (b[0] - a[0]) * f;
            r = a[1] + (b[1] - a[1]) * f;
        }
        if (v.fade < 1.0f) {
            v.fade = std::min(1.0f, v.fade + 1.0f / (kFadeInSeconds * float(sampleRate_)));
            l *= v.fade;
            r *= v.fade;
        }
        out[2 * i] += l * gl;
        out[2 * i + 1] += r * gr;
        pos += step;
        if (pos >= n) {
            if (loop) {
                // fmod keeps the overshoot, so a loop holds its timing: in a clip of 100 frames,
                // 100.4 becomes 0.4.
                pos = std::fmod(pos, double(n));
            } else {
                alive = false;
                pos = n;
                break;
            }
        }
    }
    v.curL = targetL;
    v.curR = targetR;
    v.position = pos;
    return alive;
}

// Follows the same waiting, pause, loop and end rules as MixVoice but jumps the whole block at
// once; the two must stay in step, or device-less runs would end sounds at other times.
bool AudioMixer::AdvanceVoice(Voice& v, int frames) {
    const AudioClip& clip = *v.clip;
    if (!clip.ready()) {
        v.waited = true;
        return true;
    }
    const int n = clip.samples();
    if (n <= 0) return false;
    const Channel& ch = channels_[v.channel];
    if (ch.paused.load(std::memory_order_relaxed)) return true;
    if (v.waited) {
        v.waited = false;
        v.fade = 0.0f;
    }
    v.curL = ch.gainL.load(std::memory_order_relaxed) * v.volumeScale;
    v.curR = ch.gainR.load(std::memory_order_relaxed) * v.volumeScale;
    v.fresh = false;
    const double step = double(ch.pitch.load(std::memory_order_relaxed)) * clip.frequency() / sampleRate_;
    if (step <= 0.0) return true;
    if (v.fade < 1.0f) v.fade = std::min(1.0f, v.fade + float(frames) / (kFadeInSeconds * float(sampleRate_)));
    const bool loop = v.main && ch.loop.load(std::memory_order_relaxed);
    double pos = v.position;
    if (pos >= n) {
        if (!loop) return false;
        pos = std::fmod(pos, double(n));
    }
    pos += step * frames;
    if (pos >= n) {
        if (!loop) {
            v.position = n;
            return false;
        }
        pos = std::fmod(pos, double(n));
    }
    v.position = pos;
    return true;
}

void AudioMixer::Advance(int frames) {
    DrainCommands();
    if (frames <= 0) return;
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[std::size_t(i)];
        if (!v.active) continue;
        bool alive = AdvanceVoice(v, frames);
        if (!alive) v.active = false;
        Publish(i, v, !alive);
    }
}

void AudioMixer::DrainCommands() {
    MixCommand c;
    while (commands_.Pop(c)) Apply(c);
}

void AudioMixer::MixInto(float* out, int frames) {
    DrainCommands();
    if (frames <= 0) return;
    std::memset(out, 0, sizeof(float) * std::size_t(frames) * 2);
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[std::size_t(i)];
        if (!v.active) continue;
        bool alive = MixVoice(v, out, frames);
        // An inactive voice is skipped from the next block on, so the publish below leaves its end
        // standing for the game side to find.
        if (!alive) v.active = false;
        Publish(i, v, !alive);
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace haulage
