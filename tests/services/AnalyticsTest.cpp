// Analytics over the real client and an in-memory outbox: the dependency
// check on a worker thread, initialisation, events before and after it,
// the debug texts, typed parameters, one-shot events across restarts, the
// helpers and the crash reporter's test errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "clients/AnalyticsClient.h"
#include "clients/CrashReportClient.h"
#include "clients/SqliteOutbox.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "services/AnalitycsEvent.h"
#include "services/AnalitycsParameter.h"
#include "services/AnalyticHelper.h"
#include "services/Analytics.h"
#include "services/AnalyticsEventer.h"
#include "services/Analytics_OnClickSendEvent.h"
#include "services/CrashReporter.h"
#include "services/EventOnAwake.h"

namespace Lumra {
namespace {

using stratum::AnalyticsClient;
using Status = AnalyticsClient::DependencyStatus;
// Sends events through the game's analytics components into a real client and reads them back as
// outbox rows. A frame starts the dependency check, which ends on a worker thread and there
// initialises the service and notifies subscribers; tests therefore step frames and wait for the
// worker before they look. Sending needs only a living Analytics object, not a finished check. Log
// capture and the crash client are shared by the whole process, so the fixture resets both around
// each test.
constexpr double kFrame = 1.0 / 60.0;

// Owns its texts because the captured views belong to the logging call. The level is kept so that
// tests can tell reported errors from debug texts.
struct Line {
    engine::LogLevel level;
    std::string tag, text;
};

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view tag, std::string_view message) {
            lines.push_back({level, std::string(tag), std::string(message)});
        });
        engine::Log::SetConsole(false);
        // The crash client's state is static, so one started by an earlier test would make
        // IsInitialized true from the outset.
        stratum::CrashReportClient::Shutdown();
    }
    void TearDown() override {
        // Components leave while the client they point to and the capture they may log to are
        // still there.
        world.reset();
        engine::Log::SetCapture({});
        engine::Log::SetConsole(true);
        stratum::CrashReportClient::Shutdown();
    }

    // The client and the debug flag are set before any frame runs, so initialisation sees them.
    // The service is not ready on return; that takes Settle.
    Analytics& MakeAnalytics(bool debug = false) {
        auto& analytics = engine::GameObject::Create("Analytics").AddComponent<Analytics>();
        analytics.debug = debug;
        analytics.client = &client;
        return analytics;
    }
    // Steps frames, then waits for the worker, as a frame loop would before
    // looking at what it did.
    void Settle(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(kFrame);
        // The wait comes after the frames because the check has to be started by one. No frame
        // follows it, so tests see the worker's results directly.
        client.WaitForDependencyCheck();
    }
    // Event names in the order they were stored, with duplicates kept, so a comparison also proves
    // how often each was sent.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& row : outbox->ReadAfter(0)) names.push_back(row.name);
        return names;
    }
    // Compares the whole text and ignores level and tag.
    bool Said(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; });
    }

    // Declared before the client, which holds a reference to it, and so destroyed after it.
    std::unique_ptr<stratum::SqliteOutbox> outbox = stratum::SqliteOutbox::OpenMemory();
    AnalyticsClient client{*outbox};  // outlives the World
    std::optional<engine::World> world{std::in_place};
    std::vector<Line> lines;
};

TEST_F(AnalyticsTest, TheCheckCompletesOnAWorkerThreadThatInitialisesTheService) {
    Analytics& analytics = MakeAnalytics();
    // Atomic because the worker raises it. The thread id below is a plain variable and is read
    // only after Settle has waited for the worker.
    std::atomic<int> fired = 0;
    std::thread::id initThread;
    Analytics::OnAnalyticsInit().Subscribe([&] {
        ++fired;
        initThread = std::this_thread::get_id();
    });
    AnalyticsEventer::AddLog("BeforeInit", {{"X", "1"}});
    EXPECT_FALSE(analytics.ServiceInitialized());
    Settle(3);
    EXPECT_TRUE(analytics.ServiceInitialized());
    EXPECT_EQ(analytics.DependencyResult(), Status::Available);
    EXPECT_EQ(fired, 1);
    EXPECT_NE(initThread, std::this_thread::get_id()) << "on the worker";
    EXPECT_TRUE(client.CollectionEnabled());
    EXPECT_EQ(client.UserProperties().at(std::string(AnalyticsClient::UserPropertySignUpMethod)),
              Analytics::PlatformName());
    EXPECT_EQ(client.SessionTimeout(), std::chrono::minutes(30));
    EXPECT_EQ(Names(), (std::vector<std::string>{"BeforeInit"})) << "an event before initialisation is sent too";
}

