// The outbox table over SQLite; values always go in as bound parameters.
#include "clients/SqliteOutbox.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/store/SqliteFile.h"

namespace stratum {
namespace {

using engine::SqliteFile;

// Stores events in a SQLite table and holds them in memory while the database file cannot take
// them. Append puts an event in waiting_, EnsureOpen then provides the connection, and
// WriteWaiting moves the whole queue over in one transaction, so rows keep their order of arrival.
// AppendOnce flushes that queue first and then commits a key together with its event. The queue,
// the connection and the failing_, dropping_ and nextAttempt_ marks are shared under mutex_, which
// EnsureOpen and WriteWaiting expect their caller to hold.
constexpr std::string_view kTag = "analytics";
constexpr int kBusyTimeoutMs = 1000;

// IF NOT EXISTS matters because EnsureOpen runs this on files that already have the tables.
// AUTOINCREMENT keeps an id from being reused after a delete, so a reader's last seen id stays a
// valid starting point for ReadAfter.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS outbox ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " parameters TEXT NOT NULL);"
    // The keys of events appended once (crash reports), each with its event.
    "CREATE TABLE IF NOT EXISTS sent_once (key TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID";
constexpr const char* kInsert = "INSERT INTO outbox (time, name, parameters) VALUES (?1, ?2, ?3)";
constexpr const char* kSelect = "SELECT id, time, name, parameters FROM outbox WHERE id > ?1 ORDER BY id";

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its byte count, so the count belongs to the UTF-8 form. Passing
    // the length keeps embedded zero bytes, and a NULL column becomes an empty string.
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end before the statement runs.
    // The explicit length means the view needs no terminator.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Runs one statement with up to three text parameters; SQLITE_DONE on success.
int Run(sqlite3* db, const char* sql, std::initializer_list<std::string_view> texts) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        // SQLite numbers parameters from 1, so the first text goes to ?1.
        int index = 1;
        for (std::string_view text : texts) BindText(statement, index++, text);
        rc = sqlite3_step(statement);
    }
    // When the prepare failed, statement is still null and finalizing it does nothing; rc keeps
    // the earlier result either way.
    sqlite3_finalize(statement);
    return rc;
}

}  // namespace

// Owns the connection. A null db with file set means a later attempt may still open it; a null db
// without file means it stays closed for good.
struct SqliteOutbox::Database {
    sqlite3* db = nullptr;
    std::string where;  // the path, or "memory"
    bool file = false;  // a file to open (again), not memory

    ~Database() {
        if (db) sqlite3_close_v2(db);
    }
};

SqliteOutbox::SqliteOutbox(std::unique_ptr<Database> database) : database_(std::move(database)) {}

// Forces the attempt even inside the retry interval, as there is no later one. The write is all or
// nothing, so on failure the logged count is the whole queue. The connection closes afterwards,
// when database_ is destroyed.
SqliteOutbox::~SqliteOutbox() {
    const std::lock_guard lock(mutex_);
    if (waiting_.empty()) return;
    if (EnsureOpen(true) && WriteWaiting()) return;
    engine::Log::Error(kTag, "{} events not kept: the outbox {} cannot be written", waiting_.size(),
                       database_->where);
}

std::unique_ptr<SqliteOutbox> SqliteOutbox::OpenFile(const std::string& path) {
    auto database = std::make_unique<Database>();
    database->where = path;
    database->file = true;
    auto outbox = std::unique_ptr<SqliteOutbox>(new SqliteOutbox(std::move(database)));
    const std::lock_guard lock(outbox->mutex_);
    // The result is ignored on purpose: an outbox that could not open is still returned, and
    // Append queues events and tries again.
    outbox->EnsureOpen(true);
    return outbox;
}

