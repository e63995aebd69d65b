// SQLite settings file: typed rows, write-behind transactions, integrity
// check, move-aside of damaged files, backup generations and restore.
#include "engine/store/SqliteBackend.h"

#include "engine/log/Log.h"
#include "engine/store/SqliteFile.h"

#include <fmt/chrono.h>
#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <thread>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The type column holds the index of the value in SettingsValue. Floats are
// stored as their IEEE bit pattern in an integer, so every float (NaN
// payloads and -0 included) comes back bit for bit; a REAL column would turn
// NaN into NULL.
constexpr int TypeInt = 0;
constexpr int TypeFloat = 1;
constexpr int TypeString = 2;

constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* SelectSql = "SELECT key, type, value FROM settings";
constexpr const char* DeleteSql = "DELETE FROM settings WHERE key = ?1";
constexpr const char* ClearSql = "DELETE FROM settings";

// Rows per multi-row upsert. A statement per row spends about as long
// starting and resetting the statement as writing the row.
constexpr int UpsertChunkRows = 256;

std::string UpsertSql(int rows) {
    std::string sql = "INSERT INTO settings (key, type, value) VALUES ";
    for (int r = 0; r < rows; ++r) sql += r ? ", (?, ?, ?)" : "(?, ?, ?)";
    return sql + " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
}

// The WAL is folded into the file after every write-behind, so a WAL lost
// or damaged while the game runs costs at most the last second.
constexpr int WalCheckpointPages = 1;

// Milliseconds to wait for a lock held by another connection. Writes run on
// the writer thread, and a synced flush waits a little longer than this, so
// a held lock is reported instead of blocking a frame.
constexpr int BusyTimeoutMs = 1000;

// Attempts at reading a file that answers with an I/O error, and the pause
// between them: a passing read error must not cost the newest save.
constexpr int ReadAttempts = 3;
constexpr int ReadRetryMs = 20;

using Verdict = SqliteFile::Verdict;

// The statements the store needs: a file that cannot prepare them is not a
// settings file.
SqliteFile OpenChecked(const std::string& path, bool readOnly) {
    return SqliteFile::Open(path, readOnly, {SelectSql, UpsertSql(1)}, BusyTimeoutMs);
}

std::optional<std::string> MoveAside(const std::string& path) { return SqliteFile::MoveAside(path, "store"); }

struct Connection {
    sqlite3* handle = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Close();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    ~Connection() { Close(); }

    void Close() {
        if (handle) sqlite3_close_v2(handle);
        handle = nullptr;
    }
    std::string Error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
};

struct Statement {
    sqlite3_stmt* handle = nullptr;

    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }

    bool Prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(handle);
        handle = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &handle, nullptr) == SQLITE_OK;
    }
    // Runs a statement that returns no rows we need, ready to run again.
    bool Run() {
        int rc = sqlite3_step(handle);
        while (rc == SQLITE_ROW) rc = sqlite3_step(handle);
        sqlite3_reset(handle);
        return rc == SQLITE_DONE;
    }
};

std::string Printable(std::string_view key) {
    constexpr std::size_t limit = 64;
    return key.size() <= limit ? std::string(key) : std::string(key.substr(0, limit)) + "...";
}