TEST_F(AnalyticsTest, UnavailableDependenciesLeaveTheServiceOffButEventsStillReachTheClient) {
    // Set before the first frame, since the check started there reports this result.
    client.SetDependencyResult(Status::UnavailableMissing);
    Analytics& analytics = MakeAnalytics();
    int fired = 0;
    Analytics::OnAnalyticsInit().Subscribe([&] { ++fired; });
    Settle(3);
    EXPECT_FALSE(analytics.ServiceInitialized());
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(client.CollectionEnabled());
    // Looks for the status name within an error line, so the wording around it is free to change.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const Line& l) {
        return l.level == engine::LogLevel::Error && l.text.find("UnavailableMissing") != std::string::npos;
    }));
    // Initialisation failed, yet the event is stored: the path from the eventer to the client does
    // not ask whether the service is ready.
    AnalyticsEventer::AddLog("adsBomb");
    EXPECT_EQ(Names(), (std::vector<std::string>{"adsBomb"}));
}

TEST_F(AnalyticsTest, WithoutAnAnalyticsObjectEventsAreDroppedSilently) {
    AnalyticsEventer::AddLog("Dropped");
    Analytics& analytics = MakeAnalytics();
    // No frame has run yet, so the object counts as present from its creation, and until it is
    // destroyed.
    AnalyticsEventer::AddLog("Kept");
    engine::DestroyImmediate(analytics.gameObject());
    AnalyticsEventer::AddLog("DroppedToo");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Kept"}));
    // Relies on log levels being ordered by severity, so this covers errors as well as warnings.
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const Line& l) { return l.level >= engine::LogLevel::Warning; }));
}

TEST_F(AnalyticsTest, ParametersGoOutAsTextInOrderWithTheDebugTextsExactly) {
    MakeAnalytics(true);
    Settle(2);
    AnalyticsEventer::AddLog("CloseLVLup", {{"X", "2"}, {"Y", "140"}});
    AnalyticsEventer::AddLog("adsX3coins", {});
    const auto rows = outbox->ReadAfter(0);
    ASSERT_EQ(rows.size(), 2u);
    // Parsed before comparing, so spacing and key order inside an object do not matter, while the
    // order of the parameters still does.
    EXPECT_EQ(nlohmann::json::parse(rows[0].parameters),
              nlohmann::json::parse(R"([{"name":"X","value":"2"},{"name":"Y","value":"140"}])"));
    // An event without parameters is stored as an empty array and not as empty text or null.
    EXPECT_EQ(rows[1].parameters, "[]");
    for (const char* text : {"Enabling data collection.", "Set user properties.", "Logging a CloseLVLup event.",
                             "Logging a adsX3coins event.",
                             "EventName = <color=white>CloseLVLup</color>\n"
                             "Name = <color=cyan>X</color>    ,    Value = <color=yellow>2</color>\n"
                             "Name = <color=cyan>Y</color>    ,    Value = <color=yellow>140</color>",
                             "EventName = <color=white>adsX3coins</color>"})
        EXPECT_TRUE(Said(text)) << text;
}

TEST_F(AnalyticsTest, WithDebugOffNothingIsSaidAboutEvents) {
    MakeAnalytics(false);
    Settle(2);
    AnalyticsEventer::AddLog("adsBomb");
    EXPECT_FALSE(Said("Logging a adsBomb event."));
    EXPECT_FALSE(Said("Enabling data collection."));
}

