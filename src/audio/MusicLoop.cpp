#include "audio/MusicLoop.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/Synth.h"

namespace Korvel::Audio {
namespace {

constexpr double kBeat = 60.0 / MusicLoop::Bpm;
constexpr double kBar = kBeat * MusicLoop::BeatsPerBar;

double Hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Two bars per chord: Cmaj7, Am7, Fmaj7, G6, played twice.
struct Chord {
    int bass;                 // root, MIDI
    std::array<int, 4> arp;   // marimba voicing, low to high
};
constexpr std::array<Chord, 4> kChords{{
    {48, {64, 67, 71, 72}},  // C
    {45, {64, 67, 69, 72}},  // Am7
    {41, {65, 69, 72, 76}},  // Fmaj7
    {43, {62, 67, 71, 74}},  // G6
}};

struct Note {
    int bar;
    double beat;
    int midi;
    double beats;
};
// The tune over the second pass.
constexpr std::array<Note, 30> kMelody{{
    {8, 0, 76, 1.5},  {8, 1.5, 74, 0.5},  {8, 2, 72, 2},
    {9, 0, 67, 1},    {9, 1, 72, 1},      {9, 2, 74, 1},   {9, 3, 76, 1},
    {10, 0, 72, 1.5}, {10, 1.5, 69, 0.5}, {10, 2, 67, 2},
    {11, 0, 69, 1},   {11, 1, 72, 1},     {11, 2, 76, 2},
    {12, 0, 77, 1.5}, {12, 1.5, 76, 0.5}, {12, 2, 72, 2},
    {13, 0, 69, 1},   {13, 1, 72, 1},     {13, 2, 74, 1},  {13, 3, 72, 1},
    {14, 0, 74, 1.5}, {14, 1.5, 71, 0.5}, {14, 2, 67, 2},
    {15, 0, 71, 1},   {15, 1, 74, 1},     {15, 2, 74, 1},  {15, 3, 79, 0.5}, {15, 3.5, 76, 0.5},
    {7, 3.5, 74, 0.5}, {7, 3, 72, 0.5},
}};

// A marimba bar: the fundamental, its tuned fourth harmonic and a faint
// tenth; low bars ring longer.
void Marimba(std::vector<float>& out, double start, int midi, double level) {
    const double decay = std::clamp(0.7 - (midi - 60) * 0.02, 0.25, 0.7);
    Synth::Strike(out, start, Hz(midi), level, decay, {{3.93, 0.18, 0.25}, {9.2, 0.04, 0.1}}, 0.0015);
}

void Bass(std::vector<float>& out, double start, int midi, double beats, double level) {
    Synth::Tone(out, start, beats * kBeat * 0.95, Hz(midi), Hz(midi), level, {0.35, 0.12}, 0.012, 0.06);
}

void Kick(std::vector<float>& out, double start, double level) {
    Synth::Tone(out, start, 0.22, 95.0, 45.0, level, {}, 0.003, 0.15);
}

void Shaker(std::vector<float>& out, double start, double level, uint32_t seed) {
    Synth::Noise(out, start, 0.07, level, 0.008, 0.02, Synth::Filter::BandPass, 6500.0, 5500.0, 1.2, seed);
}

void Woodblock(std::vector<float>& out, double start, double level) {
    Synth::Strike(out, start, 820.0, level, 0.035, {{2.7, 0.2, 0.5}}, 0.001);
}

}  // namespace

std::vector<float> MusicLoop::Compose(double peak) {
    const size_t length = Synth::Frames(Length);
    // Room for the last notes to ring out; folded back onto the start below.
    std::vector<float> out(length + Synth::Frames(10.0), 0.0f);
    uint32_t seed = 1;
    // A gentle, fixed human touch: the eighth notes' loudness varies a little.
    auto sway = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return 0.85 + 0.15 * static_cast<double>((seed >> 16) & 0xFF) / 255.0;
    };
    constexpr std::array<int, 8> kPattern{0, 2, 1, 3, 2, 1, 3, 2};
    for (int bar = 0; bar < Bars; ++bar) {
        const Chord& chord = kChords[static_cast<size_t>((bar / 2) % 4)];
        const double t0 = bar * kBar;
        const bool tune = bar >= 8;
        for (int eighth = 0; eighth < 8; ++eighth) {
            const int tone = chord.arp[static_cast<size_t>(kPattern[static_cast<size_t>(eighth)])];
            const double level = (eighth % 2 == 0 ? 0.30 : 0.22) * (tune ? 0.7 : 1.0) * sway();
            Marimba(out, t0 + eighth * kBeat / 2, tone, level);
        }
        // Bass: root, fifth on the and of two, root, then the fifth again.
        Bass(out, t0, chord.bass, 1.5, 0.34);
        Bass(out, t0 + 1.5 * kBeat, chord.bass + 7, 0.5, 0.22);
        Bass(out, t0 + 2 * kBeat, chord.bass, 1.0, 0.28);
        Bass(out, t0 + 3 * kBeat, chord.bass + (bar % 2 ? 7 : 12), 1.0, 0.22);
        // Percussion, light: kick on one and three, shaker on the off-beats,
        // a woodblock closing every second bar.
        Kick(out, t0, 0.32);
        Kick(out, t0 + 2 * kBeat, 0.22);
        for (int eighth = 1; eighth < 8; eighth += 2)
            Shaker(out, t0 + eighth * kBeat / 2, 0.10 * sway(), static_cast<uint32_t>(bar * 8 + eighth));
        if (bar % 2 == 1) Woodblock(out, t0 + 3.5 * kBeat, 0.10);
    }
    for (const Note& note : kMelody)
        Marimba(out, note.bar * kBar + note.beat * kBeat, note.midi + 12, note.beats >= 1.5 ? 0.36 : 0.30);

    // Fold the tail onto the start: what rings past the end is heard at the
    // start of the next pass, so the wrap is as smooth as any other moment.
    for (size_t i = length; i < out.size(); ++i) out[i - length] += out[i];
    out.resize(length);
    float highest = 0.0f;
    for (float s : out) highest = std::max(highest, std::fabs(s));
    const float scale = static_cast<float>(peak) / highest;
    for (float& s : out) s *= scale;
    return out;
}

}  // namespace Korvel::Audio
