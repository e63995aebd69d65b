// The sound card, through SDL's audio callback: SDL's audio thread asks for
// each buffer (1024 frames, about 21 ms) as the card needs it and the
// listener mixes it there, so the sound goes on whatever the game's frame
// rate, a hidden window's included. Float stereo at 48 kHz; SDL converts.
// No SDL type leaves the .cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    // The default output device, or null with one log line when the machine
    // has none (the game then runs silently). A failed open leaves SDL's
    // audio subsystem up: shutting it down waits about 100 ms for SDL's
    // device-watching thread, and nobody should wait for a card that is not
    // there. The next Open shuts it down first, so a new driver choice holds.
    static std::unique_ptr<SdlAudioDevice> Open();
    // Closes the device (SDL's audio thread has stopped calling when this
    // returns) and shuts the subsystem down.
    ~SdlAudioDevice() override;

    bool Pulls() const override { return true; }
    void Start(Render render) override;

private:
    SdlAudioDevice() = default;
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t id_ = 0;
    Render render_;  // set before the device is unpaused; read only by SDL's thread afterwards
};

}  // namespace engine
