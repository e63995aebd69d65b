// The mixer heard through a buffer: snapshots and their transitions, sources
// that end and leave, loops, and sounds that meet without clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/BufferAudioDevice.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr int kRate = AudioClip::SampleRate;

AudioClipPtr Constant(float value, int frames, const char* name = "constant") {
    return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<size_t>(frames), value));
}

// Largest absolute sample in [from, to), with to cut back to the buffer's end. A range that starts
// past the end gives 0, so a check for silence means something only if enough was pumped to reach
// it.
float Peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

// A world with a listener on a buffer and one mixer with "Master" and a
// child group, "Default" and "Mute" snapshots.
class AudioMixerTest : public ::testing::Test {
protected:
    AudioMixerTest() {
        mixer = std::make_shared<AudioMixer>("Sound");
        child = mixer->AddGroup("Effects");
        mixer->AddSnapshot("Default", 1.0f);
        // Only entry 0, the master's volume, is zeroed. The child group must fall silent through
        // its parent.
        mixer->AddSnapshot("Mute", 1.0f).volumes[0] = 0.0f;
        GameObject& ear = world.CreateObject("Listener");
        listener = &ear.AddComponent<AudioListener>();
        auto buffer = std::make_unique<BufferAudioDevice>();
        // The listener takes ownership of the buffer below, so this plain pointer is kept for
        // reading the samples and is good only while the listener holds that device.
        device = buffer.get();
        listener->SetDevice(std::move(buffer));
        listener->AddMixer(mixer);
    }

    // Returns a source that is set up but not started; the tests call Play themselves. Group 0 is
    // the master group.
    AudioSource& Source(AudioClipPtr clip, int group = 0, bool loop = false) {
        AudioSource& source = world.CreateObject("Source").AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        source.SetOutput(mixer, group);
        return source;
    }

    // Mono view of what the device got.
    std::vector<float> Heard() const {
        std::vector<float> mono;
        // The device's samples are interleaved in pairs, so taking every second one leaves the
        // first channel, and index i of the result is frame i.
        for (size_t i = 0; i < device->Samples().size(); i += 2) mono.push_back(device->Samples()[i]);
        return mono;
    }

    World world;
    std::shared_ptr<AudioMixer> mixer;
    int child = 0;
    AudioListener* listener = nullptr;
    BufferAudioDevice* device = nullptr;
};

TEST_F(AudioMixerTest, AMutedSnapshotIsSilentOnceItsTransitionIsOver) {
    struct Case {
        float seconds;
        int group;
    };
    // The cases are an immediate change, a ramp on the master, and a longer ramp heard through the
    // child group, whose own volume "Mute" leaves alone.
    for (const Case& c : {Case{0.0f, 0}, Case{0.1f, 0}, Case{0.25f, child}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, group " << c.group);
        device->Clear();
        mixer->TransitionToSnapshot(*mixer->FindSnapshot("Default"), 0.0f);
        // Looping keeps the source playing throughout, so silence can come only from the snapshot
        // and not from the clip running out.
        AudioSource& source = Source(Constant(0.5f, kRate), c.group, true);
        source.Play();
        listener->Pump(0.05);
        mixer->TransitionToSnapshot(*mixer->FindSnapshot("Mute"), c.seconds);
        // Pumps 0.05 s beyond the transition to leave a tail to check. For the 0.1 s case the
        // transition ends at 0.15 s and the buffer at 0.2 s.
        listener->Pump(c.seconds + 0.05);
        const std::vector<float> heard = Heard();
        const size_t transitionEnd = static_cast<size_t>((0.05 + c.seconds) * kRate);
        EXPECT_GT(Peak(heard, 0, static_cast<size_t>(0.05 * kRate)), 0.4f) << "audible before";
        EXPECT_EQ(Peak(heard, transitionEnd + 256), 0.0f) << "silent after the transition";
        if (c.seconds > 0.0f) {
            // Half way through, about half as loud: a ramp, not a jump.
            const float middle = heard[static_cast<size_t>((0.05 + c.seconds / 2) * kRate)];
            // At the middle the master gain is about 0.5, and 0.5 of the clip's 0.5 is 0.25.
            EXPECT_NEAR(middle, 0.25f, 0.03f);
        }
        // Back to "Default" at once.
        mixer->TransitionToSnapshot(*mixer->FindSnapshot("Default"), 0.0f);
        device->Clear();
        listener->Pump(0.02);
        // The source was not started again: it kept playing while muted and is back at its full
        // 0.5 once the volume returns.
        EXPECT_NEAR(Peak(Heard()), 0.5f, 1e-4f);
        // A looping source would otherwise sound on into the next case.
        world.DestroyImmediate(source.gameObject());
    }
}

TEST_F(AudioMixerTest, ASourceWithoutClipOrOutputPlaysNothing) {
    AudioSource& noClip = Source(nullptr);
    noClip.Play();
    // Built by hand because Source() always sets an output.
    AudioSource& noOutput = world.CreateObject("Loose").AddComponent<AudioSource>();
    noOutput.clip = Constant(0.5f, 100);
    noOutput.Play();
    EXPECT_FALSE(noClip.IsPlaying());
    EXPECT_FALSE(noOutput.IsPlaying());
    listener->Pump(0.05);
    EXPECT_EQ(Peak(Heard()), 0.0f);
    // A Play that could not start leaves no entry in the played list either.
    EXPECT_TRUE(mixer->TakePlayed().empty());
}

TEST_F(AudioMixerTest, ASourceEndsWithItsClipAndLeavesTheMixer) {
    AudioSource& source = Source(Constant(0.5f, 1000));
    source.label = "blip";
    source.Play();
    EXPECT_EQ(mixer->VoiceCount(), 1u);
    // Pump takes seconds, so this is 2000 frames: the clip fills frames 0 to 999 and the other
    // 1000 must be silent.
    listener->Pump(2000.0 / kRate);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(mixer->VoiceCount(), 0u);
    const std::vector<float> heard = Heard();
    // Frame 999 is the clip's last and must still be loud, so the end is not cut short.
    EXPECT_GT(std::fabs(heard[999]), 0.4f);
    EXPECT_EQ(Peak(heard, 1000), 0.0f) << "nothing after the clip";
    const auto played = mixer->TakePlayed();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].label, "blip");
    EXPECT_EQ(played[0].group, "Sound/Master");
    EXPECT_FALSE(played[0].loop);
    // TakePlayed hands over its entries once; a second call finds the list empty.
    EXPECT_TRUE(mixer->TakePlayed().empty());
}

