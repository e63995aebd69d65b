// Keeps a screen in the portrait column the layout is drawn for: 1080 canvas
// units wide, scaled to fit the window's height (or its width, in a window
// narrower than 9:16), and as tall as the window. It stands in the middle,
// except a screen's column in a landscape window: that one stands at the
// left edge, narrow enough to leave the pit in the middle of the window
// clear, so the UI never covers the working row; the main screen's spans the
// whole window at the scale of a column LandscapeHeight units tall, so its
// labels stay readable, with its edge buttons at the window's edges, clear
// of the pit. A portrait column that reaches over the banner's
// strip at the bottom centre ends above it, so the banner never covers a
// button. Applied when the object wakes and again each frame after the
// game's logic, so a resized window is followed.
#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace stratum {

class PortraitColumn : public engine::Component {
public:
    static constexpr float Width = 1080.0f;
    static constexpr float Height = 1920.0f;
    // The banner ad's strip at the bottom centre of the screen, canvas units
    // (the ad panel draws it that size).
    static constexpr glm::vec2 BannerSize{720.0f, 112.0f};
    // A landscape screen's height in column units: shorter than the portrait
    // column's, so the UI is larger than a fit to the height would make it.
    static constexpr float LandscapeHeight = 1250.0f;
    // A centred column's height on a landscape screen: room for the tallest
    // card (the settings'), so its labels are larger than a fit to the
    // height would make them.
    static constexpr float LandscapeWindowHeight = 1800.0f;
    // Half the pit's width on a landscape screen, as a share of the screen's
    // height: there the camera frames the pit's depth to the height.
    static constexpr float PitHalfWidth = 0.34f;
    // The narrowest a side column gets, as a share of the scale that fits
    // the height, so its labels stay readable in a nearly square window.
    static constexpr float MinSideScale = 0.8f;

    static bool Landscape(glm::vec2 size) { return size.x > size.y; }

    // At the left edge in a landscape window (screens); windows stay centred.
    bool sideInLandscape = false;
    // Across the whole of a landscape window (the main screen); wins over
    // sideInLandscape.
    bool spanInLandscape = false;

    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();

    // The column's place in a canvas of `size` units: its scale, its width
    // and height in canvas units, and the canvas x of its left edge and y
    // of its bottom edge (from the canvas's bottom-left corner).
    struct Placement {
        float scale = 1.0f;
        float left = 0.0f, bottom = 0.0f;
        float width = Width, height = Height;
    };
    static Placement Place(glm::vec2 size, bool sideInLandscape, bool spanInLandscape = false);
};

}  // namespace stratum
