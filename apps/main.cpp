// stratum: the game. Subcommands run it headless (sim, drive), check the
// designer data (validate), print what analytics sent (outbox) or write the
// sounds (sounds) and the icon (icon). The options of each are in run/CommandLine.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "audio/ClipExport.h"
#include "core/Number.h"
#include "engine/app/AppFolders.h"
#include "engine/app/StopSignals.h"
#include "engine/render/ImageWriter.h"
#include "run/BalanceCheck.h"
#include "run/DesktopGame.h"
#include "run/CommandLine.h"
#include "run/Driver.h"
#include "run/OutboxPrinter.h"
#include "run/Session.h"
#include "run/Simulator.h"
#include "shell/GameAssets.h"
#include "shell/GameIcon.h"

namespace {

using stratum::CommandLine;
using stratum::RunMode;

// Where a mode keeps its files: all under --data-dir when it is given, else
// the player's folders; nothing, after saying why, when there are none.
std::optional<engine::AppFolders> Folders(const CommandLine& line) {
    if (!line.dataDir.empty()) return engine::AppFolders::Under(line.dataDir);
    std::string problem;
    auto folders = engine::AppFolders::ForUser(problem);
    if (!folders) std::cerr << "stratum: " << problem << "\n";
    return folders;
}

// The levels `--level` may name, as the refusal lists them: the story
// levels in order, then the endless one.
std::string LevelNames(const stratum::LevelSet& set) {
    std::string names;
    for (const stratum::LevelData& level : set.levels) names += (names.empty() ? "" : ", ") + level.name;
    return names + (names.empty() ? "" : ", ") + set.endlessLevel.name + " (endless)";
}

bool HasLevel(const stratum::LevelSet& set, const std::string& name) {
    if (name == set.endlessLevel.name) return true;
    for (const stratum::LevelData& level : set.levels)
        if (level.name == name) return true;
    return false;
}

// A data folder for one try of a level, removed when the run ends, so the
// player's progress is neither used nor touched.
class ScratchDataDir {
public:
    ScratchDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stratum-level-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDataDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    // Empty when none could be made.
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Every problem, errors first; exit 1 only for an error.
int Validate(const std::filesystem::path& folder, bool balance) {
    engine::DataReport report = stratum::GameAssets::Validate(folder);
    if (balance && report.Ok())
        if (const auto assets = stratum::GameAssets::Load(folder))
            report.AddWarnings(stratum::BalanceCheck::Run(assets.Value()));
    for (const engine::DataError& error : report.errors) std::cerr << "error: " << error.Message() << "\n";
    for (const engine::DataError& warning : report.warnings) std::cerr << "warning: " << warning.Message() << "\n";
    if (!report.Ok()) {
        std::cerr << folder.string() << ": " << report.errors.size() << " error(s), " << report.warnings.size()
                  << " warning(s)\n";
        return 1;
    }
    std::cout << "assets OK: " << folder.string();
    if (!report.warnings.empty()) std::cout << " (" << report.warnings.size() << " warning(s))";
    std::cout << "\n";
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

int WriteIcon(int size, const std::string& file) {
    if (!engine::ImageWriter::WritePng(file, size, size, stratum::GameIcon::Draw(size))) {
        std::cerr << "stratum: cannot write " << file << "\n";
        return 1;
    }
    return 0;
}

int Simulate(const stratum::GameAssets& assets, const CommandLine& line) {
    // A simulation never touches the player's progress: it keeps its
    // store in memory unless it is given a data directory of its own.
    stratum::SimOptions options;
    options.seconds = line.seconds;
    options.seed = line.seed;
    options.bot = line.bot;
    options.strategy = stratum::Bot::Parse(line.strategy).value_or(stratum::Bot::Strategy::Greedy);
    options.plotFile = line.plotFile;
    options.awaySeconds = line.awaySeconds;
    options.awayAt = line.awayAt;
    options.startLevel = line.level;
    options.dataDir = line.dataDir;
    std::unique_ptr<stratum::Session> session;
    if (!line.dataDir.empty()) {
        session = stratum::Session::Open(engine::AppFolders::Under(line.dataDir), std::cerr);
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
    options.seed = line.seed;
    options.startLevel = line.level;
    options.watch = line.watch;
    options.width = line.width;
    options.height = line.height;
    std::unique_ptr<stratum::Session> session;
    if (!line.ephemeral) {
        const auto folders = Folders(line);
        if (!folders) return 1;
        options.dataDir = folders->data;
        session = stratum::Session::Open(*folders, std::cerr);
        if (!session) return 1;
    }
    stratum::Driver driver(assets, options);
    return driver.Run(STDIN_FILENO, std::cout);
}

int PlayInWindow(const stratum::GameAssets& assets, const CommandLine& line,
                 std::chrono::steady_clock::time_point launched) {
    if (auto problem = stratum::DesktopGame::FontProblem(assets)) {
        std::cerr << "stratum: cannot start: " << *problem << "\n";
        return 1;
    }
    stratum::DesktopOptions desktop;
    desktop.ephemeral = line.ephemeral;
    desktop.screenshotFile = line.screenshot;
    desktop.screenshotFrames = line.frames;
    if (line.screenshot.empty() && line.framesGiven) desktop.quitAfterFrames = line.frames;
    desktop.screenshotClicks = line.clicks;
    desktop.loadingScreenshotFile = line.loadingScreenshot;
    desktop.launched = launched;
    // Screenshots keep their historical size unless asked for another.
    desktop.width = line.width;
    desktop.height = line.height;
    if (desktop.width == 0 && !line.screenshot.empty()) {
        desktop.width = 540;
        desktop.height = 960;
    }
    desktop.developer = line.developer;
    desktop.glEs = line.gl == "es";
    desktop.startLevel = line.level;
    desktop.watch = line.watch;
    // Kept in memory, the game leaves no file behind, its log included.
    std::unique_ptr<stratum::Session> session;
    if (!line.ephemeral) {
        const auto folders = Folders(line);
        if (!folders) return 1;
        desktop.dataDir = folders->data;
        desktop.cacheDir = folders->cache;
        session = stratum::Session::Open(*folders, std::cerr);
        if (!session) return 1;
    }
    // Amounts on screen use the player's decimal separator.
    stratum::Number::SetDecimalSeparator(stratum::Number::LocaleDecimalSeparator());
    return stratum::DesktopGame::Run(assets, desktop);
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    int exitCode = 0;
    const std::optional<CommandLine> parsed = CommandLine::Parse(argc, argv, std::cout, std::cerr, exitCode);
    if (!parsed) return exitCode;
    const CommandLine& line = *parsed;

    if (line.mode == RunMode::Outbox) {
        const auto folders = Folders(line);
        return folders ? stratum::OutboxPrinter::Print(folders->data, std::cout, std::cerr) : 1;
    }

    // Before any window exists, so SDL leaves these to us: each one saves and exits 0.
    engine::StopSignals::Install();
    if (line.mode == RunMode::Sounds) return WriteSounds(line.outPath);
    if (line.mode == RunMode::Icon) return WriteIcon(line.iconSize, line.outPath);
    std::string assetsFolder = line.validateFolder.empty() ? line.assetsFolder : line.validateFolder;
    if (assetsFolder.empty()) {
        std::string problem;
        const auto found = stratum::GameAssets::FindFolder(problem);
        if (!found) {
            std::cerr << "stratum: cannot start: " << problem << "\n";
            return 1;
        }
        assetsFolder = found->string();
    }
    if (line.mode == RunMode::Validate) return Validate(assetsFolder, line.validateBalance);

    auto assets = stratum::GameAssets::Load(assetsFolder);
    if (!assets) {
        std::cerr << "stratum: cannot start: " << assets.Error().Message();
        if (!std::filesystem::exists(std::filesystem::path(assetsFolder) / "game.json"))
            std::cerr << " (give the folder that holds it with --assets DIR or STRATUM_ASSETS=DIR)";
        std::cerr << "\n";
        for (size_t i = 1; i < assets.Errors().size(); ++i)
            std::cerr << "  also: " << assets.Errors()[i].Message() << "\n";
        return 1;
    }
    if (!line.level.empty() && !HasLevel(assets.Value().levels, line.level)) {
        std::cerr << CommandLine::CommandName(line.mode) << ": --level: no level \"" << line.level
                  << "\" in " << assetsFolder << "; the levels are " << LevelNames(assets.Value().levels) << " (see "
                  << CommandLine::CommandName(line.mode) << " --help)\n";
        return CommandLine::UsageError;
    }
    // Trying a level plays on a scratch folder (a sim keeps its store in
    // memory anyway) unless a data folder is given.
    CommandLine run = line;
    std::optional<ScratchDataDir> scratch;
    if (!run.level.empty() && run.dataDir.empty() && !run.ephemeral && run.mode != RunMode::Sim) {
        scratch.emplace();
        if (scratch->Path().empty()) {
            std::cerr << "stratum: cannot make a scratch data folder in "
                      << std::filesystem::temp_directory_path().string() << "\n";
            return 1;
        }
        run.dataDir = scratch->Path().string();
    }
    if (run.mode == RunMode::Sim) return Simulate(assets.Value(), run);
    if (run.mode == RunMode::Drive) return Drive(assets.Value(), run);
    return PlayInWindow(assets.Value(), run, launched);
}