TEST_F(AudioMixerTest, DestroyingAPlayingSourceSilencesIt) {
    AudioSource& source = Source(Constant(0.5f, kRate), 0, true);
    source.Play();
    listener->Pump(0.01);
    world.DestroyImmediate(source.gameObject());
    // Checked before the next Pump: the voice leaves during destruction, not at the next mixing.
    EXPECT_EQ(mixer->VoiceCount(), 0u);
    device->Clear();
    listener->Pump(0.01);
    EXPECT_EQ(Peak(Heard()), 0.0f);
}

TEST_F(AudioMixerTest, ALoopWrapsWithoutAGap) {
    std::vector<float> ramp(480);
    // The values climb from 0.1 to just under 0.6, so each position has its own level and a wrap
    // that is off by some frames shows up, as does a gap of zeros.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.5f * static_cast<float>(i) / 480.0f + 0.1f;
    AudioSource& source = Source(std::make_shared<AudioClip>("ramp", ramp), 0, true);
    source.Play();
    // 1500 frames are three passes of 480 and 60 frames more. The second pass starts at frame 480
    // and the third at 960, so frame 977 must equal ramp[17]. Meeting ramp[0] at full level also
    // shows that the starting fade is not repeated at the wrap.
    listener->Pump(1500.0 / kRate);
    const std::vector<float> heard = Heard();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(heard[480], ramp[0]);
    EXPECT_FLOAT_EQ(heard[960 + 17], ramp[17]);
}

TEST_F(AudioMixerTest, EveryPlayStartsWithARampSoNothingClicks) {
    AudioSource& source = Source(Constant(0.8f, kRate));
    source.Play();
    listener->Pump(0.01);
    const std::vector<float> heard = Heard();
    EXPECT_LT(std::fabs(heard[0]), 0.01f);
    // A linear fade to 0.8 rises by 0.8 / kFadeInFrames a frame, which is the largest step
    // allowed. The ten frames past the fade cover the join to the steady level.
    for (int i = 1; i < AudioSource::kFadeInFrames + 10; ++i)
        EXPECT_LE(std::fabs(heard[i] - heard[i - 1]), 0.8f / AudioSource::kFadeInFrames + 1e-5f) << i;
}

