// Where the mix goes: a sink of interleaved stereo float frames at the
// mixer's rate, asked each game frame how many frames it wants now. The
// desktop backend queues them on the sound card (SdlAudioDevice); tests keep
// them in a buffer (BufferAudioDevice).
#pragma once

namespace engine {

class AudioDevice {
public:
    static constexpr int Channels = 2;

    virtual ~AudioDevice() = default;
    // Frames to render now, given the real seconds since the last call.
    virtual int FramesWanted(double realSeconds) = 0;
    // `frames` interleaved stereo frames.
    virtual void Write(const float* interleaved, int frames) = 0;
};

}  // namespace engine
