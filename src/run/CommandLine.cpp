/*
 * Turns argv into a filled CommandLine through CLI11. Parse sets up the root app and a
 * Declaration, and the Declare functions add options that write straight into the CommandLine's
 * fields, while Declaration notes which modes take each option name. After parsing, ChosenMode
 * picks the mode, and Refusal uses those notes to turn down leftover arguments and options the
 * mode does not take. All declaring has to come before the parse, and the mode must be known
 * before Refusal runs, since both its checks and its wording depend on it.
 */
#include "run/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "run/BuildInfo.h"
#include "run/WindowLimits.h"

namespace stratum {
namespace {

// A bound as people write it: "86400", "0.5", never 1.79769e+308.
std::string Written(double value) {
    // The stream's default of 6 digits would print the bound 31536000 as 3.1536e+07; 15 digits
    // keep it whole, and the default format still drops trailing zeros.
    std::ostringstream text;
    text.precision(15);
    text << value;
    return text.str();
}

// A number in (low, high], or [low, high] when `lowIncluded`, with a message
// that gives both bounds.
CLI::Validator Between(double low, bool lowIncluded, double high) {
    // Built once and copied into the lambda, which runs long after this call has returned.
    // Between(0, false, 31536000) gives "more than 0 and at most 31536000".
    const std::string rule = (lowIncluded ? "at least " : "more than ") + Written(low) + " and at most " + Written(high);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0.0;
            // The finite check has to come before the range check: every comparison with NaN is
            // false, so NaN would pass as being in range.
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value)) return "'" + text + "' is no number";
            if (value < low || (!lowIncluded && value == low) || value > high) return "must be " + rule + ", not " + text;
            // To CLI11 an empty string means the value is accepted; other text is the error
            // message.
            return {};
        },
        "", "");
}

// WIDTHxHEIGHT, a window whose texts stay readable and no side past the
// largest.
CLI::Validator WindowSize(int& width, int& height) {
    // The lambda keeps references to the two integers, so they must live until parsing is over. It
    // is the check itself that stores the size; the option's own target receives just the raw
    // text.
    return CLI::Validator(
        [&width, &height](std::string& text) -> std::string {
            char x = 0;
            int w = 0, h = 0;
            std::istringstream in(text);
            // Reading the height reaches the end of the stream only when nothing follows it, so
            // "800x600" passes this part and "800x600px" fails it. The reads come first, so the
            // limits are tested on numbers that were really parsed.
            if (!(in >> w >> x >> h) || x != 'x' || !in.eof() || !WindowLimits::Allowed(w, h) ||
                w > CommandLine::MaxWindowSide || h > CommandLine::MaxWindowSide)
                return "must be WIDTHxHEIGHT, " + WindowLimits::Rule() + ", and at most " +
                       std::to_string(CommandLine::MaxWindowSide) + " pixels a side, not " + text;
            // Assigned only after every test has passed, so a refused size leaves both fields as
            // they were.
            width = w;
            height = h;
            return {};
        },
        "", "");
}

// "--seed"; CLI11 gives hidden options no name of their own.
std::string LongName(const CLI::Option& option) {
    // This name is the key of the takers' table, so recording and look-up must both go through the
    // same form, dashes included. An option without a long name falls back to CLI11's own name for
    // it.
    return option.get_lnames().empty() ? option.get_name() : "--" + option.get_lnames().front();
}

// The parser being declared: the root app (the window) and one app a
// subcommand, with which modes take each option, for the refusal's words.
class Declaration {
public:
    // The window has no subcommand, so the root app stands in for it and App(RunMode::Window)
    // works from the start.
    Declaration(CLI::App& root, CommandLine& line) : root_(root), line_(line) { apps_[RunMode::Window] = &root; }

    // Must run before any shared option is declared for `mode`, because App looks the mode up in
    // the table filled here. The root app owns the returned one.
    CLI::App& Subcommand(RunMode mode, const std::string& name, const std::string& about) {
        CLI::App* app = root_.add_subcommand(name, about);
        apps_[mode] = app;
        return *app;
    }

    // Records that `mode` takes `option`; returns it for chaining.
    CLI::Option* Takes(RunMode mode, CLI::Option* option) {
        // Declarations under one name add up: "--size" ends with the window, drive and icon,
        // although icon reads it as a single number.
        takers_[LongName(*option)].insert(mode);
        return option;
    }

