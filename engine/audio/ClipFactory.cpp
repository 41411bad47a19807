/*
 * Synthesises the game's sounds in code and hands them out by name. A named getter or a direct
 * ByName call takes a lock, looks in a cache and, on a miss, runs the matching function from the
 * Makers table. Most of those functions fill a float buffer from the shared sine table and seeded
 * noise, shape it with envelopes and filters, scale it to a chosen peak and wrap it in an
 * AudioClip. Songs take another path: the clip is created at once with a callback, and MakeMusic
 * renders the samples later. Loops rest on whole periods, wrapped writes and filters warmed by a
 * first pass, so changing a length or a frequency can open a seam.
 */
#include "engine/audio/ClipFactory.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace haulage {

namespace {

// Frames per second of the clips made here. Loop lengths lean on it: EngineWave needs it to divide
// by 40, and its 1200-frame period means 48000, the rate used in the worked numbers below.
constexpr int R = ClipFactory::kFrequency;
constexpr double kTwoPi = 6.283185307179586;

// --- small synthesis kit ------------------------------------------------------------

// Sine by table (the music is many partials long; std::sin would make it slow to build).
class SineTable {
public:
    // The table holds N + 1 points: the extra one repeats the start of the cycle, so interpolating
    // from the last step can read i + 1 without wrapping.
    static constexpr int N = 8192;
    SineTable() {
        for (int i = 0; i <= N; ++i) t_[std::size_t(i)] = float(std::sin(kTwoPi * i / N));
    }
    // phase in cycles
    float operator()(double phase) const {
        // Keeps only the fraction of a cycle, so phases may grow without limit or be negative:
        // -0.25 becomes 0.75, which lands on entry 6144 and gives -1.
        double p = phase - std::floor(phase);
        double x = p * N;
        int i = static_cast<int>(x);
        // Linear interpolation between neighbouring entries, with f the fraction of the way from
        // one to the next.
        float f = float(x - i);
        return t_[std::size_t(i)] + (t_[std::size_t(i) + 1] - t_[std::size_t(i)]) * f;
    }

private:
    std::array<float, N + 1> t_{};
};
const SineTable& Sin() {
    // Built on first use, and the language makes that initialisation thread-safe, so music workers
    // and the game thread can share the table, which is read-only afterwards.
    static const SineTable table;
    return table;
}

// Deterministic noise: clips sound the same on every run and leave the game's Random alone.
class Noise {
public:
    // A xorshift state of zero would stay zero for good, so seed 0 is replaced by 1.
    explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1u) {}
    float Next() {  // -1..1
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Only the low 24 bits are used, as a float holds them exactly: 0 maps to -1 and 0x7FFFFF
        // to 0.
        return float(s_ & 0xFFFFFF) / float(0x7FFFFF) - 1.0f;
    }
    float Uniform() { return 0.5f * (Next() + 1.0f); }  // 0..1

private:
    std::uint32_t s_;
};

// Note 69 is 440 Hz and 12 semitones double the rate, so 81 gives 880 and 57 gives 220. Fractional
// notes work too.
float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Step factor for y += a * (x - y), which moves y that share of the way to the input on each
// frame. At 180 Hz and 48000 frames a second it is about 0.023; a higher cutoff brings it nearer
// to 1.
float OnePoleCoef(float hz) { return 1.0f - std::exp(-float(kTwoPi) * hz / R); }

