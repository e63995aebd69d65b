// The browser page the game runs in (the WebAssembly build only): the
// browser's frame callback as the frame loop, the page's driver entry point
// (`window.stratum.drive(line)` in JavaScript), the page's real-time clock,
// its safe area and the smallest canvas it keeps. Main thread only; a page
// has no other.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class WebPage {
public:
    // Calls `frame` once for each frame the browser draws (its animation
    // frame callback: the display's rate, none while the tab is hidden) and
    // returns at once; the page keeps running after main() returns.
    static void RunFrames(std::function<void()> frame);

    // Answers the page's driver requests, one JSON line in, one out.
    static void SetDriver(std::function<std::string(std::string_view line)> drive);

    // Called by the page when it goes away or comes back without the
    // browser hiding it first (pagehide, pageshow).
    static void SetPauseHandler(std::function<void(bool paused)> pause);

    // Real seconds since the page started, from the browser's monotonic clock.
    static double Now();

    // The page's safe-area insets (notches, rounded corners, a home bar) in
    // drawable pixels: what env(safe-area-inset-*) gives, times the pixel ratio.
    struct Insets {
        float top = 0.0f, right = 0.0f, bottom = 0.0f, left = 0.0f;
        bool operator==(const Insets&) const = default;
    };
    static Insets SafeInsets();

    // Drawable pixels: CSS pixels times the device pixel ratio.
    struct Size {
        int width = 0, height = 0;
    };
    // Keeps the canvas at least `minimum(viewport)` in each direction from
    // now on, where the viewport is the browser window's inside: a window
    // smaller than that shows part of the canvas at its full size and the
    // page scrolls to the rest; a larger one is filled as before. Asked at
    // once and on every resize of the window, before the platform reads the
    // canvas's new size, so no frame is drawn at the smaller size.
    static void KeepCanvasAtLeast(std::function<Size(Size viewport)> minimum);
};

}  // namespace engine
