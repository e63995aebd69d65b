/*
 * Compares each quiet frame's signature with the previous quiet frame's, so idling starts on the
 * second equal one and ends once they differ.
 */
#include "run/FramePacer.h"

#include <algorithm>

namespace stratum {

double FramePacer::FrameSeconds(double now, double lastInput, uint64_t signature) {
    if (!WantsSignature(now, lastInput)) {
        haveSignature_ = false;
        idle_ = false;
    } else {
        idle_ = haveSignature_ && signature == signature_;
        signature_ = signature;
        haveSignature_ = true;
    }
    return 1.0 / (idle_ ? std::min(IdleFps, displayFps_) : displayFps_);
}

}  // namespace stratum