// Two-pole band-pass (constant peak gain), coefficients recomputed when asked.
struct BandPass {
    // The x1 coefficient of this filter is zero, so there is no b1. The second row is the filter's
    // memory, which Set leaves alone: the centre can be moved in mid-sound without a restart.
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void Set(float hz, float q) {
        // The clamp keeps the angle between 0 and half a turn, where its sine is positive and the
        // filter stays stable. q divides below, so it must be above zero; a larger q gives a
        // narrower band.
        float w = float(kTwoPi) * std::clamp(hz, 20.0f, R * 0.45f) / R;
        float alpha = std::sin(w) / (2.0f * q);
        float a0 = 1.0f + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0f * std::cos(w) / a0;
        a2 = (1.0f - alpha) / a0;
    }
    float Run(float x) {
        // Uses the last two inputs and outputs, so the shifts below must come after this line and
        // move the older value first.
        float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Filters a loop as if it had always been looping: the first pass only warms the
// filter's state, so the end of the output joins its start.
void CircularLowPass(std::vector<float>& x, float hz) {
    // y is deliberately not reset between the two passes: the second starts with the state left by
    // the end of the buffer, as a loop already playing would.
    float a = OnePoleCoef(hz), y = 0.0f;
    for (float v : x) y += a * (v - y);
    for (float& v : x) v = (y += a * (v - y));
}
void CircularHighPass(std::vector<float>& x, float hz) {
    // Works on a copy because the low-pass overwrites its input. What is left after subtracting
    // the lows is the highs, and as both signals join at the ends, so does their difference.
    std::vector<float> low = x;
    CircularLowPass(low, hz);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] -= low[i];
}

void Normalize(std::vector<float>& x, float peak) {
    float m = 0.0f;
    for (float v : x) m = std::max(m, std::fabs(v));
    // An all-zero or empty buffer is left as it is, which also avoids dividing by zero.
    if (m <= 0.0f) return;
    for (float& v : x) v *= peak / m;
}

std::vector<float> WhiteNoise(int frames, std::uint32_t seed) {
    Noise n(seed);
    std::vector<float> x(static_cast<std::size_t>(frames));
    for (float& v : x) v = n.Next();
    return x;
}

// Adds a decaying "tick" (a burst of band-limited noise) at `at`, wrapping round the end.
void AddTick(std::vector<float>& x, int at, float amp, float tauSeconds, float hz, Noise& n, bool wrap) {
    // A fresh filter for each tick, so nothing of the previous tick's ringing leaks in. `at` must
    // not be negative.
    BandPass bp;
    bp.Set(hz, 2.0f);
    // Six time constants, by which point the envelope is down to about 0.0025. A tau of 0.0015 s
    // gives roughly 432 frames.
    int len = static_cast<int>(tauSeconds * 6.0f * R);
    int size = int(x.size());
    for (int i = 0; i < len; ++i) {
        int j = at + i;
        if (j >= size) {
            if (!wrap) break;
            // A remainder rather than one subtraction, so even a tick longer than the buffer lands
            // inside it.
            j %= size;
        }
        float env = std::exp(-float(i) / (tauSeconds * R));
        x[std::size_t(j)] += amp * env * bp.Run(n.Next()) * 3.0f;
    }
}

std::shared_ptr<AudioClip> Mono(const char* name, std::vector<float> x) {
    return AudioClip::Create(name, 1, R, std::move(x));
}

// --- engines -------------------------------------------------------------------------

struct EngineVoice {
    float resonanceHz;  // the body ringing after each firing
    float tau;          // its decay, seconds
    int harmonics;      // steady partials of the firing rate
    float tilt;         // partial amplitude ~ 1 / h^tilt
    float rasp;         // share of combustion noise
    // Seeds the firing-to-firing unevenness directly and, through e.seed * 7 + 3, the combustion
    // noise, so the two do not run in step.
    std::uint32_t seed;
};

// One second at 40 firings a second: exactly 40 periods of 1200 frames, so every
// component is periodic in the loop and it wraps without a seam.
std::vector<float> EngineWave(const EngineVoice& e) {
    const int period = R / 40;
    const int cycles = 40;
    const int n = period * cycles;
    std::vector<float> x(std::size_t(n), 0.0f);
    Noise rnd(e.seed);
    const SineTable& s = Sin();
    // Steady harmonic bed, plus the half-order throb of uneven cylinders.
    for (int i = 0; i < n; ++i) {
        double t = double(i) / R;
        // At 20 Hz this spans two firings and still completes 20 whole cycles in the one-second
        // loop. A rate that is not a whole number of hertz would leave a seam.
        float v = 0.35f * s(20.0 * t);
        for (int h = 1; h <= e.harmonics; ++h)
            v += 0.5f / std::pow(float(h), e.tilt) * s(40.0 * h * t + 0.13 * h * h);
        // Assigns instead of adding: the bed has to be laid before the firings below are summed
        // onto it.
        x[std::size_t(i)] = v * 0.5f;
    }
    // Each firing: a knock that rings the block, slightly uneven from one to the next.
    std::vector<float> noise = WhiteNoise(n, e.seed * 7u + 3u);
    // Takes the lows out of the noise so the rasp stays clear of the harmonic bed. The circular
    // filter keeps it loopable.
    CircularHighPass(noise, 700.0f);
    for (int c = 0; c < cycles; ++c) {
        float amp = 0.8f + 0.4f * rnd.Uniform();
        // Each firing is late by up to 4% of a period, 48 of 1200 frames. With the 0.8 to 1.2
        // loudness spread above, this keeps the loop from sounding like a plain tone.
        int start = c * period + static_cast<int>(rnd.Uniform() * period * 0.04f);
        // Seven time constants, capped at two periods. The idle's 0.009 s would need 3024 frames
        // and is cut to 2400; the high engine's 0.004 s needs only about 1344.
        int len = std::min(period * 2, static_cast<int>(e.tau * 7.0f * R));
        for (int i = 0; i < len; ++i) {
            // The last firings ring past the end and are added to the start, as they would be on
            // the next time round.
            int j = (start + i) % n;
            float t = float(i) / R;
            float env = std::exp(-t / e.tau);
            // The ring counts time from its own firing, while the noise is read by place in the
            // loop, so overlapping firings share the same noise samples.
            x[std::size_t(j)] += amp * env * (s(e.resonanceHz * t) + e.rasp * noise[std::size_t(j)] * 2.0f);
        }
    }
    // More rasp also opens the filter: 0.05 gives a 3300 Hz cutoff and 0.3 gives 4800 Hz.
    // Normalising comes last because the filter changes the peak.
    CircularLowPass(x, 3000.0f + e.rasp * 6000.0f);
    Normalize(x, 0.7f);
    return x;
}

std::shared_ptr<AudioClip> MakeEngine(EngineSound kind) {
    switch (kind) {
        // The three kinds share the 40-a-second firing rate and differ in colour. From idle to
        // high the ring gets higher and shorter, and partials and rasp increase.
        case EngineSound::Idle: return Mono("engine.idle", EngineWave({140.0f, 0.009f, 8, 1.2f, 0.05f, 11u}));
        case EngineSound::Low: return Mono("engine.low", EngineWave({220.0f, 0.007f, 12, 1.0f, 0.12f, 23u}));
        case EngineSound::High: return Mono("engine.high", EngineWave({420.0f, 0.004f, 20, 0.8f, 0.3f, 37u}));
    }
    // Reached only by a value outside the enumerators.
    return nullptr;
}

std::shared_ptr<AudioClip> MakeEngineStart() {
    const int n = static_cast<int>(1.6f * R);
    std::vector<float> x(std::size_t(n), 0.0f);
    const SineTable& s = Sin();
    Noise rnd(5u);
    // Starter motor: a whine and the compressions it drags round, nine a second.
    for (int i = 0; i < static_cast<int>(0.75f * R); ++i) {
        float t = float(i) / R;
        // Rises over the first 0.05 s, holds, then falls from 0.65 s to nothing at 0.75 s,
        // overlapping the firings that begin at 0.6 s.
        float env = std::min(1.0f, t * 20.0f) * (t > 0.65f ? std::max(0.0f, (0.75f - t) * 10.0f) : 1.0f);
        float crank = 0.5f + 0.5f * s(9.0 * t);
        // The inner sine bends the whine's phase by 3 cycles nine times a second, swinging its
        // pitch by about 170 Hz either way. Squaring crank narrows the low thumps into separate
        // pulses.
        x[std::size_t(i)] = env * (0.12f * s(1150.0 * t + 3.0 * s(9.0 * t)) + 0.5f * crank * crank * s(90.0 * t));
    }
    // Then it catches: firings speeding up to 55 a second and settling at idle, 40.
    double phase = 0.0;
    // Starts at -1 so that firing 0 counts as new on the first frame.
    int lastFiring = -1;
    for (int i = static_cast<int>(0.6f * R); i < n; ++i) {
        float t = float(i) / R - 0.6f;
        // Climbs from 25 to 55 over 0.35 s, then sinks towards 40. Both formulas give 55 at the
        // changeover, so the rate does not jump.
        float rate = t < 0.35f ? 25.0f + 30.0f * (t / 0.35f) : 40.0f + 15.0f * std::exp(-(t - 0.35f) * 5.0f);
        // The rate is summed frame by frame, since multiplying a changing rate by the time would
        // make the phase leap. Each whole number passed is one firing.
        phase += rate / R;
        int firing = static_cast<int>(phase);
        if (firing != lastFiring) {
            lastFiring = firing;
            float amp = (0.7f + 0.3f * rnd.Uniform()) * std::min(1.0f, t * 6.0f);
            int len = static_cast<int>(0.05f * R);
            // This clip does not loop, so a ring that reaches the end is cut there instead of
            // wrapping.
            for (int k = 0; k < len && i + k < n; ++k) {
                float tk = float(k) / R;
                x[std::size_t(i + k)] += amp * std::exp(-tk / 0.009f) * s(150.0 * tk);
            }
        }
    }
    // Fades the last 0.2 s almost to zero. It has to come before the circular filter, whose
    // warm-up pass would otherwise carry the sound of the end into the start.
    for (int i = n - static_cast<int>(0.2f * R); i < n; ++i) x[std::size_t(i)] *= float(n - i) / (0.2f * R);
    CircularLowPass(x, 3500.0f);
    Normalize(x, 0.75f);
    return Mono("engine.start", std::move(x));
}

// --- effects ---------------------------------------------------------------------------

std::shared_ptr<AudioClip> MakeHorn() {
    // 312 and 370 Hz both fit a whole number of periods in 0.5 s: a seamless loop.
    const int n = R / 2;
    // Half a second holds 156 periods of 312 Hz and 185 of 370 Hz. The harmonics below are whole
    // multiples of those, so they close the loop as well.
    std::vector<float> x(std::size_t(n), 0.0f);
    const SineTable& s = Sin();
    for (int i = 0; i < n; ++i) {
        double t = double(i) / R;
        float v = 0.0f;
        // Weighting by 1 / h gives both notes a bright, sawtooth-like edge, which the low-pass
        // then rounds off.
        for (int h = 1; h <= 12; ++h) v += (s(312.0 * h * t) + 0.8f * s(370.0 * h * t)) / float(h);
        x[std::size_t(i)] = v;
    }
    CircularLowPass(x, 2500.0f);
    Normalize(x, 0.6f);
    return Mono("horn", std::move(x));
}

std::shared_ptr<AudioClip> MakeClick(const char* name, float hz, float seconds, float tau, float peak, std::uint32_t seed) {
    // Must come to at least one frame, because x.back() below needs an element.
    const int n = static_cast<int>(seconds * R);
    std::vector<float> x(std::size_t(n), 0.0f);
    Noise rnd(seed);
    const SineTable& s = Sin();
    for (int i = 0; i < n; ++i) {
        float t = float(i) / R;
        float env = std::exp(-t / tau);
        x[std::size_t(i)] = env * (s(hz * double(t)) + 0.4f * rnd.Next());
    }
    // Ends on exact zero so the clip does not finish on a step, however short the decay was cut.
    x.back() = 0.0f;
    Normalize(x, peak);
    return Mono(name, std::move(x));
}

std::shared_ptr<AudioClip> MakeSwish() {
    const int n = static_cast<int>(0.35f * R);
    std::vector<float> x = WhiteNoise(n, 77u);
    BandPass bp;
    for (int i = 0; i < n; ++i) {
        float u = float(i) / float(n);
        // The centre sweeps from 400 Hz up to 3500 halfway through and back down to 900. Both
        // halves give 3500 at the middle, so the sweep has no jump.
        float centre = u < 0.5f ? 400.0f + 6200.0f * u : 3500.0f - 5200.0f * (u - 0.5f);
        // Recomputing the coefficients costs a sine and a cosine, so it is done once every 32
        // frames. Frame 0 qualifies, which sets the filter before its first use.
        if (i % 32 == 0) bp.Set(centre, 1.2f);
        // Half a sine wave: zero at the start, full in the middle and back to zero. Squaring it at
        // use softens both ends further.
        float env = std::sin(float(kTwoPi) * 0.5f * u);
        x[std::size_t(i)] = bp.Run(x[std::size_t(i)]) * env * env;
    }
    Normalize(x, 0.6f);
    return Mono("swish", std::move(x));
}

std::shared_ptr<AudioClip> MakeCoin() {
    const int n = static_cast<int>(0.45f * R);
    std::vector<float> x(std::size_t(n), 0.0f);
    const SineTable& s = Sin();
    const int split = static_cast<int>(0.07f * R);
    for (int i = 0; i < n; ++i) {
        bool second = i >= split;
        // Time restarts at the split, so the second note gets its own attack and decay and begins
        // at phase zero.
        float t = float(second ? i - split : i) / R;
        double hz = second ? 1319.0 : 988.0;
        float env = second ? std::exp(-t / 0.12f) : 1.0f;
        float v = 0.0f;
        // Odd harmonics only (1, 3, 5, 7), falling as 1 / h: the hollow tone of a square wave.
        for (int h = 1; h <= 7; h += 2) v += s(hz * h * t) / float(h);
        // The last factor is a 2.5 ms attack, which takes the click off the start of each note.
        x[std::size_t(i)] = v * env * std::min(1.0f, t * 400.0f);
    }
    Normalize(x, 0.5f);
    return Mono("coin", std::move(x));
}

std::shared_ptr<AudioClip> MakeBeep(bool high) {
    const float seconds = high ? 0.35f : 0.15f;
    const double hz = high ? 1320.0 : 880.0;
    const int n = static_cast<int>(seconds * R);
    std::vector<float> x(static_cast<std::size_t>(n));
    const SineTable& s = Sin();
    const float edge = 0.005f * R;
    for (int i = 0; i < n; ++i) {
        // The smallest of three limits: full level, the ramp in and the ramp out. Each ramp takes
        // 5 ms, 240 frames, and the first and last frames are exactly zero.
        float env = std::min({1.0f, float(i) / edge, float(n - 1 - i) / edge});
        double t = double(i) / R;
        x[std::size_t(i)] = env * (s(hz * t) + 0.2f * s(2.0 * hz * t));
    }
    Normalize(x, 0.5f);
    return Mono(high ? "beep.high" : "beep", std::move(x));
}

std::shared_ptr<AudioClip> MakeThunder() {
    const int n = 4 * R;
    std::vector<float> white = WhiteNoise(n, 4242u);
    std::vector<float> x(std::size_t(n), 0.0f);
    // Rumble: brown noise (leaky integral), low-passed, in a few swells.
    float brown = 0.0f, lp = 0.0f;
    const float a = OnePoleCoef(180.0f);
    for (int i = 0; i < n; ++i) {
        float t = float(i) / R;
        // Each step keeps 99.8% of the running sum, so low frequencies build up but the sum cannot
        // drift away as a pure integral would.
        brown = brown * 0.998f + white[std::size_t(i)] * 0.05f;
        lp += a * (brown - lp);
        // Each row is a swell's time in seconds, its width and its strength. They are summed as
        // bell curves, and the slower tail below weakens the later ones.
        static constexpr std::array<std::array<float, 3>, 3> kSwells{{{0.35f, 0.25f, 1.0f}, {1.0f, 0.4f, 0.8f}, {1.9f, 0.6f, 0.55f}}};
        float swell = 0.0f;
        for (const auto& [at, w, amp] : kSwells) swell += amp * std::exp(-(t - at) * (t - at) / (2.0f * w * w));
        float tail = std::exp(-t / 1.6f);
        x[std::size_t(i)] = lp * swell * tail * 6.0f;
    }
    // The crack at the start.
    for (int i = 0; i < static_cast<int>(0.25f * R); ++i) {
        float t = float(i) / R;
        // Reads the noise backwards from the end, so the crack does not repeat the samples driving
        // the rumble at the same moment. The final factor is an attack of about 3 ms.
        x[std::size_t(i)] += white[std::size_t(n - 1 - i)] * std::exp(-t / 0.04f) * 0.6f * std::min(1.0f, t * 300.0f);
    }
    // Brings the last quarter second down to nearly zero, so the clip does not break off in
    // mid-rumble.
    for (int i = n - R / 4; i < n; ++i) x[std::size_t(i)] *= float(n - i) / (R / 4.0f);
    Normalize(x, 0.9f);
    return Mono("thunder", std::move(x));
}

std::shared_ptr<AudioClip> MakeRain() {
    const int n = 4 * R;
    std::vector<float> x = WhiteNoise(n, 99u);
    // The two filters leave a band between about 500 and 6000 Hz, and both are circular, so the
    // bed loops.
    CircularLowPass(x, 6000.0f);
    CircularHighPass(x, 500.0f);
    // Sets how far the drops stand out from the bed. Normalize scales both together later, so only
    // their ratio matters here.
    for (float& v : x) v *= 0.35f;
    Noise rnd(1234u);
    for (int k = 0; k < 500; ++k) {
        int at = static_cast<int>(rnd.Uniform() * (n - 1));
        // Drops near the end wrap to the start, so the loop point is no emptier than the rest.
        AddTick(x, at, 0.2f + 0.4f * rnd.Uniform(), 0.0015f, 2000.0f + 3000.0f * rnd.Uniform(), rnd, true);
    }
    Normalize(x, 0.5f);
    return Mono("rain", std::move(x));
}

std::shared_ptr<AudioClip> MakeWind() {
    const int n = 6 * R;
    std::vector<float> white = WhiteNoise(n, 555u);
    std::vector<float> x(static_cast<std::size_t>(n));
    const SineTable& s = Sin();
    BandPass bp;
    // The filter's sweep repeats exactly every 6 s: two passes leave a seamless loop.
    for (int pass = 0; pass < 2; ++pass) {
        // x is overwritten, not added to, so the second pass replaces the first. What the first
        // leaves behind is the state of bp, which is why bp is declared outside both loops.
        for (int i = 0; i < n; ++i) {
            double u = double(i) / n;
            // u runs from 0 to 1 over the clip, so only whole multiples of it close the loop. The
            // centre stays between 170 and 730 Hz and is updated every 64 frames.
            if (i % 64 == 0) bp.Set(float(450.0 + 200.0 * s(u) + 80.0 * s(2.0 * u + 0.3)), 2.5f);
            // Loudness moves between 0.2 and 1, so the wind never drops out completely.
            float gust = 0.6f + 0.4f * s(u + 0.25) * s(3.0 * u);
            x[std::size_t(i)] = bp.Run(white[std::size_t(i)]) * gust;
        }
    }
    Normalize(x, 0.5f);
    return Mono("wind", std::move(x));
}

std::shared_ptr<AudioClip> MakeSkid() {
    // 2 s: 1100 Hz squeal (2200 whole periods) wobbling at 6 Hz (12 whole wobbles).
    const int n = 2 * R;
    std::vector<float> x = WhiteNoise(n, 31u);
    // Kept apart from x so that both filter passes read the same untouched noise; the copied
    // values are themselves overwritten.
    std::vector<float> hiss = x;
    BandPass bp;
    bp.Set(2200.0f, 3.0f);
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < hiss.size(); ++i) hiss[i] = bp.Run(x[i]);
    const SineTable& s = Sin();
    for (int i = 0; i < n; ++i) {
        double t = double(i) / R;
        // The wobble is added to the phase, so its size is the wanted 40 Hz swing divided by 2 pi
        // times the 6 Hz rate. The pitch therefore moves between 1060 and 1140 Hz.
        double phase = 1100.0 * t - (40.0 / (kTwoPi * 6.0)) * s(6.0 * t + 0.25);
        float squeal = s(phase) + 0.3f * s(2.0 * phase) + 0.15f * s(3.0 * phase);
        // Replaces the raw noise, which is no longer needed once hiss has been filtered from it.
        x[std::size_t(i)] = 0.6f * squeal + 1.5f * hiss[std::size_t(i)];
    }
    Normalize(x, 0.6f);
    return Mono("skid", std::move(x));
}

