// Where a Text's words go: its lines at a font size, and the size it is
// shown at once the player's text scale is applied. Shared by the drawing
// and by anything that needs to know how much room a text takes.
#pragma once

#include <string_view>
#include <vector>

namespace engine {

class Text;
class UiAtlas;

class TextLayout {
public:
    // The text's lines at `fontSize` (canvas units): split at '\n' and, for
    // a wrapping text with `width` > 0, at the last space that fits.
    static std::vector<std::string_view> Lines(const Text& text, const UiAtlas& atlas, float width, float fontSize);
    // The font size `text` is drawn at in a rectangle of `width` x `height`
    // of its own layout units: its fontSize times the text scale, but no
    // larger than keeps every line inside the width and the block inside the
    // height, and never below fontSize (at scale 1 it is fontSize).
    static float ShownFontSize(const Text& text, const UiAtlas& atlas, float width, float height);
};

}  // namespace engine
