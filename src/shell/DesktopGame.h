// The game in a window: the SDL platform, the frame loop in real time with a
// frame cap, pause on focus loss, quit (and save) on close, and the optional
// screenshot mode that renders a number of stepped frames into a PNG.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/GameAssets.h"

namespace stratum {

struct DesktopOptions {
    std::filesystem::path dataDir;
    std::string screenshotFile;  // empty: play
    int screenshotFrames = 120;
    // Widgets clicked, in order, after the frames; each click is followed
    // by ScreenshotClickFrames frames so the screens it opens have faded in.
    std::vector<std::string> screenshotClicks;
    static constexpr int ScreenshotClickFrames = 40;
    // Window size, pixels.
    int width = 540;
    int height = 960;
    bool ephemeral = false;
    int maxFps = 60;
    bool developer = false;  // developer overlay shown from the start (F1 toggles it)
};

class DesktopGame {
public:
    // Exit code: 0, or non-zero when no window could be opened.
    static int Run(const GameAssets& assets, const DesktopOptions& options);
};

}  // namespace stratum