std::shared_ptr<AudioClip> MakeGravel() {
    const int n = 2 * R;
    std::vector<float> x = WhiteNoise(n, 808u);
    // Run twice for a steeper cut than one pass gives, leaving a dull rumble under the stones.
    CircularLowPass(x, 350.0f);
    CircularLowPass(x, 350.0f);
    // Makes up for the level lost to the two filters, so the rumble holds its own against the
    // ticks added next.
    for (float& v : x) v *= 4.0f;
    Noise rnd(909u);
    for (int k = 0; k < 220; ++k) {
        int at = static_cast<int>(rnd.Uniform() * (n - 1));
        AddTick(x, at, 0.2f + 0.3f * rnd.Uniform(), 0.003f, 1000.0f + 2000.0f * rnd.Uniform(), rnd, true);
    }
    Normalize(x, 0.5f);
    return Mono("gravel", std::move(x));
}

// --- music -----------------------------------------------------------------------------

// A stereo buffer that notes are written into, wrapping round the end when `wrap`
// (loops: a chord ringing past the last beat sounds again at the start).
class Track {
public:
    Track(int frames, bool wrap) : l_(std::size_t(frames), 0.0f), r_(std::size_t(frames), 0.0f), wrap_(wrap) {}
    int frames() const { return int(l_.size()); }
    // `at` may lie past the end but must not be negative. A wrapping track folds it back; any
    // other drops the sample.
    void Add(int at, float v, float pan) {
        int n = frames();
        if (at >= n) {
            if (!wrap_) return;
            at %= n;
        }
        // The nearer side keeps full level and only the far side is turned down: pan 0 gives 1 and
        // 1, pan 0.5 gives 0.5 on the left and 1 on the right.
        l_[std::size_t(at)] += v * std::min(1.0f, 1.0f - pan);
        r_[std::size_t(at)] += v * std::min(1.0f, 1.0f + pan);
    }
    std::vector<float> Interleave(float peak) const {
        float m = 0.0f;
        // One peak for both channels, so scaling keeps the stereo balance. A silent track gets
        // gain 0 and comes out as zeros.
        for (std::size_t i = 0; i < l_.size(); ++i) m = std::max({m, std::fabs(l_[i]), std::fabs(r_[i])});
        float g = m > 0.0f ? peak / m : 0.0f;
        std::vector<float> out(l_.size() * 2);
        for (std::size_t i = 0; i < l_.size(); ++i) {
            out[2 * i] = l_[i] * g;
            out[2 * i + 1] = r_[i] * g;
        }
        return out;
    }

private:
    std::vector<float> l_, r_;
    bool wrap_;
};

