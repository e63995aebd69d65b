// The callback list's promises while its handlers change it: order, a
// handler added during a call waits for the next one, one removed during a
// call is skipped at once, a handler may remove itself or clear the list
// while it runs, and one that throws does not stop the rest.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }
    void TearDown() override { Log::SetConsole(true); }

    std::vector<std::string> ran;
};

TEST_F(EventTest, HandlersRunInSubscriptionOrderWithTheArguments) {
    Event<int, std::string> event;
    for (const char* name : {"a", "b", "c"})
        event.Subscribe([this, name](int n, const std::string& s) { ran.push_back(name + std::to_string(n) + s); });
    event.Invoke(4, "x");
    EXPECT_EQ(ran, (std::vector<std::string>{"a4x", "b4x", "c4x"}));
}

TEST_F(EventTest, ChangesMadeDuringACallFollowTheRules) {
    struct Case {
        const char* name;
        // What the second of three handlers does on its first call.
        std::function<void(Event<>&, EventToken self, EventToken third)> second;
        std::vector<std::string> firstCall, secondCall;
    };
    const Case cases[] = {
        {"adds one: it runs from the next call",
         [this](Event<>& e, EventToken, EventToken) { e.Subscribe([this] { ran.push_back("new"); }); },
         {"1", "2", "3"},
         {"1", "2", "3", "new"}},
        {"removes the third: skipped at once",
         [](Event<>& e, EventToken, EventToken third) { e.Unsubscribe(third); },
         {"1", "2"},
         {"1", "2"}},
        {"removes itself: the rest still run", [](Event<>& e, EventToken self, EventToken) { e.Unsubscribe(self); },
         {"1", "2", "3"},
         {"1", "3"}},
        {"clears the list", [](Event<>& e, EventToken, EventToken) { e.Clear(); }, {"1", "2"}, {}},
        {"throws: logged, the rest run", [](Event<>&, EventToken, EventToken) { throw std::runtime_error("no"); },
         {"1", "2", "3"},
         {"1", "2", "3"}},
        {"calls the list again: the inner call runs everyone, once",
         [this](Event<>& e, EventToken, EventToken) {
             ran.push_back("inner");
             e.Invoke();
             ran.push_back("outer");
         },
         {"1", "2", "inner", "1", "2", "3", "outer", "3"},
         {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event<> event;
        bool first = true;
        EventToken self = 0, third = 0;
        event.Subscribe([this] { ran.push_back("1"); });
        // A capture larger than std::function's inline room, as most of the game's are.
        const std::string padding(64, 'p');
        self = event.Subscribe([&, padding] {
            ran.push_back("2");
            if (!first) return;
            first = false;
            c.second(event, self, third);
            EXPECT_EQ(padding.size(), 64u) << "the running handler is intact";
        });
        third = event.Subscribe([this] { ran.push_back("3"); });
        ran.clear();
        event.Invoke();
        EXPECT_EQ(ran, c.firstCall);
        ran.clear();
        event.Invoke();
        EXPECT_EQ(ran, c.secondCall);
        ran.clear();
    }
}

TEST_F(EventTest, AnEmptyHandlerIsSkipped) {
    Event<> event;
    event.Subscribe(nullptr);
    event.Subscribe([this] { ran.push_back("after"); });
    event.Invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
    EXPECT_EQ(event.Count(), 2u);
}

}  // namespace
}  // namespace engine
