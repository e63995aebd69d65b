// A line or a few lines of text from the font atlas.
#pragma once

#include <string>

#include "engine/ui/Drawn.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    Drawn<std::string> text;  // UTF-8; '\n' breaks lines
    Drawn<float> fontSize{48.0f};  // canvas units
    Drawn<TextAlign> alignment{TextAlign::Center};
    Drawn<bool> bold{false};
    // Words wrap at the rectangle's width.
    Drawn<bool> wrap{false};
    // A soft dark outline keeps light text readable over the scene.
    Drawn<bool> outline{false};
    // A rounded plate of this colour behind the lines, none while it is
    // transparent: it keeps light text readable where the scene behind is
    // busy or light. Drawn whatever the text's own colour, as a background.
    Drawn<Color> backdrop{Color{0.0f, 0.0f, 0.0f, 0.0f}};
};

}  // namespace engine
