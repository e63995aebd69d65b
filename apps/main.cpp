// stratum: the game. Subcommands run it headless (sim, drive), check the
// designer data (validate) or print what analytics sent (outbox).
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "audio/ClipExport.h"
#include "core/Number.h"
#include "engine/app/Application.h"
#include "engine/app/StopSignals.h"
#include "run/DesktopGame.h"
#include "run/Driver.h"
#include "run/OutboxPrinter.h"
#include "run/Session.h"
#include "run/Simulator.h"
#include "shell/GameAssets.h"

namespace {

// What the command line asked for, with its defaults.
struct CommandLine {
    std::string assetsFolder = stratum::GameAssets::DefaultFolder().string();
    std::string dataDir;
    uint64_t seed = 0;
    CLI::Option* seedOption = nullptr;

    CLI::App* sim = nullptr;
    double seconds = 60.0;
    std::string reportFile;
    bool bot = false;
    std::string strategy = "greedy";
    std::string plotFile;

    std::string screenshot;
    int frames = 120;
    CLI::Option* framesOption = nullptr;
    std::vector<std::string> clicks;
    std::string size;
    std::string loadingScreenshot;
    bool developer = false;
    bool ephemeral = false;

    CLI::App* drive = nullptr;
    CLI::App* validate = nullptr;
    std::string validateFolder;
    CLI::App* outbox = nullptr;
    CLI::App* sounds = nullptr;
    std::string soundsFolder;
};

void Declare(CLI::App& cli, CommandLine& line) {
    cli.add_option("--assets", line.assetsFolder, "Designer data folder");
    cli.add_option("--data-dir", line.dataDir, "Where progress is kept (default: $XDG_DATA_HOME/stratum)");
    line.seedOption = cli.add_option("--seed", line.seed, "Seed of the random generator, for repeatable runs");
    cli.require_subcommand(0, 1);
    cli.fallthrough();  // common options may follow the subcommand

    auto* sim = line.sim = cli.add_subcommand("sim", "Play headless for a span of game time and print a report");
    sim->add_option("--seconds", line.seconds, "Game seconds to play")->check(CLI::PositiveNumber);
    sim->add_option("--report", line.reportFile, "Also write the report as JSON to this file");
    sim->add_flag("--bot", line.bot, "Let a simple player tap, wake, buy upgrades and move on to the next level");
    sim->add_option("--strategy", line.strategy, "The bot's buying: greedy (cheapest it can afford) or patient "
                                                 "(saves for the best gain per price); implies --bot")
        ->check(CLI::IsMember({"greedy", "patient"}));
    sim->add_option("--plot", line.plotFile, "Draw money, income, purchases and level ends of the run into this SVG");

    cli.add_option("--screenshot", line.screenshot, "Render stepped frames into this PNG and exit");
    line.framesOption = cli.add_option("--frames", line.frames,
                                       "Frames to step before the screenshot; without --screenshot, frames of the "
                                       "game scene to draw before quitting (to time the start-up)")
                            ->check(CLI::PositiveNumber);
    cli.add_option("--click", line.clicks,
                   "Widgets to click, in order, before the screenshot (\"MainScreen/buttonSettings\")");
    cli.add_option("--size", line.size,
                   "Window size in pixels, WIDTHxHEIGHT (default: a portrait window that fits the display)");
    cli.add_option("--loading-screenshot", line.loadingScreenshot,
                   "With --screenshot, also render the loading scene into this PNG");
    cli.add_flag("--developer", line.developer, "Show the developer overlay (F1 toggles it)");
    cli.add_flag("--ephemeral", line.ephemeral, "Keep progress in memory only (the window and drive)");

    line.drive = cli.add_subcommand(
        "drive", "Play headless, driven by JSON lines on stdin and answered by JSON lines on stdout");

    line.validate = cli.add_subcommand("validate", "Check the designer data and name the first problem");
    line.validate->add_option("folder", line.validateFolder, "Assets folder (default: --assets)");

    line.outbox = cli.add_subcommand("outbox", "Print the analytics events the game sent, as JSON lines");
    line.sounds =
        cli.add_subcommand("sounds", "Write every synthesised clip and the music as WAV (and PNG pictures)");
    line.sounds->add_option("--out", line.soundsFolder, "Folder to write KEY.wav and KEY.png into")->required();
}

int Validate(const std::filesystem::path& folder) {
    if (auto error = stratum::GameAssets::Validate(folder)) {
        std::cerr << error->Message() << "\n";
        return 1;
    }
    std::cout << "assets OK: " << folder.string() << "\n";
    return 0;
}

int WriteSounds(const std::string& folder) {
    std::string error;
    const int written = Korvel::Audio::ClipExport::WriteBank(folder, error);
    if (written < 0) {
        std::cerr << "stratum: " << error << "\n";
        return 1;
    }
    std::cout << written << " clips written to " << folder << "\n";
    return 0;
}

int Simulate(const stratum::GameAssets& assets, const CommandLine& line) {
    // A simulation never touches the player's progress: it keeps its
    // store in memory unless it is given a data directory of its own.
    stratum::SimOptions options;
    options.seconds = line.seconds;
    if (*line.seedOption) options.seed = line.seed;
    options.bot = line.bot || line.sim->count("--strategy") > 0;
    options.strategy = stratum::Bot::Parse(line.strategy).value_or(stratum::Bot::Strategy::Greedy);
    options.plotFile = line.plotFile;
    options.dataDir = line.dataDir;
    std::unique_ptr<stratum::Session> session;
    if (!line.dataDir.empty()) {
        session = stratum::Session::Open(line.dataDir, std::cerr);
        if (!session) return 1;
    }
    stratum::SimReport report = stratum::Simulator::Run(assets, options);
    std::cout << report.ToText();
    if (!line.plotFile.empty() && !report.plotWritten) {
        std::cerr << "stratum: cannot write " << line.plotFile << "\n";
        return 1;
    }
    if (!line.reportFile.empty()) {
        std::ofstream out(line.reportFile);
        out << report.ToJson().dump(2) << "\n";
        if (!out) {
            std::cerr << "stratum: cannot write " << line.reportFile << "\n";
            return 1;
        }
    }
    return 0;
}

int Drive(const stratum::GameAssets& assets, const CommandLine& line) {
    // stdout carries the protocol alone; the log goes to stderr and the file.
    // A caller that goes away must not kill the game before it saves: a
    // reply to a closed pipe fails instead, and the driver quits.
    std::signal(SIGPIPE, SIG_IGN);
    stratum::DriverOptions options;
    options.ephemeral = line.ephemeral;
    if (*line.seedOption) options.seed = line.seed;
    std::unique_ptr<stratum::Session> session;
    if (!line.ephemeral) {
        options.dataDir = line.dataDir.empty() ? engine::Application::DefaultDataDirectory() : line.dataDir;
        session = stratum::Session::Open(options.dataDir, std::cerr);
        if (!session) return 1;
    }
    stratum::Driver driver(assets, options);
    return driver.Run(STDIN_FILENO, std::cout);
}

// `--size` as WIDTHxHEIGHT; false when it is not one.
bool ParseSize(const std::string& size, int& width, int& height) {
    char x = 0;
    std::istringstream in(size);
    return (in >> width >> x >> height) && x == 'x' && width >= 64 && height >= 64 && width <= 8192 &&
           height <= 8192 && in.eof();
}

int PlayInWindow(const stratum::GameAssets& assets, const CommandLine& line,
                 std::chrono::steady_clock::time_point launched) {
    stratum::DesktopOptions desktop;
    desktop.dataDir = line.dataDir.empty() ? engine::Application::DefaultDataDirectory() : line.dataDir;
    desktop.ephemeral = line.ephemeral;
    desktop.screenshotFile = line.screenshot;
    desktop.screenshotFrames = line.frames;
    if (line.screenshot.empty() && line.framesOption->count() > 0) desktop.quitAfterFrames = line.frames;
    desktop.screenshotClicks = line.clicks;
    desktop.loadingScreenshotFile = line.loadingScreenshot;
    desktop.launched = launched;
    // Screenshots keep their historical size unless asked for another.
    const std::string size = line.size.empty() && !line.screenshot.empty() ? "540x960" : line.size;
    if (!size.empty()) {
        int w = 0, h = 0;
        if (!ParseSize(size, w, h)) {
            std::cerr << "stratum: --size is WIDTHxHEIGHT, each 64 to 8192 pixels\n";
            return 2;
        }
        desktop.width = w;
        desktop.height = h;
    }
    desktop.developer = line.developer;
    // Kept in memory, the game leaves no file behind, its log included.
    std::unique_ptr<stratum::Session> session;
    if (!line.ephemeral) {
        session = stratum::Session::Open(desktop.dataDir, std::cerr);
        if (!session) return 1;
    }
    // Amounts on screen use the player's decimal separator.
    stratum::Number::SetDecimalSeparator(stratum::Number::LocaleDecimalSeparator());
    return stratum::DesktopGame::Run(assets, desktop);
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    CLI::App cli{"Stratum, an idle digging game"};
    CommandLine line;
    Declare(cli, line);
    CLI11_PARSE(cli, argc, argv);

    if (*line.outbox)
        return stratum::OutboxPrinter::Print(
            line.dataDir.empty() ? engine::Application::DefaultDataDirectory() : line.dataDir, std::cout, std::cerr);

    // Before any window exists, so SDL leaves these to us: each one saves and exits 0.
    engine::StopSignals::Install();
    if (*line.sounds) return WriteSounds(line.soundsFolder);
    if (*line.validate) return Validate(line.validateFolder.empty() ? line.assetsFolder : line.validateFolder);

    auto assets = stratum::GameAssets::Load(line.assetsFolder);
    if (!assets) {
        std::cerr << "stratum: cannot start: " << assets.Error().Message() << "\n";
        return 1;
    }
    if (*line.sim) return Simulate(assets.Value(), line);
    if (*line.drive) return Drive(assets.Value(), line);
    return PlayInWindow(assets.Value(), line, launched);
}
