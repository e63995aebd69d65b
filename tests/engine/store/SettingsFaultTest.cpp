// The settings file under disk faults: read errors and a full disk at start,
// read-only files, a folder in place of the file, another program's lock, a
// failing sync, a WAL lost mid-play, rows that cannot be decoded. In each the
// newest readable progress is what the game plays on with, nothing good is
// moved aside, and SaveProblem tells while progress is not reaching the disk.
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteBackend.h"
#include "engine/store/StoreTestSupport.h"
#include "SqliteFaultVfs.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::ScratchDir;
using test::SqliteFaultVfs;

// Members are built in declaration order: dir must exist before path asks it for a name, and all
// three are ready when the constructor body opens the first store.
class SettingsFault : public ::testing::Test {
protected:
    SettingsFault() {
        // Three runs: the file holds run 3, its newest backup run 2.
        for (int32_t run = 1; run <= 3; ++run) {
            // Each store is destroyed at the end of its round, so the next round is a new start.
            // The start of round 3 backs up what round 2 left, which is why the backup lags the
            // file by one run.
            auto store = SettingsStore::OpenFile(path);
            store->SetInt("run", run);
            EXPECT_TRUE(store->Flush());
        }
        // Drops what the three setup runs logged, so LoggedDamage sees just the lines of the test
        // itself.
        log.lines.clear();
    }

    bool NothingMovedAside() const { return dir.Matching("settings.db.damaged").empty(); }
    bool LoggedDamage() const { return log.Dump().find("damaged") != std::string::npos; }

    ScratchDir dir;
    std::string path = dir.File("settings.db");
    LogCapture log;
};

TEST_F(SettingsFault, AReadErrorAtStartKeepsTheNewestSave) {
    // Declared before the store, so that the store closes its files first and the VFS goes away
    // last. The other tests keep the same order.
    SqliteFaultVfs vfs;
    // The filter compares the end of the path, so the database itself is watched and
    // settings.db-wal is not.
    vfs.faults().fileFilter = "settings.db";
    // One read fails and the next one goes through, as with a passing disk error.
    vfs.faults().readErrors = 1;
    auto store = SettingsStore::OpenFile(path);
    // Shows that the error really was hit; otherwise the checks below would pass without testing
    // anything.
    EXPECT_GT(vfs.faults().injected, 0);
    EXPECT_EQ(store->GetInt("run"), 3) << log.Dump();
    EXPECT_TRUE(NothingMovedAside());
    EXPECT_FALSE(LoggedDamage()) << log.Dump();
    store->SetInt("run", 4);
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->SaveProblem());
}

TEST_F(SettingsFault, AFullDiskKeepsTheFileAndSaysSoUntilItHasRoom) {
    SqliteFaultVfs vfs;
    // This makes writes fail while reads still work, so the start can read run 3 but can store
    // nothing.
    vfs.faults().diskFull = true;
    auto store = SettingsStore::OpenFile(path);
    EXPECT_EQ(store->GetInt("run"), 3) << log.Dump();
    store->SetInt("run", 4);
    EXPECT_FALSE(store->Flush()) << "a save that did not happen is not reported as one";
    ASSERT_TRUE(store->SaveProblem().has_value());
    EXPECT_TRUE(NothingMovedAside());
    EXPECT_FALSE(LoggedDamage()) << log.Dump();

    vfs.faults().diskFull = false;
    // There is no new SetInt before this flush. It succeeds with run 4 in the file only if the
    // failed flush left the value pending.
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->SaveProblem());
    // Closes the store first, so the value below is read by a fresh start and not taken from this
    // store's memory.
    store.reset();
    EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("run"), 4);
}

TEST_F(SettingsFault, AFailedSyncIsReportedAndRetried) {
    SqliteFaultVfs vfs;
    auto store = SettingsStore::OpenFile(path);
    // Switched on after the open, so the start itself runs undisturbed and the flush is what meets
    // the failing sync.
    vfs.faults().syncFails = true;
    store->SetInt("run", 4);
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->LastFlushSucceeded());
    EXPECT_TRUE(store->SaveProblem().has_value());
    vfs.faults().syncFails = false;
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->SaveProblem());
}

TEST_F(SettingsFault, AFileThatCannotBeWrittenStillGivesItsProgress) {
    // A null apply selects the read-only VFS; otherwise apply changes the files on disk. The
    // read-only file can still be read and gives 3, while the folder replaces the file and leaves
    // the newest backup, which holds 2.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> apply;
        int32_t expected;  // the newest readable copy
    };
    const Case cases[] = {
        {"read-only file and folder", nullptr, 3},
        {"a folder in place of the file",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         2},
    };
    // The order of the cases matters: the folder case destroys the file that the read-only case
    // needs, so it comes last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<SqliteFaultVfs> vfs;
        if (c.apply) {
            c.apply(path);
        } else {
            // The fault is active for as long as this object lives, so the folder case runs on the
            // real VFS.
            vfs.emplace();
            vfs->faults().readOnly = true;
        }
        log.lines.clear();
        auto store = SettingsStore::OpenFile(path);
        EXPECT_EQ(store->GetInt("run"), c.expected) << log.Dump();
        EXPECT_TRUE(store->SaveProblem().has_value()) << "the player is told";
        EXPECT_FALSE(LoggedDamage()) << log.Dump();
        EXPECT_TRUE(NothingMovedAside());
        store->SetInt("run", 9);
        EXPECT_FALSE(store->Flush());
        // The store has to close its files before the VFS they were opened through is
        // unregistered.
        store.reset();
        vfs.reset();
    }
}

