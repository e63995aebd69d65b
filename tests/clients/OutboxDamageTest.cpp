// The outbox file as a crash, a full disk, a stray program or a user may
// leave it. A damaged file is moved aside as it was and a new outbox starts
// at once; a file that only cannot be used now is left alone, events wait in
// memory and reach it once it can be used again, while the game runs.
#include "clients/SqliteOutbox.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/SqliteFaultVfs.h"

namespace stratum {
namespace {

namespace fs = std::filesystem;

// Runs SqliteOutbox on real files in a scratch folder, in three ways. The first test damages the
// file and compares the moved-aside copy byte for byte with what lay there; the second makes the
// path unusable for a while and then mends it; the third repeats random damage drawn from a
// printed seed. The fixture owns the folder, and its log capture fills `errors`, which the first
// two tests clear before the step they judge. An outbox is closed, by scope or by reset, before
// Names() reads the file back through a reader of its own.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty string, just as an empty file does.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content, creating the file if there is none. The temporary stream closes at
// the end of the statement, so the bytes are in the file before the caller goes on.
void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The moved-aside copies of `path` in its folder.
std::vector<fs::path> Aside(const fs::path& path) {
    std::vector<fs::path> found;
    // Only the start of the name counts, `outbox.db.damaged-`, so the database itself and
    // `outbox.db-wal` are not matched. The order is the directory's own; callers use the count, or
    // the first entry once the count is known to be 1.
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        if (entry.path().filename().string().starts_with(path.filename().string() + ".damaged-"))
            found.push_back(entry.path());
    return found;
}

// The members are public because the lambdas in the case tables reach them through an
// OutboxDamageTest&. A TEST_F body belongs to a derived class, which may not use protected members
// through a reference to the base.
class OutboxDamageTest : public ::testing::Test {
public:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("stratum-outbox-damage-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / "outbox.db";
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view, std::string_view message) {
            if (level >= engine::LogLevel::Error) errors.emplace_back(message);
        });
    }
    void TearDown() override {
        // The capture holds `this`, so it has to go before the fixture does; a later log line
        // would otherwise write into a destroyed vector.
        engine::Log::SetCapture({});
        fs::remove_all(dir);
    }
    // A good outbox of `rows` events with a kilobyte of parameters each.
    void MakeOutbox(int rows) {
        // Closed on return, so the caller may then change the file's bytes. A failed ASSERT leaves
        // only this helper, and the calling test goes on.
        auto outbox = SqliteOutbox::OpenFile(path.string());
        for (int i = 0; i < rows; ++i)
            ASSERT_TRUE(outbox->Append("t", "old" + std::to_string(i), std::string(1000, 'p')));
    }
    std::vector<std::string> Names() {
        std::string error;
        auto reader = SqliteOutbox::OpenForReading(path.string(), error);
        std::vector<std::string> names;
        // The failure comes back as a single made-up name, so the caller's comparison fails with
        // the reason in its message.
        if (!reader) return {"(unreadable: " + error + ")"};
        for (const SqliteOutbox::Row& row : reader->ReadAfter(0)) names.push_back(row.name);
        return names;
    }

    fs::path dir, path;
    std::vector<std::string> errors;
};

