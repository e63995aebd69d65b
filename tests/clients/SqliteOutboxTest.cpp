// The outbox keeps what it is given, verbatim and in order, across reopening;
// a write it cannot make is reported, never silently lost.
#include "clients/SqliteOutbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "support/ScratchDir.h"

namespace stratum {
namespace {

class SqliteOutboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view, std::string_view message) {
            if (level >= engine::LogLevel::Error) errors.emplace_back(message);
        });
    }
    void TearDown() override { engine::Log::SetCapture({}); }

    testing::ScratchDir scratch{"outbox"};
    const std::filesystem::path& dir = scratch.Path();
    std::vector<std::string> errors;
};

TEST_F(SqliteOutboxTest, KeepsRowsVerbatimInOrderAcrossReopening) {
    // Text that would change a statement built by hand.
    const std::string hostile = "x'); DROP TABLE outbox; --";
    const std::string path = (dir / "outbox.db").string();
    {
        auto outbox = SqliteOutbox::OpenFile(path);
        ASSERT_TRUE(outbox->IsOpen());
        EXPECT_TRUE(outbox->Append("2026-01-01T00:00:00.000Z", "CompleteLevel0", "[]"));
        EXPECT_TRUE(outbox->Append("2026-01-01T00:00:01.000Z", hostile, R"([{"name":"X","value":"'"}])"));
    }
    auto reopened = SqliteOutbox::OpenFile(path);
    ASSERT_TRUE(reopened->Append("2026-01-01T00:00:02.000Z", "adsBomb", "[]"));
    const auto rows = reopened->ReadAfter(0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "CompleteLevel0");
    EXPECT_EQ(rows[1].name, hostile);
    EXPECT_EQ(rows[1].parameters, R"([{"name":"X","value":"'"}])");
    EXPECT_EQ(rows[1].time, "2026-01-01T00:00:01.000Z");
    EXPECT_EQ(rows[2].name, "adsBomb");
    EXPECT_LT(rows[0].id, rows[1].id);
    EXPECT_EQ(reopened->ReadAfter(rows[1].id).size(), 1u) << "reading on from a row";

    std::string error;
    auto reader = SqliteOutbox::OpenForReading(path, error);
    ASSERT_TRUE(reader) << error;
    EXPECT_EQ(reader->ReadAfter(0).size(), 3u);
    EXPECT_TRUE(errors.empty());
}

// A folder where the outbox should be cannot take it now: the events wait in
// memory, the failure is logged once, and they reach the file, in order, as
// soon as it can be made (here at the last attempt, when the outbox closes).
TEST_F(SqliteOutboxTest, AnOutboxThatCannotOpenKeepsEventsUntilItCan) {
    const std::filesystem::path folder = dir / "missing" / "folder";
    {
        auto outbox = SqliteOutbox::OpenFile((folder / "outbox.db").string());
        EXPECT_FALSE(outbox->IsOpen());
        ASSERT_EQ(errors.size(), 1u) << "the open failure is logged";
        EXPECT_FALSE(outbox->Append("t1", "adsBomb", "[]"));
        EXPECT_FALSE(outbox->Append("t2", "adsClock", "[]"));
        EXPECT_EQ(outbox->Waiting(), 2u);
        EXPECT_EQ(errors.size(), 1u) << "once per failing stretch, not once per event";
        std::filesystem::create_directories(folder);
    }
    std::string error;
    auto reader = SqliteOutbox::OpenForReading((folder / "outbox.db").string(), error);
    ASSERT_TRUE(reader) << error;
    const auto rows = reader->ReadAfter(0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "adsBomb");
    EXPECT_EQ(rows[1].name, "adsClock");
}

TEST_F(SqliteOutboxTest, ReadingNeverCreatesAFile) {
    std::string error;
    EXPECT_FALSE(SqliteOutbox::OpenForReading((dir / "none.db").string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "none.db"));
}

}  // namespace
}  // namespace stratum