std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
    const void* data = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    if (!data || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

bool IsBytes(int columnType) { return columnType == SQLITE_TEXT || columnType == SQLITE_BLOB; }

// Reads every row; rows that do not decode are skipped, their keys kept
// (the rows whose key is not text cannot be named and are only counted).
bool ReadEntries(sqlite3* db, SqliteBackend::Entries& out, std::vector<std::string>& skipped) {
    Statement select;
    if (!select.Prepare(db, SelectSql)) return false;
    int rc;
    while ((rc = sqlite3_step(select.handle)) == SQLITE_ROW) {
        sqlite3_stmt* s = select.handle;
        if (!IsBytes(sqlite3_column_type(s, 0))) {
            skipped.emplace_back("(not a text key)");
            continue;
        }
        std::string key = ColumnBytes(s, 0);
        const int valueType = sqlite3_column_type(s, 2);
        const sqlite3_int64 raw = valueType == SQLITE_INTEGER ? sqlite3_column_int64(s, 2) : 0;
        const sqlite3_int64 type = sqlite3_column_type(s, 1) == SQLITE_INTEGER ? sqlite3_column_int64(s, 1) : -1;
        switch (type) {
            case TypeInt:
                if (valueType == SQLITE_INTEGER && raw >= std::numeric_limits<int32_t>::min() &&
                    raw <= std::numeric_limits<int32_t>::max()) {
                    out.emplace_back(std::move(key), SettingsValue(static_cast<int32_t>(raw)));
                    continue;
                }
                break;
            case TypeFloat:
                if (valueType == SQLITE_INTEGER && raw >= 0 && raw <= std::numeric_limits<uint32_t>::max()) {
                    const float value = std::bit_cast<float>(static_cast<uint32_t>(raw));
                    out.emplace_back(std::move(key), SettingsValue(value));
                    continue;
                }
                break;
            case TypeString:
                if (IsBytes(valueType)) {
                    out.emplace_back(std::move(key), SettingsValue(ColumnBytes(s, 2)));
                    continue;
                }
                break;
            default: break;
        }
        skipped.push_back(std::move(key));
    }
    return rc == SQLITE_DONE;
}

// Text normally; bytes holding a NUL go in as a blob, since SQLite leaves
// text with embedded NULs undefined. The caller keeps `bytes` alive until
// the statement is reset.
int BindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes) {
    const char* data = bytes.data() ? bytes.data() : "";
    if (std::memchr(data, '\0', bytes.size())) {
        return sqlite3_bind_blob64(stmt, index, data, bytes.size(), SQLITE_STATIC);
    }
    return sqlite3_bind_text64(stmt, index, data, bytes.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Binds one (key, type, value) row of an upsert, its key at `first`.
bool BindRow(sqlite3_stmt* stmt, int first, std::string_view key, const SettingsValue& value) {
    if (BindBytes(stmt, first, key) != SQLITE_OK) return false;
    if (sqlite3_bind_int(stmt, first + 1, static_cast<int>(value.index())) != SQLITE_OK) return false;
    int rc;
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        rc = sqlite3_bind_int64(stmt, first + 2, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        rc = sqlite3_bind_int64(stmt, first + 2, std::bit_cast<uint32_t>(*f));
    } else {
        rc = BindBytes(stmt, first + 2, std::get<std::string>(value));
    }
    return rc == SQLITE_OK;
}

// Copies the open database `source` into a new file `target` with the online
// backup API. The copy uses a rollback journal, so it is one self-contained
// file.
bool CopyDatabase(sqlite3* source, const std::string& target, std::string& error) {
    SqliteFile::Remove(target);
    Connection dest;
    int rc = sqlite3_open_v2(target.c_str(), &dest.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = dest.Error();
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(dest.handle, "main", source, "main");
    if (!backup) {
        error = dest.Error();
        return false;
    }
    rc = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE || finish != SQLITE_OK) {
        error = rc != SQLITE_DONE ? sqlite3_errstr(rc) : dest.Error();
        return false;
    }
    if (sqlite3_exec(dest.handle, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = dest.Error();
        return false;
    }
    dest.Close();
    return true;
}

bool Restore(const std::string& backup, const std::string& path, std::string& error) {
    SqliteFile source = OpenChecked(backup, true);
    if (source.verdict() != Verdict::Good) {
        error = source.reason();
        return false;
    }
    const std::string scratch = path + ".restore";
    if (!CopyDatabase(source.handle(), scratch, error)) return false;
    std::error_code ec;
    fs::rename(scratch, path, ec);
    if (ec) error = ec.message();
    return !ec;
}

// The newest backup that passes the check. Damaged ones are moved aside so a
// later rotation does not keep them in place of good ones.
std::optional<std::string> FindGoodBackup(const std::string& path) {
    std::error_code ec;
    for (int generation = 1; generation <= SqliteBackend::BackupGenerations; ++generation) {
        const std::string backup = SqliteBackend::BackupPath(path, generation);
        if (!fs::exists(backup, ec)) continue;
        SqliteFile opened = OpenChecked(backup, true);
        if (opened.verdict() == Verdict::Good) return backup;
        if (opened.verdict() == Verdict::Unavailable) {
            Log::Warning("store", "cannot read backup {}: {}", backup, opened.reason());
            continue;
        }
        opened.Close();
        if (std::optional<std::string> aside = MoveAside(backup)) {
            Log::Warning("store", "backup {} is damaged ({}); moved it to {}", backup, opened.reason(), *aside);
        }
    }
    return std::nullopt;
}

// Copies the database into a new generation 1, shifting the others down; the
// oldest falls off. Existing generations stay untouched if the copy fails.
void MakeBackupGeneration(sqlite3* db, const std::string& path) {
    const std::string scratch = path + ".bak.tmp";
    std::string error;
    if (!CopyDatabase(db, scratch, error)) {
        SqliteFile::Remove(scratch);
        Log::Warning("store", "cannot back up {}: {}", path, error);
        return;
    }
    std::error_code ec;
    for (int generation = SqliteBackend::BackupGenerations - 1; generation >= 1; --generation) {
        const std::string from = SqliteBackend::BackupPath(path, generation);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, SqliteBackend::BackupPath(path, generation + 1), ec);
        if (ec) {
            SqliteFile::Remove(scratch);
            Log::Warning("store", "cannot rotate backup {}: {}", from, ec.message());
            return;
        }
    }
    fs::rename(scratch, SqliteBackend::BackupPath(path, 1), ec);
    if (ec) Log::Warning("store", "cannot store backup of {}: {}", path, ec.message());
}

}  // namespace

struct SqliteBackend::Impl {
    std::string path;
    // Declared first so the statements are finalized before it closes.
    Connection db;
    Statement begin, commit, rollback, upsert, upsertChunk, remove, clear, checkpoint;
    // Commits made with synchronous=NORMAL that may not be on stable storage yet.
    bool unsynced = false;
    // A durable commit left its WAL for Tidy to fold into the file.
    bool checkpointDue = false;
    // The file runs in WAL mode (else a rollback journal, synced per commit).
    bool wal = false;
    // The last write failed; its error was logged once.
    bool failing = false;
    std::string lastError;

    bool Prepare() {
        return begin.Prepare(db.handle, "BEGIN IMMEDIATE") && commit.Prepare(db.handle, "COMMIT") &&
               rollback.Prepare(db.handle, "ROLLBACK") && upsert.Prepare(db.handle, UpsertSql(1).c_str()) &&
               upsertChunk.Prepare(db.handle, UpsertSql(UpsertChunkRows).c_str()) &&
               remove.Prepare(db.handle, DeleteSql) && clear.Prepare(db.handle, ClearSql) &&
               checkpoint.Prepare(db.handle, "PRAGMA wal_checkpoint(PASSIVE)");
    }

    // PRAGMA synchronous takes effect when it is compiled, not when it is
    // stepped, so it cannot be a cached statement.
    void SetSynchronous(bool full) {
        sqlite3_exec(db.handle, full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", nullptr, nullptr,
                     nullptr);
    }

    // Makes every commit so far durable when there is nothing new to
    // commit: in WAL mode a complete checkpoint does it (it syncs the WAL,
    // then the database file, before the WAL counts as copied). When a
    // reader elsewhere holds part of the WAL back, the WAL itself is synced.
    bool MakeDurable() {
        int logFrames = 0, copiedFrames = 0;
        const int rc =
            sqlite3_wal_checkpoint_v2(db.handle, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
        if (rc != SQLITE_OK) {
            lastError = db.Error();
            return false;
        }
        if (copiedFrames == logFrames) return true;
        sqlite3_file* walFile = nullptr;
        if (sqlite3_file_control(db.handle, "main", SQLITE_FCNTL_JOURNAL_POINTER, &walFile) != SQLITE_OK ||
            !walFile || !walFile->pMethods) {
            lastError = "cannot reach the WAL to sync it";
            return false;
        }
        if (walFile->pMethods->xSync(walFile, SQLITE_SYNC_NORMAL) != SQLITE_OK) {
            lastError = "cannot sync the WAL";
            return false;
        }
        return true;
    }

    bool Apply(const SettingsBatch& batch) {
        if (!begin.Run()) {
            lastError = db.Error();
            return false;
        }
        bool ok = !batch.clearAll || clear.Run();
        for (std::size_t i = 0; ok && i < batch.deletes.size(); ++i) {
            ok = BindBytes(remove.handle, 1, batch.deletes[i]) == SQLITE_OK && remove.Run();
        }
        const auto& writes = batch.writes;
        std::size_t next = 0;
        for (; ok && next + UpsertChunkRows <= writes.size(); next += UpsertChunkRows) {
            for (int r = 0; ok && r < UpsertChunkRows; ++r) {
                const auto& [key, value] = writes[next + static_cast<std::size_t>(r)];
                ok = BindRow(upsertChunk.handle, 3 * r + 1, key, *value);
            }
            ok = ok && upsertChunk.Run();
        }
        for (; ok && next < writes.size(); ++next) {
            ok = BindRow(upsert.handle, 1, writes[next].first, *writes[next].second) && upsert.Run();
        }
        if (ok) ok = commit.Run();
        if (!ok) lastError = db.Error();
        // Drop the views into the caller's batch.
        sqlite3_clear_bindings(remove.handle);
        sqlite3_clear_bindings(upsert.handle);
        sqlite3_clear_bindings(upsertChunk.handle);
        return ok;
    }
};

SqliteBackend::SqliteBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SqliteBackend::~SqliteBackend() = default;

std::string SqliteBackend::BackupPath(const std::string& path, int generation) {
    return path + ".bak" + std::to_string(generation);
}

bool SqliteBackend::CheckFile(const std::string& path) {
    return OpenChecked(path, true).verdict() == Verdict::Good;
}

std::optional<SqliteBackend::Entries> SqliteBackend::ReadFile(const std::string& path) {
    Connection db;
    if (sqlite3_open_v2(path.c_str(), &db.handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return std::nullopt;
    sqlite3_busy_timeout(db.handle, BusyTimeoutMs);
    Entries entries;
    std::vector<std::string> skipped;
    if (!ReadEntries(db.handle, entries, skipped)) return std::nullopt;
    return entries;
}

std::optional<SqliteBackend::Entries> SqliteBackend::ReadBest(const std::string& path, std::string& source) {
    // The file itself first, as the store would read it; then as it lies on
    // disk without its journal (a read-only folder allows no -shm); then the
    // backups, newest first.
    std::vector<std::pair<std::string, std::string>> candidates{{path, path}};
    candidates.emplace_back("file:" + path + "?immutable=1", path + " (as last closed)");
    for (int g = 1; g <= BackupGenerations; ++g) candidates.emplace_back(BackupPath(path, g), BackupPath(path, g));
    for (const auto& [name, label] : candidates) {
        std::error_code ec;
        if (!name.starts_with("file:") && !fs::is_regular_file(name, ec)) continue;
        for (int attempt = 0; attempt < ReadAttempts; ++attempt) {
            if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(ReadRetryMs));
            Connection db;
            if (sqlite3_open_v2(name.c_str(), &db.handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
                continue;
            sqlite3_busy_timeout(db.handle, BusyTimeoutMs);
            Entries entries;
            std::vector<std::string> skipped;
            if (!ReadEntries(db.handle, entries, skipped)) continue;
            source = label;
            Log::Warning("store", "playing on from {} ({} keys) until the settings file can be written", label,
                         entries.size());
            return entries;
        }
    }
    Log::Error("store", "no readable copy of {}; starting with empty settings, kept in memory", path);
    return std::nullopt;
}

std::unique_ptr<SqliteBackend> SqliteBackend::Open(const std::string& path, bool quiet) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        Log::Error("store", "cannot create the folder of {}: {}; settings will not be saved", path, ec.message());
        return nullptr;
    }
    for (const char* scratch : {".new", ".restore", ".bak.tmp"}) SqliteFile::Remove(path + scratch);

    SqliteFile opened = OpenChecked(path, false);
    bool restored = false;
    if (opened.verdict() == Verdict::Unavailable) {
        // Kept as it is: only proof of damage moves a file aside.
        if (!quiet)
            Log::Error("store", "cannot use settings file {}: {}; progress is not being saved", path, opened.reason());
        return nullptr;
    }
    if (opened.verdict() == Verdict::Damaged || opened.verdict() == Verdict::Missing) {
        const bool damaged = opened.verdict() == Verdict::Damaged;
        const bool strays = !damaged && SqliteFile::HasCompanions(path);
        std::string what = damaged ? fmt::format("settings file {} is damaged ({})", path, opened.reason())
                                   : fmt::format("settings file {} is missing", path);
        if (damaged || strays) {
            // Journal files left without their database would be replayed
            // into the restored or new one.
            std::optional<std::string> aside = MoveAside(path);
            if (!aside) {
                Log::Error("store", "{}; it cannot be moved aside, so settings will not be saved", what);
                return nullptr;
            }
            what += fmt::format("; moved {} aside to {}", damaged ? "it" : "its leftover journal", *aside);
        }

        const bool hadBackups = [&] {
            std::error_code e;
            for (int g = 1; g <= BackupGenerations; ++g) {
                if (fs::exists(BackupPath(path, g), e)) return true;
            }
            return false;
        }();
        std::string error;
        if (std::optional<std::string> backup = FindGoodBackup(path)) {
            if (!Restore(*backup, path, error)) {
                Log::Error("store", "{}; cannot restore backup {}: {}; settings will not be saved", what, *backup,
                           error);
                return nullptr;
            }
            Log::Error("store", "{}; restored backup {}", what, *backup);
            restored = true;
        } else {
            if (!SqliteFile::CreateFresh(path, CreateTableSql, error)) {
                Log::Error("store", "cannot create settings file {}: {}; settings will not be saved", path, error);
                return nullptr;
            }
            if (damaged || hadBackups) {
                Log::Error("store", "{}; no good backup, starting with empty settings", what);
            } else {
                Log::Info("store", "created settings file {}", path);
            }
        }
        opened = OpenChecked(path, false);
        if (opened.verdict() != Verdict::Good) {
            Log::Error("store", "cannot open settings file {} after recovery: {}; settings will not be saved", path,
                       opened.reason());
            return nullptr;
        }
    }

    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->db.handle = opened.Release();
    sqlite3* db = impl->db.handle;
    {
        Statement mode;
        const char* journal = nullptr;
        // A SQLite without WAL (the browser's: its file system has no shared
        // memory) keeps the rollback journal, synced with every commit.
        const bool walBuilt = sqlite3_compileoption_used("OMIT_WAL") == 0;
        if (walBuilt && mode.Prepare(db, "PRAGMA journal_mode=WAL") && sqlite3_step(mode.handle) == SQLITE_ROW) {
            journal = reinterpret_cast<const char*>(sqlite3_column_text(mode.handle, 0));
        }
        impl->wal = journal && std::strcmp(journal, "wal") == 0;
        if (!impl->wal && walBuilt) {
            Log::Warning("store", "cannot switch {} to WAL journal ({})", path, journal ? journal : impl->db.Error());
        }
    }
    sqlite3_wal_autocheckpoint(db, WalCheckpointPages);
    if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK || !impl->Prepare()) {
        Log::Error("store", "cannot prepare settings file {}: {}; settings will not be saved", path, impl->db.Error());
        return nullptr;
    }
    // A restored file is already a backup generation; copying it again would
    // only push an older good one out.
    if (!restored) MakeBackupGeneration(db, path);
    return std::unique_ptr<SqliteBackend>(new SqliteBackend(std::move(impl)));
}

SqliteBackend::Entries SqliteBackend::Load() {
    Entries entries;
    std::vector<std::string> skipped;
    if (!ReadEntries(impl_->db.handle, entries, skipped)) {
        Log::Error("store", "cannot read settings from {}: {}", impl_->path, impl_->db.Error());
    }
    if (skipped.empty()) return entries;
    // A row that cannot be decoded takes its value from the newest backup
    // that has one, and is written back repaired.
    std::vector<std::pair<std::string, SettingsValue>> repaired;
    for (const std::string& key : skipped) {
        bool found = false;
        for (int g = 1; g <= BackupGenerations && !found; ++g) {
            const std::optional<Entries> backup = ReadFile(BackupPath(impl_->path, g));
            if (!backup) continue;
            for (const auto& [backupKey, value] : *backup) {
                if (backupKey != key) continue;
                Log::Warning("store", "stored key \"{}\" in {} cannot be read; took its value from backup {}",
                             Printable(key), impl_->path, g);
                repaired.emplace_back(key, value);
                found = true;
                break;
            }
        }
        if (!found)
            Log::Error("store", "stored key \"{}\" in {} cannot be read and no backup has it; it starts over",
                       Printable(key), impl_->path);
    }
    if (!repaired.empty()) {
        SettingsBatch batch;
        for (const auto& [key, value] : repaired) batch.writes.emplace_back(key, &value);
        Write(batch, true);
        entries.insert(entries.end(), repaired.begin(), repaired.end());
    }
    return entries;
}

std::string SqliteBackend::LastError() const { return impl_->lastError; }

void SqliteBackend::Tidy() {
    Impl& s = *impl_;
    if (!s.checkpointDue) return;
    s.checkpointDue = false;
    // Passive: a reader elsewhere only delays the rest to the next write.
    int logFrames = 0, copiedFrames = 0;
    if (sqlite3_wal_checkpoint_v2(s.db.handle, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames) !=
        SQLITE_OK)
        Log::Warning("store", "cannot fold the journal of {} into it: {}", s.path, s.db.Error());
}

bool SqliteBackend::Write(const SettingsBatch& batch, bool durable) {
    Impl& s = *impl_;
    bool ok;
    if (batch.Empty()) {
        if (!durable || !s.unsynced) return true;
        if (s.wal) {
            ok = s.MakeDurable();
        } else {
            ok = s.checkpoint.Run();
            if (!ok) s.lastError = s.db.Error();
        }
    } else {
        // A synchronous=FULL commit is durable once the WAL (or, without WAL,
        // the file) is synced. Its checkpoint waits for Tidy, after the
        // caller has its answer: copying into the file and syncing that too
        // would add a third to the wait.
        if (durable) {
            s.SetSynchronous(true);
            if (s.wal) sqlite3_wal_autocheckpoint(s.db.handle, 0);
        }
        ok = s.Apply(batch);
        if (!ok && !sqlite3_get_autocommit(s.db.handle)) s.rollback.Run();
        if (durable) {
            s.SetSynchronous(false);
            if (s.wal) {
                sqlite3_wal_autocheckpoint(s.db.handle, WalCheckpointPages);
                s.checkpointDue = ok;
            }
        }
    }
    if (!ok) {
        if (!s.failing) Log::Error("store", "cannot write settings to {}: {}", s.path, s.lastError);
        s.failing = true;
        return false;
    }
    if (s.failing) Log::Info("store", "settings written to {} again", s.path);
    s.failing = false;
    s.unsynced = !durable;
    return true;
}

}  // namespace engine
