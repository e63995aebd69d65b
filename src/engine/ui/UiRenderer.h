// Turns the active canvases into one list of textured triangles (window
// pixels, origin top-left) over the UI atlas: images, sliced panels, fills and
// text, tinted by their colour, their button's state and their opacity groups.
// Pure CPU work, so it runs (and is tested) headless.
#pragma once

#include <vector>

#include "engine/render/GlRenderer.h"

namespace engine {

class World;
class UiAtlas;

class UiRenderer {
public:
    // Appends to `out`; returns how many widgets were drawn.
    static int Build(World& world, const UiAtlas& atlas, std::vector<UiVertex>& out);
};

}  // namespace engine