// Returns true at once when a connection exists. The next attempt is scheduled before this one
// starts, so a failure also counts: after a try at 10.0 s, an unforced call at 10.4 s returns
// false and one at 11.0 s tries again. While failing_ is set, further failures are not logged.
bool SqliteOutbox::EnsureOpen(bool force) {
    Database& d = *database_;
    if (d.db) return true;
    if (!d.file) return false;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now < nextAttempt_) return false;
    nextAttempt_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(RetrySeconds));
    // The probes touch only the outbox table, so they do not ask for sent_once, which an older
    // file may lack; kSchema adds it after the open.
    const std::vector<std::string> probes{kSelect, kInsert};
    SqliteFile file = SqliteFile::Open(d.where, false, probes, kBusyTimeoutMs);
    std::string what;
    if (file.verdict() == SqliteFile::Verdict::Damaged ||
        (file.verdict() == SqliteFile::Verdict::Missing && SqliteFile::HasCompanions(d.where))) {
        // Journal files left without their database would be replayed into
        // the new one.
        const bool damaged = file.verdict() == SqliteFile::Verdict::Damaged;
        const std::string reason = file.reason();
        // The connection must be closed before the file under it is moved; the reason was copied
        // first for the messages below.
        file.Close();
        const std::optional<std::string> aside = SqliteFile::MoveAside(d.where, kTag);
        if (!aside) {
            if (!failing_)
                engine::Log::Error(kTag, "the outbox {} is damaged ({}) and cannot be moved aside; events wait in memory",
                                   d.where, reason);
            failing_ = true;
            return false;
        }
        what = damaged ? fmt::format("the outbox {} is damaged ({}); moved it aside to {}", d.where, reason, *aside)
                       : fmt::format("moved the leftover journal of the outbox {} aside to {}", d.where, *aside);
        file = SqliteFile();
    }
    if (file.verdict() == SqliteFile::Verdict::Missing) {
        std::string error;
        // If creation fails, the message also carries what was moved aside, which would otherwise
        // go unreported.
        if (!SqliteFile::CreateFresh(d.where, kSchema, error)) {
            if (!failing_)
                engine::Log::Error(kTag, "{}{}cannot create the outbox {}: {}; events wait in memory", what,
                                   what.empty() ? "" : "; ", d.where, error);
            failing_ = true;
            return false;
        }
        if (!what.empty()) engine::Log::Error(kTag, "{}; started a new one", what);
        // Opened again through the same checks as an existing file, so the verdict test below
        // covers both cases.
        file = SqliteFile::Open(d.where, false, probes, kBusyTimeoutMs);
    }
    if (file.verdict() != SqliteFile::Verdict::Good) {
        if (!failing_)
            engine::Log::Error(kTag, "cannot open the outbox {}: {}; events wait in memory", d.where, file.reason());
        failing_ = true;
        return false;
    }
    // From here ~Database closes the connection.
    d.db = file.Release();
    // Readers (`stratum outbox`) may look while the game writes.
    Exec(d.db, "PRAGMA journal_mode=WAL");
    // An outbox from before the once-keys gets their table.
    Exec(d.db, kSchema);
    return true;
}

// Neither creates nor moves anything. The file flag stays false in the result, so EnsureOpen
// cannot take its repairing path on a database opened for reading.
std::unique_ptr<SqliteOutbox> SqliteOutbox::OpenForReading(const std::string& path, std::string& error) {
    SqliteFile file = SqliteFile::Open(path, true, {kSelect}, kBusyTimeoutMs);
    switch (file.verdict()) {
        case SqliteFile::Verdict::Good: break;
        case SqliteFile::Verdict::Missing: error = "there is no outbox"; return nullptr;
        case SqliteFile::Verdict::Damaged:
            error = fmt::format("the outbox is damaged ({}); the game moves it aside and starts a new one at its "
                                "next start",
                                file.reason());
            return nullptr;
        case SqliteFile::Verdict::Unavailable: error = file.reason(); return nullptr;
    }
    auto database = std::make_unique<Database>();
    database->where = path;
    database->db = file.Release();
    return std::unique_ptr<SqliteOutbox>(new SqliteOutbox(std::move(database)));
}

std::unique_ptr<SqliteOutbox> SqliteOutbox::OpenMemory() {
    auto database = std::make_unique<Database>();
    database->where = "memory";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        Exec(db, kSchema)) {
        database->db = db;
    } else {
        // A failed open can still hand back a handle, which holds the error text and must be
        // closed; it is null only when SQLite could not allocate it. The outbox is then returned
        // closed, and Append refuses events.
        engine::Log::Error(kTag, "cannot make the in-memory outbox: {}", db ? sqlite3_errmsg(db) : "no memory");
        if (db) sqlite3_close_v2(db);
    }
    return std::unique_ptr<SqliteOutbox>(new SqliteOutbox(std::move(database)));
}

bool SqliteOutbox::IsOpen() const {
    const std::lock_guard lock(mutex_);
    return database_->db != nullptr;
}

std::size_t SqliteOutbox::Waiting() const {
    const std::lock_guard lock(mutex_);
    return waiting_.size();
}

bool SqliteOutbox::WriteWaiting() {
    sqlite3* db = database_->db;
    if (!db) return false;
    if (waiting_.empty()) return true;
    // IMMEDIATE takes the write lock up front, so another writer is met here and not halfway
    // through the inserts.
    bool ok = Exec(db, "BEGIN IMMEDIATE");
    for (std::size_t i = 0; ok && i < waiting_.size(); ++i) {
        const Event& event = waiting_[i];
        ok = Run(db, kInsert, {event.time, event.name, event.parameters}) == SQLITE_DONE;
    }
    ok = ok && Exec(db, "COMMIT");
    // The queue is left whole on failure. Since the transaction keeps none of the rows, the next
    // attempt can start from the first event without duplicates.
    if (!ok) {
        if (!failing_)
            engine::Log::Error(kTag, "writing the outbox {} failed: {}; {} events wait in memory", database_->where,
                               sqlite3_errmsg(db), waiting_.size());
        // SQLite may have rolled back by itself, or BEGIN may have failed, so a rollback is sent
        // only if a transaction is open. It comes after the log call because it would replace the
        // error text.
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
        failing_ = true;
        return false;
    }
    if (failing_) engine::Log::Info(kTag, "the outbox {} takes events again", database_->where);
    failing_ = false;
    dropping_ = false;
    waiting_.clear();
    return true;
}

