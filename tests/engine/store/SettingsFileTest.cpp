// The settings store on a real SQLite file: write-behind reaching the file,
// faithful round trips, a kill mid-play, damaged files and backups.
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteBackend.h"
#include "engine/store/StoreTestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::ScratchDir;
using Value = SettingsStore::Value;

// Reads to the end of the stream. A missing file gives an empty string and no error, so callers
// that need content check for it.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // Replaces the whole content. The stream is closed when the function returns, so the bytes are
    // in the file by then.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives nullopt both when the file cannot be read and when the key is absent; a test that expects
// nullopt does not tell the two apart.
std::optional<Value> FileValue(const std::string& path, const std::string& key) {
    std::optional<SqliteBackend::Entries> entries = SqliteBackend::ReadFile(path);
    if (!entries) return std::nullopt;
    for (auto& [k, v] : *entries) {
        if (k == key) return v;
    }
    return std::nullopt;
}

// Compares floats by bit pattern, so NaN and -0 count.
bool SameBits(const Value& a, const Value& b) {
    // Different types never match, so an int 1 that came back as a float 1 counts as a change.
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// The path is an ordinary member that a test may point elsewhere; Open and Run then use the new
// place.
class SettingsFile : public ::testing::Test {
protected:
    std::unique_ptr<SettingsStore> Open() { return SettingsStore::OpenFile(path); }

    // One run of the game that stores `value` under "run" and quits.
    void Run(int32_t value) {
        // The store lives only inside this call, so every Run is one start and one quit, and each
        // start after the first backs up what the run before it left.
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("run", value);
        // These two keys are there for the damage case that finds them in the raw bytes and swaps
        // them.
        store->SetInt("alpha", value);
        store->SetInt("omega", value);
        ASSERT_TRUE(store->Flush());
    }

    ScratchDir dir;
    std::string path = dir.File("settings.db");
    LogCapture log;
};

TEST_F(SettingsFile, FirstStartCreatesAFileWithoutErrors) {
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Count(), 0u);
    EXPECT_TRUE(SqliteBackend::CheckFile(path));
    // A missing file with no backups is the normal first start and must not be reported as a loss.
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(SettingsFile, WritesReachTheFileOnlyOnTheWriteBehindPaceOrFlush) {
    auto store = Open();
    store->SetInt("a", 1);
    // The ticks add up to 0.99, just short of the one-second pace; the later tick of 0.01
    // completes the second and hands the change over.
    store->Tick(0.5);
    store->Tick(0.49);
    store->WaitWritten();
    EXPECT_EQ(FileValue(path, "a"), std::nullopt) << "written before a second had passed";
    store->Tick(0.01);
    ASSERT_TRUE(store->WaitWritten());
    EXPECT_EQ(FileValue(path, "a"), Value(1));

    store->SetInt("a", 2);
    store->SetString("b", "bee");
    // The pace counts anew after a write, so 0.2 is not enough and the file still shows the old
    // value until the flush.
    store->Tick(0.2);
    store->WaitWritten();
    EXPECT_EQ(FileValue(path, "a"), Value(1));
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(FileValue(path, "a"), Value(2));
    EXPECT_EQ(FileValue(path, "b"), Value(std::string("bee")));

    store->DeleteKey("b");
    store->Flush();
    EXPECT_EQ(FileValue(path, "b"), std::nullopt);
    store.reset();

    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("a"), 2);
    EXPECT_FALSE(reopened->HasKey("b"));
}

TEST_F(SettingsFile, DeleteAllEmptiesTheFile) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->Flush();
        // The clearing and the new key go out in the same flush. The clearing has to be applied
        // first, or it would take the new key with it.
        store->DeleteAll();
        store->SetInt("c", 3);
        store->Flush();
    }
    auto reopened = Open();
    EXPECT_EQ(reopened->Entries(), (SqliteBackend::Entries{{"c", 3}}));
}

