// The sound card, through SDL's queued audio: the game's thread pushes float
// stereo at 48 kHz and SDL converts and plays it on its own thread. The queue
// is kept about 50 ms ahead of the card. No SDL type leaves the .cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    // The default output device, or null with one log line when the machine
    // has none (the game then runs silently).
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    int FramesWanted(double realSeconds) override;
    void Write(const float* interleaved, int frames) override;

private:
    explicit SdlAudioDevice(uint32_t id) : id_(id) {}
    uint32_t id_;
};

}  // namespace engine
