// The window's frame pacing: the display's rate, and 30 fps only once input
// and the picture have both been still long enough.
#include "run/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace stratum {
namespace {

TEST(FramePacerTest, ThirtyFramesASecondOnlyOnceNothingMovesAndNoInputCameForFiveSeconds) {
    struct Step {
        double now, lastInput;
        uint64_t signature;
        double frame;
    };
    const Step steps[] = {
        {1.0, 0.0, 7, 1.0 / 60},   // input a second ago
        {4.9, 0.0, 7, 1.0 / 60},   // still under 5 s
        {5.0, 0.0, 7, 1.0 / 60},   // quiet, but the first picture to compare
        {5.1, 0.0, 7, 1.0 / 30},   // the same picture: idle
        {5.2, 0.0, 7, 1.0 / 30},
        {5.3, 0.0, 8, 1.0 / 60},   // something moved
        {5.4, 0.0, 8, 1.0 / 30},   // and stopped again
        {5.5, 5.45, 8, 1.0 / 60},  // a touch
        {10.4, 5.45, 8, 1.0 / 60}, // under 5 s since the touch
        {10.5, 5.45, 8, 1.0 / 60},
        {10.6, 5.45, 8, 1.0 / 30},
    };
    FramePacer pacer(60);
    for (const Step& s : steps) EXPECT_DOUBLE_EQ(pacer.FrameSeconds(s.now, s.lastInput, s.signature), s.frame) << s.now;
    FramePacer slow(24);  // a display slower than the idle rate keeps its own
    for (double t : {6.0, 6.1, 6.2}) EXPECT_DOUBLE_EQ(slow.FrameSeconds(t, 0.0, 1), 1.0 / 24);
}

}  // namespace
}  // namespace stratum
