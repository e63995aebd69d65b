// Turns the active canvases into one list of textured triangles (window
// pixels, origin top-left) over the UI atlas: images, sliced panels, fills and
// text, tinted by their colour, their button's state and their opacity groups.
// Pure CPU work, so it runs (and is tested) headless.
//
// A UiRenderer object keeps each root canvas's triangles from one frame to
// the next and builds them again only when what they show may have changed
// (`Current` decides): the LayoutEpoch or the DrawEpoch has moved, the atlas
// is another, or a button on the canvas was shaking or swelling (both follow
// the clock). A still UI costs a copy of its triangles, not a build.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/GlRenderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class World;
class UiAtlas;
class Graphic;
class Text;

class UiRenderer {
public:
    // Every canvas built afresh. Appends to `out`; returns how many widgets were drawn.
    static int Build(World& world, const UiAtlas& atlas, std::vector<UiVertex>& out);
    // The same triangles as Build, each root canvas's kept from the last
    // call while it is current.
    int Refresh(World& world, const UiAtlas& atlas, std::vector<UiVertex>& out);
    // How many root canvases the last Refresh built again.
    int Rebuilt() const { return rebuilt_; }

    // A widget as Build lays it out: its box and what it covers of it (the
    // rectangle a text's lines fill, an image's drawn quad), in canvas units
    // of its root canvas before any press or shake, with the opacity drawn.
    struct LaidOutWidget {
        const Graphic* graphic = nullptr;
        const Text* text = nullptr;  // the graphic, when it is a text
        Rect box;
        Rect ink;
        float alpha = 1.0f;
        float fontSize = 0.0f;  // a text's, as drawn: canvas units of its root canvas
        // What a text covers with its backdrop's plate, the ink when it has
        // none; an image's drawn quad.
        Rect plate;
    };
    // Every image and text Build would draw now, in draw order (last on top).
    static std::vector<LaidOutWidget> Widgets(World& world, const UiAtlas& atlas);

private:
    struct Kept {
        uint64_t canvas = 0;  // the canvas component's instance id
        uint64_t layoutEpoch = 0, drawEpoch = 0;
        const UiAtlas* atlas = nullptr;
        uint64_t atlasRevision = 0;
        bool animated = false;  // drew something that moves with the clock
        int drawn = 0;
        std::vector<UiVertex> vertices;
    };
    // The one place that decides whether a kept canvas still shows what a
    // build would.
    static bool Current(const Kept& kept, const UiAtlas& atlas);
    // Builds `canvas` into `kept`, noting what it was built from.
    static void BuildCanvas(Canvas& canvas, const UiAtlas& atlas, Kept& kept);

    std::vector<Kept> kept_;  // in the order the root canvases drew last time
    int rebuilt_ = 0;
};

}  // namespace engine
