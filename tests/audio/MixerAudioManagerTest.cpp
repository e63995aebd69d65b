// The audio manager in a small scene with a listener on a buffer: plays by
// key, releases each source after its clip, the switches through the
// mixers' snapshots, and the registry's look-up rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/MixerAudioManager.h"
#include "audio/SoundBank.h"
#include "core/SaveManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/BufferAudioDevice.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "support/StoredKeys.h"

namespace Korvel::Audio {
namespace {

constexpr int kRate = engine::AudioClip::SampleRate;

// Every sample has the same value, so the heard peak tells which clips play: 0.25 is `one`, 0.2 is
// `tune` and 0.45 is both.
engine::AudioClipPtr Constant(const std::string& name, float value, double seconds) {
    return std::make_shared<engine::AudioClip>(
        name, std::vector<float>(static_cast<size_t>(seconds * kRate), value));
}

// Builds a world whose listener writes into a buffer the tests can read. Load must run first,
// since it sets `manager` and `device`; Run then moves the world on, and RecentPeak and Sources
// tell what was heard and what is still attached.
class MixerAudioManagerTest : public ::testing::Test {
protected:
    // Stored switches go in before the scene starts, as a saved game's would.
    void Load(std::map<std::string, int> stored = {}) {
        // The T is the project name given to the save manager below, which prefixes each stored
        // key: Sound is kept as TSound.
        for (const auto& [key, value] : stored) world.store().SetInt("T" + key, value);
        auto buffer = std::make_unique<engine::BufferAudioDevice>();
        // Taken before the move below: the listener owns the device from there on, and this
        // pointer only looks at it.
        device = buffer.get();
        engine::GameObject& ear = world.CreateObject("Listener");
        ear.AddComponent<engine::AudioListener>().SetDevice(std::move(buffer));
        // Lets the listener outlive the scene load that follows.
        world.DontDestroyOnLoad(ear);
        world.RegisterScene("Main", [this](engine::SceneSteps& steps) {
            steps.Add([this] {
                engine::GameObject::Create("SaveManager").AddComponent<Save::SaveManager>().nameProject = "T";
                manager = &engine::GameObject::Create("AudioManager").AddComponent<MixerAudioManager>();
                // `storm1` is both a sound here and the group's member 1, under different clip
                // names, so a look-up shows which of the two wins.
                manager->sounds = {{"one", Constant("one", 0.25f, 0.5)},
                                   {"storm1", Constant("sounds storm1", 0.1f, 0.5)},
                                   {"tune", Constant("tune", 0.2f, 1.0)}};
                manager->groups = {{"storm", {Constant("g0", 0.3f, 0.2), Constant("g1", 0.3f, 0.2),
                                              Constant("g2", 0.3f, 0.2)}}};
                // The one built-in slot that is filled; the test of an empty slot counts on
                // SPENT_MONEY staying bare.
                manager->tapButton = Constant("tap", 0.5f, 0.1);
            });
        });
        world.LoadScene("Main");
    }

    // Frames of 1/60 s of real time; the game's clock may stand still.
    void Run(double seconds) {
        // Rounds to whole frames: 0.25 s is 15 frames, and a product a hair under a whole number
        // loses none.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) world.Step(1.0 / 60.0);
    }

    size_t Sources() const {
        size_t n = 0;
        for (const auto& c : manager->gameObject().Components())
            if (c->IsAlive() && dynamic_cast<engine::AudioSource*>(c.get())) ++n;
        return n;
    }

    // The last `seconds` the device heard, mono.
    float RecentPeak(double seconds) const {
        const auto& s = device->Samples();
        // Two samples a frame, one per channel, hence the doubling; a request longer than the
        // recording is cut to what there is.
        const size_t n = std::min(s.size(), static_cast<size_t>(seconds * kRate) * 2);
        float peak = 0.0f;
        for (size_t i = s.size() - n; i < s.size(); ++i) peak = std::max(peak, std::fabs(s[i]));
        return peak;
    }

