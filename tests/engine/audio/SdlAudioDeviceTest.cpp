// The real device path through SDL's "disk" driver, which writes what the
// sound card would have played to a file at the card's pace. The game's
// thread runs its frames at different rates, down to a hidden window's four
// a second: the card must hear the music without a gap all the same.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/scene/World.h"
#include "support/ScratchDir.h"

namespace engine {
namespace {

constexpr int kRate = AudioClip::SampleRate;

struct Run {
    bool soundOn = true;
    int framesPerSecond = 60;  // how often the game's thread runs a frame
    double seconds = 0.3;
    bool pauseHalfWay = false;
};

// Plays a looping 440 Hz tone for `run.seconds` of real time, with the mixer
// on its "Default" or its "Mute" snapshot, and returns what the card got
// (mono: the left channel).
std::vector<float> PlayThroughDisk(const Run& run, const std::string& tag) {
    const stratum::testing::ScratchDir scratch("disk-audio-" + tag);
    const std::filesystem::path file = scratch.Path() / "card.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        auto mixer = std::make_shared<AudioMixer>("Sound");
        mixer->AddSnapshot("Default");
        mixer->AddSnapshot("Mute", 0.0f);
        mixer->TransitionToSnapshot(*mixer->FindSnapshot(run.soundOn ? "Default" : "Mute"), 0.0f);
        World world;
        AudioListener& listener = world.CreateObject("Listener").AddComponent<AudioListener>();
        auto device = SdlAudioDevice::Open();
        if (!device) return {};
        listener.SetDevice(std::move(device));
        listener.AddMixer(mixer);
        // 440 whole cycles a second: the loop wraps without a seam.
        std::vector<float> tone(kRate);
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / kRate);
        AudioSource& source = world.CreateObject("Source").AddComponent<AudioSource>();
        source.clip = std::make_shared<AudioClip>("tone", tone);
        source.loop = true;
        source.SetOutput(mixer, 0);
        source.Play();
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::duration<double>(run.seconds);
        const auto frame = std::chrono::duration<double>(1.0 / run.framesPerSecond);
        for (auto next = start; next < end; next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame)) {
            if (run.pauseHalfWay) listener.SetPaused(next - start > (end - start) / 2);
            world.Step(1.0 / run.framesPerSecond);
            std::this_thread::sleep_until(next);
        }
        world.DestroyImmediate(source.gameObject());
    }  // the device closes with the listener
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::vector<float> stereo(std::filesystem::exists(file) ? std::filesystem::file_size(file) / sizeof(float) : 0);
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(stereo.data()), static_cast<std::streamsize>(stereo.size() * sizeof(float)));
    std::vector<float> mono;
    for (size_t i = 0; i < stereo.size(); i += 2) mono.push_back(stereo[i]);
    return mono;
}

float Peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

struct Sounding {
    size_t first = 0, last = 0;  // the first and last audible frames
    size_t longestGap = 0;       // frames of silence between them
};

Sounding Measure(const std::vector<float>& mono) {
    constexpr float kSilent = 1e-4f;
    Sounding s;
    bool begun = false;
    size_t gap = 0;
    for (size_t i = 0; i < mono.size(); ++i) {
        if (std::fabs(mono[i]) >= kSilent) {
            if (!begun) s.first = i;
            else s.longestGap = std::max(s.longestGap, gap);
            begun = true;
            gap = 0;
            s.last = i;
        } else {
            ++gap;
        }
    }
    return s;
}

TEST(SdlAudioDeviceTest, TheCardHearsSoundWhenOnAndSilenceWhenMuted) {
    const std::vector<float> on = PlayThroughDisk({}, "on");
    ASSERT_GT(on.size(), kRate / 20u) << "the disk driver got at least 50 ms";
    EXPECT_GT(Peak(on), 0.4f);
    const std::vector<float> off = PlayThroughDisk({.soundOn = false}, "off");
    ASSERT_GT(off.size(), kRate / 20u);
    EXPECT_EQ(Peak(off), 0.0f);
}

// The card asks on its own thread, so the game's frame rate does not matter:
// at 60 fps, idle at 30 and hidden at 4, no gap longer than 10 ms.
TEST(SdlAudioDeviceTest, TheMusicNeverChopsWhateverTheFrameRate) {
    for (const int fps : {60, 30, 4}) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second");
        const std::vector<float> heard = PlayThroughDisk({.framesPerSecond = fps, .seconds = 0.6}, "pace");
        const Sounding s = Measure(heard);
        ASSERT_GT(s.last, s.first + kRate * 3 / 10) << "at least 0.3 s heard";
        EXPECT_LE(s.longestGap, static_cast<size_t>(kRate / 100)) << "a gap of " << 1000.0 * s.longestGap / kRate << " ms";
    }
}

TEST(SdlAudioDeviceTest, APauseFadesOutAndStaysSilent) {
    const std::vector<float> heard = PlayThroughDisk({.framesPerSecond = 30, .seconds = 0.6, .pauseHalfWay = true}, "pause");
    const Sounding s = Measure(heard);
    ASSERT_GT(s.last, s.first + kRate / 5);
    EXPECT_LE(s.longestGap, static_cast<size_t>(kRate / 100)) << "continuous until the pause";
    EXPECT_GT(heard.size(), s.last + kRate / 10) << "silent for the paused half";
    // The fade: the last 10 ms before silence fall away smoothly, no step.
    EXPECT_LT(std::fabs(heard[s.last]), 0.05f);
}

TEST(SdlAudioDeviceTest, NoDeviceMeansNoDeviceAndNoCrash) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(SdlAudioDevice::Open(), nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine
