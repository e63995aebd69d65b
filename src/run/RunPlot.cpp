// Drawing a run as SVG by hand: two log-scale panels sharing the time axis.
#include "run/RunPlot.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include "run/PacingLog.h"

namespace stratum {
namespace {

// Left and right margins leave 1200 - 110 - 30 = 1060 units for the time axis.
constexpr double kWidth = 1200.0;
constexpr double kLeft = 110.0;
constexpr double kRight = 30.0;
constexpr double kTop = 84.0;
constexpr double kPanel = 280.0;
// The purchase strip between the two panels: one row per track.
constexpr double kRow = 12.0;
constexpr double kStripGap = 16.0;
constexpr double kGap = 30.0;
// Labels over the curves keep a rim of the background, to stay readable.
constexpr std::string_view kHalo = R"( stroke="#fbfaf6" stroke-width="4" paint-order="stroke")";

// The name is compared with each purchase's track, so it must match the log's spelling exactly.
// The order of the table is the order of the strip's rows, and a track not listed here gets no
// ticks.
struct TrackColour {
    std::string_view track;
    std::string_view colour;
};
constexpr TrackColour kColours[] = {{"profit", "#2e9e44"},  {"speed", "#1f6fd1"},   {"workers", "#d17a1f"},
                                    {"damage", "#c0392b"},  {"stamina", "#8e44ad"}, {"criticalChance", "#b8a000"}};

// Titles and level names go into the markup as text, where a bare angle bracket or ampersand would
// break the picture. Working character by character keeps the ampersands it adds from being
// escaped again.
std::string Escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// A log-scale panel: decades from lo to hi (powers of ten).
struct Panel {
    double top;
    int lo, hi;
    // Values below the lowest decade are raised to it, so zero sits on the bottom edge instead of
    // reaching log10. With top 84, lo 0 and hi 6, a value of 1000 gives 84 + 280 - 3/6 * 280 =
    // 224.
    double Y(double value) const {
        const double v = std::log10(std::max(value, std::pow(10.0, lo)));
        // The minimum span of one decade keeps the division from being by zero.
        return top + kPanel - (v - lo) / std::max(hi - lo, 1) * kPanel;
    }
};

// Names a power of ten by groups of three digits: 7 is group 2 with rest 1, so 10M; 17 is 100Q.
// From 18 on, and below zero, there is no suffix and it is written as 1e18 or 1e-1.
std::string Amount(int power) {
    static constexpr std::string_view kSuffix[] = {"", "K", "M", "B", "T", "Q"};
    if (power < 0) return fmt::format("1e{}", power);
    const int group = power / 3;
    const int rest = power % 3;
    const std::string head = rest == 0 ? "1" : rest == 1 ? "10" : "100";
    if (group < 6) return head + std::string(kSuffix[group]);
    return fmt::format("1e{}", power);
}

}  // namespace

// SVG paints later elements over earlier ones, so the order of appending is the layering:
// background, endless shading, grids, level and fresh start lines, curves, labels, and at last the
// purchase strip in its own space.
std::string RunPlot::Svg(const PacingLog& log, const std::string& title) {
    const auto& samples = log.Samples();
    // Starting from a minute and from maxima of 1 keeps an empty log drawable: X never divides by
    // zero and neither logarithm goes below zero.
    double end = 60.0;
    double maxMoney = 1.0, maxIncome = 1.0;
    for (const PacingLog::Sample& s : samples) {
        end = std::max(end, s.t);
        maxMoney = std::max(maxMoney, s.money);
        maxIncome = std::max(maxIncome, s.incomePerSecond);
    }
    const double plotWidth = kWidth - kLeft - kRight;
    // With an end of 600 s, the moment 300 s lands at 110 + 0.5 * 1060 = 640.
    const auto X = [&](double t) { return kLeft + t / end * plotWidth; };
    constexpr int kTracks = static_cast<int>(std::size(kColours));
    // The extra 0.01 makes an exact power of ten round up to the next decade: a maximum of 1000
    // gives 4, not 3, which leaves headroom, and a maximum of 1 still gives one decade.
    const Panel money{kTop, 0, static_cast<int>(std::ceil(std::log10(maxMoney) + 0.01))};
    const double stripTop = kTop + kPanel + kStripGap;
    const double stripBottom = stripTop + kRow * kTracks;
    // Income starts a decade lower than money, so rates between 0.1 and 1 per second stay visible.
    const Panel income{stripBottom + kGap, -1, static_cast<int>(std::ceil(std::log10(maxIncome) + 0.01))};
    const double bottom = income.top + kPanel;
    // With six tracks the strip runs from 380 to 452, the income panel from 482 to 762, and the
    // whole picture is 818 high.
    const double height = bottom + 56.0;

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"DejaVu Sans, sans-serif\" font-size=\"13\">\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"#fbfaf6\"/>\n"
        "<text x=\"{2}\" y=\"30\" font-size=\"18\" font-weight=\"bold\">{3}</text>\n"
        "<text x=\"{2}\" y=\"56\" fill=\"#555\">dashed: a story level done; shaded: the endless level, a grey tick "
        "atop per round dug out; red: a fresh start; the strip: one tick per purchase</text>\n",
        kWidth, height, kLeft, Escape(title));

