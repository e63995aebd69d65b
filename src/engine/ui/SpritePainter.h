// Paints one square sprite cell in layers: each layer is a distance field
// (see SpriteShapes.h) and a colour, blended over what is already there with
// a soft edge one pixel wide (or `soft` pixels, for a shadow).
#pragma once

#include <glm/vec2.hpp>

#include <functional>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class SpritePainter {
public:
    // A clear cell of `size` x `size` pixels.
    explicit SpritePainter(int size);
    // The width of one pixel in the cell's -1..1 space.
    float PixelSize() const { return 2.0f / static_cast<float>(size_); }
    int Size() const { return size_; }

    void Fill(const std::function<float(glm::vec2)>& sdf, const std::function<Color(glm::vec2)>& color,
              float soft = 1.0f);
    void Fill(const std::function<float(glm::vec2)>& sdf, Color color, float soft = 1.0f);

    // Row by row from the top, not premultiplied.
    const std::vector<Color>& Pixels() const { return pixels_; }

private:
    int size_;
    std::vector<Color> pixels_;
};

}  // namespace engine
