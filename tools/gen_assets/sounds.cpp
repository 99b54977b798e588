// The sounds: 44.1 kHz mono, synthesised from oscillators, noise and filters.
// snd_flames is a loop; the others start and end at rest.
#include <algorithm>
#include <cmath>

#include "assets.h"

static constexpr float kTwoPi = 6.2831853f;

static int samples(float seconds)
{
    return static_cast<int>(std::lround(seconds * kRate));
}

// A second-order filter section (the usual cookbook forms).
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    enum Kind { kLow, kHigh, kBand };
    void set(Kind kind, float freq, float q)
    {
        float w = kTwoPi * freq / kRate, c = std::cos(w), al = std::sin(w) / (2 * q);
        float a0 = 1 + al;
        switch (kind) {
        case kLow:
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
            break;
        case kHigh:
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
            break;
        case kBand:
            b0 = al;
            b1 = 0;
            b2 = -al;
            break;
        }
        a1 = -2 * c;
        a2 = 1 - al;
        b0 /= a0;
        b1 /= a0;
        b2 /= a0;
        a1 /= a0;
        a2 /= a0;
    }
    float run(float x)
    {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Filters a loop as a loop: the filter runs round it until its state has
// settled, and only the last lap is kept, so the end flows into the start.
static Wave filter_loop(const Wave &in, Biquad f)
{
    Wave out(in.size());
    for (int lap = 0; lap < 3; ++lap)
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = f.run(in[i]);
    return out;
}

static Wave filter(const Wave &in, Biquad f)
{
    Wave out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = f.run(in[i]);
    return out;
}

float peak(const Wave &w)
{
    float p = 0;
    for (float v : w)
        p = std::max(p, std::fabs(v));
    return p;
}

static void normalise(Wave &w, float to)
{
    float p = peak(w);
    if (p > 0)
        for (float &v : w)
            v *= to / p;
}

// Short fades so the sound starts and stops without a click.
static void fade_ends(Wave &w, float in_s, float out_s)
{
    int a = samples(in_s), b = samples(out_s);
    int n = static_cast<int>(w.size());
    for (int i = 0; i < a && i < n; ++i)
        w[static_cast<size_t>(i)] *= static_cast<float>(i) / a;
    for (int i = 0; i < b && i < n; ++i)
        w[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / b;
}

struct Noise {
    Rng r;
    explicit Noise(uint64_t seed) : r(seed) {}
    float operator()()
    {
        return r.unit() * 2 - 1;
    }
};

Wave make_potion_sound(void)
{
    // A gulp, then bubbles rising in pitch as the bottle empties.
    Wave w(static_cast<size_t>(samples(0.36f)), 0.0f);
    Noise n(1101);
    const float starts[] = {0.0f, 0.05f, 0.10f, 0.145f, 0.19f, 0.23f, 0.27f};
    for (int b = 0; b < 7; ++b) {
        int s0 = samples(starts[b]);
        float f0 = 260.0f + b * 70.0f, len = 0.07f;
        float ph = 0;
        for (int i = 0; i < samples(len) && s0 + i < static_cast<int>(w.size()); ++i) {
            float t = static_cast<float>(i) / kRate;
            float f = f0 * (1 + 1.8f * t / len);  // each bubble chirps upwards
            ph += kTwoPi * f / kRate;
            float env = std::sin(3.1416f * std::min(1.0f, t / 0.006f) / 2) * std::exp(-t * 38) *
                        std::min(1.0f, (len - t) / 0.015f);
            w[static_cast<size_t>(s0 + i)] += std::sin(ph) * env * (b == 0 ? 1.0f : 0.75f);
        }
    }
    Biquad lp;
    lp.set(Biquad::kLow, 2400, 0.7f);
    Wave hiss(w.size());
    for (float &v : hiss)
        v = n() * 0.03f;
    hiss = filter(hiss, lp);
    for (size_t i = 0; i < w.size(); ++i)
        w[i] += hiss[i];
    normalise(w, 0.8f);
    fade_ends(w, 0.003f, 0.02f);
    return w;
}

Wave make_hurt_sound(void)
{
    // A thump under a buzzing zap that falls in pitch.
    Wave w(static_cast<size_t>(samples(0.2f)), 0.0f);
    Noise n(1201);
    Biquad bp;
    bp.set(Biquad::kBand, 1800, 1.2f);
    float ph = 0, ph2 = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = 140.0f * std::exp(-t * 9) + 45;
        ph += kTwoPi * f / kRate;
        float thud = std::sin(ph) * std::exp(-t * 22);
        float fz = 900.0f * std::exp(-t * 10) + 150;
        ph2 += kTwoPi * fz / kRate;
        float zap = (std::sin(ph2) > 0 ? 1.0f : -1.0f) * 0.35f * std::exp(-t * 18);
        float crackle = bp.run(n()) * 1.6f * std::exp(-t * 30);
        w[i] = thud * 0.9f + zap + crackle;
    }
    Biquad lp;
    lp.set(Biquad::kLow, 5000, 0.7f);
    w = filter(w, lp);
    normalise(w, 0.85f);
    fade_ends(w, 0.002f, 0.02f);
    return w;
}

Wave make_flames_sound(void)
{
    // One second of fire that loops: every ingredient repeats exactly once per
    // loop (noise laid round a ring, filters run round it, flutters with whole
    // cycles per loop), so the last sample leads straight into the first.
    const int N = kRate;
    Noise n(1301);
    Wave white(static_cast<size_t>(N));
    for (float &v : white)
        v = n();
    Biquad low;
    low.set(Biquad::kLow, 320, 0.8f);
    Wave roar = filter_loop(white, low);
    Biquad mid;
    mid.set(Biquad::kBand, 900, 0.9f);
    Wave hiss = filter_loop(white, mid);
    // Crackles: short bright pops scattered round the ring.
    Wave pops(static_cast<size_t>(N), 0.0f);
    Rng r(1302);
    for (int k = 0; k < 46; ++k) {
        int at = r.irange(0, N - 1);
        float amp = r.range(0.25f, 1.0f), decay = r.range(500, 1600);
        int len = samples(0.012f);
        for (int i = 0; i < len; ++i)
            pops[static_cast<size_t>((at + i) % N)] +=
                n() * amp * std::exp(-i / static_cast<float>(kRate) * decay);
    }
    Biquad hp, lp;
    hp.set(Biquad::kHigh, 1200, 0.7f);
    lp.set(Biquad::kLow, 5000, 0.7f);
    pops = filter_loop(filter_loop(pops, hp), lp);
    Wave w(static_cast<size_t>(N));
    float ph[3] = {r.range(0, kTwoPi), r.range(0, kTwoPi), r.range(0, kTwoPi)};
    for (int i = 0; i < N; ++i) {
        float t = static_cast<float>(i) / N;  // 0..1 round the loop
        float flutter = 1.0f + 0.25f * std::sin(kTwoPi * 3 * t + ph[0]) +
                        0.15f * std::sin(kTwoPi * 7 * t + ph[1]) +
                        0.1f * std::sin(kTwoPi * 13 * t + ph[2]);
        w[static_cast<size_t>(i)] = roar[static_cast<size_t>(i)] * 2.2f * flutter +
                                    hiss[static_cast<size_t>(i)] * 0.45f * flutter +
                                    pops[static_cast<size_t>(i)] * 0.4f;
    }
    Biquad dc;
    dc.set(Biquad::kHigh, 40, 0.7f);
    w = filter_loop(w, dc);
    normalise(w, 0.8f);
    return w;
}

Wave make_boss_die_sound(void)
{
    // A blast, then a long falling rumble with a few late bursts.
    Wave w(static_cast<size_t>(samples(1.25f)), 0.0f);
    Noise n(1401);
    Biquad lp;
    float ph = 0;
    const float bursts[] = {0.0f, 0.18f, 0.4f, 0.62f};
    for (size_t i = 0; i < w.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float cutoff = 150 + 2600 * std::exp(-t * 3.5f);
        if (i % 64 == 0)
            lp.set(Biquad::kLow, cutoff, 0.9f);
        float env = 0;
        for (int b = 0; b < 4; ++b) {
            float dt = t - bursts[b];
            if (dt >= 0)
                env += (b == 0 ? 1.0f : 0.55f) * std::exp(-dt * (b == 0 ? 3.2f : 9.0f)) *
                       std::min(1.0f, dt / 0.004f);
        }
        float rumble = lp.run(n()) * env;
        float f = 95.0f * std::exp(-t * 1.6f) + 28;
        ph += kTwoPi * f / kRate;
        float sub = std::sin(ph) * std::exp(-t * 2.2f) * std::min(1.0f, t / 0.01f);
        w[i] = rumble * 2.4f + sub * 0.8f;
    }
    normalise(w, 0.88f);
    fade_ends(w, 0.002f, 0.15f);
    return w;
}

Wave make_blip_sound(void)
{
    Wave w(static_cast<size_t>(samples(0.08f)), 0.0f);
    float ph = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = 780 + 220 * std::exp(-t * 80);
        ph += kTwoPi * f / kRate;
        float env = std::min(1.0f, t / 0.004f) * std::exp(-t * 40);
        w[i] = (std::sin(ph) + 0.25f * std::sin(2 * ph)) * env;
    }
    normalise(w, 0.55f);
    fade_ends(w, 0.002f, 0.01f);
    return w;
}