TEST_F(SettingsFault, WhenTheFileCanBeWrittenAgainThePlayedOnProgressReachesIt) {
    // Held in an optional so that the test can end the read-only state while the store is still
    // open.
    std::optional<SqliteFaultVfs> vfs(std::in_place);
    vfs->faults().readOnly = true;
    auto store = SettingsStore::OpenFile(path);
    store->SetInt("run", 7);
    EXPECT_FALSE(store->Flush());
    // Makes the real VFS the default again. A file opened from here on is opened writable.
    vfs.reset();
    EXPECT_TRUE(store->Flush()) << "the writer opens the file again";
    EXPECT_FALSE(store->SaveProblem());
    store.reset();
    EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("run"), 7);
}

TEST_F(SettingsFault, AFlushWhileAnotherProgramReadsStillSyncsAndSaysWhetherItDid) {
    SqliteFaultVfs vfs;
    // Limits the failing syncs and the sync count to the WAL, so syncs of the database file cannot
    // satisfy the checks below.
    vfs.faults().fileFilter = "settings.db-wal";
    auto store = SettingsStore::OpenFile(path);
    // The open read transaction keeps the WAL from being folded completely and started over, so
    // the flush has to make the WAL itself durable.
    SqliteFaultVfs::ReadSnapshot reader(path);
    ASSERT_TRUE(reader.Held());
    store->SetInt("run", 4);
    vfs.faults().syncFails = true;
    EXPECT_FALSE(store->Flush()) << "the WAL held back by the reader could not be synced";
    vfs.faults().syncFails = false;
    // A failed sync is not counted, so a higher count after the retry means that a WAL sync was
    // really passed on to the disk.
    const int before = vfs.faults().syncs;
    EXPECT_TRUE(store->Flush());
    EXPECT_GT(vfs.faults().syncs, before) << "the WAL itself was synced";
    EXPECT_FALSE(store->SaveProblem());
}

TEST_F(SettingsFault, AnotherProgramsLockNeverBlocksAFrameAndFailsTheFlush) {
    auto store = SettingsStore::OpenFile(path);
    {
        // Holds SQLite's single write lock from a second connection until the end of this block,
        // when it is rolled back.
        SqliteFaultVfs::WriteLock lock(path);
        ASSERT_TRUE(lock.Held());
        store->SetInt("run", 4);
        store->Tick(1.0);  // hands over and returns; the writer thread waits
        EXPECT_FALSE(store->Flush()) << "a flush that could not write says so";
        EXPECT_TRUE(store->SaveProblem().has_value());
    }
    // The lock is gone and nothing was set again, so this flush has to write the 4 that the failed
    // one kept.
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->SaveProblem());
    store.reset();
    EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("run"), 4);
}

TEST_F(SettingsFault, ARowThatCannotBeDecodedTakesItsValueFromABackup) {
    // Changes just the type column of one row. The file stays a well-formed database, so the fault
    // shows only when the row is decoded.
    ASSERT_TRUE(SqliteFaultVfs::Exec(path, "UPDATE settings SET type = 7 WHERE key = 'run'"));
    {
        auto store = SettingsStore::OpenFile(path);
        EXPECT_EQ(store->GetInt("run"), 2) << "the newest backup's value, not the default";
        EXPECT_NE(log.Dump().find("backup"), std::string::npos) << log.Dump();
    }
    // The block above has closed the store. One readable entry means the bad row was replaced,
    // neither dropped nor left beside a second one.
    EXPECT_EQ(SqliteBackend::ReadFile(path)->size(), 1u);
    EXPECT_EQ(SettingsStore::OpenFile(path)->GetInt("run"), 2) << "written back repaired";
}

