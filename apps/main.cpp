// stratum: the game. Subcommands run it headless (sim, drive), check the
// designer data (validate) or print what analytics sent (outbox).
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/Number.h"
#include "audio/ClipExport.h"
#include "engine/app/Application.h"
#include "engine/app/StopSignals.h"
#include "engine/log/Log.h"
#include "engine/store/DataDirLock.h"
#include "run/DesktopGame.h"
#include "run/Driver.h"
#include "shell/GameAssets.h"
#include "run/OutboxPrinter.h"
#include "run/Simulator.h"

namespace {

int Validate(const std::filesystem::path& folder) {
    if (auto error = stratum::GameAssets::Validate(folder)) {
        std::cerr << error->Message() << "\n";
        return 1;
    }
    std::cout << "assets OK: " << folder.string() << "\n";
    return 0;
}

// Makes `folder` ready for the store and the log; the reason it cannot be,
// in words a player can act on.
std::optional<std::string> PrepareDataDir(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return error.message();
    if (!std::filesystem::is_directory(folder, error)) return "it is not a folder";
    return std::nullopt;
}

// The folder's lock for this game; null (after the message) when another
// game holds it.
std::unique_ptr<engine::DataDirLock> LockDataDir(const std::filesystem::path& folder) {
    std::string holder;
    auto lock = engine::DataDirLock::Acquire(folder, holder);
    if (!lock)
        std::cerr << "stratum: another game (" << holder << ") is using the data folder " << folder.string()
                  << "; close it first, or run this one with --ephemeral\n";
    return lock;
}

int DataDirError(const std::filesystem::path& folder, const std::string& reason) {
    std::cerr << "stratum: cannot use the data folder " << folder.string() << ": " << reason
              << " (choose another with --data-dir)\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    CLI::App cli{"Stratum, an idle digging game"};
    std::string assetsFolder = stratum::GameAssets::DefaultFolder().string();
    std::string dataDir;
    uint64_t seed = 0;
    cli.add_option("--assets", assetsFolder, "Designer data folder");
    cli.add_option("--data-dir", dataDir, "Where progress is kept (default: $XDG_DATA_HOME/stratum)");
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random generator, for repeatable runs");
    cli.require_subcommand(0, 1);
    cli.fallthrough();  // common options may follow the subcommand

    auto* sim = cli.add_subcommand("sim", "Play headless for a span of game time and print a report");
    double seconds = 60.0;
    std::string reportFile;
    sim->add_option("--seconds", seconds, "Game seconds to play")->check(CLI::PositiveNumber);
    sim->add_option("--report", reportFile, "Also write the report as JSON to this file");
    bool bot = false;
    sim->add_flag("--bot", bot, "Let a simple player tap, wake, buy upgrades and move on to the next level");
    std::string strategy = "greedy";
    sim->add_option("--strategy", strategy, "The bot's buying: greedy (cheapest it can afford) or patient "
                                            "(saves for the best gain per price); implies --bot")
        ->check(CLI::IsMember({"greedy", "patient"}));
    std::string plotFile;
    sim->add_option("--plot", plotFile, "Draw money, income, purchases and level ends of the run into this SVG");

    std::string screenshot;
    int frames = 120;
    cli.add_option("--screenshot", screenshot, "Render stepped frames into this PNG and exit");
    auto* framesOption = cli.add_option("--frames", frames,
                                        "Frames to step before the screenshot; without --screenshot, frames of the "
                                        "game scene to draw before quitting (to time the start-up)")
                             ->check(CLI::PositiveNumber);
    std::vector<std::string> clicks;
    cli.add_option("--click", clicks, "Widgets to click, in order, before the screenshot (\"MainScreen/buttonSettings\")");
    std::string size;
    cli.add_option("--size", size, "Window size in pixels, WIDTHxHEIGHT (default: a portrait window that fits the display)");
    std::string loadingScreenshot;
    cli.add_option("--loading-screenshot", loadingScreenshot,
                   "With --screenshot, also render the loading scene into this PNG");
    bool developer = false;
    cli.add_flag("--developer", developer, "Show the developer overlay (F1 toggles it)");
    bool windowEphemeral = false;
    cli.add_flag("--ephemeral", windowEphemeral, "Keep progress in memory only (the window and drive)");

    auto* drive = cli.add_subcommand(
        "drive", "Play headless, driven by JSON lines on stdin and answered by JSON lines on stdout");

    auto* validate = cli.add_subcommand("validate", "Check the designer data and name the first problem");
    std::string validateFolder;
    validate->add_option("folder", validateFolder, "Assets folder (default: --assets)");

    auto* outbox = cli.add_subcommand("outbox", "Print the analytics events the game sent, as JSON lines");
    auto* sounds = cli.add_subcommand("sounds", "Write every synthesised clip and the music as WAV (and PNG pictures)");
    std::string soundsFolder;
    sounds->add_option("--out", soundsFolder, "Folder to write KEY.wav and KEY.png into")->required();

    CLI11_PARSE(cli, argc, argv);

    if (*outbox)
        return stratum::OutboxPrinter::Print(dataDir.empty() ? engine::Application::DefaultDataDirectory() : dataDir,
                                             std::cout, std::cerr);

    // Before any window exists, so SDL leaves these to us: each one saves and exits 0.
    engine::StopSignals::Install();
    if (*sounds) {
        std::string error;
        const int written = Korvel::Audio::ClipExport::WriteBank(soundsFolder, error);
        if (written < 0) {
            std::cerr << "stratum: " << error << "\n";
            return 1;
        }
        std::cout << written << " clips written to " << soundsFolder << "\n";
        return 0;
    }

    if (*validate) return Validate(validateFolder.empty() ? assetsFolder : validateFolder);

    auto assets = stratum::GameAssets::Load(assetsFolder);
    if (!assets) {
        std::cerr << "stratum: cannot start: " << assets.Error().Message() << "\n";
        return 1;
    }
    // Held until the game has saved and ends.
    std::unique_ptr<engine::DataDirLock> simLock, driveLock, windowLock;
    if (*sim) {
        // A simulation never touches the player's progress: it keeps its
        // store in memory unless it is given a data directory of its own.
        stratum::SimOptions options;
        options.seconds = seconds;
        if (*seedOption) options.seed = seed;
        options.bot = bot || sim->count("--strategy") > 0;
        options.strategy = stratum::Bot::Parse(strategy).value_or(stratum::Bot::Strategy::Greedy);
        options.plotFile = plotFile;
        options.dataDir = dataDir;
        if (!dataDir.empty()) {
            if (auto error = PrepareDataDir(dataDir)) return DataDirError(dataDir, *error);
            simLock = LockDataDir(dataDir);
            if (!simLock) return 1;
            engine::Log::OpenFile((std::filesystem::path(dataDir) / "stratum.log").string());
        }
        stratum::SimReport report = stratum::Simulator::Run(assets.Value(), options);
        std::cout << report.ToText();
        if (!plotFile.empty() && !report.plotWritten) {
            std::cerr << "stratum: cannot write " << plotFile << "\n";
            return 1;
        }
        if (!reportFile.empty()) {
            std::ofstream out(reportFile);
            out << report.ToJson().dump(2) << "\n";
            if (!out) {
                std::cerr << "stratum: cannot write " << reportFile << "\n";
                return 1;
            }
        }
        return 0;
    }

    if (*drive) {
        // stdout carries the protocol alone; the log goes to stderr and the file.
        // A caller that goes away must not kill the game before it saves: a
        // reply to a closed pipe fails instead, and the driver quits.
        std::signal(SIGPIPE, SIG_IGN);
        stratum::DriverOptions options;
        options.ephemeral = windowEphemeral;
        if (*seedOption) options.seed = seed;
        if (!windowEphemeral) {
            options.dataDir = dataDir.empty() ? engine::Application::DefaultDataDirectory() : dataDir;
            if (auto error = PrepareDataDir(options.dataDir)) return DataDirError(options.dataDir, *error);
            driveLock = LockDataDir(options.dataDir);
            if (!driveLock) return 1;
            engine::Log::OpenFile((options.dataDir / "stratum.log").string());
        }
        stratum::Driver driver(assets.Value(), options);
        return driver.Run(STDIN_FILENO, std::cout);
    }

    if (dataDir.empty()) dataDir = engine::Application::DefaultDataDirectory();
    stratum::DesktopOptions desktop;
    desktop.dataDir = dataDir;
    desktop.ephemeral = windowEphemeral;
    desktop.screenshotFile = screenshot;
    desktop.screenshotFrames = frames;
    if (screenshot.empty() && framesOption->count() > 0) desktop.quitAfterFrames = frames;
    desktop.screenshotClicks = clicks;
    desktop.loadingScreenshotFile = loadingScreenshot;
    desktop.launched = launched;
    // Screenshots keep their historical size unless asked for another.
    if (size.empty() && !screenshot.empty()) size = "540x960";
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0;
        std::istringstream in(size);
        if (!(in >> w >> x >> h) || x != 'x' || w < 64 || h < 64 || w > 8192 || h > 8192 || !in.eof()) {
            std::cerr << "stratum: --size is WIDTHxHEIGHT, each 64 to 8192 pixels\n";
            return 2;
        }
        desktop.width = w;
        desktop.height = h;
    }
    desktop.developer = developer;
    if (!windowEphemeral) {
        // Kept in memory, the game leaves no file behind, its log included.
        if (auto error = PrepareDataDir(dataDir)) return DataDirError(dataDir, *error);
        windowLock = LockDataDir(dataDir);
        if (!windowLock) return 1;
        engine::Log::OpenFile((std::filesystem::path(dataDir) / "stratum.log").string());
    }
    // Amounts on screen use the player's decimal separator.
    stratum::Number::SetDecimalSeparator(stratum::Number::LocaleDecimalSeparator());
    return stratum::DesktopGame::Run(assets.Value(), desktop);
}
