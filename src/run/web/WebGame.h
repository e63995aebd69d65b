// The game in a browser page (the WebAssembly build): the SDL platform on the
// page's canvas with a WebGL 2 context, the loading scene, one frame for each
// frame the browser draws, pause and save when the tab is hidden, progress on
// the page's IndexedDB folder, and the driver protocol on the live scene for
// the page's `window.stratum.drive(line)`. The page has one thread: start-up
// work that a window does on worker threads runs between frames here.
#pragma once

#include <chrono>

#include "shell/GameAssets.h"

namespace stratum {

struct WebOptions {
    // When the page's program started: start-up figures are logged from it.
    std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
};

class WebGame {
public:
    // Starts the game and returns at once; the browser then runs its frames
    // for the life of the page. Non-zero when no WebGL 2 context could be made.
    static int Start(const GameAssets& assets, const WebOptions& options);
};

}  // namespace stratum
