// Where the mix goes: interleaved stereo float frames at the mixer's rate.
// A device either pulls (the sound card: its own thread asks for each buffer
// as the card needs it, whatever the game's frame rate; SdlAudioDevice) or is
// pushed to (tests: the game's thread renders each frame as many frames as
// the real time told about; BufferAudioDevice). The listener asks which.
#pragma once

#include <functional>

namespace engine {

class AudioDevice {
public:
    static constexpr int Channels = 2;
    // Fills `frames` interleaved stereo frames. Called on the device's own
    // thread: it must not block for long or allocate.
    using Render = std::function<void(float* interleaved, int frames)>;

    virtual ~AudioDevice() = default;

    // True when the device calls back on its own thread (Start), false when
    // the game's thread pushes (FramesWanted, Write).
    virtual bool Pulls() const { return false; }
    // A pulling device starts calling `render`; it stops before it is
    // destroyed, so `render` need outlive only the device.
    virtual void Start(Render /*render*/) {}

    // A pushed device: frames to render now, given the real seconds since
    // the last call, and `frames` interleaved stereo frames.
    virtual int FramesWanted(double /*realSeconds*/) { return 0; }
    virtual void Write(const float* /*interleaved*/, int /*frames*/) {}
};

}  // namespace engine