// Additive note: partial h has amplitude amps(h) and its own decay.
void AddNote(Track& tr, int at, float seconds, float note, float amp, float pan, int partials, float tilt,
             float attack, float decay, float release, float detuneCents = 0.0f, float vibrato = 0.0f) {
    // `seconds` is how long the note is held and `release` is added after it. One envelope shapes
    // all the partials together; `tilt` sets how quickly the higher ones weaken.
    const SineTable& s = Sin();
    // Detune is in hundredths of a semitone: 5 raises the pitch by about 0.3%, enough to beat
    // slowly against a copy at -5.
    const float hz = MidiHz(note) * std::pow(2.0f, detuneCents / 1200.0f);
    const int len = static_cast<int>((seconds + release) * R);
    // Drops partials above 45% of the sample rate, which could fold back as false tones. A 3000 Hz
    // note keeps at most 7; even a very high note keeps its first.
    const int maxH = std::max(1, std::min(partials, static_cast<int>(R * 0.45f / hz)));
    // Each partial's weight once a note, not a pow and a division once a sample: they were
    // most of the time it took to make the music.
    std::vector<float> weight(std::size_t(maxH) + 1);
    for (int h = 1; h <= maxH; ++h) weight[std::size_t(h)] = 1.0f / std::pow(float(h), tilt);
    for (int i = 0; i < len; ++i) {
        float t = float(i) / R;
        // The floor under attack, and under release below, allows either to be zero without a
        // division by zero.
        float env = std::min(1.0f, t / std::max(attack, 1e-4f));
        // A decay of 0 means none: the note holds its level until the release.
        if (decay > 0.0f) env *= std::exp(-t / decay);
        if (t > seconds) env *= std::max(0.0f, 1.0f - (t - seconds) / std::max(release, 1e-4f));
        if (env <= 1e-5f) continue;
        double ph = hz * double(t);
        // Starts from zero at 0.15 s, so the phase does not jump. It is a 5 Hz wobble, and a
        // vibrato of 1 moves the pitch by just under 1%, about 16 cents.
        if (vibrato > 0.0f && t > 0.15f) ph += vibrato * 0.0015 * s(5.0 * (t - 0.15)) * hz / 5.0;
        float v = 0.0f;
        // All partials are multiples of one phase, so they stay in tune with each other under
        // detune and vibrato.
        for (int h = 1; h <= maxH; ++h) v += s(ph * h) * weight[std::size_t(h)];
        tr.Add(at + i, v * env * amp, pan);
    }
}

