// A line or a few lines of text from the font atlas.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;  // UTF-8; '\n' breaks lines
    float fontSize = 48.0f;  // canvas units
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    // Words wrap at the rectangle's width.
    bool wrap = false;
    // A soft dark outline keeps light text readable over the scene.
    bool outline = false;
};

}  // namespace engine