TEST_F(AnalyticsTest, TypedParametersConvertByTheirType) {
    using P = AnalyticsClient::Parameter;
    struct Case {
        AnalitycsParameter in;
        P out;
    };
    // The long value lies below the 32-bit minimum of -2147483648, so it needs the full 64 bits. A
    // text that is not a number as a whole stays text: "12abc" does not become 12, and "1,5" is
    // not read with a decimal comma.
    const Case cases[] = {
        {{ParameterValueType::String, "s", "12"}, {"s", std::string("12")}},
        {{ParameterValueType::Long, "l", "-9000000000"}, {"l", int64_t{-9000000000}}},
        {{ParameterValueType::Double, "d", "1.5"}, {"d", 1.5}},
        {{ParameterValueType::Long, "bad", "12abc"}, {"bad", std::string("12abc")}},
        {{ParameterValueType::Double, "comma", "1,5"}, {"comma", std::string("1,5")}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.in.ToParameter(), c.out) << c.in.name;

    AnalitycsEvent typed("typed", std::vector<AnalitycsParameter>{cases[1].in, cases[2].in});
    EXPECT_EQ(typed.GetParameters(), (std::vector<P>{cases[1].out, cases[2].out}));
    // Three entries with one absent leave two, in their original order, so "b" moves to index 1.
    AnalitycsEvent sparse("sparse", std::vector<std::optional<P>>{P{"a", std::string("1")}, std::nullopt,
                                                                  P{"b", int64_t{2}}});
    ASSERT_EQ(sparse.GetParameters().size(), 2u) << "absent entries skipped";
    EXPECT_EQ(sparse.GetParameters()[1].name, "b");
    sparse.AddParameter(P{"c", 3.0});
    EXPECT_EQ(sparse.GetParameters().back().name, "c");
}

TEST_F(AnalyticsTest, AOneShotEventIsSentOnTheFirstStartOnlyAcrossRestarts) {
    std::vector<std::pair<std::string, engine::SettingsValue>> saved;
    // Stands for one start of the game: a fresh World whose store is filled from the last one. The
    // client and outbox belong to the fixture and live on, so the names collected at the end cover
    // all the starts.
    const auto start = [&](bool oneshot) {
        world.reset();
        world.emplace();
        // The store is filled before the scene loads, as the component looks up its key when it
        // starts.
        for (const auto& [key, value] : saved) world->store().Set(key, value);
        // `oneshot` is captured by value because the registered scene stays in the World after
        // this call has returned.
        world->RegisterScene("Main", [&, oneshot](engine::SceneSteps& steps) {
            steps.Add([&, oneshot] {
                // Made before Analytics: the start-up order decides, not the creation order.
                auto& once = engine::GameObject::Create("Tutorial").AddComponent<EventOnAwake>();
                once.eventName = "FirstOpen";
                once.oneshotEvent = oneshot;
                once.prefixKey = "once_";
                MakeAnalytics();
            });
        });
        world->LoadScene("Main");
        Settle(1);
        const auto entries = world->store().Entries();
        // Copied out because the next start destroys this World together with its store.
        saved.assign(entries.begin(), entries.end());
    };
    // Comes first so that it can also show that nothing is saved; a key left here would keep the
    // next start from sending.
    start(false);
    EXPECT_TRUE(Names().empty()) << "not one-shot: nothing";
    EXPECT_TRUE(saved.empty());
    start(true);
    start(true);
    start(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"FirstOpen"}));
    ASSERT_EQ(saved.size(), 1u);
    // The key is the component's prefix followed by the event name: "once_" and "FirstOpen".
    EXPECT_EQ(saved[0].first, "once_FirstOpen") << "without the saved-keys prefix";
    EXPECT_EQ(std::get<int32_t>(saved[0].second), 1);
}

TEST_F(AnalyticsTest, TheClickAndHelperComponentsSendTheirEvents) {
    MakeAnalytics();
    engine::GameObject& host = engine::GameObject::Create("button");
    auto& button = host.AddComponent<engine::Button>();
    auto& sender = host.AddComponent<Analytics_OnClickSendEvent>();
    sender.eventName = "OpenShop";
    sender.parameters = {{"from", "topBar"}};
    sender.BindTo(button);
    button.Click();
    // Sends the same event without the button, so the click fills row 0, this call row 1 and the
    // helper row 2.
    sender.LogEvent();
    host.AddComponent<AnalyticHelper>().AddLog("Rate");
    const auto rows = outbox->ReadAfter(0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "OpenShop");
    EXPECT_EQ(nlohmann::json::parse(rows[1].parameters)[0]["value"], "topBar");
    EXPECT_EQ(rows[2].name, "Rate");
    EXPECT_EQ(rows[2].parameters, "[]");
}

