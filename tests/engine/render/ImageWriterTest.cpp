// PNGs written and read back: an opaque frame (stored without its alpha) and
// a translucent one come back pixel for pixel; a short buffer is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ImageWriter.h"
#include "support/ScratchDir.h"

namespace engine {
namespace {

// Makes a picture whose four channels step differently from pixel to pixel, then sends it through
// a PNG file and compares every byte, so swapped channels or shifted rows would show. Values wrap
// at 256: at pixel 34 green is 447, stored as 191. The size 7 x 5 is not square, so exchanged
// width and height are noticed too.
std::vector<uint8_t> Pattern(int w, int h, bool opaque) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
    for (int i = 0; i < w * h; ++i) {
        rgba[static_cast<size_t>(i * 4 + 0)] = static_cast<uint8_t>(i * 7);
        rgba[static_cast<size_t>(i * 4 + 1)] = static_cast<uint8_t>(i * 13 + 5);
        rgba[static_cast<size_t>(i * 4 + 2)] = static_cast<uint8_t>(255 - i);
        rgba[static_cast<size_t>(i * 4 + 3)] = opaque ? 255 : static_cast<uint8_t>(i * 3);
    }
    return rgba;
}

TEST(ImageWriterTest, WrittenPixelsReadBackTheSame) {
    const stratum::testing::ScratchDir scratch("image-writer");
    const std::filesystem::path& dir = scratch.Path();
    for (bool opaque : {true, false}) {
        SCOPED_TRACE(opaque ? "opaque" : "translucent");
        const std::vector<uint8_t> written = Pattern(7, 5, opaque);
        const std::string path = (dir / (opaque ? "opaque.png" : "translucent.png")).string();
        ASSERT_TRUE(ImageWriter::WritePng(path, 7, 5, written));
        int w = 0, h = 0;
        std::vector<uint8_t> read;
        ASSERT_TRUE(ImageWriter::ReadPng(path, w, h, read));
        EXPECT_EQ(w, 7);
        EXPECT_EQ(h, 5);
        EXPECT_EQ(read, written);
    }
    // 7 x 5 pixels of four bytes need 140; this buffer holds 139, and one missing byte is enough
    // for a refusal.
    EXPECT_FALSE(
        ImageWriter::WritePng((dir / "short.png").string(), 7, 5, std::vector<uint8_t>(7 * 5 * 4 - 1)));
}

}  // namespace
}  // namespace engine
