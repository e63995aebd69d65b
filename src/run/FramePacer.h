// How long each frame of the window lasts: the display's rate, or 30 fps
// once no input has come for 5 s and the picture has stopped changing. The
// game's own clocks run on either way; only drawing slows down.
#pragma once

#include <cstdint>

namespace stratum {

class FramePacer {
public:
    static constexpr double IdleAfterSeconds = 5.0;
    static constexpr int IdleFps = 30;

    explicit FramePacer(int displayFps) : displayFps_(displayFps > 0 ? displayFps : 60) {}

    // Whether this frame's picture needs a signature: only once input has
    // been quiet long enough for it to matter.
    bool WantsSignature(double now, double lastInput) const { return now - lastInput >= IdleAfterSeconds; }
    // After a frame: the time now and of the last input (seconds, one
    // clock), and a hash of what the frame drew (ignored while input is
    // recent). The next frame's length, seconds.
    double FrameSeconds(double now, double lastInput, uint64_t signature);
    bool Idle() const { return idle_; }

private:
    int displayFps_;
    bool haveSignature_ = false;
    uint64_t signature_ = 0;
    bool idle_ = false;
};

}  // namespace stratum
