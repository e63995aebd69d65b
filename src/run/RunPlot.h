// A run's curve as an SVG picture for designers: money held and income per
// second (both on a log scale) over the player's minutes, every purchase as
// a tick coloured by its track in a strip between them, every story level
// end as a labelled line and the endless level shaded, its rounds as ticks.
#pragma once

#include <filesystem>
#include <string>

namespace stratum {

class PacingLog;

class RunPlot {
public:
    // The whole picture as SVG text; `title` heads it.
    static std::string Svg(const PacingLog& log, const std::string& title);
    // Svg written to `file`; false (and nothing half-written kept) when it
    // cannot be written.
    static bool Write(const PacingLog& log, const std::string& title, const std::filesystem::path& file);
};

}  // namespace stratum