    // The shared options, declared for one mode.
    void Assets(RunMode mode) {
        // Each mode's copy of a shared option writes to the same field, so `stratum --assets DIR
        // sim` and `stratum sim --assets DIR` have the same effect.
        Takes(mode, App(mode).add_option("--assets", line_.assetsFolder,
                                         "Designer data folder (default: $STRATUM_ASSETS, else the assets beside "
                                         "the executable, in ../share/stratum, or in the checkout)"));
    }
    // The help text is a parameter because the default differs: sim keeps everything in memory,
    // while the window and drive use the player's folders.
    void DataDir(RunMode mode, const std::string& about) {
        Takes(mode, App(mode).add_option("--data-dir", line_.dataDir, about));
    }
    // The copy on the root is hidden by its empty group and is not passed to Takes, which is why
    // Refusal can turn it down for the window. Both sim and drive come through here, and CLI11
    // throws when a name is added twice, hence the look-up first.
    void Seed(RunMode mode) {
        Takes(mode, App(mode).add_option("--seed", line_.seed, "Seed of the random generator, for repeatable runs"));
        // Shared options may come before the subcommand; the window refuses this one.
        if (!root_.get_option_no_throw("--seed")) root_.add_option("--seed", line_.seed)->group("");
    }
    void Level(RunMode mode) {
        Takes(mode, App(mode).add_option("--level", line_.level,
                                         "Start on this level (a story level's name or the endless level's), with "
                                         "its caps, on a scratch data folder removed at exit unless --data-dir "
                                         "is given"));
    }
    void Watch(RunMode mode) {
        Takes(mode, App(mode).add_flag("--watch", line_.watch,
                                       "Reload the designer data when a file under it changes and rebuild the "
                                       "level; refused data is reported on screen and the old data plays on"));
    }
    void Ephemeral(RunMode mode) {
        Takes(mode, App(mode).add_flag("--ephemeral", line_.ephemeral,
                                       "Keep everything in memory and write no file, not even the log"));
    }

    // Throws std::out_of_range for a mode that has not been declared yet.
    CLI::App& App(RunMode mode) { return *apps_.at(mode); }
    // A place for an option's text that a check turns into numbers.
    std::string& Text() { return texts_.emplace_back(); }
    const std::map<RunMode, CLI::App*>& Apps() const { return apps_; }

    // The modes that take an option by this name ("--size"), in order.
    std::set<RunMode> Takers(const std::string& name) const {
        // An unknown name gives an empty set, which Refusal reads as "no mode has this option".
        const auto it = takers_.find(name);
        return it == takers_.end() ? std::set<RunMode>{} : it->second;
    }

private:
    CLI::App& root_;
    CommandLine& line_;
    std::map<RunMode, CLI::App*> apps_;
    // Long option name to the modes that take it, such as "--seed" to sim and drive. The set keeps
    // the order of RunMode, and so does the list in a refusal.
    std::map<std::string, std::set<RunMode>> takers_;
    std::list<std::string> texts_;  // a list: the options hold references into it
};

const char* const PlayerDataDir = "Where progress, the log and caches are kept (default: $XDG_DATA_HOME/stratum, "
                                  "the log in $XDG_STATE_HOME/stratum, caches in $XDG_CACHE_HOME/stratum)";

