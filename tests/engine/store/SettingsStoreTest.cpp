// Settings store semantics in memory and its write-behind pace, against a
// backend that records what it is asked to write.
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Value = SettingsStore::Value;

// Checks the store's rules without a file, first with no backend and then with one that records
// each batch it receives. Sets and deletes gather in the store until Tick has counted a full
// second or Flush or destruction forces them out, and what goes out is the final state, not the
// history. RecordingBackend copies each batch into a WriteLog shared with the test, which can also
// supply the starting entries or make writes fail. Time comes only from the values passed to Tick,
// so the pace is tested without waiting.
TEST(SettingsStoreMemory, TypedReadsSeeOnlyTheirOwnType) {
    SettingsStore store;
    store.SetInt("int", -7);
    store.SetFloat("float", 0.1f);
    store.SetString("string", "text");
    store.SetString("empty", "");

    struct Case {
        const char* key;
        std::optional<int32_t> asInt;
        std::optional<float> asFloat;
        std::optional<std::string> asString;
    };
    const Case cases[] = {
        {"int", -7, std::nullopt, std::nullopt},
        {"float", std::nullopt, 0.1f, std::nullopt},
        {"string", std::nullopt, std::nullopt, "text"},
        {"empty", std::nullopt, std::nullopt, ""},
        {"absent", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key), c.asInt);
        EXPECT_EQ(store.GetFloat(c.key), c.asFloat);
        EXPECT_EQ(store.GetString(c.key), c.asString);
        // An optional in a condition tells whether it holds a value, not what the value is, so a
        // stored zero would count as present too.
        EXPECT_EQ(store.HasKey(c.key), c.asInt || c.asFloat || c.asString);
        EXPECT_EQ(store.Get(c.key).has_value(), store.HasKey(c.key));
    }
}

TEST(SettingsStoreMemory, WriteReplacesValueOfAnyType) {
    SettingsStore store;
    store.SetInt("k", 1);
    // A key has one value of one type: the new type replaces the old one, and a read by the old
    // type then finds nothing.
    store.SetString("k", "now a string");
    EXPECT_EQ(store.GetInt("k"), std::nullopt);
    EXPECT_EQ(store.GetString("k"), "now a string");
    store.SetFloat("k", 2.5f);
    EXPECT_EQ(store.GetString("k"), std::nullopt);
    EXPECT_EQ(store.GetFloat("k"), 2.5f);
    // The lowest integer is an ordinary value and not a mark for "absent".
    store.SetInt("k", std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt("k"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.Count(), 1u);
}

TEST(SettingsStoreMemory, DeleteKeyAndDeleteAll) {
    SettingsStore store;
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "3");

    store.DeleteKey("b");
    // Deleting an unknown key does nothing and leaves the others alone.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetFloat("b"), std::nullopt);
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("c"));

    store.DeleteAll();
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_FALSE(store.HasKey("a"));
    store.SetInt("a", 5);
    EXPECT_EQ(store.GetInt("a"), 5);
}

TEST(SettingsStoreMemory, EntriesAreSortedByKey) {
    SettingsStore store;
    store.SetInt("b", 2);
    store.SetString("a", "1");
    store.SetFloat("B", 3.0f);
    store.SetInt("ab", 4);
    const auto entries = store.Entries();
    ASSERT_EQ(entries.size(), 4u);
    // Keys are ordered by character code, so "B" (66) comes before "a" (97), and "a" comes before
    // the longer "ab".
    EXPECT_EQ(entries[0], (std::pair<std::string, Value>{"B", 3.0f}));
    EXPECT_EQ(entries[1], (std::pair<std::string, Value>{"a", std::string("1")}));
    EXPECT_EQ(entries[2], (std::pair<std::string, Value>{"ab", 4}));
    EXPECT_EQ(entries[3], (std::pair<std::string, Value>{"b", 2}));
}

TEST(SettingsStoreMemory, NothingToPersist) {
    SettingsStore store;
    store.SetInt("a", 1);
    store.Tick(5.0);
    // Without a backend nothing is ever pending, so Flush has nothing to fail at and returns true.
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("a"), 1);
}

// What the store asked the backend to do, in order.
struct WriteLog {
    struct Call {
        bool durable = false;
        bool clearAll = false;
        // A list, so that a key deleted twice in one batch would show.
        std::vector<std::string> deletes;
        std::map<std::string, Value> writes;
        std::size_t writeCount = 0;  // repeats that the map would hide
    };
    std::vector<Call> calls;
    // What Load hands to the store.
    std::vector<std::pair<std::string, Value>> initial;
    // Makes Write report failure; the call is recorded all the same.
    bool fail = false;
};

