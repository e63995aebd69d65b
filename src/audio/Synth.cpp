/*
 * Mixes struck, gliding and noisy voices into a caller's sample buffer, then levels the sum.
 * Strike, Tone and Noise turn their start time into a frame, add their samples to what is already
 * there and stop at the buffer's end, so the buffer must be sized first and voices may overlap.
 * Finish rescales the whole buffer and therefore belongs after the last voice. Rise shapes the
 * attacks, releases and fades.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Korvel::Audio {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// A voice below -70 dB is done.
constexpr double kInaudible = 3e-4;

// Raised cosine from 0 to 1 over `length` frames.
double Rise(size_t i, size_t length) {
    // Also covers a length of 0, which would divide by zero below.
    if (i >= length) return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(length));
}

}  // namespace

void Synth::Strike(std::vector<float>& out, double start, double frequency, double amplitude, double decay,
                   std::initializer_list<Partial> partials, double attack) {
    const size_t begin = Frames(start);
    const size_t attackFrames = std::max<size_t>(1, Frames(attack));
    auto ring = [&](double f, double a, double tau) {
        // Rate * 0.45 is 21600 Hz, short of the 24000 Hz above which a sine would fold back as a
        // false lower pitch. The logarithm below needs a positive level.
        if (f <= 0.0 || f >= Rate * 0.45 || a <= 0.0) return;
        // A damped sine by its two-term recurrence: one multiply-add a sample.
        const double w = kTwoPi * f / Rate;
        const double r = std::exp(-1.0 / (tau * Rate));
        const double c = 2.0 * r * std::cos(w);
        const double r2 = r * r;
        // y2 starts as the sample one step before y[0], so the loop's first result is already
        // y[1].
        double y1 = 0.0, y2 = -std::sin(w) / r;  // y[0] = 0, y[1] = sin(w) * r
        // Frames until a * exp(-t / tau) sinks to kInaudible: for a = 1 and tau = 0.014 s, 672 *
        // ln(3333) or about 5450, plus the attack.
        const size_t length = static_cast<size_t>(tau * Rate * std::log(a / kInaudible)) + attackFrames;
        const size_t end = std::min(out.size(), begin + length);
        const size_t attackEnd = std::min(end, begin + attackFrames);
        for (size_t n = begin; n < end; ++n) {
            const double y = c * y1 - r2 * y2;
            y2 = y1;
            y1 = y;
            out[n] += static_cast<float>(n < attackEnd ? a * y * Rise(n - begin, attackFrames) : a * y);
        }
    };
    ring(frequency, amplitude, decay);
    for (const Partial& p : partials) ring(frequency * p.ratio, amplitude * p.level, decay * p.decayScale);
}

void Synth::Tone(std::vector<float>& out, double start, double duration, double from, double to,
                 double amplitude, std::initializer_list<double> harmonics, double attack, double release,
                 double vibratoDepth, double vibratoRate) {
    const size_t begin = Frames(start);
    const size_t length = Frames(duration);
    const size_t attackFrames = std::max<size_t>(1, Frames(attack));
    const size_t releaseFrames = std::max<size_t>(1, Frames(release));
    // The pitch moves by a constant factor a sample; harmonics come from the
    // fundamental's sine and cosine by the Chebyshev recurrence.
    const double glide = std::pow(to / from, 1.0 / static_cast<double>(std::max<size_t>(1, length)));
    const std::vector<double> levels(harmonics);
    double f = from;
    double phase = 0.0;
    for (size_t i = 0; i < length && begin + i < out.size(); ++i) {
        double pitch = f;
        if (vibratoDepth > 0.0)
            pitch *= 1.0 + vibratoDepth * std::sin(kTwoPi * vibratoRate * static_cast<double>(i) / Rate);
        f *= glide;
        // Summing the phase step by step keeps the wave continuous while the pitch moves. Vibrato
        // goes into pitch and not into f, so it does not build up in the glide.
        phase += kTwoPi * pitch / Rate;
        if (phase > kTwoPi) phase -= kTwoPi;
        const double s1 = std::sin(phase);
        const double twoCos = 2.0 * std::cos(phase);
        double value = s1, previous = 0.0, current = s1;  // sin(0), sin(phase)
        for (size_t h = 0; h < levels.size(); ++h) {
            const double next = twoCos * current - previous;  // sin((h + 2) * phase)
            previous = current;
            current = next;
            // Tested at this sample's pitch, so a rising glide loses its harmonics one by one as
            // they reach 21600 Hz. The recurrence runs on regardless, since the next harmonic is
            // built from this one.
            if (pitch * static_cast<double>(h + 2) < Rate * 0.45) value += levels[h] * next;
        }
        // The last frame gets Rise(0), which is silence; a buffer that ends sooner cuts the voice
        // before its release is done.
        const double envelope = Rise(i, attackFrames) * Rise(length - 1 - i, releaseFrames);
        out[begin + i] += static_cast<float>(amplitude * envelope * value);
    }
}

void Synth::Noise(std::vector<float>& out, double start, double duration, double amplitude, double attack,
                  double decay, Filter filter, double from, double to, double q, uint32_t seed) {
    const size_t begin = Frames(start);
    const size_t length = Frames(duration);
    const size_t attackFrames = std::max<size_t>(1, Frames(attack));
    const size_t releaseFrames = std::min<size_t>(Frames(0.01), length / 2 + 1);
    const double k = 1.0 / q;
    double ic1 = 0.0, ic2 = 0.0;
    uint32_t state = seed * 2654435761u + 1u;
    const double ratio = to / from;
    for (size_t i = 0; i < length && begin + i < out.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits, 0 to 16777215, map to -1 up to just under 1.
        const double white = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        // A state-variable filter (trapezoidal), stable while the cut-off moves.
        const double t = static_cast<double>(i) / static_cast<double>(length);
        // The sweep is exponential: 450 to 2600 Hz passes about 1082 Hz halfway. The cap keeps the
        // tangent below away from its pole at half the rate.
        const double fc = std::min(from * std::pow(ratio, t), Rate * 0.45);
        const double g = std::tan(std::numbers::pi * fc / Rate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = white - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // Both states must keep their old values until v1 and v2 are worked out.
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        double value = v2;
        // v1 has a gain of q at the cut-off; k brings it to 1, so q sets the band's width without
        // changing its peak gain.
        if (filter == Filter::BandPass) value = v1 * k;
        if (filter == Filter::HighPass) value = white - k * v1 - v2;
        const double seconds = static_cast<double>(i) / Rate;
        // The decay counts from the first frame, so the loudest point comes before the attack is
        // complete. The exponential does not reach zero by itself; the release factor takes it
        // there.
        const double envelope = Rise(i, attackFrames) * std::exp(-seconds / decay) * Rise(length - 1 - i, releaseFrames);
        out[begin + i] += static_cast<float>(amplitude * envelope * value);
    }
}

void Synth::Finish(std::vector<float>& out, double peak, double fadeOut) {
    float highest = 0.0f;
    for (float s : out) highest = std::max(highest, std::fabs(s));
    // An empty or silent buffer has nothing to scale and would divide by zero.
    if (highest <= 0.0f) return;
    const float scale = static_cast<float>(peak) / highest;
    const size_t in = std::min(out.size(), Frames(0.002));
    const size_t outFrames = std::min(out.size(), Frames(fadeOut));
    for (size_t i = 0; i < out.size(); ++i) {
        double gain = scale;
        if (i < in) gain *= Rise(i, in);
        // Written as a sum because size minus outFrames minus one would wrap below zero for
        // unsigned values; a fade of 0 frames never enters here.
        if (i + outFrames >= out.size()) gain *= Rise(out.size() - 1 - i, outFrames);
        out[i] = static_cast<float>(out[i] * gain);
    }
}

}  // namespace Korvel::Audio
