// The game in a window: the SDL platform, the loading scene, the frame loop
// in real time at the display's rate (slower while nothing moves), pause on
// focus loss, quit (and save) on close, and the optional screenshot mode that
// renders a number of stepped frames of the game scene into a PNG.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/GameAssets.h"

namespace stratum {

struct DesktopOptions {
    std::filesystem::path dataDir;   // empty, or with `ephemeral`: nothing written
    std::filesystem::path cacheDir;  // the UI atlas cache; empty: none
    std::string screenshotFile;  // empty: play
    int screenshotFrames = 120;  // of the game scene, once loaded
    // In play, quit (and save) once this many frames of the game scene are
    // drawn; 0 plays until the window closes.
    int quitAfterFrames = 0;
    // Also a PNG of the loading scene, its bar at least half full.
    std::string loadingScreenshotFile;
    // Widgets clicked, in order, after the frames; each click is followed
    // by ScreenshotClickFrames frames so the screens it opens have faded in.
    std::vector<std::string> screenshotClicks;
    static constexpr int ScreenshotClickFrames = 40;
    // Window size, pixels; 0 x 0 fits a portrait window into the display.
    int width = 0;
    int height = 0;
    bool ephemeral = false;
    // When the process started: start-up figures are logged from it.
    std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
    std::string startLevel;  // a level's name to start on; empty: the saved one
    bool watch = false;      // reload the designer data when its files change
    bool developer = false;  // developer overlay shown from the start (F1 toggles it)
    bool glEs = false;       // an OpenGL ES 3.0 context instead of desktop OpenGL 3.3
};

class DesktopGame {
public:
    // Exit code: 0, or non-zero when no window could be opened.
    static int Run(const GameAssets& assets, const DesktopOptions& options);
    // Why the window cannot draw its text, in one line naming the font;
    // nothing when both fonts can be baked. A game without text is no game,
    // so this stops the start-up.
    static std::optional<std::string> FontProblem(const GameAssets& assets);
};

}  // namespace stratum
