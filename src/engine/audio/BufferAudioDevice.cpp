/*
 * Turns elapsed time into whole frames and appends what is written to a buffer.
 */
#include "engine/audio/BufferAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

int BufferAudioDevice::FramesWanted(double realSeconds) {
    owed_ += realSeconds * AudioClip::SampleRate;
    const double whole = std::floor(owed_);
    // The fraction carries over: calls worth 0.5 frames each return 0, then 1.
    owed_ -= whole;
    return static_cast<int>(whole);
}

void BufferAudioDevice::Write(const float* interleaved, int frames) {
    samples_.insert(samples_.end(), interleaved, interleaved + static_cast<size_t>(frames) * Channels);
}

}  // namespace engine
