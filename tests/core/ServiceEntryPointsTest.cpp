// The static sound and haptics entry points: with no service
// behind them they do nothing (and make nothing); with one plugged in, every
// call reaches it with its arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/AudioManager.h"
#include "core/VibrateManager.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "support/RecordingAudio.h"
#include "support/RecordingVibrator.h"

namespace stratum {
namespace {

using Korvel::Audio::AudioManager;
using Korvel::Audio::AudioSource;
using Korvel::Audio::EnAudioType;
using Korvel::Vibrate::VibrateManager;
using testing::RecordingAudio;
using testing::RecordingVibrator;

// Shared by the recording services through a pointer. Being global, it outlives every fixture's
// World, and SetUp empties it so that no case sees another's calls.
std::vector<std::string> calls;

// Adds nothing of its own; only its address matters, to check that Play hands back the very source
// the manager gave.
struct SourceStub : engine::AudioSource {};

class ServiceEntryPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view, std::string_view message) {
            // Ordinary messages are let through unrecorded, so an empty list means no warning or
            // worse from any tag.
            if (level >= engine::LogLevel::Warning) problems.emplace_back(message);
        });
    }
    void TearDown() override { engine::Log::SetCapture({}); }

    engine::World world;
    std::vector<std::string> problems;
};

TEST_F(ServiceEntryPointsTest, BuiltInSoundKeys) {
    const std::pair<std::string_view, std::string_view> keys[] = {
        {AudioManager::TAP_BUTTON, "TapButton"},
        {AudioManager::ACTION_NOT_POSSIBLE, "ActionNotPossible"},
        {AudioManager::SPENT_MONEY, "SpentMoney"},
        {AudioManager::SPAWN_MONEY, "SpawnMoney"},
        {AudioManager::ADD_MONEY, "AddMoney"},
        {AudioManager::NOT_ENOUGH_MONEY, "NotEnoughMoney"},
        {AudioManager::SPENT_CRYSTAL, "SpentCrystal"},
        {AudioManager::SPAWN_CRYSTAL, "SpawnCrystal"},
        {AudioManager::ADD_CRYSTAL, "AddCrystal"},
        {AudioManager::NOT_ENOUGH_CRYSTAL, "NotEnoughCrystal"},
    };
    for (const auto& [constant, text] : keys) EXPECT_EQ(constant, text);
    // The numbers are fixed as well as the names, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(EnAudioType::SOUND), 0);
    EXPECT_EQ(static_cast<int>(EnAudioType::MUSIC), 1);
}

TEST_F(ServiceEntryPointsTest, WithNoServicesEveryCallDoesNothingAndMakesNoObject) {
    // Counted before the first call, so a host object made on demand by any entry point would show
    // up as a difference.
    const size_t objects = world.ObjectCount();
    bool finished = false;
    AudioManager::PlayDefault("NoSuchSound");
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    // The source that comes back tests as false. The callback is dropped too, not run in place of
    // a sound that never played.
    EXPECT_FALSE(AudioManager::Play("bomb", EnAudioType::SOUND, false, [&] { finished = true; }));
    EXPECT_FALSE(AudioManager::PlayRandom("storm"));
    AudioManager::SetStateSound(true);
    EXPECT_FALSE(AudioManager::GetStateSound());
    EXPECT_FALSE(AudioManager::GetStateMusic());
    VibrateManager::VibratePop();
    VibrateManager::VibratePeek();
    VibrateManager::VibrateNope();
    VibrateManager::ChangeVibrate();
    EXPECT_FALSE(VibrateManager::IsVibrate());

    // Gives anything put off to a later frame the chance to show itself before the checks.
    world.Step(0.1);
    EXPECT_FALSE(finished);
    EXPECT_EQ(world.ObjectCount(), objects) << "no host object made just to do nothing";
    EXPECT_FALSE(AudioManager::HasInstance());
    EXPECT_FALSE(VibrateManager::HasInstance());
    EXPECT_TRUE(problems.empty());
}

TEST_F(ServiceEntryPointsTest, AnUnknownDefaultKeyOnThePlainManagerPlaysNothingAndRaisesNothing) {
    auto& plain = engine::GameObject::Create("audio").AddComponent<AudioManager>();
    AudioManager::PlayDefault("NoSuchSound");
    EXPECT_FALSE(AudioManager::Play("NoSuchSound"));
    // The entry points settle on the manager already in the scene instead of making a second one.
    EXPECT_EQ(&AudioManager::Instance(), &plain);
    // The one component is the manager itself; a sound being played would have needed a source
    // beside it.
    EXPECT_EQ(plain.gameObject().Components().size(), 1u) << "no source was added";
    EXPECT_TRUE(problems.empty());
}