    engine::World world;
    MixerAudioManager* manager = nullptr;
    engine::BufferAudioDevice* device = nullptr;
};

TEST_F(MixerAudioManagerTest, APlayIsHeardAndItsSourceReleasedAfterTheClipInRealTime) {
    Load();
    Run(0.1);
    engine::Time::SetTimeScale(0.0f);  // a paused game still releases its sounds
    bool finished = false;
    const AudioSource source = AudioManager::Play("one", EnAudioType::SOUND, false, [&] {
        finished = true;
        EXPECT_EQ(manager->playingSources.size(), 1u) << "the callback runs before the release";
    });
    ASSERT_TRUE(source);
    EXPECT_EQ(source->OutputMixer(), manager->soundMixer.get());
    EXPECT_EQ(manager->playingSources.size(), 1u);
    EXPECT_EQ(manager->playingSources[0].key, "one");
    // The checks fall at 0.25 s, 0.5 s and 0.6 s of play: the release is due at 0.55, the clip's
    // 0.5 plus 0.05 of grace, so they stand on either side of it.
    Run(0.25);
    EXPECT_NEAR(RecentPeak(0.1), 0.25f, 1e-4f);
    Run(0.25);  // the clip has ended; 0.05 s of grace is not over yet
    EXPECT_FALSE(finished);
    EXPECT_EQ(Sources(), 1u);
    Run(0.1);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(manager->playingSources.empty());
    EXPECT_EQ(Sources(), 0u);
    EXPECT_FALSE(source) << "the returned source reads as released";
    EXPECT_EQ(RecentPeak(0.05), 0.0f);
}

TEST_F(MixerAudioManagerTest, AKeyWithoutAClipPlaysNothing) {
    Load();
    bool finished = false;
    EXPECT_FALSE(AudioManager::Play("nothing here", EnAudioType::SOUND, false, [&] { finished = true; }));
    // The group has members 0 to 2, so 3 names none.
    EXPECT_FALSE(AudioManager::Play("storm", 3));
    AudioManager::PlayDefault("one");  // registered, but not one of the ten built-in keys
    AudioManager::PlayDefault(AudioManager::SPENT_MONEY);  // built in, slot empty here
    Run(1.0);
    EXPECT_FALSE(finished);
    EXPECT_EQ(Sources(), 0u);
    EXPECT_TRUE(manager->playingSources.empty());
    // The listener goes on writing silence with nothing to play: one second of two-channel frames.
    EXPECT_EQ(device->Samples().size(), static_cast<size_t>(kRate) * 2);
    EXPECT_EQ(RecentPeak(1.0), 0.0f);
}

TEST_F(MixerAudioManagerTest, TheRegistryPrefersSoundsThenGroupsInOrder) {
    Load();
    EXPECT_EQ(manager->GetClip("storm1")->Name(), "sounds storm1");
    // No sound has this key, so it falls through to the group name plus index: member 2 of
    // `storm`.
    EXPECT_EQ(manager->GetClip("storm2")->Name(), "g2");
    EXPECT_EQ(manager->GetClip("storm3"), nullptr);
    EXPECT_EQ(manager->GetClip("storm"), nullptr);
    EXPECT_EQ(manager->GetGroupSize("storm"), 3);
    EXPECT_EQ(manager->GetGroupSize("nope"), 0);
    EXPECT_EQ(manager->GetClipDefault("TapButton")->Name(), "tap");
    EXPECT_EQ(manager->GetClipDefault("one"), nullptr);
    EXPECT_EQ(AudioManager::Play("storm", 2)->clip->Name(), "g2");
}

TEST_F(MixerAudioManagerTest, PlayRandomPicksEachMemberAlikeAndAMissingGroupPlaysNothing) {
    Load();
    engine::Random::Seed(3);
    std::map<std::string, int> counts;
    for (int i = 0; i < 600; ++i) {
        const AudioSource source = AudioManager::PlayRandom("storm");
        ASSERT_TRUE(source);
        // No frame runs in this loop, so nothing is released and the last entry is the one just
        // started.
        ++counts[manager->playingSources.back().key];
    }
    // storm1 is in `sounds` too, and that clip wins.
    EXPECT_EQ(counts.size(), 3u);
    // 600 draws over three members expect 200 each with a standard deviation of about 11.5, so 45
    // is nearly four of them.
    for (const auto& [key, n] : counts) EXPECT_NEAR(n, 200, 45) << key;
    EXPECT_FALSE(AudioManager::PlayRandom("nope"));
}

TEST_F(MixerAudioManagerTest, DeleteByKeyStopsOnlyTheFirstStartedAndDeleteBySourceThatOne) {
    Load();
    // Two loops under one key, told apart by their Refs alone; the start order decides which one a
    // delete by key takes.
    const AudioSource first = AudioManager::Play("tune", EnAudioType::MUSIC, true);
    const AudioSource second = AudioManager::Play("tune", EnAudioType::MUSIC, true);
    const AudioSource other = AudioManager::Play("one", EnAudioType::SOUND, true);
    Run(0.1);
    AudioManager::Delete("tune");
    Run(0.05);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(second->IsPlaying());
    AudioManager::Delete(other);
    AudioManager::Delete("no such key");
    Run(0.05);
    EXPECT_FALSE(other);
    ASSERT_EQ(manager->playingSources.size(), 1u);
    EXPECT_EQ(manager->playingSources[0].source, second);
    EXPECT_NEAR(RecentPeak(0.02), 0.2f, 1e-4f);
    // A looping source lives on, well past its clip's length.
    Run(3.0);
    EXPECT_TRUE(second);
    EXPECT_NEAR(RecentPeak(0.5), 0.2f, 1e-4f);
}

TEST_F(MixerAudioManagerTest, SwitchingSoundOffMutesItsMixerAndOnRestoresItAtOnce) {
    Load();
    Run(0.05);
    EXPECT_TRUE(AudioManager::GetStateSound());
    // Nothing was stored, so a 1 here shows that the default was saved; -1 stands for no entry.
    EXPECT_EQ(world.store().GetInt("TSound").value_or(-1), 1) << "written back at start";
    AudioManager::Play("one", EnAudioType::SOUND, true);
    AudioManager::Play("tune", EnAudioType::MUSIC, true);
    Run(0.1);
    EXPECT_NEAR(RecentPeak(0.05), 0.45f, 1e-4f);

    AudioManager::SetStateSound(false);
    Run(0.1);
    EXPECT_FALSE(AudioManager::GetStateSound());
    EXPECT_EQ(world.store().GetInt("TSound").value_or(-1), 0);
    // The window is 0.01 s shorter than the run, so it holds nothing from before the switch.
    EXPECT_NEAR(RecentPeak(0.09), 0.2f, 1e-4f) << "the music goes on alone";
    AudioManager::SetStateMusic(false);
    Run(0.1);
    EXPECT_EQ(RecentPeak(0.09), 0.0f);
    // Muting works at the mixer, so the sources keep their place and can be heard again without a
    // new Play.
    EXPECT_EQ(manager->playingSources.size(), 2u) << "muted sources still play";

    AudioManager::SetStateSound(true);
    AudioManager::SetStateMusic(true);
    Run(1.0 / 60.0);
    EXPECT_EQ(world.store().GetInt("TSound").value_or(-1), 1);
    EXPECT_EQ(world.store().GetInt("TMusic").value_or(-1), 1);
    // One frame is about 0.017 s and the window its last 0.01, which leaves no room for a slow
    // fade-in.
    EXPECT_NEAR(RecentPeak(0.01), 0.45f, 1e-4f) << "restored at once";
}

// `stored` holds keys without the project prefix, which Load adds; `name` becomes the test's
// suffix.
struct SavedSwitches {
    std::map<std::string, int> stored;
    bool sound, music;
    const char* name;
};

class SavedSwitchesTest : public MixerAudioManagerTest, public ::testing::WithParamInterface<SavedSwitches> {};

TEST_P(SavedSwitchesTest, ApplyAtStartAndAreWrittenBack) {
    Load(GetParam().stored);
    AudioManager::Play("one", EnAudioType::SOUND, true);
    AudioManager::Play("tune", EnAudioType::MUSIC, true);
    Run(0.1);
    EXPECT_EQ(AudioManager::GetStateSound(), GetParam().sound);
    EXPECT_EQ(AudioManager::GetStateMusic(), GetParam().music);
    // The store is brought in line with the state: a stored 7 counts as off and comes back as 0.
    EXPECT_EQ(world.store().GetInt("TSound").value_or(-1), GetParam().sound ? 1 : 0);
    EXPECT_EQ(world.store().GetInt("TMusic").value_or(-1), GetParam().music ? 1 : 0);
    // 0.25 and 0.2 differ, so each of the four combinations has its own level: 0, 0.2, 0.25 or
    // 0.45.
    const float expected = (GetParam().sound ? 0.25f : 0.0f) + (GetParam().music ? 0.2f : 0.0f);
    EXPECT_NEAR(RecentPeak(0.05), expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Stored, SavedSwitchesTest,
                         ::testing::Values(SavedSwitches{{}, true, true, "NothingStored"},
                                           SavedSwitches{{{"Sound", 0}}, false, true, "SoundOff"},
                                           SavedSwitches{{{"Music", 0}, {"Sound", 1}}, true, false, "MusicOff"},
                                           SavedSwitches{{{"Music", 7}}, true, false, "MusicSeven"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixerAudioManagerTest, TheShippedBankPlaysEveryGameKey) {
    Load();
    // The fixture fills one built-in slot; the bank has to supply a clip for each key below.
    manager->UseBank(SoundBank::Shipped());
    for (const char* key : {"bomb", "category", "expirience", "finish", "rockDig", "wake"})
        EXPECT_TRUE(AudioManager::Play(key)) << key;
    EXPECT_TRUE(AudioManager::Play("music", EnAudioType::MUSIC, true));
    EXPECT_TRUE(AudioManager::PlayRandom("storm"));
    for (std::string_view key : {AudioManager::TAP_BUTTON, AudioManager::ACTION_NOT_POSSIBLE, AudioManager::SPENT_MONEY,
                                 AudioManager::SPAWN_MONEY, AudioManager::ADD_MONEY, AudioManager::NOT_ENOUGH_MONEY,
                                 AudioManager::SPENT_CRYSTAL, AudioManager::SPAWN_CRYSTAL, AudioManager::ADD_CRYSTAL,
                                 AudioManager::NOT_ENOUGH_CRYSTAL}) {
        // No frame passes between these plays, so each one must add exactly one entry to the list.
        const size_t before = manager->playingSources.size();
        AudioManager::PlayDefault(key);
        EXPECT_EQ(manager->playingSources.size(), before + 1) << key;
    }
    Run(0.5);
    // Eighteen sounds at once stay under the ceiling.
    EXPECT_LE(RecentPeak(0.5), engine::AudioListener::Ceiling + 1e-6f);
    EXPECT_GT(RecentPeak(0.5), 0.3f);
    Run(3.0);
    ASSERT_EQ(manager->playingSources.size(), 1u) << "only the music is left";
    EXPECT_EQ(manager->playingSources[0].key, "music");
    const auto played = manager->TakePlayed();
    // Six keys, the music, one storm and the ten built-in sounds make 18, in the order they were
    // started, so index 6 is the music.
    ASSERT_EQ(played.size(), 18u);
    EXPECT_EQ(played[0].label, "bomb");
    EXPECT_EQ(played[0].group, "Sound/Master");
    EXPECT_EQ(played[6].label, "music");
    EXPECT_EQ(played[6].group, "Music/Master");
    EXPECT_TRUE(played[6].loop);
}

}  // namespace
}  // namespace Korvel::Audio

namespace Korvel::Audio {
namespace {

// A bombs reward blasts a block every 0.03 s of game time, "bomb" with each:
// ten in 16 frames, or 45 when the game runs faster. The copies are thinned
// and staggered so their sum never reaches the limiter, which would duck
// everything else (the music) with it; the barrage is still heard as more
// than one blast.
namespace Key = stratum::testing::StoredKey;

// A hidden window pauses sound and music unless the player keeps them on; a
// pause fades out, holds the music where it was and picks it up from there.
TEST_F(MixerAudioManagerTest, AHiddenWindowPausesCleanlyUnlessThePlayerKeepsTheSound) {
    Load();
    Run(0.05);
    EXPECT_FALSE(manager->PlaysWhileHidden());
    // The argument is the same here and in the last check of this test; the player's choice alone
    // turns the answer.
    EXPECT_TRUE(MixerAudioManager::PausesWhenHidden(false));
    EXPECT_FALSE(MixerAudioManager::PausesWhenHidden(true));
    std::vector<float> ramp(kRate);  // a rising ramp: where it resumes shows where it stood
    // Rises from 0.1 by 0.5 a second, so a level tells a position: 0.2 s in reads about 0.2.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.1f + 0.5f * static_cast<float>(i) / kRate;
    manager->sounds.push_back({"ramp", std::make_shared<engine::AudioClip>("ramp", ramp)});
    AudioManager::Play("ramp", EnAudioType::MUSIC, true);
    Run(0.2);
    auto* listener = world.FindObjectOfType<engine::AudioListener>();
    const float before = device->Samples().back();
    listener->SetPaused(MixerAudioManager::PausesWhenHidden(false));
    Run(0.5);
    const auto& s = device->Samples();
    // Counts back the 0.5 s just run, two samples a frame, to the first sample after the pause.
    const size_t pausedAt = s.size() - static_cast<size_t>(0.5 * kRate) * 2;
    // Leaves out the first 0.05 s, where the fade is still heard.
    EXPECT_EQ(RecentPeak(0.45), 0.0f) << "silent once faded";
    // Compares neighbouring frames of one channel, hence the step of 2. The level is about 0.2, so
    // a hard cut would jump by that much in one frame.
    for (size_t i = pausedAt + 2; i < pausedAt + 2 * engine::AudioListener::PauseFadeFrames; i += 2)
        EXPECT_LE(std::fabs(s[i] - s[i - 2]), 0.7f / engine::AudioListener::PauseFadeFrames + 1e-4f) << "a fade, no step";
    listener->SetPaused(false);
    Run(0.1);
    // Resumed about where it stood: the fade-out's 10 ms on, not 0.5 s on.
    const float after = device->Samples()[pausedAt + static_cast<size_t>(0.5 * kRate) * 2 + 2 * 960];
    // Had the music run on through the pause, it would stand some 0.25 higher, far outside the
    // 0.01 allowed.
    EXPECT_NEAR(after, before + 0.5f * 0.04f, 0.01f);

    manager->SetPlayWhileHidden(true);
    EXPECT_EQ(world.store().GetInt("T" + std::string(Key::SoundWhileHidden)).value_or(-1), 1);
    EXPECT_FALSE(MixerAudioManager::PausesWhenHidden(false));
}

TEST_F(MixerAudioManagerTest, TheHiddenChoiceIsReadAtStart) {
    Load({{std::string(Key::SoundWhileHidden), 1}});
    Run(0.05);
    EXPECT_TRUE(manager->PlaysWhileHidden());
    EXPECT_FALSE(MixerAudioManager::PausesWhenHidden(false));
}

class BarrageTest : public MixerAudioManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(BarrageTest, StaysUnderTheLimiter) {
    const int copies = GetParam();
    Load();
    manager->UseBank(SoundBank::Shipped());
    auto* listener = world.FindObjectOfType<engine::AudioListener>();
    Run(0.5);
    // Drops the peak gathered so far, so the reading after the barrage covers the barrage alone.
    listener->TakeInputPeak();
    size_t mostVoices = 0;
    int started = 0;
    for (int frame = 0; frame < 16; ++frame) {
        // Spreads the copies evenly and starts the last in the last frame: of 10, none in the
        // first frame and one by the second; of 45, two and then five.
        for (; started < copies * (frame + 1) / 16; ++started) EXPECT_TRUE(AudioManager::Play("bomb"));
        Run(1.0 / 60.0);
        mostVoices = std::max(mostVoices, manager->soundMixer->VoiceCount());
    }
    Run(2.0);
    const float inputPeak = listener->TakeInputPeak();
    RecordProperty("input_peak_dbfs", std::to_string(20.0 * std::log10(inputPeak)));
    // Input no higher than the ceiling gives the limiter nothing to hold down.
    EXPECT_LE(inputPeak, engine::AudioListener::Ceiling) << 20.0 * std::log10(inputPeak) << " dBFS";
    EXPECT_GE(mostVoices, 3u) << "heard as a barrage, not one blast";
    const auto played = manager->TakePlayed();
    // Thinning may drop a copy from the mix, but not from the record of plays.
    EXPECT_EQ(std::count_if(played.begin(), played.end(), [](const auto& p) { return p.label == "bomb"; }), copies)
        << "every blast is still played as the game asked";
}

INSTANTIATE_TEST_SUITE_P(Bombs, BarrageTest, ::testing::Values(10, 45));

}  // namespace
}  // namespace Korvel::Audio