    // Text drawn over the curves, last.
    std::string labels;

    // The endless level, shaded behind everything, from its first round on.
    double endlessFrom = -1.0;
    // A negative index marks the endless level. An unfinished round can set where the shading
    // starts but is not counted as dug out.
    int rounds = 0;
    for (const PacingLog::LevelSpan& level : log.Levels()) {
        if (level.index >= 0) continue;
        if (endlessFrom < 0.0) endlessFrom = level.startedAt;
        if (level.completedAt) ++rounds;
    }
    if (endlessFrom >= 0.0) {
        svg += fmt::format("<rect x=\"{0:.1f}\" y=\"{1}\" width=\"{2:.1f}\" height=\"{3}\" fill=\"#e8eef6\"/>\n",
                           X(endlessFrom), kTop, kLeft + plotWidth - X(endlessFrom), bottom - kTop);
        labels += fmt::format(
            "<text x=\"{0:.1f}\" y=\"{1}\" fill=\"#3a5a80\"{halo}>endless level: {2} round{3} dug out</text>\n",
            X(endlessFrom) + 6, kTop + 34, rounds, rounds == 1 ? "" : "s", fmt::arg("halo", kHalo));
    }

    // Draws one grid line per decade, both edges included, and then the border and the heading. It
    // appends to svg straight away, so it has to run before the curves are added.
    const auto frame = [&](const Panel& panel, std::string_view label) {
        for (int p = panel.lo; p <= panel.hi; ++p) {
            const double y = panel.Y(std::pow(10.0, p));
            svg += fmt::format(
                "<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#e2ded2\"/>"
                "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\" fill=\"#555\">{5}</text>\n",
                kLeft, kLeft + plotWidth, y, kLeft - 8, y + 4, Amount(p));
        }
        svg += fmt::format(
            "<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"none\" stroke=\"#999\"/>\n"
            "<text x=\"{}\" y=\"{}\" font-weight=\"bold\" fill=\"#333\"{halo}>{}</text>\n",
            kLeft, panel.top, plotWidth, kPanel, kLeft + 6, panel.top + 16, label, fmt::arg("halo", kHalo));
    };
    frame(money, "money held");
    frame(income, "income per second (30 s average)");

