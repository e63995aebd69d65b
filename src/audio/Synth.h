// The building blocks every synthesised clip is made of. Each adds one voice
// into a mono buffer at the mixer's rate; times are seconds from the buffer's
// start, amplitudes linear, frequencies in Hz. Deterministic: noise takes a
// seed, so a clip comes out the same on every machine and every start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Korvel::Audio {

class Synth {
public:
    static constexpr double Rate = 48000.0;

    // One overtone of a struck voice: frequency ratio, amplitude relative to
    // the fundamental, decay time relative to the fundamental's.
    struct Partial {
        double ratio = 1.0;
        double level = 1.0;
        double decayScale = 1.0;
    };

    enum class Filter { LowPass, BandPass, HighPass };

    // A struck, ringing voice (bell, marimba bar, coin): damped sines with an
    // `attack` second rise, each decaying as exp(-t / decay).
    static void Strike(std::vector<float>& out, double start, double frequency, double amplitude, double decay,
                       std::initializer_list<Partial> partials, double attack = 0.002);

    // A held, pitched voice gliding from `from` to `to` Hz (exponentially),
    // with harmonics (levels of the 2nd, 3rd, ... harmonic), a vibrato of
    // `vibratoDepth` (fraction of the pitch) at `vibratoRate` Hz, and raised
    // cosine attack and release.
    static void Tone(std::vector<float>& out, double start, double duration, double from, double to,
                     double amplitude, std::initializer_list<double> harmonics = {}, double attack = 0.01,
                     double release = 0.05, double vibratoDepth = 0.0, double vibratoRate = 5.5);

    // Filtered white noise whose cut-off glides from `from` to `to` Hz,
    // rising over `attack` and decaying as exp(-t / decay) until `duration`.
    static void Noise(std::vector<float>& out, double start, double duration, double amplitude, double attack,
                      double decay, Filter filter, double from, double to, double q, uint32_t seed);

    // Scales the buffer so its peak is `peak`, ramps the first 2 ms up from
    // silence and the last `fadeOut` seconds down to it.
    static void Finish(std::vector<float>& out, double peak, double fadeOut = 0.01);

    // Seconds to frames.
    static size_t Frames(double seconds) { return static_cast<size_t>(seconds * Rate + 0.5); }
};

}  // namespace Korvel::Audio
