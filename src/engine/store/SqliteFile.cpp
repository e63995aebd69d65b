// Opening, checking, moving aside and creating SQLite files.
#include "engine/store/SqliteFile.h"

#include "engine/log/Log.h"

#include <fmt/chrono.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Attempts at reading a file that answers with an I/O error, and the pause
// between them: a passing read error must not cost the newest save.
constexpr int ReadAttempts = 3;
constexpr int ReadRetryMs = 20;

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

}  // namespace

SqliteFile::~SqliteFile() { Close(); }

SqliteFile::SqliteFile(SqliteFile&& other) noexcept
    : verdict_(other.verdict_), reason_(std::move(other.reason_)), db_(std::exchange(other.db_, nullptr)) {}

SqliteFile& SqliteFile::operator=(SqliteFile&& other) noexcept {
    if (this != &other) {
        Close();
        verdict_ = other.verdict_;
        reason_ = std::move(other.reason_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

sqlite3* SqliteFile::Release() { return std::exchange(db_, nullptr); }

void SqliteFile::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Only these prove the file itself is damaged. I/O errors, a full disk,
// permissions, locks and memory say nothing about it: such a file is kept.
bool SqliteFile::ProvesDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           primary == SQLITE_SCHEMA || primary == SQLITE_ERROR;
}

SqliteFile SqliteFile::Fail(int rc, std::string reason) {
    return SqliteFile(ProvesDamage(rc) ? Verdict::Damaged : Verdict::Unavailable, std::move(reason));
}

bool SqliteFile::HasCompanions(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : CompanionSuffixes) {
        if (fs::exists(path + suffix, ec)) return true;
    }
    return false;
}

SqliteFile SqliteFile::OpenOnce(const std::string& path, bool readOnly, const std::vector<std::string>& probes,
                                int busyTimeoutMs) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A stat that fails for another reason than absence is no proof of absence.
    if (status.type() == fs::file_type::none) return SqliteFile(Verdict::Unavailable, "cannot look at it: " + ec.message());
    if (!fs::exists(status)) return SqliteFile();
    if (fs::is_directory(status)) return SqliteFile(Verdict::Unavailable, "it is a directory");
    // A pipe or a device would block or never end a read.
    if (!fs::is_regular_file(status)) return SqliteFile(Verdict::Unavailable, "it is not a regular file");
    // SQLite would take an empty file for a new database; ours never is one.
    if (fs::file_size(path, ec) == 0 && !ec) return SqliteFile(Verdict::Damaged, "the file is empty");

    const bool hadWal = fs::exists(path + "-wal", ec);
    SqliteFile file(Verdict::Good, {});
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &file.db_, flags, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, ErrorOf(file.db_));
    sqlite3* db = file.db_;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // Closing would checkpoint a WAL into the main file, and a file found
    // damaged must be moved aside as it was. Without one, closing just
    // removes the empty WAL this connection made.
    if (hadWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1) return SqliteFile(Verdict::Unavailable, "the file is read-only");

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, ErrorOf(db));
    std::string problems;
    int rows = 0;
    bool ok = false;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        const std::string line = text ? text : "";
        ok = ++rows == 1 && line == "ok";
        if (rows <= 3) problems += (problems.empty() ? "" : "; ") + line;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) return Fail(rc, ErrorOf(db));
    if (!ok) return SqliteFile(Verdict::Damaged, "integrity check failed: " + problems);

    for (const std::string& sql : probes) {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) return Fail(sqlite3_extended_errcode(db), "not the expected tables: " + ErrorOf(db));
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return file;
}

SqliteFile SqliteFile::Open(const std::string& path, bool readOnly, const std::vector<std::string>& probes,
                            int busyTimeoutMs) {
    SqliteFile file = OpenOnce(path, readOnly, probes, busyTimeoutMs);
    for (int attempt = 1; attempt < ReadAttempts && file.verdict_ == Verdict::Unavailable &&
                          file.reason_.find("I/O") != std::string::npos;
         ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ReadRetryMs));
        file = OpenOnce(path, readOnly, probes, busyTimeoutMs);
    }
    return file;
}

void SqliteFile::Remove(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    for (const char* suffix : CompanionSuffixes) fs::remove(path + suffix, ec);
}

std::optional<std::string> SqliteFile::MoveAside(const std::string& path, std::string_view logTag) {
    const std::string base = path + fmt::format(".damaged-{:%Y%m%d-%H%M%S}", fmt::gmtime(std::time(nullptr)));
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || HasCompanions(aside); ++n) aside = base + "-" + std::to_string(n);

    if (fs::exists(path, ec)) {
        fs::rename(path, aside, ec);
        if (ec) {
            Log::Error(logTag, "cannot move {} aside to {}: {}", path, aside, ec.message());
            return std::nullopt;
        }
    }
    for (const char* suffix : CompanionSuffixes) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec) {
            Log::Error(logTag, "cannot move {} aside to {}: {}", path + suffix, aside + suffix, ec.message());
            return std::nullopt;
        }
    }
    return aside;
}

bool SqliteFile::CreateFresh(const std::string& path, const std::string& schemaSql, std::string& error) {
    const std::string scratch = path + ".new";
    Remove(scratch);
    {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(scratch.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, schemaSql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) error = ErrorOf(db);
        sqlite3_close_v2(db);
        if (rc != SQLITE_OK) {
            Remove(scratch);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(scratch, path, ec);
    if (ec) error = ec.message();
    return !ec;
}

}  // namespace engine