// These options sit on the root app, so the parser also accepts them ahead of a subcommand;
// Refusal then sorts out those the subcommand does not take.
void DeclareWindow(Declaration& d, CommandLine& line) {
    constexpr RunMode mode = RunMode::Window;
    CLI::App& app = d.App(mode);
    d.Assets(mode);
    d.DataDir(mode, PlayerDataDir);
    d.Ephemeral(mode);
    d.Level(mode);
    d.Watch(mode);
    d.Takes(mode, app.add_option("--screenshot", line.screenshot, "Render stepped frames into this PNG and exit"));
    d.Takes(mode, app.add_option("--frames", line.frames,
                                 "Frames to step before the screenshot; without --screenshot, frames of the game "
                                 "scene to draw before quitting (to time the start-up)")
                      ->check(Between(1, true, CommandLine::MaxFrames)));
    d.Takes(mode, app.add_option("--click", line.clicks,
                                 "With --screenshot, widgets to click, in order, before it is taken "
                                 "(\"MainScreen/buttonSettings\")"));
    // The typed text lands in a slot of its own from Text(), while the check fills width and
    // height. Without the option both stay 0, which means no size was asked for.
    d.Takes(mode, app.add_option("--size", d.Text(), "Window size in pixels, WIDTHxHEIGHT (default: a portrait window that "
                                           "fits the display, or the size it last had)")
                      ->check(WindowSize(line.width, line.height)));
    d.Takes(mode, app.add_option("--loading-screenshot", line.loadingScreenshot,
                                 "With --screenshot, also render the loading scene into this PNG"));
    d.Takes(mode, app.add_flag("--developer", line.developer, "Show the developer overlay (F1 toggles it)"));
    d.Takes(mode, app.add_option("--gl", line.gl,
                                 "The window's OpenGL: desktop (3.3 core) or es (ES 3.0, as phones and browsers)")
                      ->check(CLI::IsMember({"desktop", "es"})));
}

void DeclareSim(Declaration& d, CommandLine& line) {
    constexpr RunMode mode = RunMode::Sim;
    CLI::App& app = d.Subcommand(mode, "sim", "Play headless for a span of game time and print a report");
    d.Assets(mode);
    d.DataDir(mode, "Keep the run's progress and log in this folder (default: in memory, nothing written)");
    d.Seed(mode);
    d.Level(mode);
    // Zero is refused and any fraction above it is accepted, up to and including MaxSimSeconds.
    d.Takes(mode, app.add_option("--seconds", line.seconds, "Game seconds to play (default: 60)")
                      ->check(Between(0, false, CommandLine::MaxSimSeconds)));
    d.Takes(mode, app.add_option("--report", line.reportFile, "Also write the report as JSON to this file"));
    d.Takes(mode, app.add_flag("--bot", line.bot,
                               "Let a simple player tap, wake, buy upgrades and move on to the next level"));
    // The implied --bot is not set here but in Parse, once it is known whether the option was
    // given.
    d.Takes(mode, app.add_option("--strategy", line.strategy,
                                 "The bot's play: greedy (buys the cheapest it can afford), patient (saves for the best "
                                 "gain per price) or rewards (as greedy, and takes every free reward: ads, gifts, "
                                 "crystals); implies --bot")
                      ->check(CLI::IsMember({"greedy", "patient", "rewards"})));
    d.Takes(mode, app.add_option("--plot", line.plotFile,
                                 "Draw money, income, purchases and level ends of the run into this SVG"));
    d.Takes(mode, app.add_option("--away", line.awaySeconds,
                                 "Go to the background for this many wall-clock seconds, then come back")
                      ->check(CLI::NonNegativeNumber));
    d.Takes(mode, app.add_option("--away-at", line.awayAt, "The game second at which --away leaves (default: 0)")
                      ->check(CLI::NonNegativeNumber));
}

void DeclareDrive(Declaration& d, CommandLine& line) {
    constexpr RunMode mode = RunMode::Drive;
    CLI::App& app =
        d.Subcommand(mode, "drive", "Play headless, driven by JSON lines on stdin and answered by JSON lines on stdout");
    d.Assets(mode);
    d.DataDir(mode, PlayerDataDir);
    d.Seed(mode);
    d.Ephemeral(mode);
    d.Level(mode);
    d.Watch(mode);
    // Fills the same width and height as the window's option; one run has one mode, so they can
    // share the fields.
    d.Takes(mode, app.add_option("--size", d.Text(), "Screen size in pixels, WIDTHxHEIGHT (default: 1080x1920)")
                      ->check(WindowSize(line.width, line.height)));
}

void DeclareValidate(Declaration& d, CommandLine& line) {
    constexpr RunMode mode = RunMode::Validate;
    CLI::App& app =
        d.Subcommand(mode, "validate", "Check the designer data and list every problem, errors then warnings");
    d.Assets(mode);
    app.add_option("folder", line.validateFolder, "Designer data folder (default: as --assets)");
    app.add_flag("--sim", line.validateBalance,
                 "Also play level 1 briefly with the bot and warn where the pacing misses its goals");
}

