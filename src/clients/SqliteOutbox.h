// The analytics outbox: every event the analytics client sends is appended,
// with its parameters and the wall-clock time, to the table "outbox" of a
// SQLite file in the data directory, so an analyst can read what left the
// game (`stratum outbox`). Headless runs keep it in memory.
//
// The file is checked when opened: a damaged one is moved aside
// (outbox.db.damaged-<UTC time>) and a new one started. One that cannot be
// opened or written now (a full disk, permissions, a folder in its place)
// is left as it is; events wait in memory and the file is tried again, at
// most once per RetrySeconds, as events come and when the outbox closes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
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

    // Real seconds between two attempts at a file that failed.
    static constexpr double RetrySeconds = 1.0;
    // Events kept in memory while the file cannot take them; later ones are
    // dropped (logged).
    static constexpr std::size_t MaxWaitingEvents = 10000;

    // Never null; the file is created when missing, replaced when damaged.
    static std::unique_ptr<SqliteOutbox> OpenFile(const std::string& path);
    // An existing file, for reading only; nullptr (and `error` set, saying
    // whether the file is damaged) when there is none or it cannot be read.
    static std::unique_ptr<SqliteOutbox> OpenForReading(const std::string& path, std::string& error);
    static std::unique_ptr<SqliteOutbox> OpenMemory();
    // A last attempt at writing the events still waiting.
    ~SqliteOutbox();
    SqliteOutbox(const SqliteOutbox&) = delete;
    SqliteOutbox& operator=(const SqliteOutbox&) = delete;

    // Appends one event. True when it is in the file now; otherwise it waits
    // in memory for the next attempt (logged once per failing stretch).
    // Safe from any thread.
    bool Append(std::string_view time, std::string_view name, std::string_view parametersJson);

    enum class Once { Appended, AlreadyThere, Failed };
    // Appends the event unless one was appended under `key` before: the key
    // and the event go in one transaction, so a kill at any moment leaves
    // both or neither. Never waits in memory: Failed leaves the caller to
    // try again at its next start.
    Once AppendOnce(std::string_view key, std::string_view time, std::string_view name,
                    std::string_view parametersJson);
    // Forgets every AppendOnce key, once what they guarded is gone for good.
    void ForgetOnceKeys();

    // The rows with an id above `afterId`, oldest first.
    std::vector<Row> ReadAfter(int64_t afterId = 0) const;
    bool IsOpen() const;
    // Events waiting in memory for the file.
    std::size_t Waiting() const;

private:
    struct Database;
    struct Event {
        std::string time, name, parameters;
    };
    explicit SqliteOutbox(std::unique_ptr<Database> database);

    // Opens the file (checking, replacing a damaged one) when it is not
    // open and an attempt is due. Holds mutex_.
    bool EnsureOpen(bool force);
    // Writes the waiting events in one transaction. Holds mutex_.
    bool WriteWaiting();

    std::unique_ptr<Database> database_;
    std::deque<Event> waiting_;
    bool failing_ = false;
    bool dropping_ = false;
    std::chrono::steady_clock::time_point nextAttempt_{};
    mutable std::mutex mutex_;
};

}  // namespace stratum