TEST_F(SettingsFile, AwkwardKeysAndValuesRoundTrip) {
    const std::string longKey(10 * 1024, 'k');
    std::string longValue;
    // The letters repeat every 26 places, so a shifted or shortened value differs from the
    // original, which a run of one letter would not show for a shift.
    for (int i = 0; i < 10 * 1024; ++i) longValue += static_cast<char>('a' + i % 26);
    // The length is given because the constructor would otherwise stop at the NUL. It is 3 + 1 + 6
    // = 10 bytes.
    const std::string withNul("nul\0inside", 10);
    // A NaN with extra bits set. Storing it as text or replacing it with a standard NaN would lose
    // them.
    const float nanWithPayload = std::bit_cast<float>(0x7fc01234u);

    const std::vector<std::pair<std::string, Value>> cases = {
        {"'\"; DROP TABLE settings; --", std::string("'); DELETE FROM settings; --")},
        {"Деньги", std::string("Прогресс игрока")},
        {"emoji 💎⛏️", std::string("🪨🪨🪨")},
        {longKey, longValue},
        {"", std::string("")},
        {withNul, withNul},
        {"int max", std::numeric_limits<int32_t>::max()},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"nan", nanWithPayload},
        {"infinity", -std::numeric_limits<float>::infinity()},
        {"smallest", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
    };
    {
        auto store = Open();
        for (const auto& [key, value] : cases) store->Set(key, value);
        ASSERT_TRUE(store->Flush());
    }
    auto reopened = Open();
    // An equal count shows that no two of the keys were merged, for example by cutting them at the
    // NUL or at some length.
    EXPECT_EQ(reopened->Count(), cases.size());
    for (const auto& [key, value] : cases) {
        // Shortens the trace, since one of the keys is 10 KiB long.
        SCOPED_TRACE(key.substr(0, 40));
        std::optional<Value> back = reopened->Get(key);
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(SameBits(*back, value));
    }
    EXPECT_TRUE(SqliteBackend::CheckFile(path));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
}

// Kills the child at scope exit unless it was already reaped.
struct ChildGuard {
    pid_t pid = -1;
    ~ChildGuard() {
        // The test for a positive pid matters: kill with -1 signals every process the user may
        // signal, and -1 is the value here after a failed fork or a finished wait.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST_F(SettingsFile, KillMidPlayKeepsEveryCompletedFlush) {
    // All of these keys get the same number in each round, so a half-applied write would show up
    // as keys that disagree.
    constexpr int keysPerFlush = 20;
    std::vector<std::string> keys;
    for (int k = 0; k < keysPerFlush; ++k) keys.push_back(fmt::format("k{}", k));

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ChildGuard child;
    child.pid = fork();
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        // The child plays and reports each write it saw complete. It never
        // returns into the test framework.
        close(fds[0]);
        auto store = SettingsStore::OpenFile(path);
        for (int32_t i = 1; store->IsPersistent(); ++i) {
            store->SetInt("counter", i);
            for (const std::string& key : keys) store->SetInt(key, i);
            store->Tick(1.0);  // a fake clock: a second per frame
            // Reports a number only when its write succeeded and nothing is pending, so every
            // number in the pipe stands for data the file must still hold after the kill.
            if (store->WaitWritten() && !store->IsDirty() && write(fds[1], &i, sizeof i) != sizeof i) break;
        }
        _exit(1);
    }
    close(fds[1]);

