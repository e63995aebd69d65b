/*
 * Builds a fresh world, runs the game scene in fixed frames until the game clock reaches the
 * requested span, and turns the counters into a report. The seed and the settings store are in
 * place before the scene loads, so its start-up already sees them.
 */
#include "shell/Simulator.h"

#include <chrono>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "shell/GameScene.h"

namespace stratum {

nlohmann::json SimReport::ToJson() const {
    return {{"frames", frames},
            {"gameSeconds", gameSeconds},
            {"wallSeconds", wallSeconds},
            {"gameSecondsPerWallSecond", wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0},
            {"savedKeys", savedKeys}};
}

std::string SimReport::ToText() const {
    std::string text;
    text += fmt::format("frames simulated:        {}\n", frames);
    text += fmt::format("game seconds:            {:.1f}\n", gameSeconds);
    text += fmt::format("saved keys:              {}\n", savedKeys);
    text += fmt::format("wall time:               {:.3f} s ({:.0f} game s per wall s)\n", wallSeconds,
                        wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0);
    return text;
}

SimReport Simulator::Run(const GameAssets& assets, const SimOptions& options) {
    if (options.seed) engine::Random::Seed(*options.seed);
    engine::World world;
    if (!options.dataDir.empty()) {
        std::filesystem::create_directories(options.dataDir);
        world.SetStore(engine::SettingsStore::OpenFile((options.dataDir / "settings.db").string()));
    }
    engine::Application app(world);
    GameScene::Register(world, assets);
    world.LoadScene(GameScene::Name);

    // The clock starts after the scene has loaded, so wallSeconds covers the frames and the quit
    // but not the loading.
    const auto start = std::chrono::steady_clock::now();
    SimReport report;
    // Game time advances by the frame time at time scale 1; a faster game
    // (tap acceleration, bonuses) covers the span in fewer frames.
    while (world.clock().GameTime() < options.seconds) {
        // At time scale 1, a span of 60 s takes about 3600 frames. The last frame may carry the
        // clock past the span, and a span of zero runs none.
        app.RunFrame(FrameSeconds);
        ++report.frames;
    }
    app.Quit();
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    report.gameSeconds = world.clock().GameTime();
    // Counted after Quit, so keys saved while quitting are included.
    report.savedKeys = world.store().Count();
    return report;
}

}  // namespace stratum