void AddKick(Track& tr, int at, float amp) {
    const int len = static_cast<int>(0.25f * R);
    const SineTable& s = Sin();
    double ph = 0.0;
    for (int i = 0; i < len; ++i) {
        float t = float(i) / R;
        // The pitch drops from 135 Hz towards 45 within a few hundredths of a second. Summing the
        // phase keeps that glide smooth.
        ph += (45.0 + 90.0 * std::exp(-t / 0.03f)) / R;
        tr.Add(at + i, amp * std::exp(-t / 0.07f) * s(ph), 0.0f);
    }
}

void AddSnare(Track& tr, int at, float amp, Noise& rnd) {
    const int len = static_cast<int>(0.2f * R);
    const SineTable& s = Sin();
    float hp = 0.0f;
    for (int i = 0; i < len; ++i) {
        float t = float(i) / R;
        float nz = rnd.Next();
        // Despite its name, hp follows the slow part of the noise. Subtracting it leaves the hiss,
        // which is mixed with a short 185 Hz body for the drum skin.
        hp += 0.3f * (nz - hp);
        tr.Add(at + i, amp * (0.7f * (nz - hp) * std::exp(-t / 0.05f) + 0.5f * s(185.0 * t) * std::exp(-t / 0.03f)),
               -0.1f);
    }
}

