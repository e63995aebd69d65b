#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// The limiter lets go over about 50 ms.
constexpr float kRelease = 1.0f / (0.05f * AudioClip::SampleRate);
// A long stall must not make the next frame mix seconds of sound.
constexpr int kMaxFramesPerPump = AudioClip::SampleRate / 4;

}  // namespace

void AudioListener::AddMixer(const std::shared_ptr<AudioMixer>& mixer) {
    std::erase_if(mixers_, [](const std::weak_ptr<AudioMixer>& m) { return m.expired(); });
    for (const auto& m : mixers_)
        if (m.lock() == mixer) return;
    mixers_.push_back(mixer);
}

void AudioListener::Render(float* interleaved, int frames) {
    mono_.assign(static_cast<size_t>(frames), 0.0f);
    for (const auto& weak : mixers_)
        if (std::shared_ptr<AudioMixer> mixer = weak.lock()) mixer->MixAdd(mono_.data(), frames);
    // Instant attack (the gain drops to exactly what keeps the peak at the
    // ceiling), linear release back to unity.
    for (int i = 0; i < frames; ++i) {
        const float x = mono_[static_cast<size_t>(i)];
        limiterGain_ = std::min(1.0f, limiterGain_ + kRelease);
        const float level = std::fabs(x) * limiterGain_;
        if (level > Ceiling) limiterGain_ = Ceiling / std::fabs(x);
        const float y = x * limiterGain_;
        interleaved[2 * i] = y;
        interleaved[2 * i + 1] = y;
    }
}

void AudioListener::Pump(double realSeconds) {
    if (!device_) return;
    const int frames = std::min(device_->FramesWanted(realSeconds), kMaxFramesPerPump);
    if (frames <= 0) return;
    stereo_.resize(static_cast<size_t>(frames) * AudioDevice::Channels);
    Render(stereo_.data(), frames);
    device_->Write(stereo_.data(), frames);
}

void AudioListener::LateUpdate() {
    Pump(Time::unscaledDeltaTime());
}

}  // namespace engine