// Shares ownership of the log, so a test can still read it after the store and this backend are
// destroyed.
class RecordingBackend final : public SettingsBackend {
public:
    explicit RecordingBackend(std::shared_ptr<WriteLog> log) : log_(std::move(log)) {}

    std::vector<std::pair<std::string, Value>> Load() override { return log_->initial; }

    bool Write(const SettingsBatch& batch, bool durable) override {
        WriteLog::Call call;
        call.durable = durable;
        call.clearAll = batch.clearAll;
        for (std::string_view key : batch.deletes) call.deletes.emplace_back(key);
        // Copies keys and values during the call, since the batch only refers to them and later
        // changes in the store mustn't alter the record.
        for (const auto& [key, value] : batch.writes) call.writes.emplace(std::string(key), *value);
        call.writeCount = batch.writes.size();
        // Recorded before the result is known, so the number of calls counts attempts and not
        // successes.
        log_->calls.push_back(std::move(call));
        return !log_->fail;
    }

private:
    std::shared_ptr<WriteLog> log_;
};

class SettingsStoreWriteBehind : public ::testing::Test {
protected:
    SettingsStoreWriteBehind() {
        // Filled in before the store is built, so the entries are there whenever it calls Load.
        log->initial = {{"stored", 10}, {"other", std::string("x")}};
        store = std::make_unique<SettingsStore>(std::make_unique<RecordingBackend>(log));
    }

    std::shared_ptr<WriteLog> log = std::make_shared<WriteLog>();
    std::unique_ptr<SettingsStore> store;
};

