// PNG files for screenshots and the smoke test's checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ImageWriter {
public:
    // RGBA8, top row first. False when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
    // Reads a PNG as RGBA8; false when it cannot.
    static bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
};

}  // namespace engine
