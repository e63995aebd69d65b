// A device that keeps everything it is sent, paced by the real time it is
// told about: the headless ear of the tests. Pushed to from the game's
// thread, so what it hears is the same on every run.
#pragma once

#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class BufferAudioDevice final : public AudioDevice {
public:
    int FramesWanted(double realSeconds) override;
    void Write(const float* interleaved, int frames) override;

    // Interleaved stereo, oldest first.
    const std::vector<float>& Samples() const { return samples_; }
    void Clear() { samples_.clear(); }

private:
    std::vector<float> samples_;
    double owed_ = 0.0;  // frames of real time not yet asked for
};

}  // namespace engine