    // Minutes along the bottom, every 1, 5, 10 or 30 minutes.
    const double minutes = end / 60.0;
    // A 90-minute run is marked every 10 minutes, a 20-minute one every minute.
    const double step = minutes > 150 ? 30.0 : minutes > 60 ? 10.0 : minutes > 20 ? 5.0 : 1.0;
    // The small tolerance keeps the last mark when the length falls just short of a whole minute
    // through rounding.
    for (double m = 0.0; m <= minutes + 1e-9; m += step) {
        const double x = X(m * 60.0);
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1}\" y2=\"{2}\" stroke=\"#eeeae0\"/>"
            "<text x=\"{0:.1f}\" y=\"{3}\" text-anchor=\"middle\" fill=\"#555\">{4:g}</text>\n",
            x, kTop, bottom, bottom + 18, m);
    }
    svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\" fill=\"#333\">minutes of play</text>\n",
                       kLeft + plotWidth / 2, bottom + 40);

    // Level ends: story levels across the picture with their names; rounds
    // of the endless level, which repeat, as ticks atop the money panel.
    for (const PacingLog::LevelSpan& level : log.Levels()) {
        // A level the run left unfinished has no end to mark.
        if (!level.completedAt) continue;
        const double x = X(*level.completedAt);
        if (level.index < 0) {
            svg += fmt::format("<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1}\" y2=\"{2}\" stroke=\"#8a9bb0\"/>", x,
                               kTop, kTop + 10);
            continue;
        }
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1}\" y2=\"{2}\" stroke=\"#444\" stroke-dasharray=\"5,4\"/>\n",
            x, kTop, bottom);
        // Turned upright and anchored at its end, the name hangs down from just under the panel's
        // top, left of its line, whatever its length.
        labels += fmt::format(
            "<text x=\"{0:.1f}\" y=\"{1}\" fill=\"#333\"{halo} transform=\"rotate(-90 {0:.1f} {1})\" "
            "text-anchor=\"end\">{2} done</text>\n",
            x - 4, kTop + 24, Escape(level.name), fmt::arg("halo", kHalo));
    }
    // Fresh starts across the picture, with the lasting multiplier each gave.
    for (const PacingLog::FreshStartTaken& fresh : log.FreshStarts()) {
        const double x = X(fresh.t);
        svg += fmt::format("<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1}\" y2=\"{2}\" stroke=\"#c0392b\" "
                           "stroke-width=\"2\"/>\n",
                           x, kTop, bottom);
        // Placed in the income panel, so it keeps clear of the level names, which hang in the
        // money panel.
        labels += fmt::format("<text x=\"{0:.1f}\" y=\"{1}\" fill=\"#c0392b\"{halo}>fresh start: x{2:.3g}</text>\n",
                              x + 4, income.top + 34, fresh.multiplier, fmt::arg("halo", kHalo));
    }
    svg += "\n";

    // The member pointer picks which value of the samples is drawn, so both curves share the time
    // axis and the code. Without samples the point list is empty and no curve appears.
    const auto polyline = [&](const Panel& panel, double PacingLog::Sample::*field, std::string_view colour) {
        std::string points;
        for (const PacingLog::Sample& s : samples)
            points += fmt::format("{:.1f},{:.1f} ", X(s.t), panel.Y(s.*field));
        svg += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"1.6\" points=\"{}\"/>\n", colour,
                           points);
    };
    polyline(money, &PacingLog::Sample::money, "#1a1a1a");
    polyline(income, &PacingLog::Sample::incomePerSecond, "#1f6fd1");
    svg += labels;

    // Purchases: a strip under the money panel, one labelled row per track.
    svg += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"#ffffff\" stroke=\"#999\"/>\n",
                       kLeft, stripTop, plotWidth, stripBottom - stripTop);
    int row = 0;
    for (const TrackColour& c : kColours) {
        // Centre of the row: 386 for the first, whose ticks run from 381.5 to 390.5. The 1.5 left
        // free at both ends keeps neighbouring rows apart.
        const double y = stripTop + kRow * (row + 0.5);
        svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\" font-size=\"11\" fill=\"{}\">{}</text>",
                           kLeft - 8, y + 4, c.colour, c.track);
        // The whole purchase list is gone through once per row, and a purchase is drawn only in
        // the row of its own track.
        for (const PacingLog::Purchase& p : log.Purchases())
            if (p.track == c.track)
                svg += fmt::format("<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1:.1f}\" y2=\"{2:.1f}\" stroke=\"{3}\" "
                                   "stroke-width=\"1.5\"/>",
                                   X(p.t), y - kRow / 2 + 1.5, y + kRow / 2 - 1.5, c.colour);
        svg += "\n";
        ++row;
    }
    svg += "</svg>\n";
    return svg;
}

bool RunPlot::Write(const PacingLog& log, const std::string& title, const std::filesystem::path& file) {
    // Written beside the target and then renamed over it, so an earlier picture stays whole until
    // the new one is complete. Being in the same folder keeps the rename within one file system.
    const std::filesystem::path partial = file.string() + ".partial";
    {
        // The inner block closes the stream before the rename below; some systems refuse to rename
        // a file that is still open.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << Svg(log, title);
        // Flushing here brings out write errors such as a full disk while the partial file can
        // still be dropped.
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (!error) return true;
    // The result is false whether or not this removal succeeds; the error code is passed so that a
    // failure does not throw.
    std::filesystem::remove(partial, error);
    return false;
}

}  // namespace stratum
