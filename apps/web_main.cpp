// stratum.wasm: the game as a web page. The page (web/index.html) has loaded
// the designer data into /assets and the player's folder /data from
// IndexedDB before this runs; main() starts the game and returns, and the
// browser runs its frames from then on.
#include <chrono>
#include <iostream>

#include "shell/GameAssets.h"
#include "run/web/WebGame.h"

int main() {
    const auto launched = std::chrono::steady_clock::now();
    // Kept for the life of the page: the game's scenes read it as they load.
    static auto assets = stratum::GameAssets::Load("/assets");
    if (!assets) {
        std::cerr << "stratum: cannot start: " << assets.Error().Message() << "\n";
        return 1;
    }
    stratum::WebOptions options;
    options.launched = launched;
    return stratum::WebGame::Start(assets.Value(), options);
}
