/*
 * Paints shapes into a square cell of pixels by asking a distance field how far each pixel's
 * centre lies from the edge and blending the colour by the resulting cover.
 */
#include "engine/ui/SpritePainter.h"

#include <algorithm>

namespace engine {

using glm::vec2;

SpritePainter::SpritePainter(int size) : size_(size), pixels_(static_cast<size_t>(size * size), Color{1, 1, 1, 0}) {}

void SpritePainter::Fill(const std::function<float(vec2)>& sdf, const std::function<Color(vec2)>& color, float soft) {
    const float px = PixelSize();
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            const vec2 p((static_cast<float>(x) + 0.5f) * px - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * px);
            const float d = sdf(p);
            // Cover is 0.5 on the edge itself; it reaches 1 half of `soft` pixels inside and 0 as
            // far outside.
            const float cover = std::clamp(0.5f - d / (px * soft), 0.0f, 1.0f);
            if (cover <= 0.0f) continue;
            Color c = color(p);
            c.a *= cover;
            Color& dst = pixels_[static_cast<size_t>(y * size_ + x)];
            const float outA = c.a + dst.a * (1.0f - c.a);
            if (outA <= 0.0f) continue;
            // Source-over for colours that are not premultiplied, hence the division by outA,
            // which is above zero here.
            dst.r = (c.r * c.a + dst.r * dst.a * (1.0f - c.a)) / outA;
            dst.g = (c.g * c.a + dst.g * dst.a * (1.0f - c.a)) / outA;
            dst.b = (c.b * c.a + dst.b * dst.a * (1.0f - c.a)) / outA;
            dst.a = outA;
        }
}

void SpritePainter::Fill(const std::function<float(vec2)>& sdf, Color color, float soft) {
    Fill(sdf, [color](vec2) { return color; }, soft);
}

}  // namespace engine
