/*
 * Measures sample buffers along two separate paths. Loudness filters the samples in two stages and
 * keeps the highest mean square of a sliding window. The energy share and the centroid each sum
 * over a spectrum gathered from overlapping frames; both are ratios, so the spectrum needs no
 * scaling.
 */
#include "audio/ClipMeasures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace Korvel::Audio::ClipMeasures {
namespace {

// The filter coefficients and bin frequencies hold for this rate alone.
constexpr double kRate = 48000.0;
// Must stay a power of two, as the radix-2 FFT needs.
constexpr size_t kFrame = 4096;

// One filter stage with a0 taken as 1. It remembers the last two inputs and outputs, so each
// signal needs a fresh instance and must be fed in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The two stages of the K-weighting at 48 kHz, as BS.1770 tabulates them.
std::vector<double> KWeighted(const std::vector<float>& s) {
    Biquad shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
    Biquad highPass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    std::vector<double> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = highPass.Step(shelf.Step(s[i]));
    return out;
}

// Power per DFT bin, summed over Hann frames at half overlap.
std::vector<double> PowerSpectrum(const std::vector<float>& s) {
    std::vector<double> power(kFrame / 2, 0.0);
    std::vector<std::complex<double>> a(kFrame);
    for (size_t start = 0; start < s.size(); start += kFrame / 2) {
        for (size_t i = 0; i < kFrame; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (kFrame - 1));
            // Frames that run past the clip's end are padded with zeros.
            a[i] = start + i < s.size() ? s[start + i] * w : 0.0;
        }
        // Radix-2 FFT.
        for (size_t i = 1, j = 0; i < kFrame; ++i) {
            // Steps j as a counter with mirrored bits, so i = 1 meets j = 2048; swapping only when
            // i < j exchanges each pair once.
            size_t bit = kFrame >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(a[i], a[j]);
        }
        for (size_t len = 2; len <= kFrame; len <<= 1) {
            const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
            const std::complex<double> step(std::cos(angle), std::sin(angle));
            for (size_t i = 0; i < kFrame; i += len) {
                std::complex<double> w(1.0, 0.0);
                for (size_t k = 0; k < len / 2; ++k) {
                    const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                    a[i + k] = u + v;
                    a[i + k + len / 2] = u - v;
                    w *= step;
                }
            }
        }
        for (size_t b = 0; b < kFrame / 2; ++b) power[b] += std::norm(a[b]);
    }
    return power;
}

// Bins are 48000 / 4096 = 11.72 Hz apart.
double BinHertz(size_t bin) { return static_cast<double>(bin) * kRate / kFrame; }

}  // namespace

double LoudestLufs(const std::vector<float>& samples) {
    const std::vector<double> k = KWeighted(samples);
    const size_t window = std::min(k.size(), static_cast<size_t>(0.4 * kRate));
    const size_t hop = static_cast<size_t>(0.1 * kRate);
    double loudest = 0.0;
    for (size_t start = 0; start + window <= k.size(); start += hop) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i) sum += k[i] * k[i];
        loudest = std::max(loudest, sum / static_cast<double>(window));
    }
    // The tiny addend keeps the logarithm finite: silence reads about -200.7.
    return -0.691 + 10.0 * std::log10(loudest + 1e-20);
}

double EnergyAbove(const std::vector<float>& samples, double hertz) {
    const std::vector<double> power = PowerSpectrum(samples);
    double above = 0.0, total = 0.0;
    // Bin 0, the constant offset, is left out of both sums.
    for (size_t b = 1; b < power.size(); ++b) {
        total += power[b];
        if (BinHertz(b) > hertz) above += power[b];
    }
    return above / total;
}

double Centroid(const std::vector<float>& samples) {
    const std::vector<double> power = PowerSpectrum(samples);
    double weighted = 0.0, total = 0.0;
    for (size_t b = 1; b < power.size(); ++b) {
        total += power[b];
        weighted += power[b] * BinHertz(b);
    }
    // Equal power at 1000 and 3000 Hz gives 2000.
    return weighted / total;
}

}  // namespace Korvel::Audio::ClipMeasures
