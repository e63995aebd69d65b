// A sound held in memory: mono float samples in [-1, 1] at the mixer's rate
// (48 kHz). A clip is immutable once made and shared by every source that
// plays it, so it is handed around as shared_ptr<const AudioClip>.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Samples per second of every clip and of the mix.
    static constexpr int SampleRate = 48000;

    AudioClip(std::string name, std::vector<float> samples);

    const std::string& Name() const { return name_; }
    const std::vector<float>& Samples() const { return samples_; }
    size_t Frames() const { return samples_.size(); }
    // The largest absolute sample.
    float Peak() const { return peak_; }
    // Seconds.
    double Length() const { return static_cast<double>(samples_.size()) / SampleRate; }

private:
    std::string name_;
    std::vector<float> samples_;
    float peak_ = 0.0f;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
