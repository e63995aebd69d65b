// The ear of the scene: it mixes its mixers for its device and passes the
// sum through a peak limiter, so sounds that meet add up without clipping.
//
// With a device that pulls (the sound card), mixing runs on the device's
// thread whenever the card wants sound, so it never waits for a game frame;
// the mixers are handed to that thread (AudioMixer::HandOver) and each game
// frame, last of all, the listener collects what they report. With a pushed
// device (tests' buffer) the game's thread mixes each frame as much as the
// real time that passed, exactly and repeatably. Without a device (no sound
// card) nothing is mixed and the game goes on silently; sources still start,
// end and are released on time.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioMixer;

class AudioListener : public Component {
public:
    // Highest peak the output reaches: -1 dBFS.
    static constexpr float Ceiling = 0.891f;
    // A pause fades out, and a resume back in, over this long (10 ms).
    static constexpr int PauseFadeFrames = 480;

    ~AudioListener() override;

    // Last in every frame, so this frame's plays are heard this frame.
    int ExecutionOrder() const override { return 1 << 20; }

    // Null: silent. A device that pulls starts calling at once.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice* Device() const { return device_.get(); }

    // Mixers are held until their owner lets go of them; then they drop out.
    void AddMixer(const std::shared_ptr<AudioMixer>& mixer);

    // Paused, the output fades to silence and every voice and transition
    // stands still where it was; resuming fades back in from there. Plays and
    // stops made meanwhile still apply. Any thread.
    void SetPaused(bool paused) { paused_.store(paused, std::memory_order_relaxed); }
    bool Paused() const { return paused_.load(std::memory_order_relaxed); }

    // The mixing side: renders `frames` interleaved stereo frames of every
    // mixer, limited. Never allocates.
    void Render(float* interleaved, int frames);
    // The highest peak of the sum before the limiter since the last call
    // (linear): over Ceiling, the limiter has had to work. Any thread.
    float TakeInputPeak() { return inputPeak_.exchange(0.0f, std::memory_order_relaxed); }
    // A pushed device: one frame's worth; `realSeconds` since the last call.
    void Pump(double realSeconds);

    void LateUpdate() override;

private:
    static constexpr int kChunk = 1024;
    bool Pulling() const { return device_ && device_->Pulls(); }
    // Owner's side: drops the mixers nobody else holds, and collects the rest.
    void Forget();
    void Collect();

    std::unique_ptr<AudioDevice> device_;
    // Held by the mixing side over a whole Render; the owner's side takes it
    // only to change the list, so it waits at most one mix.
    std::mutex mixersMutex_;
    std::vector<std::shared_ptr<AudioMixer>> mixers_;
    std::atomic<bool> paused_{false};
    std::atomic<float> inputPeak_{0.0f};
    std::vector<float> stereo_;  // Pump's, on the owner's side
    // Mixing side.
    std::array<float, kChunk> mono_{};
    float limiterGain_ = 1.0f;
    float pauseGain_ = 1.0f;
};

}  // namespace engine
