// The analytics client: the dependency check completes on a worker thread,
// and each event reaches the outbox with its typed parameters and the time.
#include "clients/AnalyticsClient.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "clients/SqliteOutbox.h"

namespace stratum {
namespace {

using Status = AnalyticsClient::DependencyStatus;

TEST(AnalyticsClientTest, TheDependencyCheckCompletesOnAWorkerThreadWithTheConfiguredResult) {
    auto outbox = SqliteOutbox::OpenMemory();
    AnalyticsClient client(*outbox);
    for (const Status status : {Status::Available, Status::UnavailableMissing}) {
        client.SetDependencyResult(status, std::chrono::milliseconds(5));
        std::thread::id where;
        // A value neither round configures, so a callback that never ran could not pass for a
        // right answer.
        Status seen = Status::UnavailableInvalid;
        client.CheckAndFixDependenciesAsync([&](Status s) {
            where = std::this_thread::get_id();
            seen = s;
        });
        // The callback writes to this round's locals by reference from the other thread. Waiting
        // first keeps them alive for it and makes reading them below free of a race.
        client.WaitForDependencyCheck();
        EXPECT_EQ(seen, status);
        EXPECT_NE(where, std::this_thread::get_id());
        // A default id belongs to no thread. It would also differ from this thread's, so the check
        // above could pass without the callback having run.
        EXPECT_NE(where, std::thread::id());
    }
}

TEST(AnalyticsClientTest, EventsGoToTheOutboxWithTypedParametersInOrder) {
    auto outbox = SqliteOutbox::OpenMemory();
    AnalyticsClient client(*outbox);
    EXPECT_TRUE(client.LogEvent("CompleteLevel2"));
    EXPECT_TRUE(client.LogEvent("CloseLVLup", {{"X", std::string("2")}, {"n", int64_t{-7}}, {"f", 1.5}}));
    const auto rows = outbox->ReadAfter(0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "CompleteLevel2");
    EXPECT_EQ(rows[0].parameters, "[]");
    // Comparing parsed JSON ignores spacing and the order of keys within an object, but not the
    // order of the array or the types: "2" must stay text and -7 a number.
    EXPECT_EQ(nlohmann::json::parse(rows[1].parameters),
              nlohmann::json::parse(R"([{"name":"X","value":"2"},{"name":"n","value":-7},{"name":"f","value":1.5}])"));
    // 2026-12-23T17:35:22.123Z
    ASSERT_EQ(rows[1].time.size(), 24u) << rows[1].time;
    EXPECT_EQ(rows[1].time[10], 'T');
    EXPECT_EQ(rows[1].time.back(), 'Z');
}

TEST(AnalyticsClientTest, TextThatIsNotUtf8IsKeptReadable) {
    auto outbox = SqliteOutbox::OpenMemory();
    AnalyticsClient client(*outbox);
    // The bytes 0xFF and 0xFE never occur in valid UTF-8, and nlohmann's dump throws on them by
    // default.
    client.LogEvent("odd", {{"v", std::string("\xff\xfe")}});
    const auto rows = outbox->ReadAfter(0);
    ASSERT_EQ(rows.size(), 1u);
    // With exceptions turned off, bad JSON gives a discarded value, so the test can fail with the
    // text printed.
    const auto parsed = nlohmann::json::parse(rows[0].parameters, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << rows[0].parameters;
    EXPECT_EQ(parsed[0]["value"], "\xEF\xBF\xBD\xEF\xBF\xBD") << "each bad byte replaced";
}

}  // namespace
}  // namespace stratum
