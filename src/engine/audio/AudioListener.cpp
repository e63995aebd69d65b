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
constexpr float kPauseStep = 1.0f / AudioListener::PauseFadeFrames;
// A long stall must not make the next frame mix seconds of sound.
constexpr int kMaxFramesPerPump = AudioClip::SampleRate / 4;

}  // namespace

AudioListener::~AudioListener() {
    // The device's thread stops calling Render before anything it reads goes.
    const bool pulled = Pulling();
    device_.reset();
    if (pulled)
        for (const auto& mixer : mixers_) mixer->TakeBack();
}

void AudioListener::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (Pulling()) {
        device_.reset();
        for (const auto& mixer : mixers_) mixer->TakeBack();
    }
    device_ = std::move(device);
    if (!Pulling()) return;
    for (const auto& mixer : mixers_) mixer->HandOver();
    device_->Start([this](float* interleaved, int frames) { Render(interleaved, frames); });
}

void AudioListener::AddMixer(const std::shared_ptr<AudioMixer>& mixer) {
    Forget();
    if (std::find(mixers_.begin(), mixers_.end(), mixer) != mixers_.end()) return;
    if (Pulling()) mixer->HandOver();  // the device's thread has not seen it yet
    std::lock_guard lock(mixersMutex_);
    mixers_.push_back(mixer);
}

void AudioListener::Forget() {
    // Only the owner's side copies these pointers, so a count of one is ours alone.
    const auto unheld = [](const std::shared_ptr<AudioMixer>& mixer) { return mixer.use_count() == 1; };
    if (std::none_of(mixers_.begin(), mixers_.end(), unheld)) return;
    std::vector<std::shared_ptr<AudioMixer>> dropped;
    {
        std::lock_guard lock(mixersMutex_);
        for (auto& mixer : mixers_)
            if (unheld(mixer)) dropped.push_back(std::move(mixer));
        std::erase(mixers_, nullptr);
    }
    for (const auto& mixer : dropped) mixer->TakeBack();  // freed here, on the owner's thread
}

void AudioListener::Collect() {
    for (const auto& mixer : mixers_) mixer->Collect();
}

void AudioListener::Render(float* interleaved, int frames) {
    std::lock_guard lock(mixersMutex_);
    const bool paused = paused_.load(std::memory_order_relaxed);
    while (frames > 0) {
        const int n = std::min(frames, kChunk);
        if (paused && pauseGain_ == 0.0f) {
            for (const auto& mixer : mixers_) mixer->Drain();
            std::fill(interleaved, interleaved + 2 * n, 0.0f);
        } else {
            std::fill(mono_.begin(), mono_.begin() + n, 0.0f);
            for (const auto& mixer : mixers_) mixer->MixAdd(mono_.data(), n);
            // Instant attack (the gain drops to exactly what keeps the peak
            // at the ceiling), linear release back to unity.
            const float pauseTarget = paused ? 0.0f : 1.0f;
            float peak = 0.0f;
            for (int i = 0; i < n; ++i) {
                const float x = mono_[static_cast<size_t>(i)];
                peak = std::max(peak, std::fabs(x));
                limiterGain_ = std::min(1.0f, limiterGain_ + kRelease);
                const float level = std::fabs(x) * limiterGain_;
                if (level > Ceiling) limiterGain_ = Ceiling / std::fabs(x);
                if (pauseGain_ != pauseTarget)
                    pauseGain_ = paused ? std::max(0.0f, pauseGain_ - kPauseStep) : std::min(1.0f, pauseGain_ + kPauseStep);
                const float y = x * limiterGain_ * pauseGain_;
                interleaved[2 * i] = y;
                interleaved[2 * i + 1] = y;
            }
            float seen = inputPeak_.load(std::memory_order_relaxed);
            while (peak > seen && !inputPeak_.compare_exchange_weak(seen, peak, std::memory_order_relaxed)) {}
        }
        interleaved += 2 * n;
        frames -= n;
    }
}

void AudioListener::Pump(double realSeconds) {
    if (!device_ || device_->Pulls()) return;
    Forget();
    const int frames = std::min(device_->FramesWanted(realSeconds), kMaxFramesPerPump);
    if (frames > 0) {
        stereo_.resize(static_cast<size_t>(frames) * AudioDevice::Channels);
        Render(stereo_.data(), frames);
        device_->Write(stereo_.data(), frames);
    }
    Collect();
}

void AudioListener::LateUpdate() {
    if (Pulling()) {
        Forget();
        Collect();
    } else {
        Pump(Time::unscaledDeltaTime());
    }
}

}  // namespace engine
