#include "engine/render/ImageWriter.h"

#include <stb/stb_image_write.h>
#include <stb/stb_image.h>

#include <cstring>

namespace engine {

bool ImageWriter::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    // A frame read from the window is opaque: written as RGB it takes a
    // quarter less room, which counts for the pictures kept in docs/.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    bool opaque = true;
    for (size_t i = 0; i < pixels && opaque; ++i) opaque = rgba[i * 4 + 3] == 255;
    if (!opaque) return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
    std::vector<uint8_t> rgb(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

bool ImageWriter::ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) return false;
    rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace engine
