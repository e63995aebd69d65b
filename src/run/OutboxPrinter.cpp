/*
 * Reads the outbox through a handle opened for reading and writes each row as one compact JSON
 * object. No file means success with no output; a failed open or a failed output stream gives exit
 * code 1.
 */
#include "run/OutboxPrinter.h"

#include <ostream>

#include <nlohmann/json.hpp>

#include "clients/SqliteOutbox.h"
#include "engine/data/JsonShape.h"
#include "shell/ServiceClients.h"

namespace stratum {

int OutboxPrinter::Print(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = dataDir / ServiceClients::OutboxFileName;
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return 0;
    std::string error;
    const auto outbox = SqliteOutbox::OpenForReading(file.string(), error);
    if (!outbox) {
        err << "stratum: cannot read " << file.string() << ": " << error << "\n";
        return 1;
    }
    for (const SqliteOutbox::Row& row : outbox->ReadAfter(0)) {
        // A damaged file's text goes out as it is; nested too deep it would
        // overflow the stack when printed as JSON.
        nlohmann::json parameters = engine::JsonShape::Of(row.parameters).TooDeep()
                                        ? nlohmann::json(nlohmann::json::value_t::discarded)
                                        : nlohmann::json::parse(row.parameters, nullptr, false);
        // Text that did not parse, or was not tried, is printed as one JSON string, so its row
        // still appears.
        if (parameters.is_discarded()) parameters = row.parameters;
        const nlohmann::json line = {
            {"id", row.id}, {"time", row.time}, {"name", row.name}, {"parameters", std::move(parameters)}};
        // With the replace handler, invalid UTF-8 becomes a replacement character; the default
        // handler would throw here.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    }
    // Flushed before the stream is tested, so a late write error still reaches the exit code.
    out.flush();
    return out ? 0 : 1;
}

}  // namespace stratum
