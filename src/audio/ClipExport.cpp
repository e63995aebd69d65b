/*
 * Turns audio clips into WAV files and PNG pictures on disk. WriteBank walks the shipped bank and
 * calls WriteWav, then WritePicture, for each entry, and stops at the first failure. A picture is
 * painted into one RGBA buffer: the waveform fills the top rows, then the samples around each
 * column are windowed, run through Fft and coloured row by row with Heat.
 */
#include "audio/ClipExport.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

#include "audio/SoundBank.h"
#include "engine/render/ImageWriter.h"

namespace Korvel::Audio {
namespace {

constexpr int kWidth = 640;
constexpr int kWaveHeight = 90;
constexpr int kSpectrumHeight = 170;
// Must stay a power of two, because Fft relies on it. A longer window separates close frequencies
// better but blurs when they happen.
constexpr int kFft = 2048;

template <typename T>
void Put(std::ofstream& out, T value) {
    // Writes the value's bytes as they lie in memory, so callers name T outright: Put(out, 1)
    // would deduce int and write four bytes where the field has two.
    out.write(reinterpret_cast<const char*>(&value), sizeof(T));  // little-endian host
}

// In-place radix-2 FFT; size a power of two.
void Fft(std::vector<std::complex<float>>& a) {
    const size_t n = a.size();
    // Bit-reversal reordering: j counts up in mirrored binary, its carry running from the top bit
    // down. For n = 8, i = 1 gives j = 4 and i = 3 gives j = 6. Swapping only when i < j keeps a
    // pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass merges neighbouring transforms of len / 2 values into one of len, in place, which
    // the reordering above makes possible.
    for (size_t len = 2; len <= n; len <<= 1) {
        const float angle = -2.0f * std::numbers::pi_v<float> / static_cast<float>(len);
        const std::complex<float> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> w(1.0f, 0.0f);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<float> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Dark blue through magenta and orange to pale yellow, for 0..1.
void Heat(float x, uint8_t* rgba) {
    x = std::clamp(x, 0.0f, 1.0f);
    const float r = std::clamp(1.6f * x, 0.0f, 1.0f);
    const float g = std::clamp(1.6f * x - 0.6f, 0.0f, 1.0f);
    const float b = std::clamp(0.35f + 1.2f * x * (1.0f - x) * 2.0f - 0.3f * x, 0.0f, 1.0f);
    rgba[0] = static_cast<uint8_t>(r * 255);
    rgba[1] = static_cast<uint8_t>(g * 255);
    rgba[2] = static_cast<uint8_t>(b * 255);
    rgba[3] = 255;
}

}  // namespace

bool ClipExport::WriteWav(const std::filesystem::path& file, const engine::AudioClip& clip) {
    std::ofstream out(file, std::ios::binary);
    const uint32_t dataBytes = static_cast<uint32_t>(clip.Frames() * 2);
    out.write("RIFF", 4);
    // The size leaves out the RIFF tag and this field itself: 44 header bytes less 8, plus the
    // samples.
    Put<uint32_t>(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put<uint32_t>(out, 16);
    Put<uint16_t>(out, 1);  // PCM
    Put<uint16_t>(out, 1);  // mono
    Put<uint32_t>(out, engine::AudioClip::SampleRate);
    Put<uint32_t>(out, engine::AudioClip::SampleRate * 2);
    Put<uint16_t>(out, 2);
    Put<uint16_t>(out, 16);
    out.write("data", 4);
    Put<uint32_t>(out, dataBytes);
    // Clamping comes first because a sample beyond full scale would not fit 16 bits: 1.5 becomes
    // 32767, not 49151.
    for (float s : clip.Samples())
        Put<int16_t>(out, static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    return static_cast<bool>(out);
}

bool ClipExport::WritePicture(const std::filesystem::path& file, const engine::AudioClip& clip) {
    const int height = kWaveHeight + kSpectrumHeight;
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth * height) * 4, 0);
    auto pixel = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * kWidth + x) * 4]; };
    const std::vector<float>& s = clip.Samples();
    const double perColumn = static_cast<double>(s.size()) / kWidth;