void AddHat(Track& tr, int at, float amp, float tau, Noise& rnd) {
    const int len = static_cast<int>(tau * 6.0f * R);
    float lp = 0.0f;
    for (int i = 0; i < len; ++i) {
        float t = float(i) / R;
        float nz = rnd.Next();
        // The same subtraction as in the snare, but with a faster follower, so only the very top
        // of the noise remains.
        lp += 0.6f * (nz - lp);
        tr.Add(at + i, amp * (nz - lp) * std::exp(-t / tau), 0.35f);
    }
}

struct Song {
    const char* name;
    float bpm;
    std::array<std::array<float, 4>, 4> chords;  // one chord a bar (midi notes, root first)
    int style;                                   // 0 calm, 1 pop, 2 rock, 3 dance
    std::vector<std::array<float, 3>> melody;    // beat, midi note, length in beats
};

std::vector<float> MakeSong(const Song& song) {
    // Rounded to whole frames so that the bars and the loop fall on exact positions: 84 bpm gives
    // 34285.7, which becomes 34286.
    const int beat = static_cast<int>(std::lround(R * 60.0 / song.bpm));
    // Taken from the rounded beat, so note lengths agree with the grid they are placed on.
    const float beatS = float(beat) / R;
    // Four bars of four beats. Wrapping lets the releases of the last bar sound over the first.
    Track tr(beat * 16, true);
    // Seeded from the tempo, and shared by all the snares and hats of the song: adding or moving
    // one changes the noise of those after it.
    Noise rnd(static_cast<std::uint32_t>(song.bpm * 100));
    for (int bar = 0; bar < 4; ++bar) {
        const auto& ch = song.chords[std::size_t(bar)];
        const int b0 = bar * 4 * beat;
        switch (song.style) {
            case 0:  // pad and a soft arpeggio
                for (int k = 1; k < 4; ++k) {
                    // Each chord tone is played twice, 5 cents flat on the left and 5 sharp on the
                    // right, which makes the pad wide and slowly moving. Entry 0, the root, is
                    // left to the bass.
                    AddNote(tr, b0, 4 * beatS, ch[std::size_t(k)], 0.10f, -0.5f, 6, 1.0f, 0.4f, 0.0f, 0.8f, -5.0f);
                    AddNote(tr, b0, 4 * beatS, ch[std::size_t(k)], 0.10f, 0.5f, 6, 1.0f, 0.4f, 0.0f, 0.8f, 5.0f);
                }
                for (int e = 0; e < 8; ++e)
                    AddNote(tr, b0 + e * beat / 2, 0.1f, ch[std::size_t(1 + (e % 3))] + 12.0f, 0.12f,
                            (e % 2) ? 0.3f : -0.3f, 5, 1.5f, 0.003f, 0.35f, 0.2f);
                AddNote(tr, b0, 4 * beatS, ch[0] - 12.0f, 0.22f, 0.0f, 3, 2.0f, 0.05f, 0.0f, 0.5f);
                break;
            case 1:  // pop: off-beat chord stabs, bouncing bass
                for (int e = 0; e < 8; ++e) {
                    // The third and seventh eighths jump up an octave, which gives the bass its
                    // bounce.
                    float bassNote = ch[0] - 12.0f + ((e % 4 == 2) ? 12.0f : 0.0f);
                    AddNote(tr, b0 + e * beat / 2, beatS * 0.4f, bassNote, 0.22f, 0.0f, 4, 1.5f, 0.005f, 0.0f, 0.05f);
                    if (e % 2 == 1)
                        for (int k = 1; k < 4; ++k)
                            AddNote(tr, b0 + e * beat / 2, beatS * 0.25f, ch[std::size_t(k)], 0.07f,
                                    k == 2 ? 0.4f : -0.4f, 6, 1.0f, 0.004f, 0.2f, 0.08f);
                }
                break;
            case 2:  // rock: chugging fifths, heavy bass on the beat
                for (int e = 0; e < 8; ++e) {
                    AddNote(tr, b0 + e * beat / 2, beatS * 0.45f, ch[0] - 12.0f, 0.2f, 0.0f, 6, 1.2f, 0.004f, 0.0f, 0.04f);
                    // The root on the left and the note 7 semitones above it, a fifth, on the
                    // right. The chord's other notes are not used in this style.
                    AddNote(tr, b0 + e * beat / 2, beatS * 0.4f, ch[0], 0.08f, -0.45f, 10, 0.9f, 0.003f, 0.25f, 0.05f);
                    AddNote(tr, b0 + e * beat / 2, beatS * 0.4f, ch[0] + 7.0f, 0.07f, 0.45f, 10, 0.9f, 0.003f, 0.25f, 0.05f);
                }
                break;
            default:  // dance: off-beat bass, rolling sixteenth arpeggio
                for (int e = 0; e < 8; ++e)
                    if (e % 2 == 1)
                        AddNote(tr, b0 + e * beat / 2, beatS * 0.4f, ch[0] - 12.0f, 0.26f, 0.0f, 6, 1.3f, 0.004f, 0.0f, 0.04f);
                // Positions multiply before dividing, so rounding does not build up: with a beat
                // of 22501 frames, step 4 lands on 22501 and not on 4 * 5625 = 22500.
                for (int q = 0; q < 16; ++q)
                    AddNote(tr, b0 + q * beat / 4, beatS * 0.2f, ch[std::size_t(1 + (q % 3))] + 12.0f, 0.06f,
                            (q % 2) ? 0.5f : -0.5f, 7, 1.0f, 0.002f, 0.12f, 0.05f);
                break;
        }
        // Drums.
        for (int b = 0; b < 4; ++b) {
            int at = b0 + b * beat;
            // Dance kicks on all four beats, pop and rock on the first and third. The calm style
            // has no drums at all.
            if (song.style == 3 || (song.style >= 1 && (b == 0 || b == 2))) AddKick(tr, at, 0.6f);
            // Rock gets an extra, slightly softer kick half a beat after the third beat.
            if (song.style == 2 && b == 2) AddKick(tr, at + beat / 2, 0.5f);
            if (song.style >= 1 && (b == 1 || b == 3)) AddSnare(tr, at, 0.35f, rnd);
            if (song.style >= 1) {
                // Hats per beat: sixteenths for dance, eighths for pop and rock, with the one on
                // the beat accented.
                int per = song.style == 3 ? 4 : 2;
                for (int h = 0; h < per; ++h) AddHat(tr, at + h * beat / per, h == 0 ? 0.12f : 0.08f, 0.02f, rnd);
            }
        }
    }
    // Melody beats count from the start of the loop, not of a bar. Notes are held for 90% of their
    // length to separate them, and rock gets more and stronger partials.
    for (const auto& m : song.melody)
        AddNote(tr, static_cast<int>(m[0] * beat), m[2] * beatS * 0.9f, m[1], 0.12f, -0.15f,
                song.style == 2 ? 9 : 5, song.style == 2 ? 1.0f : 1.6f, 0.01f, 0.0f, 0.12f, 0.0f, 1.0f);
    return tr.Interleave(0.7f);
}

