// `stratum outbox`: the analytics outbox of a data directory as JSON lines,
// oldest first, so an analyst can read what the game sent.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace stratum {

class OutboxPrinter {
public:
    OutboxPrinter() = delete;

    // One line per event: {"id","time","name","parameters":[{"name","value"}]}.
    // Returns the exit code: 0, or 1 with a message on `err` when the outbox
    // cannot be read. A directory without an outbox prints nothing.
    static int Print(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);
};

}  // namespace stratum
