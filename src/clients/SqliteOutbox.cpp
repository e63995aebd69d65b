// The outbox table over SQLite; values always go in as bound parameters.
#include "clients/SqliteOutbox.h"

#include <sqlite3.h>

#include "engine/log/Log.h"

namespace stratum {
namespace {

constexpr std::string_view kTag = "analytics";

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS outbox ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " parameters TEXT NOT NULL)";

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

}  // namespace

struct SqliteOutbox::Database {
    sqlite3* db = nullptr;
    std::string where;  // for the log

    ~Database() {
        if (db) sqlite3_close_v2(db);
    }
};

SqliteOutbox::SqliteOutbox(std::unique_ptr<Database> database) : database_(std::move(database)) {}
SqliteOutbox::~SqliteOutbox() = default;

std::unique_ptr<SqliteOutbox> SqliteOutbox::OpenFile(const std::string& path) {
    auto database = std::make_unique<Database>();
    database->where = path;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        database->db = db;
        sqlite3_busy_timeout(db, 1000);
        // Readers (`stratum outbox`) may look while the game writes.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        engine::Log::Error(kTag, "cannot open the outbox {}: {}; events will not be kept", path,
                           db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        if (db) sqlite3_close_v2(db);
        database->db = nullptr;
    }
    return std::unique_ptr<SqliteOutbox>(new SqliteOutbox(std::move(database)));
}

std::unique_ptr<SqliteOutbox> SqliteOutbox::OpenForReading(const std::string& path, std::string& error) {
    auto database = std::make_unique<Database>();
    database->where = path;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (db) sqlite3_close_v2(db);
        return nullptr;
    }
    database->db = db;
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* probe = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM outbox LIMIT 1", -1, &probe, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return nullptr;
    }
    sqlite3_finalize(probe);
    return std::unique_ptr<SqliteOutbox>(new SqliteOutbox(std::move(database)));
}

std::unique_ptr<SqliteOutbox> SqliteOutbox::OpenMemory() {
    auto database = std::make_unique<Database>();
    database->where = "memory";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) == SQLITE_OK &&
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK) {
        database->db = db;
    } else {
        engine::Log::Error(kTag, "cannot make the in-memory outbox: {}", db ? sqlite3_errmsg(db) : "no memory");
        if (db) sqlite3_close_v2(db);
    }
    return std::unique_ptr<SqliteOutbox>(new SqliteOutbox(std::move(database)));
}

bool SqliteOutbox::IsOpen() const {
    return database_->db != nullptr;
}

bool SqliteOutbox::Append(std::string_view time, std::string_view name, std::string_view parametersJson) {
    const std::lock_guard lock(mutex_);
    sqlite3* db = database_->db;
    if (!db) {
        engine::Log::Error(kTag, "event \"{}\" not kept: the outbox {} is not open", name, database_->where);
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "INSERT INTO outbox (time, name, parameters) VALUES (?1, ?2, ?3)", -1,
                                &statement, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, time.data(), static_cast<int>(time.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 3, parametersJson.data(), static_cast<int>(parametersJson.size()),
                          SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        engine::Log::Error(kTag, "event \"{}\" not kept: writing the outbox {} failed: {}", name, database_->where,
                           sqlite3_errmsg(db));
        return false;
    }
    return true;
}

std::vector<SqliteOutbox::Row> SqliteOutbox::ReadAfter(int64_t afterId) const {
    const std::lock_guard lock(mutex_);
    std::vector<Row> rows;
    sqlite3* db = database_->db;
    if (!db) return rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id, time, name, parameters FROM outbox WHERE id > ?1 ORDER BY id", -1,
                           &statement, nullptr) != SQLITE_OK) {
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
