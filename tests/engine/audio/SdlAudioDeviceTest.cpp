// The real device path through SDL's "disk" driver, which writes what the
// sound card would have played to a file.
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

// Plays a 440 Hz tone for about 0.3 s of real time, with the mixer on its
// "Default" or its "Mute" snapshot, and returns what the card got.
std::vector<float> PlayThroughDisk(bool soundOn, const std::string& tag) {
    const stratum::testing::ScratchDir scratch("disk-audio-" + tag);
    const std::filesystem::path file = scratch.Path() / "card.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        World world;
        auto mixer = std::make_shared<AudioMixer>("Sound");
        mixer->AddSnapshot("Default");
        mixer->AddSnapshot("Mute", 0.0f);
        mixer->TransitionToSnapshot(*mixer->FindSnapshot(soundOn ? "Default" : "Mute"), 0.0f);
        AudioListener& listener = world.CreateObject("Listener").AddComponent<AudioListener>();
        auto device = SdlAudioDevice::Open();
        if (!device) return {};
        listener.SetDevice(std::move(device));
        listener.AddMixer(mixer);
        std::vector<float> tone(AudioClip::SampleRate);
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / 48000.0f);
        AudioSource& source = world.CreateObject("Source").AddComponent<AudioSource>();
        source.clip = std::make_shared<AudioClip>("tone", tone);
        source.loop = true;
        source.SetOutput(mixer, 0);
        source.Play();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end) {
            listener.Pump(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        world.DestroyImmediate(source.gameObject());
    }  // the device closes with the listener
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::vector<float> samples(std::filesystem::exists(file) ? std::filesystem::file_size(file) / sizeof(float) : 0);
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
    return samples;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(SdlAudioDeviceTest, TheCardHearsSoundWhenOnAndSilenceWhenMuted) {
    const std::vector<float> on = PlayThroughDisk(true, "on");
    ASSERT_GT(on.size(), 48000u / 10) << "the disk driver got at least 50 ms of stereo";
    EXPECT_GT(Peak(on), 0.4f);
    const std::vector<float> off = PlayThroughDisk(false, "off");
    ASSERT_GT(off.size(), 48000u / 10);
    EXPECT_EQ(Peak(off), 0.0f);
}

TEST(SdlAudioDeviceTest, NoDeviceMeansNoDeviceAndNoCrash) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(SdlAudioDevice::Open(), nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine
