// The analytics outbox: every event the analytics client sends is appended,
// with its parameters and the wall-clock time, to the table "outbox" of a
// SQLite file in the data directory, so an analyst can read what left the
// game (`stratum outbox`). Headless runs keep it in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace stratum {

class SqliteOutbox {
public:
    struct Row {
        int64_t id = 0;
        std::string time;        // UTC, ISO 8601 with milliseconds
        std::string name;
        std::string parameters;  // a JSON array of {"name", "value"}, in order
    };

    // Creates the file and its table when missing. A file that cannot be
    // opened is logged; the outbox then refuses every write (each one logged).
    static std::unique_ptr<SqliteOutbox> OpenFile(const std::string& path);
    // An existing file, for reading only; nullptr (and `error` set) when
    // there is none or it cannot be read.
    static std::unique_ptr<SqliteOutbox> OpenForReading(const std::string& path, std::string& error);
    static std::unique_ptr<SqliteOutbox> OpenMemory();
    ~SqliteOutbox();
    SqliteOutbox(const SqliteOutbox&) = delete;
    SqliteOutbox& operator=(const SqliteOutbox&) = delete;

    // Appends one event. False when it could not be written (logged); the
    // caller goes on either way. Safe from any thread.
    bool Append(std::string_view time, std::string_view name, std::string_view parametersJson);
    // The rows with an id above `afterId`, oldest first.
    std::vector<Row> ReadAfter(int64_t afterId = 0) const;
    bool IsOpen() const;

private:
    struct Database;
    explicit SqliteOutbox(std::unique_ptr<Database> database);

    std::unique_ptr<Database> database_;
    mutable std::mutex mutex_;
};

}  // namespace stratum