TEST_F(OutboxDamageTest, ADamagedOutboxIsMovedAsideAndANewOneStarts) {
    struct Case {
        const char* what;
        // Starts from an empty folder and makes its own outbox first where it needs one.
        std::function<void(OutboxDamageTest&)> damage;
    };
    const Case cases[] = {
        {"text instead of a database", [](OutboxDamageTest& t) { Write(t.path, "hello\n"); }},
        {"an empty file", [](OutboxDamageTest& t) { Write(t.path, ""); }},
        {"truncated to half",
         [](OutboxDamageTest& t) {
             t.MakeOutbox(200);
             fs::resize_file(t.path, fs::file_size(t.path) / 2);
         }},
        {"a garbage header",
         [](OutboxDamageTest& t) {
             t.MakeOutbox(20);
             std::string bytes = Bytes(t.path);
             // An SQLite file begins with a 16-byte magic string. The replacement is 16 bytes long
             // too, so the length and the later offsets stay as they were.
             bytes.replace(0, 16, "garbage-garbage!");
             Write(t.path, bytes);
         }},
        {"a damaged page",
         [](OutboxDamageTest& t) {
             t.MakeOutbox(200);
             std::string bytes = Bytes(t.path);
             // Bytes 12288 to 12351. At SQLite's default page size of 4096 that is the start of
             // the fourth page, so the file header stays whole and only a later page is broken.
             for (std::size_t i = 3 * 4096; i < 3 * 4096 + 64 && i < bytes.size(); ++i) bytes[i] = '\xff';
             Write(t.path, bytes);
         }},
        {"another program's database",
         [](OutboxDamageTest& t) {
             // Nothing in this file is corrupt: it is a sound database whose `outbox` table has
             // the one column x. It still has to be moved aside.
             ASSERT_TRUE(engine::test::SqliteFaultVfs::Exec(t.path.string(), "CREATE TABLE outbox (x)"));
         }},
        {"a journal left without its database",
         [](OutboxDamageTest& t) { Write(t.path.string() + "-wal", std::string(4096, 'w')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.damage(*this);
        const bool fileThere = fs::exists(path);
        // The journal case has no database, so there the bytes of the -wal file are the ones that
        // must turn up in the moved-aside copy.
        const std::string before = fileThere ? Bytes(path) : Bytes(path.string() + "-wal");
        errors.clear();
        {
            auto outbox = SqliteOutbox::OpenFile(path.string());
            // Checked before the first Append: the new outbox has to be in place when OpenFile
            // returns.
            EXPECT_TRUE(outbox->IsOpen());
            EXPECT_TRUE(outbox->Append("t", "adsLVLup", "[]")) << "kept at once";
        }
        // ASSERT because errors[0] is read next; a failure here also ends the cases that follow.
        ASSERT_EQ(errors.size(), 1u) << "the damage is logged";
        EXPECT_NE(errors[0].find("aside"), std::string::npos) << errors[0];
        const std::vector<fs::path> aside = Aside(path);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Bytes(aside[0]), before)
            << "moved aside as it was";
        EXPECT_EQ(Names(), std::vector<std::string>{"adsLVLup"});

        // The next start finds a good outbox and keeps it.
        errors.clear();
        // The temporary outbox closes at the end of this statement. Its result is not looked at
        // here; Names() below shows whether the row arrived.
        SqliteOutbox::OpenFile(path.string())->Append("t", "adsBox", "[]");
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(Aside(path).size(), 1u);
        EXPECT_EQ(Names(), (std::vector<std::string>{"adsLVLup", "adsBox"}));
    }
}

TEST_F(OutboxDamageTest, AnOutboxThatCannotBeUsedNowIsKeptAndTriedAgainWhileTheGameRuns) {
    // Declared outside the loop, so it outlives each outbox opened in it, and its fault settings
    // carry over from one case to the next.
    engine::test::SqliteFaultVfs vfs;
    struct Case {
        const char* what;
        bool existing;  // a good outbox with one event before
        std::function<void(OutboxDamageTest&, engine::test::SqliteFaultVfs&)> fault;
        // Has to undo `fault` completely: a diskFull left set would also hit the next case's
        // MakeOutbox(1).
        std::function<void(OutboxDamageTest&, engine::test::SqliteFaultVfs&)> mend;
    };
    const Case cases[] = {
        {"a folder in its place", false, [](OutboxDamageTest& t, auto&) { fs::create_directories(t.path); },
         [](OutboxDamageTest& t, auto&) { fs::remove(t.path); }},
        {"a pipe in its place", false,
         [](OutboxDamageTest& t, auto&) { ASSERT_EQ(::mkfifo(t.path.c_str(), 0600), 0); },
         [](OutboxDamageTest& t, auto&) { fs::remove(t.path); }},
        {"a full disk at start", false, [](OutboxDamageTest&, auto& v) { v.faults().diskFull = true; },
         [](OutboxDamageTest&, auto& v) { v.faults().diskFull = false; }},
        {"a full disk, with events in the file", true, [](OutboxDamageTest&, auto& v) { v.faults().diskFull = true; },
         [](OutboxDamageTest&, auto& v) { v.faults().diskFull = false; }},
        {"read errors", true, [](OutboxDamageTest&, auto& v) { v.faults().readErrors = 1000000; },
         [](OutboxDamageTest&, auto& v) { v.faults().readErrors = 0; }},
        {"a read-only file", true, [](OutboxDamageTest&, auto& v) { v.faults().readOnly = true; },
         [](OutboxDamageTest&, auto& v) { v.faults().readOnly = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.existing) MakeOutbox(1);
        c.fault(*this, vfs);
        errors.clear();
        auto outbox = SqliteOutbox::OpenFile(path.string());
        outbox->Append("t", "adsBomb", "[]");
        outbox->Append("t", "adsClock", "[]");
        EXPECT_GE(outbox->Waiting(), 1u) << "the events wait in memory";
        EXPECT_FALSE(errors.empty()) << "the failure is logged";
        // OpenFile and two Append calls have run by now; a line from each would make 3 and break
        // the bound.
        EXPECT_LE(errors.size(), 2u) << "once, not per event";
        EXPECT_TRUE(Aside(path).empty()) << "no proof of damage, nothing moved";

        c.mend(*this, vfs);
        // The next event after the retry interval takes the waiting ones along.
        std::this_thread::sleep_for(std::chrono::duration<double>(SqliteOutbox::RetrySeconds * 1.1));
        EXPECT_TRUE(outbox->Append("t", "adsBox", "[]"));
        EXPECT_EQ(outbox->Waiting(), 0u);
        // Closed only after Waiting() was checked, since closing makes a last attempt of its own
        // and could hide events that Append had left behind.
        outbox.reset();
        std::vector<std::string> expected{"adsBomb", "adsClock", "adsBox"};
        // old0 was in the file before the fault, so it comes first: old0, adsBomb, adsClock,
        // adsBox.
        if (c.existing) expected.insert(expected.begin(), "old0");
        EXPECT_EQ(Names(), expected);
        EXPECT_TRUE(Aside(path).empty());
    }
}

// Outboxes damaged at random (bytes overwritten, cut short, a journal left
// beside them): each open either keeps the file, its rows readable, or moves
// it aside, and the next event is always kept (STRATUM_FUZZ_CASES sets how
// many, a twentieth of the number given).
TEST_F(OutboxDamageTest, RandomlyDamagedOutboxesAlwaysTakeTheNextEvent) {
    const char* env = std::getenv("STRATUM_FUZZ_CASES");
    // 1000 gives 50 cases, 10 gives 0 and is raised to 1, and without the variable there are 12.
    // The loop stops at 2000 even when 100000 asks for 5000.
    const long cases = env ? std::max(1L, std::atol(env) / 20) : 12;
    const char* seedEnv = std::getenv("STRATUM_FUZZ_SEED");
    // One generator runs through the whole loop, so case i depends on the draws before it. To see
    // it again, set the printed seed and a count that reaches i.
    const unsigned seed = seedEnv ? static_cast<unsigned>(std::atol(seedEnv)) : 20261223u;
    std::mt19937 random(seed);
    engine::Log::SetConsole(false);
    for (long i = 0; i < std::min(cases, 2000L); ++i) {
        SCOPED_TRACE("case " + std::to_string(i) + " (seed " + std::to_string(seed) + ")");
        fs::remove_all(dir);
        fs::create_directories(dir);
        // At least one row, so the file is not empty and `% bytes.size()` below does not divide by
        // zero.
        MakeOutbox(1 + static_cast<int>(random() % 60));
        std::string bytes = Bytes(path);
        switch (random() % 3) {
            case 0:
                // One to eight bytes. A draw may hit the same place twice or write the value
                // already there, so a file can also come through unchanged.
                for (int n = 1 + static_cast<int>(random() % 8); n > 0; --n)
                    bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
                break;
            // The new length runs from 0 to one less than the old, so at least one byte is lost
            // and the file may end up empty.
            case 1: bytes.resize(random() % bytes.size()); break;
            // Up to 8999 copies of one byte as the journal; the database beside it is written back
            // unchanged.
            default: Write(path.string() + "-wal", std::string(random() % 9000, static_cast<char>(random() % 256)));
        }
        Write(path, bytes);
        {
            auto outbox = SqliteOutbox::OpenFile(path.string());
            ASSERT_TRUE(outbox->IsOpen());
            EXPECT_TRUE(outbox->Append("t", "adsBox", "[]"));
        }
        const std::vector<std::string> names = Names();
        ASSERT_FALSE(names.empty());
        // Only the last name is fixed: the old rows may still stand before it, or may have gone
        // aside with the damaged file.
        EXPECT_EQ(names.back(), "adsBox");
    }
    engine::Log::SetConsole(true);
}

}  // namespace
}  // namespace stratum
