#include "audio/SoundBank.h"

#include <cmath>
#include <functional>
#include <future>
#include <memory>

#include "audio/MusicLoop.h"
#include "audio/Synth.h"
#include "engine/core/Async.h"

namespace Korvel::Audio {
namespace {

using Samples = std::vector<float>;
using Filter = Synth::Filter;

// Peaks, linear: sounds at -4 dBFS, the frequent tap softer, the music
// well below the effects it plays under.
constexpr double kSoundPeak = 0.63;
constexpr double kSoftPeak = 0.45;
constexpr double kPressPeak = 0.36;
constexpr double kMusicPeak = 0.40;

Samples Buffer(double seconds) {
    return Samples(Synth::Frames(seconds), 0.0f);
}

Samples TapButton() {
    Samples s = Buffer(0.09);
    Synth::Strike(s, 0.0, 1250.0, 1.0, 0.014, {{2.6, 0.2, 0.4}}, 0.0008);
    Synth::Noise(s, 0.0, 0.02, 0.25, 0.0005, 0.004, Filter::BandPass, 2500.0, 1800.0, 1.0, 11);
    Synth::Finish(s, kSoftPeak);
    return s;
}

// A finger pressing into soft ground: a short low knock under a muffled
// puff, softer than the button click it plays far more often than.
Samples TapPit() {
    Samples s = Buffer(0.12);
    Synth::Strike(s, 0.0, 300.0, 1.0, 0.022, {{1.9, 0.25, 0.5}}, 0.0015);
    Synth::Noise(s, 0.0, 0.06, 0.5, 0.001, 0.012, Filter::LowPass, 1400.0, 500.0, 0.7, 17);
    Synth::Finish(s, kPressPeak);
    return s;
}

// A cash-register tick: two short metallic strikes over a wooden knock.
Samples SpentMoney() {
    Samples s = Buffer(0.3);
    Synth::Strike(s, 0.0, 1760.0, 0.7, 0.04, {{2.76, 0.3, 0.5}, {5.4, 0.1, 0.3}});
    Synth::Strike(s, 0.075, 2350.0, 1.0, 0.06, {{2.76, 0.3, 0.5}, {5.4, 0.1, 0.3}});
    Synth::Strike(s, 0.0, 420.0, 0.5, 0.02, {});
    Synth::Finish(s, kSoundPeak);
    return s;
}

Samples SpentCrystal() {
    Samples s = Buffer(0.4);
    Synth::Strike(s, 0.0, 2637.0, 1.0, 0.09, {{2.0, 0.25, 0.6}, {3.0, 0.08, 0.4}});
    Synth::Strike(s, 0.0, 1318.5, 0.3, 0.05, {});
    Synth::Finish(s, kSoundPeak);
    return s;
}

// A coin: B5 then a ringing E6.
Samples AddMoney() {
    Samples s = Buffer(0.95);
    Synth::Strike(s, 0.0, 987.8, 0.6, 0.06, {{2.0, 0.3, 0.6}, {4.2, 0.1, 0.3}});
    Synth::Strike(s, 0.07, 1318.5, 1.0, 0.16, {{2.0, 0.3, 0.6}, {4.2, 0.12, 0.3}});
    Synth::Finish(s, kSoundPeak, 0.03);
    return s;
}

// A chime: G6, B6, D7 in quick succession.
Samples AddCrystal() {
    Samples s = Buffer(1.1);
    const double notes[] = {1568.0, 1975.5, 2349.3};
    for (int i = 0; i < 3; ++i)
        Synth::Strike(s, 0.055 * i, notes[i], 1.0 - 0.15 * i, 0.28, {{2.76, 0.15, 0.4}, {5.4, 0.04, 0.2}});
    Synth::Finish(s, kSoundPeak, 0.05);
    return s;
}

// A sprinkle: tiny strikes at scattered moments, pitches from a pentatonic
// set so they never clash.
Samples Sprinkle(const double* pitches, int count, double decay, uint32_t seed) {
    Samples s = Buffer(0.6);
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    for (int i = 0; i < 8; ++i) {
        const double at = 0.04 * i + 0.02 * next();
        const double pitch = pitches[static_cast<int>(next() * count) % count];
        Synth::Strike(s, at, pitch, 0.5 + 0.4 * next(), decay, {{2.0, 0.15, 0.5}});
    }
    Synth::Finish(s, kSoundPeak * 0.85, 0.03);
    return s;
}

Samples SpawnMoney() {
    const double pitches[] = {2093.0, 2349.3, 2637.0, 3136.0, 3520.0};
    return Sprinkle(pitches, 5, 0.03, 5);
}

Samples SpawnCrystal() {
    const double pitches[] = {1760.0, 2093.0, 2349.3, 2637.0, 3136.0};
    return Sprinkle(pitches, 5, 0.06, 9);
}

// "No": two short buzzes, the second a little lower, each sagging in
// pitch. The low body carries on a large speaker; a nasal layer two octaves
// up (over 500 Hz) is what a phone's or a laptop's small speaker plays.
Samples Buzz(double pitch) {
    Samples s = Buffer(0.38);
    for (int i = 0; i < 2; ++i) {
        const double from = 1.0 - 0.03 * i, to = 0.95 - 0.03 * i;
        Synth::Tone(s, 0.17 * i, 0.12, pitch * from, pitch * to, 0.6, {0.5, 0.33, 0.22, 0.12, 0.06}, 0.01, 0.04);
        Synth::Tone(s, 0.17 * i, 0.12, 4.0 * pitch * from, 4.0 * pitch * to, 0.7, {0.45, 0.3, 0.15}, 0.008, 0.04);
    }
    Synth::Finish(s, kSoundPeak * 0.8);
    return s;
}

// A dull knock that falls away: a low drop with a short falling mid tone
// (740 to 440 Hz) over it, so a small speaker still says "no".
Samples ActionNotPossible() {
    Samples s = Buffer(0.3);
    Synth::Tone(s, 0.0, 0.2, 190.0, 70.0, 0.6, {0.2}, 0.003, 0.14);
    Synth::Tone(s, 0.0, 0.16, 740.0, 440.0, 0.75, {0.4, 0.2}, 0.004, 0.1);
    Synth::Noise(s, 0.0, 0.06, 0.4, 0.001, 0.015, Filter::LowPass, 1400.0, 600.0, 0.7, 21);
    Synth::Finish(s, kSoundPeak);
    return s;
}

// Rock giving way: a few gritty bursts over a low knock.
Samples RockDig() {
    Samples s = Buffer(0.42);
    const double at[] = {0.0, 0.028, 0.065, 0.11, 0.17};
    for (int i = 0; i < 5; ++i)
        Synth::Noise(s, at[i], 0.09, 2.2 - 0.3 * i, 0.002, 0.02, Filter::BandPass, 1800.0 - 150.0 * i,
                     1100.0, 1.2, 31u + static_cast<uint32_t>(i));
    Synth::Tone(s, 0.0, 0.12, 140.0, 90.0, 0.25, {0.3}, 0.002, 0.08);
    Synth::Finish(s, kSoundPeak);
    return s;
}

// A muffled boom: darkening noise over a falling sub tone.
Samples Bomb() {
    Samples s = Buffer(1.8);
    Synth::Noise(s, 0.0, 1.8, 1.0, 0.006, 0.38, Filter::LowPass, 1100.0, 90.0, 0.8, 41);
    Synth::Tone(s, 0.0, 1.2, 72.0, 36.0, 0.8, {0.25}, 0.005, 0.8);
    Synth::Finish(s, kSoundPeak, 0.1);
    return s;
}

// Thunder: a crack of brighter noise, crackles, then a long low rumble.
Samples Thunder(uint32_t seed, double length, double crackAt, double brightness) {
    Samples s = Buffer(length);
    Synth::Noise(s, crackAt, 0.35, 0.7, 0.003, 0.07, Filter::LowPass, 2600.0 * brightness, 900.0, 0.7, seed);
    for (int i = 0; i < 3; ++i)
        Synth::Noise(s, crackAt + 0.06 + 0.09 * i + 0.02 * seed, 0.15, 0.45 - 0.1 * i, 0.002, 0.04,
                     Filter::LowPass, 1800.0 * brightness, 600.0, 0.7, seed * 7 + static_cast<uint32_t>(i));
    Synth::Noise(s, crackAt + 0.05, length - crackAt - 0.05, 2.6, 0.2, 0.7, Filter::LowPass, 420.0, 140.0, 0.6,
                 seed * 13);
    Synth::Finish(s, kSoundPeak, 0.15);
    return s;
}

// A rooster-like whistle: three short rising calls and a long one that
// swells and falls, with a little vibrato.
Samples Wake() {
    Samples s = Buffer(1.05);
    Synth::Tone(s, 0.00, 0.11, 880.0, 1150.0, 0.7, {0.12}, 0.015, 0.03);
    Synth::Tone(s, 0.14, 0.11, 1150.0, 1250.0, 0.75, {0.12}, 0.015, 0.03);
    Synth::Tone(s, 0.28, 0.11, 1250.0, 1180.0, 0.75, {0.12}, 0.015, 0.03);
    Synth::Tone(s, 0.43, 0.25, 1320.0, 1480.0, 0.9, {0.12}, 0.03, 0.02, 0.015, 6.0);
    Synth::Tone(s, 0.67, 0.36, 1480.0, 900.0, 0.9, {0.12}, 0.02, 0.2, 0.015, 6.0);
    Synth::Finish(s, kSoundPeak * 0.85, 0.03);
    return s;
}

// A short fanfare: C5 E5 G5, then C6 held over an E5-G5 bed.
Samples Finish() {
    Samples s = Buffer(1.5);
    const std::initializer_list<double> brass{0.5, 0.3, 0.15, 0.08};
    Synth::Tone(s, 0.00, 0.12, 523.3, 523.3, 0.6, brass, 0.015, 0.04);
    Synth::Tone(s, 0.12, 0.12, 659.3, 659.3, 0.6, brass, 0.015, 0.04);
    Synth::Tone(s, 0.24, 0.12, 784.0, 784.0, 0.6, brass, 0.015, 0.04);
    Synth::Tone(s, 0.36, 1.1, 1046.5, 1046.5, 0.7, brass, 0.02, 0.35, 0.006, 5.0);
    Synth::Tone(s, 0.36, 1.1, 659.3, 659.3, 0.3, {0.3, 0.1}, 0.04, 0.4);
    Synth::Tone(s, 0.36, 1.1, 784.0, 784.0, 0.3, {0.3, 0.1}, 0.04, 0.4);
    Synth::Finish(s, kSoundPeak, 0.05);
    return s;
}

// A rising arpeggio of marimba-like strikes: C5 E5 G5 C6 E6.
Samples Expirience() {
    Samples s = Buffer(1.0);
    const double notes[] = {523.3, 659.3, 784.0, 1046.5, 1318.5};
    for (int i = 0; i < 5; ++i)
        Synth::Strike(s, 0.07 * i, notes[i], 0.7 + 0.06 * i, 0.22, {{3.93, 0.15, 0.25}}, 0.0015);
    Synth::Finish(s, kSoundPeak, 0.05);
    return s;
}

// A swish: noise through a band that sweeps up as it swells and fades.
Samples Category() {
    Samples s = Buffer(0.5);
    Synth::Noise(s, 0.0, 0.5, 0.8, 0.2, 0.12, Filter::BandPass, 450.0, 2600.0, 1.6, 51);
    Synth::Finish(s, kSoundPeak * 0.9, 0.05);
    return s;
}

engine::AudioClipPtr Clip(const std::string& key, Samples samples) {
    return std::make_shared<const engine::AudioClip>(key, std::move(samples));
}

}  // namespace

SoundBank SoundBank::Synthesise() {
    SoundBank bank;
    // Each effect's level, in dB, brings its loudest 400 ms to about -17 LUFS
    // (K-weighted), so no effect stands out of the others; rockDig stops
    // short of it at its peak, the thunder needs none, the music plays under.
    struct Recipe {
        const char* key;
        std::function<Samples()> make;
        double levelDb = 0.0;
    };
    const Recipe recipes[] = {
        {"TapButton", TapButton, 4.9},
        {"TapPit", TapPit, 4.3},  // a little under the others: it comes with every tap
        {"ActionNotPossible", ActionNotPossible, -0.8},
        {"SpentMoney", SpentMoney, -2.1},
        {"SpawnMoney", SpawnMoney, -2.4},
        {"AddMoney", AddMoney, -2.0},
        {"NotEnoughMoney", [] { return Buzz(146.8); }, -2.0},
        {"SpentCrystal", SpentCrystal, -2.0},
        {"SpawnCrystal", SpawnCrystal, -3.3},
        {"AddCrystal", AddCrystal, -4.2},
        {"NotEnoughCrystal", [] { return Buzz(164.8); }, -2.1},
        {"rockDig", RockDig, 2.0},
        {"bomb", Bomb, -3.5},
        {"wake", Wake, -9.0},
        {"finish", Finish, -5.6},
        {"expirience", Expirience, -2.1},
        {"category", Category, 1.4},
        {"music", [] { return MusicLoop::Compose(kMusicPeak); }},
    };
    // Each recipe is a pure function of its own parameters, so they run side
    // by side (the music alone takes most of the time) and the samples are
    // the same as one after the other (as they run where there are no threads).
    std::vector<std::future<Samples>> made;
    for (const Recipe& recipe : recipes)
        made.push_back(engine::Async([&recipe] {
            Samples samples = recipe.make();
            const float gain = static_cast<float>(std::pow(10.0, recipe.levelDb / 20.0));
            for (float& x : samples) x *= gain;
            return samples;
        }));
    std::future<Samples> thunder[] = {
        engine::Async([] { return Thunder(3, 2.4, 0.0, 1.0); }),
        engine::Async([] { return Thunder(5, 2.8, 0.02, 0.8); }),
        engine::Async([] { return Thunder(8, 2.2, 0.0, 1.2); }),
    };
    for (size_t i = 0; i < made.size(); ++i)
        bank.sounds.push_back({recipes[i].key, Clip(recipes[i].key, made[i].get())});
    Group storm{"storm", {}};
    for (size_t i = 0; i < std::size(thunder); ++i) {
        const std::string key = "storm" + std::to_string(i);
        storm.clips.push_back(Clip(key, thunder[i].get()));
    }
    bank.groups.push_back(std::move(storm));
    return bank;
}

const SoundBank& SoundBank::Shipped() {
    static const SoundBank bank = Synthesise();
    return bank;
}

std::vector<SoundBank::Entry> SoundBank::All() const {
    std::vector<Entry> all = sounds;
    for (const Group& group : groups)
        for (size_t i = 0; i < group.clips.size(); ++i)
            all.push_back({group.key + std::to_string(i), group.clips[i]});
    return all;
}

}  // namespace Korvel::Audio