TEST_F(AudioMixerTest, TwoSoundsAtOnceSumWithoutClipping) {
    // Alone, each passes untouched; together they would reach 1.5.
    AudioSource& a = Source(Constant(0.75f, kRate / 2));
    AudioSource& b = Source(Constant(0.75f, kRate / 2));
    a.Play();
    listener->Pump(0.1);
    EXPECT_NEAR(Heard().back(), 0.75f, 1e-5f);
    b.Play();
    // Both clips last 0.5 s. The first began at 0 and the second at 0.1 s, so they still overlap
    // at 0.3 s, where this Pump ends.
    listener->Pump(0.2);
    const std::vector<float> heard = Heard();
    EXPECT_LE(Peak(heard), AudioListener::Ceiling + 1e-6f);
    // Louder than either alone, held steadily at the ceiling.
    EXPECT_NEAR(heard.back(), AudioListener::Ceiling, 1e-3f);
    // After both end the limiter lets go: a single sound is itself again.
    listener->Pump(0.3);
    device->Clear();
    AudioSource& c = Source(Constant(0.5f, kRate));
    c.Play();
    listener->Pump(0.1);
    EXPECT_NEAR(Heard().back(), 0.5f, 1e-5f);
}

TEST_F(AudioMixerTest, GroupsMultiplyTheirParentsVolume) {
    AudioMixer::Snapshot& half = mixer->AddSnapshot("Half");
    half.volumes[0] = 0.5f;
    half.volumes[static_cast<size_t>(child)] = 0.5f;
    mixer->TransitionToSnapshot(half, 0.0f);
    // Read before any Pump, so a transition of 0 seconds has to take effect at once. The child's
    // 0.5 times the master's 0.5 gives 0.25, and the 0.8 clip below is then heard at 0.2.
    EXPECT_FLOAT_EQ(mixer->EffectiveVolume(child), 0.25f);
    AudioSource& source = Source(Constant(0.8f, kRate), child);
    source.Play();
    listener->Pump(0.05);
    EXPECT_NEAR(Heard().back(), 0.2f, 1e-5f);
    EXPECT_EQ(mixer->FindGroup("Effects"), child);
    EXPECT_EQ(mixer->FindGroup("Nope"), -1);
    EXPECT_EQ(mixer->FindSnapshot("Nope"), nullptr);
}

// Within its mixer a playing source moves to another group where it was;
// to another mixer it starts again from the beginning.
TEST_F(AudioMixerTest, ARerouteKeepsThePlaceWithinAMixerAndRestartsOnAnother) {
    AudioMixer::Snapshot& half = mixer->AddSnapshot("Half");
    half.volumes[static_cast<size_t>(child)] = 0.5f;
    mixer->TransitionToSnapshot(half, 0.0f);
    std::vector<float> ramp(kRate);
    // Rising from 0.2 to nearly 0.8 over one second, the level tells the position in the clip:
    // 0.26 at 0.1 s.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.2f + 0.6f * static_cast<float>(i) / kRate;
    AudioSource& source = Source(std::make_shared<AudioClip>("ramp", ramp));
    source.Play();
    listener->Pump(0.1);
    source.SetOutput(mixer, child);
    device->Clear();
    listener->Pump(0.01);
    // About 0.13 is expected. A restart would begin near 0 because of the fade, and an unchanged
    // group would give 0.26.
    EXPECT_NEAR(Heard().front(), 0.5f * ramp[static_cast<size_t>(0.1 * kRate)], 1e-3f) << "where it was, at half";
    auto other = std::make_shared<AudioMixer>("Other");
    listener->AddMixer(other);
    source.SetOutput(other, 0);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(mixer->VoiceCount(), 0u);
    EXPECT_EQ(other->VoiceCount(), 1u);
    device->Clear();
    listener->Pump(0.01);
    // Had the source kept its place, this would be about 0.27 at full volume.
    EXPECT_LT(std::fabs(Heard().front()), 0.01f) << "from the start, through its ramp";
    // The local mixer goes out of scope before the fixture's world does, so the source playing on
    // it is destroyed first.
    world.DestroyImmediate(source.gameObject());
}

TEST_F(AudioMixerTest, AListenerForgetsAMixerWhoseOwnerLetGo) {
    auto other = std::make_shared<AudioMixer>("Other");
    listener->AddMixer(other);
    other.reset();
    listener->Pump(0.01);  // must not touch the freed mixer
    // The fixture's own mixer is still attached but has no sources, so the buffer holds only
    // silence.
    EXPECT_EQ(Peak(Heard()), 0.0f);
}

}  // namespace
}  // namespace engine