TEST_F(SettingsStoreWriteBehind, LoadsWhatTheBackendHolds) {
    EXPECT_EQ(store->GetInt("stored"), 10);
    EXPECT_EQ(store->GetString("other"), "x");
    EXPECT_FALSE(store->IsDirty());
    store->Tick(2.0);
    // Loaded entries aren't changes, so even two seconds later there is nothing to write back.
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(SettingsStoreWriteBehind, WritesOnceASecondInOneBatch) {
    store->SetInt("a", 1);
    store->SetInt("a", 2);
    store->SetFloat("b", 0.5f);
    store->Tick(0.5);
    store->Tick(0.49);
    EXPECT_TRUE(log->calls.empty()) << "written before a second had passed";
    EXPECT_TRUE(store->IsDirty());

    store->Tick(0.01);
    ASSERT_EQ(log->calls.size(), 1u);
    // Refers into the vector of calls, which may move its elements when another call is recorded,
    // so it is used only before the next write.
    const WriteLog::Call& first = log->calls[0];
    EXPECT_FALSE(first.durable);
    // Three sets give two writes: the second value of "a" replaced the first before the batch went
    // out.
    EXPECT_EQ(first.writeCount, 2u);
    EXPECT_EQ(first.writes, (std::map<std::string, Value>{{"a", 2}, {"b", 0.5f}}));
    EXPECT_FALSE(store->IsDirty());

    // The next change waits a full second from that write.
    store->SetInt("a", 3);
    // 0.9 stays below the second; the 0.1 that follows completes it.
    store->Tick(0.9);
    EXPECT_EQ(log->calls.size(), 1u);
    store->Tick(0.1);
    ASSERT_EQ(log->calls.size(), 2u);
    EXPECT_EQ(log->calls[1].writes, (std::map<std::string, Value>{{"a", 3}}));
}

TEST_F(SettingsStoreWriteBehind, IdleTimeCountsTowardsTheNextWrite) {
    store->Tick(5.0);
    store->SetInt("a", 1);
    // The five idle seconds already cover the interval, so a change after a quiet time goes out on
    // the next tick, even one of length zero.
    store->Tick(0.0);
    EXPECT_EQ(log->calls.size(), 1u);
}

TEST_F(SettingsStoreWriteBehind, BadFrameTimesDoNotAdvanceTheClock) {
    store->SetInt("a", 1);
    store->Tick(-5.0);
    // Added to the elapsed time, a NaN would make every later comparison with the interval false
    // and stop the writes for good.
    store->Tick(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(log->calls.empty());
    store->Tick(std::numeric_limits<double>::infinity());
    // Infinity isn't ignored like the other two: it counts as enough time, and the pending change
    // goes out.
    EXPECT_EQ(log->calls.size(), 1u);
}

TEST_F(SettingsStoreWriteBehind, RewritingTheSameValueIsNoChange) {
    store->SetInt("stored", 10);
    store->SetString("other", "x");
    EXPECT_FALSE(store->IsDirty());
    store->SetFloat("f", -0.0f);
    // Makes -0 the written state, so the next set is compared with that and not with an unsaved
    // change.
    store->Flush();
    store->SetFloat("f", 0.0f);  // another bit pattern: a change
    EXPECT_TRUE(store->IsDirty());
}

TEST_F(SettingsStoreWriteBehind, DeletesAndSetsResolveToTheFinalState) {
    store->DeleteKey("stored");       // deleted for good
    store->DeleteKey("other");        // deleted, then set again
    store->SetInt("other", 4);
    store->SetInt("fresh", 1);        // set, then deleted: never written
    store->DeleteKey("fresh");
    store->SetInt("again", 1);        // set, deleted, set
    store->DeleteKey("again");
    store->SetInt("again", 2);
    store->DeleteKey("absent");

    ASSERT_TRUE(store->Flush());
    ASSERT_EQ(log->calls.size(), 1u);
    const WriteLog::Call& call = log->calls[0];
    EXPECT_TRUE(call.durable);
    EXPECT_FALSE(call.clearAll);
    // Sorted because the test doesn't depend on the order of deletes within a batch.
    std::vector<std::string> deletes = call.deletes;
    std::sort(deletes.begin(), deletes.end());
    // "fresh" is listed although the backend never had it, so a backend must accept deletes of
    // unknown keys. "other" and "again" are missing because their last step was a set, and
    // "absent" because the store didn't know it.
    EXPECT_EQ(deletes, (std::vector<std::string>{"fresh", "stored"}));
    EXPECT_EQ(call.writes, (std::map<std::string, Value>{{"again", 2}, {"other", 4}}));
    EXPECT_EQ(call.writeCount, 2u);
}

TEST_F(SettingsStoreWriteBehind, DeleteAllClearsThenWritesLaterSets) {
    store->SetInt("a", 1);
    store->DeleteAll();
    store->SetInt("b", 2);
    store->Flush();
    ASSERT_EQ(log->calls.size(), 1u);
    EXPECT_TRUE(log->calls[0].clearAll);
    // The earlier set of "a" is dropped by DeleteAll and not sent along with the clear.
    EXPECT_EQ(log->calls[0].writes, (std::map<std::string, Value>{{"b", 2}}));
    store->SetInt("c", 3);
    store->Flush();
    // The clear is used up by the batch that carried it; repeated here, it would wipe "b".
    EXPECT_FALSE(log->calls[1].clearAll);
}

TEST_F(SettingsStoreWriteBehind, FlushWithNothingPendingStillSyncs) {
    EXPECT_TRUE(store->Flush());
    ASSERT_EQ(log->calls.size(), 1u);
    // Writes from Tick aren't durable, so Flush has to reach the backend even when no change is
    // left, to make the earlier ones last.
    EXPECT_TRUE(log->calls[0].durable);
    EXPECT_TRUE(log->calls[0].writes.empty());
}

TEST_F(SettingsStoreWriteBehind, FailedWriteKeepsEverythingPending) {
    log->fail = true;
    store->SetInt("a", 1);
    store->DeleteKey("stored");
    store->Tick(1.0);
    ASSERT_EQ(log->calls.size(), 1u);
    EXPECT_TRUE(store->IsDirty());
    // Flush tries at once, without waiting out the interval, and reports the backend's failure.
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(log->calls.size(), 2u);

    // Retried after another interval, not every frame, along with what
    // changed in between.
    store->SetInt("b", 2);
    log->fail = false;
    store->Tick(0.5);
    EXPECT_EQ(log->calls.size(), 2u);
    // 0.5 + 0.5 is a full second since the failed Flush, so a failed attempt starts the interval
    // again just as a successful one does.
    store->Tick(0.5);
    ASSERT_EQ(log->calls.size(), 3u);
    EXPECT_EQ(log->calls[2].writes, (std::map<std::string, Value>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(log->calls[2].deletes, (std::vector<std::string>{"stored"}));
    // The entries kept from the failed batches are merged with the new one and not listed again
    // for each attempt.
    EXPECT_EQ(log->calls[2].writeCount, 2u);
    EXPECT_FALSE(store->IsDirty());
}

TEST_F(SettingsStoreWriteBehind, DestructionFlushesWhatIsPending) {
    store->SetString("s", "last words");
    // No Tick came before this, so the one call recorded is from the destructor.
    store.reset();
    ASSERT_EQ(log->calls.size(), 1u);
    EXPECT_TRUE(log->calls[0].durable);
    EXPECT_EQ(log->calls[0].writes, (std::map<std::string, Value>{{"s", std::string("last words")}}));
}

}  // namespace
}  // namespace engine