TEST_F(SettingsFault, AWalLostOrDamagedMidPlayCostsAtMostTheLastWrite) {
    struct Case {
        const char* name;
        void (*apply)(const std::string& path);
    };
    const Case cases[] = {
        {"removed",
         [](const std::string& p) {
             // The child still has both files open. On POSIX its descriptors go on working on the
             // unlinked files, while a new open by name finds nothing.
             fs::remove(p + "-wal");
             fs::remove(p + "-shm");
         }},
        {"garbage over it",
         [](const std::string& p) {
             // The same length, every byte wrong: headers, salts and checksums.
             std::FILE* wal = std::fopen((p + "-wal").c_str(), "r+b");
             if (!wal) return;
             std::fseek(wal, 0, SEEK_END);
             const long size = std::ftell(wal);
             std::fseek(wal, 0, SEEK_SET);
             for (long b = 0; b < size; ++b) std::fputc(static_cast<int>((b * 131) & 0xFF), wal);
             std::fclose(wal);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // A separate process can be killed without a clean close. The store is opened after the
        // fork because fork copies only the calling thread, and a writer thread started earlier
        // would be missing in the child.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            auto store = SettingsStore::OpenFile(path);
            for (int32_t i = 1;; ++i) {
                store->SetInt("counter", i);
                store->Tick(1.0);
                // Leaving here closes the child's end of the pipe. The parent's read then comes up
                // short, and the check for 10 fails instead of hanging.
                if (!store->WaitWritten()) _exit(1);
                // The damage comes after write 3 is confirmed and before it is reported, so writes
                // 4 to 10 all run on the damaged state.
                if (i == 3) c.apply(path);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
                // Keeps the store open until the kill, so no destructor can tidy up or save
                // anything.
                if (i == 10) pause();
            }
        }
        // The parent must give up its own write end, or its read would never see the end of the
        // pipe when the child exits early.
        close(fds[1]);
        int32_t last = 0;
        for (;;) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 20000) <= 0) break;
            int32_t value;
            if (read(fds[0], &value, sizeof value) != sizeof value) break;
            last = value;
            if (last == 10) break;
        }
        close(fds[0]);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ASSERT_EQ(last, 10) << "the game went on writing";
        auto store = SettingsStore::OpenFile(path);
        // Write 10 was reported, so 9 is the lowest value that loses no more than the last write.
        EXPECT_GE(store->GetInt("counter").value_or(0), 9) << log.Dump();
        EXPECT_TRUE(NothingMovedAside()) << log.Dump();
        // Resets the counter for the next case; a 10 left over from this one would meet the check
        // there even if that child's writes were lost.
        store->SetInt("counter", 0);
        ASSERT_TRUE(store->Flush());
    }
}

// A synced save (pause, quit) is folded from the WAL into the file right
// after it is answered, so losing the WAL later costs nothing of it.
TEST_F(SettingsFault, ASyncedSaveReachesTheFileItselfRightAfter) {
    auto store = SettingsStore::OpenFile(path);
    store->SetInt("run", 4);
    ASSERT_TRUE(store->Flush());
    const std::string alone = dir.File("alone.db");
    std::optional<int32_t> seen;
    // The folding happens after Flush has returned, so the test polls for it: at most 200 rounds
    // of 10 ms, about two seconds. An empty seen also compares unequal to 4 and keeps the loop
    // going.
    for (int attempt = 0; attempt < 200 && seen != 4; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::error_code ec;
        // Copies the database without its WAL, so a value still waiting there is not found in the
        // copy. If a copy cannot be read, the next round makes a new one.
        fs::copy_file(path, alone, fs::copy_options::overwrite_existing, ec);
        if (const auto entries = SqliteBackend::ReadFile(alone)) {
            for (const auto& [key, value] : *entries) {
                if (key == "run") seen = std::get<int32_t>(value);
            }
        }
    }
    EXPECT_EQ(seen, 4) << "the save stayed in the WAL only";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A backend that notes the thread each write runs on.
class ThreadNotingBackend final : public SettingsBackend {
public:
    // Keeps a reference, because the backend is moved into the store while the test still needs
    // the list.
    explicit ThreadNotingBackend(std::vector<std::thread::id>& threads) : threads_(threads) {}
    std::vector<std::pair<std::string, SettingsValue>> Load() override { return {{"loaded", 1}}; }
    bool Write(const SettingsBatch&, bool) override {
        // There is no lock around the list; the test looks at it only after Flush has returned.
        threads_.push_back(std::this_thread::get_id());
        return true;
    }

private:
    std::vector<std::thread::id>& threads_;
};

TEST(SettingsWriterThread, NoWriteRunsOnTheCallersThread) {
    // Declared before the store, so it outlives the store and every write the backend notes in it.
    std::vector<std::thread::id> threads;
    SettingsStore::Threaded threaded;
    threaded.backend = std::make_unique<ThreadNotingBackend>(threads);
    SettingsStore store(std::move(threaded));
    EXPECT_EQ(store.GetInt("loaded"), 1);
    store.SetInt("a", 1);
    store.Tick(1.0);
    ASSERT_TRUE(store.WaitWritten());
    // The first value is already written at this point, so the changed one needs a write of its
    // own. That gives the two entries expected below.
    store.SetInt("a", 2);
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.IsDirty());
    ASSERT_GE(threads.size(), 2u);  // the flush may follow a pass that already took "a"
    for (const std::thread::id id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

}  // namespace
}  // namespace engine
