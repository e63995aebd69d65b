// The ear of the scene: each frame, after every component has had its say,
// it mixes its mixers for as many frames as its device wants and sends them
// on. The sum passes a peak limiter, so sounds that meet add up without
// clipping. Without a device (no sound card) it mixes nothing and the game
// goes on silently; sources still start, end and are released on time.
//
// Runs on the game's thread; SDL's own queue is the only hand-over to the
// sound card's thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioMixer;

class AudioListener : public Component {
public:
    // Highest peak the output reaches: -1 dBFS.
    static constexpr float Ceiling = 0.891f;

    // Last in every frame, so this frame's plays are heard this frame.
    int ExecutionOrder() const override { return 1 << 20; }

    // Null: silent.
    void SetDevice(std::unique_ptr<AudioDevice> device) { device_ = std::move(device); }
    AudioDevice* Device() const { return device_.get(); }

    // Mixers are held weakly: a mixer whose owner is gone drops out.
    void AddMixer(const std::shared_ptr<AudioMixer>& mixer);

    // Renders `frames` interleaved stereo frames of every mixer, limited.
    void Render(float* interleaved, int frames);
    // One frame's worth for the device; `realSeconds` since the last call.
    void Pump(double realSeconds);

    void LateUpdate() override;

private:
    std::unique_ptr<AudioDevice> device_;
    std::vector<std::weak_ptr<AudioMixer>> mixers_;
    std::vector<float> mono_, stereo_;
    float limiterGain_ = 1.0f;
};

}  // namespace engine