void DeclareOutbox(Declaration& d, CommandLine&) {
    constexpr RunMode mode = RunMode::Outbox;
    d.Subcommand(mode, "outbox", "Print the analytics events the game sent, as JSON lines");
    d.DataDir(mode, "The data folder whose events to print (default: $XDG_DATA_HOME/stratum)");
}

void DeclareSounds(Declaration& d, CommandLine& line) {
    constexpr RunMode mode = RunMode::Sounds;
    CLI::App& app =
        d.Subcommand(mode, "sounds", "Write every synthesised clip and the music as WAV (and PNG pictures)");
    // When a required option is missing, CLI11 throws a ParseError, so Parse reports it like any
    // other usage error.
    d.Takes(mode, app.add_option("--out", line.outPath, "Folder to write KEY.wav and KEY.png into")->required());
}

void DeclareIcon(Declaration& d, CommandLine& line) {
    constexpr RunMode mode = RunMode::Icon;
    CLI::App& app = d.Subcommand(mode, "icon", "Draw the game's icon, from its own sprites, into a square PNG");
    // Here the size is one side of a square, checked as a number from 16 to 1024 with both ends
    // allowed.
    d.Takes(mode, app.add_option("--size", line.iconSize, "Side in pixels (default: 256)")
                      ->check(Between(CommandLine::MinIconSize, true, CommandLine::MaxIconSize)));
    d.Takes(mode, app.add_option("--out", line.outPath, "The PNG to write")->required());
}

// The modes' names, as the refusal lists them.
std::string Names(const std::set<RunMode>& modes) {
    // For the window and drive this gives "stratum (the window), stratum drive"; the note is there
    // because the window's command name is the bare program name.
    std::string names;
    for (RunMode mode : modes)
        names += (names.empty() ? "" : ", ") + CommandLine::CommandName(mode) + (mode == RunMode::Window ? " (the window)" : "");
    return names;
}

// For example "--seed does not apply to stratum validate; it is an option of stratum sim, stratum
// drive".
std::string NotFor(const std::string& option, RunMode mode, const std::set<RunMode>& takers) {
    return option + " does not apply to " + CommandLine::CommandName(mode) + "; it is an option of " + Names(takers);
}

// The root is skipped because it stands for the window, which is the answer when no subcommand was
// parsed. At most one can be, as Parse limits the root to one. This also serves the error path,
// where parsing stopped early.
RunMode ChosenMode(const Declaration& d) {
    for (const auto& [mode, app] : d.Apps())
        if (mode != RunMode::Window && app->parsed()) return mode;
    return RunMode::Window;
}

// What the parsed line asks for that its mode cannot do; nothing when all is well.
std::optional<std::string> Refusal(const Declaration& d, CLI::App& root, RunMode mode, const CommandLine& line) {
    // Arguments no mode took: the first option among them, else the first word.
    const std::vector<std::string> extras = root.remaining(true);
    if (!extras.empty()) {
        // A lone "-" counts as a plain word, not as an option.
        const auto option = std::find_if(extras.begin(), extras.end(),
                                         [](const std::string& word) { return word.size() > 1 && word[0] == '-'; });
        if (option == extras.end()) {
            // The list is added only for the window, where the stray word may have been meant as a
            // subcommand.
            std::string subcommands;
            for (const auto& [m, app] : d.Apps())
                if (m != RunMode::Window) subcommands += (subcommands.empty() ? "" : ", ") + app->get_name();
            return "unexpected argument '" + extras.front() + "'" +
                   (mode == RunMode::Window ? " (the subcommands are " + subcommands + ")" : "");
        }
        // Cuts "--seed=5" down to "--seed" for the look-up. Without an equals sign find returns
        // npos, and substr keeps the whole word.
        const std::string name = option->substr(0, option->find('='));
        const std::set<RunMode> takers = d.Takers(name);
        if (takers.empty()) return "unknown option " + name;
        return NotFor(name, mode, takers);
    }
    // Options given before the subcommand (or, hidden, to the window) that the mode does not take.
    for (const CLI::Option* option : root.get_options()) {
        // Help and version are skipped because they are not recorded through Takes, so the test
        // below would refuse them.
        if (option->count() == 0 || option == root.get_help_ptr() || option == root.get_version_ptr()) continue;
        const std::string name = LongName(*option);
        const std::set<RunMode> takers = d.Takers(name);
        // `stratum --watch sim` parses, since the root has --watch, but ends here because sim is
        // not among its takers. `stratum --level NAME sim` goes through, as sim takes --level too.
        if (!takers.contains(mode)) return NotFor(name, mode, takers);
    }
    if (mode == RunMode::Window && line.screenshot.empty()) {
        const CLI::App& app = *d.Apps().at(mode);
        // Counts the uses of each option, so it is having been given that matters and not its
        // value.
        for (const char* name : {"--click", "--loading-screenshot"})
            if (app.count(name) > 0) return std::string(name) + " works only with --screenshot";
    }
    return std::nullopt;
}