Wave make_book_sound(void)
{
    // A rising arpeggio of bell tones: C, E, G, high C, then a shimmer.
    Wave w(static_cast<size_t>(samples(0.62f)), 0.0f);
    const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
    for (int k = 0; k < 4; ++k) {
        int s0 = samples(0.075f * k);
        for (size_t i = static_cast<size_t>(s0); i < w.size(); ++i) {
            float t = static_cast<float>(i - static_cast<size_t>(s0)) / kRate;
            float f = notes[k];
            float env = std::min(1.0f, t / 0.003f);
            float tone = std::sin(kTwoPi * f * t) * std::exp(-t * 6) +
                         0.35f * std::sin(kTwoPi * f * 2.76f * t) * std::exp(-t * 14) +
                         0.15f * std::sin(kTwoPi * f * 5.4f * t) * std::exp(-t * 25);
            w[i] += tone * env * (k == 3 ? 1.1f : 0.8f);
        }
    }
    // Shimmer: a soft high tremolo over the last note.
    for (size_t i = 0; i < w.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        if (t > 0.22f)
            w[i] += 0.12f * std::sin(kTwoPi * 4186 * t) *
                    (0.5f + 0.5f * std::sin(kTwoPi * 14 * t)) * std::exp(-(t - 0.22f) * 7) *
                    std::min(1.0f, (t - 0.22f) / 0.03f);
    }
    normalise(w, 0.8f);
    fade_ends(w, 0.002f, 0.05f);
    return w;
}
