// A sprite from the UI atlas, tinted by its colour. Sliced sprites keep their
// corners and stretch the middle (rounded panels); filled ones show
// fillAmount of themselves (bars, timers).
#pragma once

#include <string>

#include "engine/ui/Drawn.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, FilledHorizontal, FilledVertical, FilledRadial };

class Image : public Graphic {
public:
    // Name in the sprite atlas; empty draws a plain rectangle of the colour.
    Drawn<std::string> sprite;
    Drawn<ImageType> type{ImageType::Simple};
    // 0..1, for the filled types.
    Drawn<float> fillAmount{1.0f};
    // Keeps the sprite's proportions inside the rectangle.
    Drawn<bool> preserveAspect{false};
    // Canvas units per atlas pixel of a sliced sprite's corners.
    Drawn<float> cornerScale{0.5f};
};

}  // namespace engine