void WriteUsageError(std::ostream& err, RunMode mode, std::string message) {
    // Keeps the error to one line even when CLI11's message spans several; the spaces this leaves
    // at the end are trimmed so that "(see" follows after a single one.
    std::replace(message.begin(), message.end(), '\n', ' ');
    while (!message.empty() && message.back() == ' ') message.pop_back();
    err << CommandLine::CommandName(mode) << ": " << message << " (see " << CommandLine::CommandName(mode)
        << " --help)\n";
}

}  // namespace

// The words after "stratum" must match the names given to Subcommand, because usage errors tell
// the user to run this text with --help. The return after the switch covers a value outside the
// enum.
std::string CommandLine::CommandName(RunMode mode) {
    switch (mode) {
        case RunMode::Window: return "stratum";
        case RunMode::Sim: return "stratum sim";
        case RunMode::Drive: return "stratum drive";
        case RunMode::Validate: return "stratum validate";
        case RunMode::Outbox: return "stratum outbox";
        case RunMode::Sounds: return "stratum sounds";
        case RunMode::Icon: return "stratum icon";
    }
    return "stratum";
}

std::optional<CommandLine> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out,
                                              std::ostream& err, int& exitCode) {
    // Declared before the parser, whose options hold references to its fields.
    CommandLine line;
    CLI::App root{"Stratum, an idle digging game. Without a subcommand it opens the game's window.", "stratum"};
    // None or one: no subcommand means the window.
    root.require_subcommand(0, 1);
    Declaration d(root, line);
    DeclareWindow(d, line);
    DeclareSim(d, line);
    DeclareDrive(d, line);
    DeclareValidate(d, line);
    DeclareOutbox(d, line);
    DeclareSounds(d, line);
    DeclareIcon(d, line);
    // Walks the declared apps, so it has to follow all the Declare calls. Each app gets its own
    // flag, which makes `stratum sim --version` work as well as `stratum --version`.
    for (const auto& [mode, app] : d.Apps()) {
        app->set_version_flag("--version", BuildInfo::VersionLine(), "Print the version and the commit, and exit");
        // Extras are refused by Refusal, in words that say which mode takes them.
        app->allow_extras();
    }
    root.footer("Each subcommand lists its own options: stratum SUBCOMMAND --help");

    // CLI11's help and version requests derive from ParseError, so their handlers must stand
    // before the general one, or asking for help would be reported as a usage error.
    try {
        root.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        exitCode = root.exit(e, out, err);
        return std::nullopt;
    } catch (const CLI::CallForAllHelp& e) {
        exitCode = root.exit(e, out, err);
        return std::nullopt;
    } catch (const CLI::CallForVersion& e) {
        exitCode = root.exit(e, out, err);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        // line.mode is not set yet at this point, so the mode is worked out from what was parsed
        // before the error.
        WriteUsageError(err, ChosenMode(d), e.what());
        exitCode = UsageError;
        return std::nullopt;
    }
    line.mode = ChosenMode(d);
    if (auto refusal = Refusal(d, root, line.mode, line)) {
        WriteUsageError(err, line.mode, *refusal);
        exitCode = UsageError;
        return std::nullopt;
    }
    // The default is already 120, so the value alone cannot tell whether --frames was given.
    line.framesGiven = d.App(RunMode::Window).count("--frames") > 0;
    // Tests the count and not the text: strategy starts as "greedy", and an explicit `--strategy
    // greedy` must switch the bot on too.
    if (line.mode == RunMode::Sim && d.App(RunMode::Sim).count("--strategy") > 0) line.bot = true;
    exitCode = 0;
    return line;
}

}  // namespace stratum