std::vector<float> MakeMusic(MusicMood mood) {
    // Each song gives four chords, one per bar, and a melody within the 16 beats. Note lengths may
    // run over the end because the track wraps.
    switch (mood) {
        case MusicMood::Menu:  // C  Am  F  G, unhurried
            return MakeSong({"music.menu", 84.0f,
                             {{{48, 60, 64, 67}, {45, 57, 60, 64}, {41, 57, 60, 65}, {43, 55, 59, 62}}}, 0,
                             {{0, 72, 2}, {2, 74, 1}, {3, 76, 1}, {4, 76, 3}, {8, 77, 2}, {10, 76, 1}, {11, 74, 1},
                              {12, 74, 4}}});
        case MusicMood::City:  // G  D  Em  C, bright
            return MakeSong({"music.city", 112.0f,
                             {{{43, 59, 62, 67}, {38, 57, 62, 66}, {40, 59, 64, 67}, {36, 60, 64, 67}}}, 1,
                             {{0, 74, 1}, {1, 71, 0.5f}, {1.5f, 74, 0.5f}, {2, 76, 1}, {3, 74, 1}, {4, 73, 1.5f},
                              {6, 69, 2}, {8, 71, 1}, {9, 74, 1}, {10, 79, 2}, {12, 76, 1}, {13, 74, 1}, {14, 72, 2}}});
        case MusicMood::Offroad:  // Em  D  C  D, rugged
            return MakeSong({"music.offroad", 96.0f,
                             {{{40, 55, 59, 64}, {38, 54, 57, 62}, {36, 52, 55, 60}, {38, 54, 57, 62}}}, 2,
                             {{0, 64, 1.5f}, {1.5f, 67, 0.5f}, {2, 69, 2}, {4, 66, 1}, {5, 69, 1}, {6, 71, 2},
                              {8, 72, 1.5f}, {9.5f, 71, 0.5f}, {10, 67, 2}, {12, 66, 2}, {14, 62, 2}}});
        case MusicMood::Drift:  // Am  F  C  G, driving
            return MakeSong({"music.drift", 128.0f,
                             {{{45, 57, 60, 64}, {41, 57, 60, 65}, {48, 55, 60, 64}, {43, 55, 59, 62}}}, 3,
                             {{0, 76, 0.5f}, {0.5f, 76, 0.5f}, {1.5f, 79, 1}, {2.5f, 76, 1.5f}, {4, 77, 1},
                              {5, 76, 1}, {6, 72, 2}, {8, 79, 1.5f}, {9.5f, 76, 0.5f}, {10, 72, 2}, {12, 74, 1},
                              {13, 71, 1}, {14, 67, 2}}});
    }
    // An empty buffer for a value outside the enumerators.
    return {};
}

std::shared_ptr<AudioClip> MakeVictory() {
    // Does not wrap, so the length must cover the last note: the chord starts at 0.56 s, holds for
    // 1.2 and releases for 0.5, ending at 2.26 of 2.4 s.
    Track tr(static_cast<int>(2.4f * R), false);
    const float notes[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k)
        AddNote(tr, static_cast<int>(k * 0.14f * R), 0.12f, notes[k], 0.2f, 0.0f, 7, 1.2f, 0.004f, 0.3f, 0.08f);
    for (float nt : {72.0f, 76.0f, 79.0f, 84.0f})
        AddNote(tr, static_cast<int>(0.56f * R), 1.2f, nt, 0.12f, nt > 76 ? 0.3f : -0.3f, 6, 1.1f, 0.01f, 0.7f, 0.5f);
    return AudioClip::Create("victory", 2, R, tr.Interleave(0.7f));
}

std::shared_ptr<AudioClip> MakeFail() {
    // The last of the four falling notes starts at 0.9 s and ends, release included, at 1.85 s,
    // just inside the track. It alone fades while held and has a strong vibrato.
    Track tr(static_cast<int>(1.9f * R), false);
    const float notes[] = {67, 66, 65, 64};
    for (int k = 0; k < 4; ++k)
        AddNote(tr, static_cast<int>(k * 0.3f * R), k == 3 ? 0.8f : 0.25f, notes[k], 0.2f, 0.0f, 7, 0.9f, 0.01f,
                k == 3 ? 0.6f : 0.0f, 0.15f, 0.0f, k == 3 ? 3.0f : 0.0f);
    return AudioClip::Create("fail", 2, R, tr.Interleave(0.6f));
}

// --- catalogue -------------------------------------------------------------------------

struct Maker {
    ClipFactory::Entry entry;
    // Called by ByName on a cache miss while its lock is held, so it must not call ByName itself:
    // the mutex is not recursive.
    std::function<std::shared_ptr<AudioClip>()> make;
};

// Music takes a good part of a second to make: it is made on a worker thread when it
// first plays (a scene holds several songs and plays one), starting silent and fading in.
std::shared_ptr<AudioClip> MusicWhenPlayed(const char* name, MusicMood mood) {
    // mood is captured by value because the callback runs after this function has returned.
    return AudioClip::MadeWhenPlayed(name, 2, R, [mood] { return MakeMusic(mood); });
}