TEST_F(ServiceEntryPointsTest, SoundCallsReachTheScenesManagerWithTheirArguments) {
    auto& manager = engine::GameObject::Create("audio").AddComponent<RecordingAudio>();
    manager.journal = &calls;
    auto* stub = &manager.gameObject().AddComponent<SourceStub>();
    manager.source = stub;
    // Reading Instance() here would look the manager up early, and the case would no longer show
    // that PlayDefault finds it.
    ASSERT_FALSE(AudioManager::HasInstance()) << "found by the entry points, not read in advance";

    AudioManager::PlayDefault(AudioManager::SPENT_MONEY);
    bool finished = false;
    const AudioSource source =
        AudioManager::Play("music", EnAudioType::MUSIC, true, [&] { finished = true; });
    EXPECT_EQ(source.Get(), stub);
    // Only Play has handed over a callback; PlayDefault leaves none behind.
    ASSERT_EQ(manager.afterFinish.size(), 1u) << "funcAfterFinish is handed through";
    manager.FinishAll();
    EXPECT_TRUE(finished);
    AudioManager::SetStateSound(true);
    AudioManager::SetStateMusic(false);
    EXPECT_TRUE(AudioManager::GetStateSound());
    EXPECT_FALSE(AudioManager::GetStateMusic());
    // Two entries only: this recorder does not journal the state setters, which are checked
    // through their getters instead.
    EXPECT_EQ(calls, (std::vector<std::string>{"sound SpentMoney", "play music music loop"}));

    // Removed at once and not at the end of the frame, so the very next call already has no
    // manager. It must do nothing again: neither use the dead instance nor make a new one.
    engine::DestroyImmediate(manager.gameObject());
    calls.clear();
    const size_t objects = world.ObjectCount();
    AudioManager::PlayDefault(AudioManager::SPENT_MONEY);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(world.ObjectCount(), objects);
}

TEST_F(ServiceEntryPointsTest, PlayRandomPlaysAMemberOfTheGroupOrIndexZeroOfAMissingOne) {
    auto& manager = engine::GameObject::Create("audio").AddComponent<RecordingAudio>();
    manager.journal = &calls;
    // A group of three has the members storm0 to storm2; the sound's name is the group's name
    // followed by the index.
    manager.groupSizes = {{"storm", 3}};
    // A fixed seed makes the draws repeatable. With 200 even draws among three members, the chance
    // of missing one is negligible, and an index of 3 would show up as an extra name.
    engine::Random::Seed(7);
    std::set<std::string> played;
    for (int i = 0; i < 200; ++i) {
        calls.clear();
        AudioManager::PlayRandom("storm", EnAudioType::SOUND, false, {});
        // Exactly one sound for each call, which also makes reading calls[0] valid.
        ASSERT_EQ(calls.size(), 1u);
        played.insert(calls[0]);
    }
    EXPECT_EQ(played, (std::set<std::string>{"play storm0", "play storm1", "play storm2"}));
    calls.clear();
    // No size is known for this group, so the index falls back to 0 and the call still goes out,
    // as rain0.
    AudioManager::PlayRandom("rain");
    EXPECT_EQ(calls, (std::vector<std::string>{"play rain0"}));
}

TEST_F(ServiceEntryPointsTest, VibrationReachesTheManagerOnlyWhileSwitchedOn) {
    auto& vibrator = engine::GameObject::Create("vibrate").AddComponent<RecordingVibrator>();
    vibrator.journal = &calls;
    // Starts from a known state, since ChangeVibrate below only flips the switch.
    vibrator.SetSwitch(false);
    VibrateManager::VibratePop();
    VibrateManager::VibratePeek();
    VibrateManager::VibrateNope();
    EXPECT_TRUE(calls.empty()) << "switched off";

    VibrateManager::ChangeVibrate();
    ASSERT_TRUE(VibrateManager::IsVibrate());
    VibrateManager::VibratePop();
    VibrateManager::VibratePeek();
    VibrateManager::VibrateNope();
    // The first entry comes from ChangeVibrate itself, which turned the switch from off to on; the
    // three calls made while it was off left nothing behind to be played later.
    EXPECT_EQ(calls, (std::vector<std::string>{"vibrate on", "vibrate pop", "vibrate peek", "vibrate nope"}));
}

}  // namespace
}  // namespace stratum
