// The synthesised clips, listened to as numbers: each is there under the key
// the game plays, audible, below -1 dBFS, soft rather than shrill, starts and
// ends in silence; every effect is about as loud as the others; the refusals
// reach a small speaker; the music loop is 30-60 s and wraps without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/ClipMeasures.h"
#include "audio/SoundBank.h"

namespace Korvel::Audio {
namespace {

constexpr float kMinusOneDbfs = 0.891f;

float Peak(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    return peak;
}

double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// A brightness measure: the frequency of a sine with the same ratio of
// slope energy to energy. A shrill sound scores high.
double MeanFrequency(const std::vector<float>& s) {
    double energy = 0.0, slope = 0.0;
    for (size_t i = 1; i < s.size(); ++i) {
        energy += static_cast<double>(s[i]) * s[i];
        const double d = static_cast<double>(s[i]) - s[i - 1];
        slope += d * d;
    }
    return std::sqrt(slope / energy) * 48000.0 / (2.0 * 3.14159265358979);
}

TEST(SoundBankTest, EveryKeyTheGamePlaysHasItsClip) {
    std::set<std::string> keys;
    for (const auto& entry : SoundBank::Shipped().All()) keys.insert(entry.key);
    for (const char* key : {"TapButton", "TapPit", "ActionNotPossible", "SpentMoney", "SpawnMoney", "AddMoney",
                            "NotEnoughMoney", "SpentCrystal", "SpawnCrystal", "AddCrystal", "NotEnoughCrystal",
                            "bomb", "category", "expirience", "finish", "rockDig", "wake", "music", "storm0",
                            "storm1", "storm2"})
        EXPECT_TRUE(keys.count(key)) << key;
    ASSERT_EQ(SoundBank::Shipped().groups.size(), 1u);
    EXPECT_EQ(SoundBank::Shipped().groups[0].key, "storm");
    EXPECT_EQ(SoundBank::Shipped().groups[0].clips.size(), 3u);
}

TEST(SoundBankTest, EveryClipIsAudibleSoftBelowMinusOneDbfsAndStartsAndEndsInSilence) {
    for (const auto& [key, clip] : SoundBank::Shipped().All()) {
        SCOPED_TRACE(key);
        const std::vector<float>& s = clip->Samples();
        ASSERT_GT(s.size(), 480u);
        EXPECT_EQ(clip->Name(), key);
        EXPECT_GT(Peak(s), 0.15f) << "audible";
        EXPECT_GT(Rms(s), 0.01) << "not a lone blip";
        EXPECT_LT(Peak(s), kMinusOneDbfs);
        for (float x : s) ASSERT_TRUE(std::isfinite(x));
        EXPECT_LT(MeanFrequency(s), 3500.0) << "nothing shrill";
        if (key == "music") continue;  // a loop: its ends meet each other (below)
        EXPECT_LT(std::fabs(s.front()), 1e-3f) << "no step at the start";
        EXPECT_LT(std::fabs(s.back()), 1e-3f) << "no step at the end";
        // A smooth rise and fall: the first and last half millisecond stay
        // within a fifth of the peak.
        for (size_t i = 0; i < 24; ++i) {
            EXPECT_LT(std::fabs(s[i]), 0.2f * Peak(s)) << "start, sample " << i;
            EXPECT_LT(std::fabs(s[s.size() - 1 - i]), 0.2f * Peak(s)) << "end, sample " << i;
        }
    }
}

// Loudness as BS.1770 measures it (K-weighted), over each clip's loudest
// 400 ms: every effect within 3 LU of one target, so none jumps out.
TEST(SoundBankTest, EveryEffectIsWithinThreeLuOfTheTargetLoudness) {
    constexpr double kTargetLufs = -17.0;
    for (const auto& [key, clip] : SoundBank::Shipped().All()) {
        if (key == "music") continue;  // it plays under the effects
        const double lufs = ClipMeasures::LoudestLufs(clip->Samples());
        EXPECT_NEAR(lufs, kTargetLufs, 3.0) << key;
    }
    engine::AudioClipPtr music;
    for (const auto& entry : SoundBank::Shipped().sounds)
        if (entry.key == "music") music = entry.clip;
    EXPECT_LT(ClipMeasures::LoudestLufs(music->Samples()), kTargetLufs - 2.0) << "the music stays under";
}

// A phone's or laptop's speaker plays little under 500 Hz: most of a
// refusal's energy lies above it, and a low body under 300 Hz is kept for
// the "no" of a larger speaker.
TEST(SoundBankTest, TheRefusalsReachASmallSpeaker) {
    for (const auto& [key, clip] : SoundBank::Shipped().sounds) {
        if (key != "ActionNotPossible" && key != "NotEnoughMoney" && key != "NotEnoughCrystal") continue;
        SCOPED_TRACE(key);
        EXPECT_GT(ClipMeasures::EnergyAbove(clip->Samples(), 500.0), 0.5);
        EXPECT_GT(ClipMeasures::Centroid(clip->Samples()), 450.0);
        EXPECT_GT(1.0 - ClipMeasures::EnergyAbove(clip->Samples(), 300.0), 0.1) << "a low body";
    }
}

TEST(SoundBankTest, TheMusicLoopsFor30To60SecondsWithoutASeam) {
    engine::AudioClipPtr music;
    for (const auto& entry : SoundBank::Shipped().sounds)
        if (entry.key == "music") music = entry.clip;
    ASSERT_TRUE(music);
    EXPECT_GE(music->Length(), 30.0);
    EXPECT_LE(music->Length(), 60.0);
    const std::vector<float>& s = music->Samples();
    // The step across the wrap is no bigger than steps inside the loop are.
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    const float typical = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(s.front() - s.back()), typical);
    // And the slope carries on: the curve through the wrap bends no more
    // than it does inside.
    const float bend = std::fabs((s[1] - s[0]) - (s[0] - s.back()));
    float typicalBend = 0.0f;
    std::vector<float> bends;
    for (size_t i = 2; i < s.size(); i += 7) bends.push_back(std::fabs((s[i] - s[i - 1]) - (s[i - 1] - s[i - 2])));
    std::sort(bends.begin(), bends.end());
    typicalBend = bends[bends.size() * 999 / 1000];
    EXPECT_LE(bend, typicalBend);
    // Something plays at the wrap: the seam is not hidden in a silent gap.
    double around = 0.0;
    for (size_t i = s.size() - 4800; i < s.size(); ++i) around += std::fabs(s[i]);
    EXPECT_GT(around / 4800.0, 0.01);
}

TEST(SoundBankTest, TheBankIsTheSameEveryTime) {
    const SoundBank again = SoundBank::Synthesise();
    const auto a = SoundBank::Shipped().All();
    const auto b = again.All();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].clip->Samples(), b[i].clip->Samples()) << a[i].key;
}

}  // namespace
}  // namespace Korvel::Audio