TEST_F(AnalyticsTest, TheCrashReportersTestErrorEndsOnlyTheDeliveryAndPlayGoesOn) {
    Analytics& analytics = MakeAnalytics(false);
    auto& reporter = analytics.gameObject().AddComponent<CrashReporter>();
    bool later = false;
    // Subscribed after the reporter was added, so the reporter's handler runs first and its error
    // keeps this one from being reached.
    Analytics::OnAnalyticsInit().Subscribe([&] { later = true; });
    Settle(2);
    // The reporter and the crash client are already initialised although the handler ended in an
    // error, so the error is raised last.
    EXPECT_TRUE(reporter.IsInit());
    EXPECT_TRUE(stratum::CrashReportClient::IsInitialized());
    EXPECT_FALSE(later) << "the error ends the delivery: later subscribers are not called";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const Line& l) {
        return l.level == engine::LogLevel::Error && l.text.find(CrashReporter::TestErrorText) != std::string::npos;
    }));
    // Debug off: no periodic error, however long it runs.
    lines.clear();
    for (int i = 0; i < 70; ++i) world->Step(1.0);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(reporter.currentTimer, 0.0f);
}

TEST_F(AnalyticsTest, InDebugTheReporterRaisesItsErrorEveryDelayInRealTime) {
    Analytics& analytics = MakeAnalytics(true);
    auto& reporter = analytics.gameObject().AddComponent<CrashReporter>();
    reporter.delayBetweenExceptions = 5;
    Settle(2);
    // Only the Analytics object was given the debug flag; the reporter has to take it from there.
    ASSERT_TRUE(reporter.Debug());
    const auto errors = [&] {
        return std::count_if(lines.begin(), lines.end(), [](const Line& l) {
            return l.level == engine::LogLevel::Error && l.text.find(CrashReporter::TestErrorText) != std::string::npos;
        });
    };
    const auto atStart = errors();
    // This one is the error raised at initialisation; the periodic ones are counted from here.
    EXPECT_EQ(atStart, 1);
    world->clock().timeScale = 0.0f;  // real time drives it
    for (int i = 0; i < 5; ++i) world->Step(1.0);
    EXPECT_EQ(errors(), atStart) << "5 s counted up, not yet raised";
    // Reaching the delay and raising the error take separate frames: five steps fill the timer,
    // the sixth raises and sets it back to zero. The next error therefore needs six more steps.
    world->Step(1.0);
    EXPECT_EQ(errors(), atStart + 1);
    EXPECT_EQ(reporter.currentTimer, 0.0f);
    for (int i = 0; i < 6; ++i) world->Step(1.0);
    EXPECT_EQ(errors(), atStart + 2);
}

TEST_F(AnalyticsTest, AReporterThatLeavesIsNotCalled) {
    // The 20 ms delay keeps the check running while the reporter is destroyed below.
    client.SetDependencyResult(Status::Available, std::chrono::milliseconds(20));
    Analytics& analytics = MakeAnalytics();
    engine::GameObject& holder = engine::GameObject::Create("reporter");
    auto& reporter = holder.AddComponent<CrashReporter>();
    // A plain step instead of Settle, which would wait for the check and let the reporter be
    // called before it leaves.
    world->Step(kFrame);  // the check starts
    engine::DestroyImmediate(holder);
    client.WaitForDependencyCheck();
    EXPECT_TRUE(analytics.ServiceInitialized());
    EXPECT_FALSE(stratum::CrashReportClient::IsInitialized());
    // The object is gone by now; the cast only marks the reference as used and reads nothing
    // through it.
    static_cast<void>(reporter);
}

}  // namespace
}  // namespace Lumra
