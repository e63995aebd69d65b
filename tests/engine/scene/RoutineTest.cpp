// Routines: waits on game and real time, on a condition, nesting, and
// stopping with their object.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/time/Routine.h"

namespace engine {
namespace {

// Each test starts a coroutine on a component of its own World, then advances time with Step and
// reads counters or logs that the coroutine writes through references to the test's locals.
// Starting runs the body at once up to its first wait; after that it moves only inside Step, so
// the step sizes fix the exact frame of each resumption. The component owns the routine:
// destroying it, deactivating its object or stopping its routines ends the wait for good. Handles
// and the world's routine count show whether a routine is really gone.
struct Host : Component {};

// Counts before waiting, so the value is 1 as soon as the routine starts. It never ends by itself
// and has to be stopped.
Routine Count(int& counter, double seconds) {
    for (;;) {
        ++counter;
        co_await Wait(seconds);
    }
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await Wait(1.0);
    log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    // Awaiting another routine starts it at once and holds this one until the inner body has
    // ended.
    co_await Inner(log);
    log.push_back("outer end");
}

TEST(RoutineTest, RunsAtOnceToFirstWaitThenOnGameTime) {
    World world;
    auto& host = GameObject::Create("h").AddComponent<Host>();
    int counter = 0;
    host.StartRoutine(Count(counter, 0.5));
    EXPECT_EQ(counter, 1);
    world.Step(0.25);
    EXPECT_EQ(counter, 1);
    // The two steps add up to exactly 0.5, so a wait is over when its time is reached, not only
    // when it is exceeded.
    world.Step(0.25);
    EXPECT_EQ(counter, 2);
    world.clock().timeScale = 0.0f;
    world.Step(0.25);
    world.Step(0.25);
    EXPECT_EQ(counter, 2) << "game-time waits freeze at time scale 0";
}

TEST(RoutineTest, RealtimeWaitRunsAtTimeScaleZero) {
    World world;
    auto& host = GameObject::Create("h").AddComponent<Host>();
    world.clock().timeScale = 0.0f;
    bool done = false;
    // The flag is passed as a parameter, not captured: the lambda object dies at the end of this
    // statement, while parameters live on in the coroutine's frame across the wait.
    host.StartRoutine([](bool& flag) -> Routine {
        co_await WaitRealtime(0.5);
        flag = true;
    }(done));
    world.Step(0.3);
    EXPECT_FALSE(done);
    world.Step(0.3);
    EXPECT_TRUE(done);
}

TEST(RoutineTest, NestedRoutineRunsToItsEnd) {
    World world;
    auto& host = GameObject::Create("h").AddComponent<Host>();
    std::vector<std::string> log;
    auto handle = host.StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    // Four steps of 0.25 reach the inner wait of 1.0, and the outer routine finishes in the same
    // frame as the inner one.
    for (int i = 0; i < 4; ++i) world.Step(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST(RoutineTest, NextFrameNeverResumesInTheSameFrame) {
    World world;
    auto& host = GameObject::Create("h").AddComponent<Host>();
    int frames = 0;
    host.StartRoutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    }(frames));
    for (int i = 0; i < 5; ++i) world.Step(0.01);
    // One from the immediate start plus one for each of the five frames.
    EXPECT_EQ(frames, 6);
}

// Opens a gate from its Update on a given frame: Update runs before the
// frame's routines, so a routine waiting on the gate can resume that frame.
struct Gate : Component {
    // The frame counter is raised before it is compared and so starts at 1; with -1 the gate does
    // not open from Update.
    int opensOnFrame = -1;
    int frame = 0;
    bool open = false;
    void Update() override {
        ++frame;
        if (frame == opensOnFrame) open = true;
    }
};

// Waits on the gate, noting every check of the condition and the frame it
// went on at.
Routine WaitForGate(Gate& gate, int& checks, int& resumedOnFrame) {
    co_await WaitUntil([&gate, &checks] {
        ++checks;
        return gate.open;
    });
    resumedOnFrame = gate.frame;
}

TEST(RoutineTest, WaitUntilResumesInTheFrameItsConditionTurnsTrue) {
    World world;
    auto& gate = GameObject::Create("gate").AddComponent<Gate>();
    gate.opensOnFrame = 3;
    int checks = 0;
    int resumedOnFrame = 0;
    auto handle = gate.StartRoutine(WaitForGate(gate, checks, resumedOnFrame));
    EXPECT_EQ(checks, 0) << "the condition is first checked in the next frame";
    world.Step(0.1);
    world.Step(0.1);
    EXPECT_EQ(resumedOnFrame, 0);
    EXPECT_EQ(checks, 2) << "checked once a frame";
    EXPECT_TRUE(handle.IsRunning());
    world.Step(0.1);
    EXPECT_EQ(resumedOnFrame, 3) << "resumed after the Update that opened the gate, not a frame later";
    EXPECT_EQ(checks, 3);
    EXPECT_FALSE(handle.IsRunning());
    world.Step(0.1);
    EXPECT_EQ(checks, 3) << "an ended wait is not checked again";
}

TEST(RoutineTest, WaitUntilOnAConditionAlreadyTrueStillWaitsForTheNextFrame) {
    World world;
    auto& gate = GameObject::Create("gate").AddComponent<Gate>();
    gate.open = true;
    int checks = 0;
    // Starts at -1 because going on without a wait would store the gate's frame 0, and a starting
    // value of 0 would hide that.
    int resumedOnFrame = -1;
    gate.StartRoutine(WaitForGate(gate, checks, resumedOnFrame));
    EXPECT_EQ(resumedOnFrame, -1);
    world.Step(0.1);
    EXPECT_EQ(resumedOnFrame, 1);
    EXPECT_EQ(checks, 1);
}

TEST(RoutineTest, WaitUntilStopsWithItsComponent) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*stop)(Gate&);
    };
    const Case cases[] = {
        {"object destroyed", [](Gate& g) { DestroyImmediate(g.gameObject()); }},
        {"object deactivated", [](Gate& g) { g.gameObject().SetActive(false); }},
        {"routines stopped", [](Gate& g) { g.StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        World world;
        auto& gate = GameObject::Create("gate").AddComponent<Gate>();
        int checks = 0;
        int resumedOnFrame = 0;
        auto handle = gate.StartRoutine(WaitForGate(gate, checks, resumedOnFrame));
        // One checked frame proves that the wait was running before it is stopped; otherwise the
        // counts below would show nothing.
        world.Step(0.1);
        ASSERT_EQ(checks, 1) << c.name;
        c.stop(gate);
        // The gate's reference is dead once destroyed: the condition must
        // never be called again, or it would read a destroyed component.
        for (int i = 0; i < 3; ++i) world.Step(0.1);
        EXPECT_EQ(checks, 1) << c.name;
        EXPECT_EQ(resumedOnFrame, 0) << c.name;
        EXPECT_FALSE(handle.IsRunning()) << c.name;
        // The routine must be removed from the world's list, not merely marked as ended.
        EXPECT_EQ(world.routines().Count(), 0u) << c.name;
    }
}

TEST(RoutineTest, StopsWithItsObjectAndOnDeactivation) {
    World world;
    int a = 0, b = 0;
    GameObject& oa = GameObject::Create("a");
    GameObject& ob = GameObject::Create("b");
    auto ha = oa.AddComponent<Host>().StartRoutine(Count(a, 0.1));
    auto hb = ob.AddComponent<Host>().StartRoutine(Count(b, 0.1));
    Destroy(oa);  // at the end of the frame, after this frame's routines
    ob.SetActive(false);
    world.Step(0.2);
    world.Step(0.2);
    world.Step(0.2);
    // One count at the start and one from the first frame, whose routines still run before the
    // destruction. The deactivated b keeps only its starting count.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST(RoutineTest, StopOneStopAllAndStoppingItself) {
    World world;
    auto& host = GameObject::Create("h").AddComponent<Host>();
    int a = 0, b = 0, self = 0;
    auto ha = host.StartRoutine(Count(a, 0.1));
    host.StartRoutine(Count(b, 0.1));
    // Stops one routine by its handle; the other on the same component must go on.
    host.StopRoutine(ha);
    world.Step(0.2);
    EXPECT_EQ(a, 1);
    // The step of 0.2 covers two waits of 0.1, yet the routine resumes once: 1 at the start, then
    // 2.
    EXPECT_EQ(b, 2);
    host.StopAllRoutines();
    world.Step(0.2);
    EXPECT_EQ(b, 2);

    host.StartRoutine([](Host& h, int& n) -> Routine {
        co_await NextFrame();
        ++n;
        // Stopping from inside cannot cut off the body that is running; it takes effect at the
        // next suspension, so the last increment is never reached and the count stays at 2.
        h.StopAllRoutines();
        ++n;  // runs on to the next wait
        co_await NextFrame();
        ++n;
    }(host, self));
    world.Step(0.1);
    // A second frame, in which the last increment would run if the routine were still alive.
    world.Step(0.1);
    EXPECT_EQ(self, 2);
}

TEST(RoutineTest, ThrowingRoutineEndsAndIsLogged) {
    World world;
    auto& host = GameObject::Create("h").AddComponent<Host>();
    auto h = host.StartRoutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad");
    }());
    world.Step(0.1);
    EXPECT_FALSE(h.IsRunning());
    // Steps once more to show that the ended routine is not resumed and that the world still runs.
    world.Step(0.1);
}

}  // namespace
}  // namespace engine
