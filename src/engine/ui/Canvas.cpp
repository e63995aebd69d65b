#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {
namespace {
// Headless runs see the reference resolution, so layout matches the design.
glm::vec2 screenSize = Canvas::referenceResolutionDefault;
}  // namespace

void Canvas::SetScreenSize(glm::vec2 pixels) {
    if (pixels.x > 0 && pixels.y > 0) screenSize = pixels;
}

glm::vec2 Canvas::ScreenSize() { return screenSize; }

float Canvas::ScaleFactor() const {
    const float w = std::log2(screenSize.x / referenceResolution.x);
    const float h = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

glm::vec2 Canvas::CanvasSize() const { return screenSize / ScaleFactor(); }

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 pixel) const {
    return glm::vec2(pixel.x, screenSize.y - pixel.y) / ScaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 point) const {
    const glm::vec2 p = point * ScaleFactor();
    return {p.x, screenSize.y - p.y};
}

}  // namespace engine
