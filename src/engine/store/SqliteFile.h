// A SQLite file as the game's stores keep one (the settings, the analytics
// outbox): opened and checked before use, told apart as missing, damaged
// (proof in the file itself) or merely unavailable (a lock, a full disk,
// permissions, an I/O error, a folder in its place), moved aside with its
// journal files when damaged, and created whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

class SqliteFile {
public:
    enum class Verdict { Good, Missing, Damaged, Unavailable };

    // Files SQLite keeps beside a database; they belong to it and move with it.
    static constexpr const char* CompanionSuffixes[] = {"-wal", "-shm", "-journal"};

    // Opens `path` and checks it: a regular, non-empty file, the integrity
    // check, then every statement of `probes` prepared (the tables its owner
    // needs). A verdict of Unavailable caused by an I/O error is tried again
    // a few times. The connection is kept only when Good; it is for one
    // thread at a time.
    static SqliteFile Open(const std::string& path, bool readOnly, const std::vector<std::string>& probes,
                           int busyTimeoutMs);

    SqliteFile() = default;
    ~SqliteFile();
    SqliteFile(SqliteFile&& other) noexcept;
    SqliteFile& operator=(SqliteFile&& other) noexcept;
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    Verdict verdict() const { return verdict_; }
    // Why the file is not Good, for the log.
    const std::string& reason() const { return reason_; }
    sqlite3* handle() const { return db_; }
    // The connection, now the caller's to close.
    sqlite3* Release();
    void Close();

    // Whether a SQLite result code proves the file itself damaged.
    static bool ProvesDamage(int rc);
    static bool HasCompanions(const std::string& path);
    // Removes `path` and its companion files; missing ones are no error.
    static void Remove(const std::string& path);
    // Renames `path` and its companion files to an unused
    // `path`.damaged-<UTC time>[-n]. The new name, or nullopt (logged under
    // `logTag`) when a rename fails.
    static std::optional<std::string> MoveAside(const std::string& path, std::string_view logTag);
    // A new database at `path` holding `schemaSql`, built beside it and
    // renamed in, so `path` only ever holds a complete database.
    static bool CreateFresh(const std::string& path, const std::string& schemaSql, std::string& error);

private:
    SqliteFile(Verdict verdict, std::string reason, sqlite3* db = nullptr)
        : verdict_(verdict), reason_(std::move(reason)), db_(db) {}
    static SqliteFile OpenOnce(const std::string& path, bool readOnly, const std::vector<std::string>& probes,
                               int busyTimeoutMs);
    static SqliteFile Fail(int rc, std::string reason);

    Verdict verdict_ = Verdict::Missing;
    std::string reason_;
    sqlite3* db_ = nullptr;
};

}  // namespace engine
