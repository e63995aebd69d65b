// A test VFS over SQLite's own that injects disk faults into the calls on
// chosen files: read errors, a full disk, failing syncs. Registered as the
// default while alive, so the store under test uses it unchanged.
#pragma once

#include <atomic>
#include <string>

namespace engine::test {

class SqliteFaultVfs {
public:
    struct Faults {
        // Only files whose name ends with this (all files when empty).
        std::string fileFilter;
        // The next this many reads fail with an I/O error.
        std::atomic<int> readErrors{0};
        // Every write fails as on a full disk while set.
        std::atomic<bool> diskFull{false};
        // Every sync fails with an I/O error while set.
        std::atomic<bool> syncFails{false};
        // Files open read-only, as a read-only file or folder is to a user
        // who is not root.
        std::atomic<bool> readOnly{false};
        // The process ends at once (_exit with ExitCode, as a kill would end
        // it) before this write, truncate or sync of a chosen file, counted
        // from 1; 0 for never.
        std::atomic<int> exitAtChange{0};
        // Writes, truncates and syncs of the chosen files so far.
        std::atomic<int> changes{0};
        // Calls that failed on purpose.
        std::atomic<int> injected{0};
        // Syncs of the chosen files that went through.
        std::atomic<int> syncs{0};
    };

    static constexpr int ExitCode = 86;

    SqliteFaultVfs();
    ~SqliteFaultVfs();
    SqliteFaultVfs(const SqliteFaultVfs&) = delete;
    SqliteFaultVfs& operator=(const SqliteFaultVfs&) = delete;

    Faults& faults() { return faults_; }

    // Runs `sql` on the database at `path` outside the store (to plant a
    // bad row); false on an error.
    static bool Exec(const std::string& path, const std::string& sql);

    // Holds a write transaction on `path` while alive, as another program
    // would.
    class WriteLock {
    public:
        explicit WriteLock(const std::string& path);
        ~WriteLock();
        WriteLock(const WriteLock&) = delete;
        WriteLock& operator=(const WriteLock&) = delete;
        bool Held() const { return held_; }

    private:
        void* db_ = nullptr;
        bool held_ = false;
    };

    // Holds a read transaction on `path` while alive, as another program
    // reading the file would: a checkpoint cannot copy WAL frames past it.
    class ReadSnapshot {
    public:
        explicit ReadSnapshot(const std::string& path);
        ~ReadSnapshot();
        ReadSnapshot(const ReadSnapshot&) = delete;
        ReadSnapshot& operator=(const ReadSnapshot&) = delete;
        bool Held() const { return held_; }

    private:
        void* db_ = nullptr;
        bool held_ = false;
    };

private:
    Faults faults_;
};

}  // namespace engine::test
