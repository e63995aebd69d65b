// The background music: a relaxed loop at 100 beats a minute, sixteen bars
// of four beats (38.4 s) of marimba over a round bass with soft kick, shaker
// and woodblock. Notes that ring past the end are folded back onto the start,
// so the loop wraps without a seam.
#pragma once

#include <vector>

namespace Korvel::Audio {

class MusicLoop {
public:
    static constexpr double Bpm = 100.0;
    static constexpr int Bars = 16;
    static constexpr int BeatsPerBar = 4;
    // Seconds of one pass.
    static constexpr double Length = Bars * BeatsPerBar * 60.0 / Bpm;

    // Mono samples at 48 kHz, peak `peak`.
    static std::vector<float> Compose(double peak);
};

}  // namespace Korvel::Audio