    // Waveform: the min-max span of each column, over a light background.
    for (int y = 0; y < kWaveHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = pixel(x, y);
            p[0] = p[1] = p[2] = 245;
            p[3] = 255;
        }
    const int mid = kWaveHeight / 2;
    const float half = static_cast<float>(kWaveHeight / 2 - 2);
    for (int x = 0; x < kWidth; ++x) {
        const size_t from = static_cast<size_t>(x * perColumn);
        // A clip with fewer samples than columns still gives each column one sample: with 320
        // samples, column 2 covers 1 to 2.
        const size_t to = std::max(from + 1, static_cast<size_t>((x + 1) * perColumn));
        // Starting both at 0 ties each span to the centre line, so silence and an empty clip draw
        // a flat line.
        float lo = 0.0f, hi = 0.0f;
        for (size_t i = from; i < std::min(to, s.size()); ++i) {
            lo = std::min(lo, s[i]);
            hi = std::max(hi, s[i]);
        }
        const int top = mid - static_cast<int>(std::lround(hi * half));
        const int bottom = mid - static_cast<int>(std::lround(lo * half));
        for (int y = std::max(0, top); y <= std::min(kWaveHeight - 1, bottom); ++y) {
            uint8_t* p = pixel(x, y);
            p[0] = 40, p[1] = 90, p[2] = 170;
        }
        for (int sign : {-1, 1}) {
            uint8_t* p = pixel(x, mid - sign * static_cast<int>(std::lround(0.891f * half)));
            p[0] = 220, p[1] = 80, p[2] = 80;
        }
    }

    // Spectrogram: a Hann-windowed FFT centred on each column.
    std::vector<float> window(kFft);
    for (int i = 0; i < kFft; ++i)
        window[static_cast<size_t>(i)] = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * i / (kFft - 1));
    std::vector<std::complex<float>> bins(kFft);
    const double lowHz = 40.0, highHz = 16000.0;
    for (int x = 0; x < kWidth; ++x) {
        const long centre = static_cast<long>((x + 0.5) * perColumn);
        for (int i = 0; i < kFft; ++i) {
            const long at = centre - kFft / 2 + i;
            // Near the clip's ends the window reaches past the samples; those places count as
            // silence.
            const float v = at >= 0 && at < static_cast<long>(s.size()) ? s[static_cast<size_t>(at)] : 0.0f;
            // Assigning a real number also clears the imaginary part left by the previous column's
            // transform.
            bins[static_cast<size_t>(i)] = v * window[static_cast<size_t>(i)];
        }
        Fft(bins);
        for (int row = 0; row < kSpectrumHeight; ++row) {
            const double f0 = lowHz * std::pow(highHz / lowHz, static_cast<double>(row) / kSpectrumHeight);
            const double f1 = lowHz * std::pow(highHz / lowHz, static_cast<double>(row + 1) / kSpectrumHeight);
            const int b0 = static_cast<int>(f0 * kFft / engine::AudioClip::SampleRate);
            // Low rows are narrower than a bin (row 0 spans 40 to about 41.4 Hz), so each takes at
            // least one.
            const int b1 = std::max(b0 + 1, static_cast<int>(f1 * kFft / engine::AudioClip::SampleRate));
            float power = 0.0f;
            // The loudest bin is used, not the mean, so a pure tone keeps its level in the wide
            // upper rows.
            for (int b = b0; b < b1 && b < kFft / 2; ++b) power = std::max(power, std::norm(bins[static_cast<size_t>(b)]));
            // Full scale: a sine of amplitude 1 peaks at (N/4)^2 with a Hann window.
            const float db = 10.0f * std::log10(power / (kFft * kFft / 16.0f) + 1e-12f);
            // Maps -90 dB to 0, -45 dB to 0.5 and 0 dB to 1; Heat clamps the rest, such as the
            // -120 dB of pure silence.
            Heat((db + 90.0f) / 90.0f, pixel(x, height - 1 - row));
        }
    }
    return engine::ImageWriter::WritePng(file.string(), kWidth, height, rgba);
}

int ClipExport::WriteBank(const std::filesystem::path& folder, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        error = "cannot make " + folder.string() + ": " + code.message();
        return -1;
    }
    int written = 0;
    for (const SoundBank::Entry& entry : SoundBank::Shipped().All()) {
        const std::filesystem::path wav = folder / (entry.key + ".wav");
        const std::filesystem::path png = folder / (entry.key + ".png");
        // A failed WAV skips its picture, and files written before the failure stay in the folder.
        if (!WriteWav(wav, *entry.clip) || !WritePicture(png, *entry.clip)) {
            error = "cannot write " + wav.string();
            return -1;
        }
        ++written;
    }
    return written;
}

}  // namespace Korvel::Audio
