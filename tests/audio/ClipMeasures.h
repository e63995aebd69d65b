// Measures of a clip as a listener hears it, computed here independently of
// the synthesiser: loudness (ITU-R BS.1770 K-weighting, the loudest 400 ms
// window, in LUFS), the share of energy above a frequency and the spectral
// centroid (both from a plain DFT of 4096-sample Hann frames).
#pragma once

#include <vector>

namespace Korvel::Audio::ClipMeasures {

// K-weighted loudness of the loudest 400 ms window (100 ms hops), LUFS;
// a clip shorter than 400 ms is measured over its whole length.
double LoudestLufs(const std::vector<float>& samples);
// Fraction (0..1) of the clip's energy above `hertz`.
double EnergyAbove(const std::vector<float>& samples, double hertz);
// Energy-weighted mean frequency, Hz.
double Centroid(const std::vector<float>& samples);

}  // namespace Korvel::Audio::ClipMeasures
