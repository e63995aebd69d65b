// The SQLite file behind the settings store: one table of typed values, WAL
// journal, and at each open an integrity check, recovery from the newest
// good backup, and a new backup generation. No SQLite type leaves the .cpp.
#pragma once

#include "engine/store/SettingsBackend.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SqliteBackend final : public SettingsBackend {
public:
    using Entries = std::vector<std::pair<std::string, SettingsValue>>;

    static constexpr int BackupGenerations = 3;

    // Opens the settings file at `path`, creating its folder and the file
    // when missing. A file that cannot be opened or fails its integrity check
    // is renamed aside (`path`.damaged-<UTC time>, with its -wal and -shm
    // files) and the newest good backup is restored, or, with none, a new
    // file is started; both are logged as errors. Backups that fail the
    // check are moved aside the same way. Each start on a good file adds a
    // backup generation (`path`.bak1 newest .. .bak3 oldest). Returns null,
    // after logging, only when the file is in use or cannot be replaced
    // without losing it; nothing is then written.
    // An I/O error, a full disk, a read-only file or folder, or a folder in
    // its place is no damage: the file is kept and Open returns null
    // (logged unless `quiet`, for the writer thread's retries).
    static std::unique_ptr<SqliteBackend> Open(const std::string& path, bool quiet = false);
    // What the store plays on with when Open returned null: the entries of
    // the file itself if it can be read, else of the newest readable backup.
    // `source` names what was read; nullopt when nothing could be.
    static std::optional<Entries> ReadBest(const std::string& path, std::string& source);

    // The path of backup generation 1 (newest) to BackupGenerations.
    static std::string BackupPath(const std::string& path, int generation);
    // Whether `path` is a sound settings file (integrity check and table
    // shape), read without changing it.
    static bool CheckFile(const std::string& path);
    // The entries of a settings file, read without checks or side effects;
    // nullopt when it cannot be read. For tools and tests.
    static std::optional<Entries> ReadFile(const std::string& path);

    ~SqliteBackend() override;
    SqliteBackend(const SqliteBackend&) = delete;
    SqliteBackend& operator=(const SqliteBackend&) = delete;

    Entries Load() override;
    bool Write(const SettingsBatch& batch, bool durable) override;
    std::string LastError() const override;
    void Tidy() override;

private:
    struct Impl;
    explicit SqliteBackend(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