bool SqliteOutbox::Append(std::string_view time, std::string_view name, std::string_view parametersJson) {
    const std::lock_guard lock(mutex_);
    if (!database_->file && !database_->db) {
        engine::Log::Error(kTag, "event \"{}\" not kept: the outbox {} is not open", name, database_->where);
        return false;
    }
    // With 9,999 events waiting this one is queued as the last; with 10,000 it is dropped, but the
    // older ones still get their attempt below.
    const bool queued = waiting_.size() < MaxWaitingEvents;
    if (queued) {
        waiting_.push_back({std::string(time), std::string(name), std::string(parametersJson)});
    } else if (!dropping_) {
        engine::Log::Error(kTag, "{} events wait for the outbox {}; later ones are not kept", waiting_.size(),
                           database_->where);
        dropping_ = true;
    }
    // A failing file is tried again only once the retry interval has passed.
    const auto now = std::chrono::steady_clock::now();
    // EnsureOpen does not apply the interval to a connection that is already open, so this check
    // spaces out retries after failed writes.
    if (failing_ && now < nextAttempt_) return false;
    if (!EnsureOpen(false)) return false;
    const bool written = WriteWaiting();
    if (!written)
        nextAttempt_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(RetrySeconds));
    // A successful flush still gives false if this event was dropped from a full queue.
    return written && queued;
}

SqliteOutbox::Once SqliteOutbox::AppendOnce(std::string_view key, std::string_view time, std::string_view name,
                                            std::string_view parametersJson) {
    const std::lock_guard lock(mutex_);
    // Earlier events go first and in their own transaction, so the rollbacks below cannot undo
    // them.
    if (!EnsureOpen(true) || !WriteWaiting()) return Once::Failed;
    sqlite3* db = database_->db;
    if (!Exec(db, "BEGIN IMMEDIATE")) return Once::Failed;
    int rc = Run(db, "INSERT OR IGNORE INTO sent_once (key) VALUES (?1)", {key});
    // INSERT OR IGNORE ends in SQLITE_DONE whether or not it added the key, so the change count
    // decides: 1 for a new key, 0 for one already stored.
    if (rc == SQLITE_DONE && sqlite3_changes(db) == 0) {
        Exec(db, "ROLLBACK");
        return Once::AlreadyThere;
    }
    if (rc == SQLITE_DONE) rc = Run(db, kInsert, {time, name, parametersJson});
    // A failed COMMIT falls through to the error path, so Appended is returned only for a stored
    // event.
    if (rc == SQLITE_DONE && Exec(db, "COMMIT")) return Once::Appended;
    engine::Log::Error(kTag, "event \"{}\" not kept: writing the outbox {} failed: {}", name, database_->where,
                       sqlite3_errmsg(db));
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    return Once::Failed;
}

// Removes the keys but not the events, so a key used again afterwards would append a second row.
void SqliteOutbox::ForgetOnceKeys() {
    const std::lock_guard lock(mutex_);
    if (database_->db && !Exec(database_->db, "DELETE FROM sent_once"))
        engine::Log::Warning(kTag, "cannot tidy the outbox {}: {}", database_->where, sqlite3_errmsg(database_->db));
}

// Sees only stored rows, not those in waiting_. With ids 1 to 5, afterId 3 gives 4 and 5. If a
// step fails midway, the error is logged and the rows read so far are returned.
std::vector<SqliteOutbox::Row> SqliteOutbox::ReadAfter(int64_t afterId) const {
    const std::lock_guard lock(mutex_);
    std::vector<Row> rows;
    sqlite3* db = database_->db;
    if (!db) return rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, kSelect, -1, &statement, nullptr) != SQLITE_OK) {
        engine::Log::Error(kTag, "reading the outbox {} failed: {}", database_->where, sqlite3_errmsg(db));
        return rows;
    }
    sqlite3_bind_int64(statement, 1, afterId);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(statement, 0), ColumnText(statement, 1), ColumnText(statement, 2),
                        ColumnText(statement, 3)});
    if (rc != SQLITE_DONE)
        engine::Log::Error(kTag, "reading the outbox {} failed: {}", database_->where, sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return rows;
}

}  // namespace stratum