const std::vector<Maker>& Makers() {
    // The names are the lookup keys. The getters at the end spell them out again, so a rename here
    // must be repeated there or the getter logs an error and returns null. Catalogue keeps this
    // order.
    static const std::vector<Maker> makers = {
        {{"engine.idle", true}, [] { return MakeEngine(EngineSound::Idle); }},
        {{"engine.low", true}, [] { return MakeEngine(EngineSound::Low); }},
        {{"engine.high", true}, [] { return MakeEngine(EngineSound::High); }},
        {{"engine.start", false}, MakeEngineStart},
        {{"horn", true}, MakeHorn},
        {{"click", false}, [] { return MakeClick("click", 2000.0f, 0.03f, 0.003f, 0.7f, 3u); }},
        {{"typing", false}, [] { return MakeClick("typing", 3200.0f, 0.02f, 0.0018f, 0.45f, 4u); }},
        {{"swish", false}, MakeSwish},
        {{"coin", false}, MakeCoin},
        {{"beep", false}, [] { return MakeBeep(false); }},
        {{"beep.high", false}, [] { return MakeBeep(true); }},
        {{"thunder", false}, MakeThunder},
        {{"rain", true}, MakeRain},
        {{"wind", true}, MakeWind},
        {{"skid", true}, MakeSkid},
        {{"gravel", true}, MakeGravel},
        {{"victory", false}, MakeVictory},
        {{"fail", false}, MakeFail},
        {{"music.menu", true}, [] { return MusicWhenPlayed("music.menu", MusicMood::Menu); }},
        {{"music.city", true}, [] { return MusicWhenPlayed("music.city", MusicMood::City); }},
        {{"music.offroad", true}, [] { return MusicWhenPlayed("music.offroad", MusicMood::Offroad); }},
        {{"music.drift", true}, [] { return MusicWhenPlayed("music.drift", MusicMood::Drift); }},
    };
    return makers;
}

}  // namespace

std::shared_ptr<AudioClip> ClipFactory::Tone(float hz, float seconds, float amplitude, int channels) {
    // A negative length becomes an empty clip. Rounding, not truncating, keeps a length such as
    // 0.1 s from losing a frame to floating-point error.
    const int n = std::max(0, static_cast<int>(std::lround(double(seconds) * R)));
    // Anything other than 2 channels is made mono.
    const int ch = channels == 2 ? 2 : 1;
    std::vector<float> x(std::size_t(n) * std::size_t(ch));
    for (int i = 0; i < n; ++i) {
        float v = amplitude * float(std::sin(kTwoPi * hz * i / R));
        for (int c = 0; c < ch; ++c) x[std::size_t(i * ch + c)] = v;
    }
    // Not cached: each call builds a new clip, unlike the named sounds.
    return AudioClip::Create(fmt::format("tone {} Hz", hz), ch, R, std::move(x));
}

std::shared_ptr<AudioClip> ClipFactory::ByName(std::string_view name) {
    Sin();  // made before the cache, so it outlives the clips (and their workers) at exit
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    // Held while the clip is made, so two threads asking for the same name get one shared clip.
    // The price is that a slow sound holds up other callers, which is one more reason songs are
    // rendered later.
    std::lock_guard<std::mutex> lock(mutex);
    // The std::less<> comparator lets the string_view be looked up without building a string.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    for (const Maker& m : Makers())
        if (m.entry.name == name) {
            auto clip = m.make();
            // The cache keeps its own reference, so a clip once made lasts until the program exits
            // even when no source uses it.
            cache.emplace(std::string(name), clip);
            return clip;
        }
    // Unknown names are not stored, so each further request searches the table and logs again.
    Log::Error("sound '{}' is not one the game can make", name);
    return nullptr;
}

const std::vector<ClipFactory::Entry>& ClipFactory::Catalogue() {
    // Copied once from the maker table, without making any sound. The returned reference stays
    // good for later calls because the list is static.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> out;
        for (const Maker& m : Makers()) out.push_back(m.entry);
        return out;
    }();
    return entries;
}

std::shared_ptr<AudioClip> ClipFactory::EngineLoop(EngineSound kind) {
    switch (kind) {
        case EngineSound::Idle: return ByName("engine.idle");
        case EngineSound::Low: return ByName("engine.low");
        case EngineSound::High: return ByName("engine.high");
    }
    // As in Music below, null comes back only for a value outside the enumerators; the cases above
    // rely on ByName.
    return nullptr;
}
std::shared_ptr<AudioClip> ClipFactory::EngineStart() { return ByName("engine.start"); }
std::shared_ptr<AudioClip> ClipFactory::Horn() { return ByName("horn"); }
std::shared_ptr<AudioClip> ClipFactory::Click() { return ByName("click"); }
std::shared_ptr<AudioClip> ClipFactory::Typing() { return ByName("typing"); }
std::shared_ptr<AudioClip> ClipFactory::Swish() { return ByName("swish"); }
std::shared_ptr<AudioClip> ClipFactory::Coin() { return ByName("coin"); }
std::shared_ptr<AudioClip> ClipFactory::Beep(bool high) { return ByName(high ? "beep.high" : "beep"); }
std::shared_ptr<AudioClip> ClipFactory::Thunder() { return ByName("thunder"); }
std::shared_ptr<AudioClip> ClipFactory::Rain() { return ByName("rain"); }
std::shared_ptr<AudioClip> ClipFactory::Wind() { return ByName("wind"); }
std::shared_ptr<AudioClip> ClipFactory::Skid() { return ByName("skid"); }
std::shared_ptr<AudioClip> ClipFactory::Gravel() { return ByName("gravel"); }
std::shared_ptr<AudioClip> ClipFactory::Victory() { return ByName("victory"); }
std::shared_ptr<AudioClip> ClipFactory::Fail() { return ByName("fail"); }
std::shared_ptr<AudioClip> ClipFactory::Music(MusicMood mood) {
    switch (mood) {
        case MusicMood::Menu: return ByName("music.menu");
        case MusicMood::City: return ByName("music.city");
        case MusicMood::Offroad: return ByName("music.offroad");
        case MusicMood::Drift: return ByName("music.drift");
    }
    return nullptr;
}

}  // namespace haulage