    // Let it flush a few hundred times, then kill it wherever it is.
    int32_t lastReported = 0;
    int reports = 0;
    // Takes one report and says whether there was one. It returns false on a timeout and also at
    // the end of the pipe, where read gives 0 bytes, so a loop around it ends once the child is
    // dead.
    auto readReport = [&](int timeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        int32_t value;
        if (read(fds[0], &value, sizeof value) != sizeof value) return false;
        lastReported = value;
        ++reports;
        return true;
    };
    // Up to 10 seconds for each report, so a stuck child fails the test and does not hang it.
    while (reports < 300 && readReport(10000)) {
    }
    ASSERT_EQ(reports, 300) << "the child stopped reporting";
    ASSERT_EQ(kill(child.pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    // Disarms the guard. The pid has been reaped and the system may already have given it to
    // another process.
    child.pid = -1;
    // Makes sure the child died from the kill and had not left its loop by itself before.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Picks up reports still in the pipe after the kill. They count as well, because each was sent
    // after its write had completed.
    while (readReport(0)) {
    }
    close(fds[0]);

    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    EXPECT_TRUE(dir.Matching("settings.db.damaged").empty());
    EXPECT_TRUE(SqliteBackend::CheckFile(path));
    const std::optional<int32_t> counter = store->GetInt("counter");
    ASSERT_TRUE(counter.has_value());
    // The file may be ahead of the reports: the child can be killed between a commit and its
    // report, so after a last report of 341 a 342 is right too.
    EXPECT_GE(*counter, lastReported);
    // Each flush is one transaction: all of its keys or none.
    for (const std::string& key : keys) EXPECT_EQ(store->GetInt(key), counter) << key;
}

// Ways a settings file gets damaged, each applied to a closed file.
struct Damage {
    const char* name;
    void (*apply)(const std::string& path);
};

const Damage damages[] = {
    {"garbage over the header",
     [](const std::string& p) {
         std::string bytes = ReadBytes(p);
         // An SQLite file begins with a 100-byte header, so this spoils exactly that and leaves
         // the pages after it alone.
         for (std::size_t i = 0; i < 100 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
         WriteBytes(p, bytes);
     }},
    {"garbage over the table page",
     [](const std::string& p) {
         std::string bytes = ReadBytes(p);
         for (std::size_t i = bytes.size() / 2; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37);
         WriteBytes(p, bytes);
     }},
    {"keys swapped out of order",  // a file only the integrity check finds wrong
     [](const std::string& p) {
         std::string bytes = ReadBytes(p);
         // Both places are found before anything is replaced; after the first replacement, a
         // search for omega could hit the new text. The words are equally long, so no other byte
         // moves.
         const std::size_t a = bytes.find("alpha");
         const std::size_t o = bytes.find("omega");
         ASSERT_NE(a, std::string::npos);
         ASSERT_NE(o, std::string::npos);
         bytes.replace(a, 5, "omega");
         bytes.replace(o, 5, "alpha");
         WriteBytes(p, bytes);
     }},
    {"not a database at all", [](const std::string& p) { WriteBytes(p, std::string(5000, 'x')); }},
    {"truncated to half", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
    {"truncated to nothing", [](const std::string& p) { fs::resize_file(p, 0); }},
};

TEST_F(SettingsFile, DamagedFileIsMovedAsideAndTheNewestBackupRestored) {
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        ScratchDir caseDir;
        // Each case gets a folder of its own, so no backup or moved file of an earlier case can be
        // mistaken for one of this case.
        path = caseDir.File("settings.db");
        Run(1);  // the second start backs this up
        // Its start stored run 1 as the backup, and its own value exists only in the file damaged
        // next. The restored value is therefore 1, not 2.
        Run(2);
        damage.apply(path);
        // Taken after the damage, to compare with the file that was moved aside.
        const std::string damagedBytes = ReadBytes(path);
        log.lines.clear();

        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("run"), 1) << "not the state of the previous good start";
        EXPECT_GE(log.Count(LogLevel::Error), 1) << log.Dump();

        const auto aside = caseDir.Matching("settings.db.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damagedBytes) << "the damaged file was not kept as it was";
        EXPECT_TRUE(SqliteBackend::CheckFile(path));

        // The restored file is in use again.
        store->SetInt("run", 3);
        // There is no Flush here: closing the store has to write the pending 3 itself.
        store.reset();
        EXPECT_EQ(Open()->GetInt("run"), 3);
    }
}

TEST_F(SettingsFile, DamagedFileMovesAsideWithItsWalUntouched) {
    Run(1);
    {
        // The files as a crash mid-play leaves them: commits still in the WAL.
        auto store = Open();
        store->SetInt("run", 2);
        store->Tick(1.0);
        ASSERT_TRUE(store->WaitWritten());
        // Copied while the store is open, because a clean close would fold the WAL into the file
        // and remove it. WaitWritten above made sure the commit is already there.
        fs::copy_file(path, dir.File("crash.db"));
        fs::copy_file(path + "-wal", dir.File("crash.db-wal"));
    }
    // The closed store has left a clean file in place; the two crash copies take over its name
    // together.
    fs::remove(path);
    fs::rename(dir.File("crash.db"), path);
    fs::rename(dir.File("crash.db-wal"), path + "-wal");
    // The first entry spoils the header, so the commit in the WAL has no usable database to go
    // with.
    damages[0].apply(path);
    const std::string walBytes = ReadBytes(path + "-wal");
    // If the WAL were empty, the comparison at the end would prove nothing.
    ASSERT_FALSE(walBytes.empty());

    auto store = Open();
    // The 2 was only in the WAL of the damaged file; the backup made by the second start holds 1.
    EXPECT_EQ(store->GetInt("run"), 1);
    const auto aside = dir.Matching("settings.db.damaged-");
    ASSERT_EQ(aside.size(), 3u);  // the file, its WAL and its shared-memory index
    const auto wal = std::find_if(aside.begin(), aside.end(), [](const std::string& p) { return p.ends_with("-wal"); });
    ASSERT_NE(wal, aside.end());
    EXPECT_EQ(ReadBytes(*wal), walBytes);
}

TEST_F(SettingsFile, DamagedFileWithoutBackupStartsEmptyAndSaysSo) {
    Run(1);
    // Removing a file that is not there is no error for fs::remove, so the loop can go through all
    // generations whether they exist or not.
    for (int g = 1; g <= SqliteBackend::BackupGenerations; ++g) fs::remove(SqliteBackend::BackupPath(path, g));
    WriteBytes(path, "definitely not SQLite");
    log.lines.clear();

    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Count(), 0u);
    EXPECT_GE(log.Count(LogLevel::Error), 1) << log.Dump();
    const auto aside = dir.Matching("settings.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), "definitely not SQLite");
    // The new file must be usable at once. As above, closing the store does the saving.
    store->SetInt("run", 5);
    store.reset();
    EXPECT_EQ(Open()->GetInt("run"), 5);
}

TEST_F(SettingsFile, DamagedBackupIsSkippedForTheNextOne) {
    Run(1);
    Run(2);
    Run(3);  // bak1 holds 2, bak2 holds 1
    WriteBytes(SqliteBackend::BackupPath(path, 1), "broken backup");
    WriteBytes(path, "broken file");
    log.lines.clear();

    auto store = Open();
    // Both the file and the first backup are broken, so the value comes from the second backup,
    // made when Run(2) started.
    EXPECT_EQ(store->GetInt("run"), 1);
    EXPECT_EQ(dir.Matching("settings.db.damaged-").size(), 1u);
    // The broken backup is moved aside under its own name. The pattern before this one does not
    // match it, so the two checks count different files.
    EXPECT_EQ(dir.Matching("settings.db.bak1.damaged-").size(), 1u);
    EXPECT_GE(log.Count(LogLevel::Error), 1) << log.Dump();
}

TEST_F(SettingsFile, MissingFileWithBackupsIsRestored) {
    Run(1);
    Run(2);
    fs::remove(path);
    log.lines.clear();
    auto store = Open();
    EXPECT_EQ(store->GetInt("run"), 1);
    // Backups without a file mean that progress was lost, so this logs an error, unlike a first
    // start that finds neither.
    EXPECT_GE(log.Count(LogLevel::Error), 1) << log.Dump();
}

TEST_F(SettingsFile, StrayJournalIsNotReplayedIntoANewFile) {
    // A WAL left behind by a lost database must not be applied to its
    // replacement; it is moved aside with the rest.
    {
        auto store = Open();
        store->SetInt("ghost", 1);
        store->Tick(1.0);
        ASSERT_TRUE(store->WaitWritten());
        ASSERT_TRUE(fs::exists(path + "-wal"));
        // The WAL has to be copied while the store is open, since a clean close removes it.
        fs::copy_file(path + "-wal", dir.File("saved-wal"));
    }
    // With the file and its backups gone, the saved WAL is the only place left that holds the
    // ghost key. If the key appears, the WAL was replayed.
    for (int g = 1; g <= SqliteBackend::BackupGenerations; ++g) fs::remove(SqliteBackend::BackupPath(path, g));
    fs::remove(path);
    fs::copy_file(dir.File("saved-wal"), path + "-wal");

    auto store = Open();
    EXPECT_FALSE(store->HasKey("ghost"));
    EXPECT_TRUE(SqliteBackend::CheckFile(path));
    EXPECT_FALSE(dir.Matching("settings.db.damaged-").empty());
}

TEST_F(SettingsFile, UnusablePathRunsInMemoryAndTouchesNothing) {
    fs::create_directory(path);  // a folder where the file should be
    auto store = Open();
    EXPECT_TRUE(store->SaveProblem().has_value()) << "the player is told";
    // Nothing has been set yet, and the flush still fails: a store without a usable file does not
    // report success.
    EXPECT_FALSE(store->Flush());
    EXPECT_GE(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(dir.Matching("settings.db.damaged-").empty());
    store->SetInt("a", 1);
    // Values stay usable in memory for the rest of the run even though they cannot be saved.
    EXPECT_EQ(store->GetInt("a"), 1);
}

TEST_F(SettingsFile, EachStartKeepsThreeBackupGenerations) {
    // The first start finds nothing to back up. Starts 2, 3 and 4 back up runs 1, 2 and 3, and
    // each new backup pushes the older ones one generation on.
    for (int32_t run = 1; run <= 4; ++run) Run(run);
    // Each generation holds the state its start found: the runs before.
    const std::map<int, std::optional<Value>> expected = {{1, Value(3)}, {2, Value(2)}, {3, Value(1)}};
    for (const auto& [generation, value] : expected) {
        const std::string backup = SqliteBackend::BackupPath(path, generation);
        SCOPED_TRACE(backup);
        ASSERT_TRUE(SqliteBackend::CheckFile(backup));
        EXPECT_EQ(FileValue(backup, "run"), value);
    }
    EXPECT_FALSE(fs::exists(SqliteBackend::BackupPath(path, 4)));
    // The file and its three backups make four names; a leftover WAL, index or temporary file
    // would raise the count.
    EXPECT_EQ(dir.Matching("settings.db").size(), 4u) << "stray files beside the settings file";
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

}  // namespace
}  // namespace engine
