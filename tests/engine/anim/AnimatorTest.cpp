// The animator stepped in a world with frames of 1/16 s (exact in binary):
// parameters, transitions, trigger consumption, clip-end timing and modes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Drives an Animator frame by frame and checks which state it is in, how far its clip has run and
// in which frame each clip end is reported. Small controllers describe the states and transitions;
// Make attaches one to a new object and logs its clip ends, and Steps advances the world while
// counting frames. Parameters set between steps act at the next update, so each change needs a
// step before its effect is checked. Because the frame length is exact in binary, times can be
// compared with plain equality.
constexpr double kFrame = 1.0 / 16.0;

// The digger's shape of machine: any state goes to the one "stateIndex" names.
AnimatorController DiggerController() {
    AnimatorController c;
    // No default state is named, so the machine starts in the first one, Walk. Walk and Dig take
    // their rate from a float parameter that reads as 0 until set; tests that watch their time set
    // it first.
    c.states = {AnimatorState::Looping("Walk", 1.0f, "walkingSpeed"), AnimatorState::Looping("Climb", 1.0f),
                AnimatorState::Looping("Dig", 1.0f, "diggingSpeed"), AnimatorState::Looping("Stairs", 1.0f)};
    // The position in the list is the index value: 0 Walk, 1 Climb, 2 Dig, 3 Stairs. Reordering
    // the states changes what "stateIndex" selects.
    for (int i = 0; i < 4; ++i)
        c.transitions.push_back(
            AnimatorTransition::FromAny(c.states[static_cast<size_t>(i)].name, {AnimatorCondition::Equals("stateIndex", i)}));
    return c;
}

// The clock's: idle until "play", then one ring of a second, then idle again.
AnimatorController ClockController() {
    AnimatorController c;
    c.states = {AnimatorState::Looping("Idle", 2.0f), AnimatorState::OneShot("Ring", 1.0f)};
    c.defaultState = "Idle";
    // The way into Ring needs the trigger; the way back has no condition except that the clip has
    // played through once.
    c.transitions = {AnimatorTransition::Between("Idle", "Ring", {AnimatorCondition::Triggered("play")}),
                     AnimatorTransition::Between("Ring", "Idle").AtExitTime(1.0)};
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    Animator& Make(AnimatorController controller) {
        Animator& a = GameObject::Create("character").AddComponent<Animator>(std::move(controller));
        // All animators of a test report into the same list, so a case that wants its own ends has
        // to clear it and remove the earlier animator.
        a.OnClipEnd += [this](const std::string& state) { ends.emplace_back(frame, state); };
        return a;
    }
    void Steps(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so an end reported during the first step is logged as frame
            // 1.
            ++frame;
            world.Step(dt);
        }
    }

    World world;
    int frame = 0;
    std::vector<std::pair<int, std::string>> ends;  // (frame, state)
};

TEST_F(AnimatorTest, ParametersReadBackAndUnknownNamesReadAsZero) {
    Animator& a = Make(DiggerController());
    EXPECT_EQ(a.GetInteger("stateIndex"), 0);
    EXPECT_EQ(a.GetFloat("diggingSpeed"), 0.0f);
    EXPECT_FALSE(a.GetBool("grounded"));
    EXPECT_FALSE(a.IsTriggerSet("play"));

    a.SetInteger("stateIndex", 3);
    a.SetFloat("diggingSpeed", 1.25f);
    a.SetBool("grounded", true);
    a.SetTrigger("play");
    // A second set under the same name replaces the value, so 2 is read back and not 3.
    a.SetInteger("stateIndex", 2);
    EXPECT_EQ(a.GetInteger("stateIndex"), 2);
    EXPECT_EQ(a.GetFloat("diggingSpeed"), 1.25f);
    EXPECT_TRUE(a.GetBool("grounded"));
    EXPECT_TRUE(a.IsTriggerSet("play"));
    // Each kind has its own names.
    EXPECT_EQ(a.GetFloat("stateIndex"), 0.0f);
    // The trigger "play" is still set here, yet no bool of that name exists.
    EXPECT_FALSE(a.GetBool("play"));
    a.ResetTrigger("play");
    EXPECT_FALSE(a.IsTriggerSet("play"));
}

TEST_F(AnimatorTest, IntParameterSelectsTheStateWithoutRestartingIt) {
    Animator& a = Make(DiggerController());
    a.SetFloat("walkingSpeed", 1.0f);
    a.SetFloat("diggingSpeed", 2.0f);
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    Steps(2);
    // Two frames of 1/16 s in a one-second clip at rate 1 give 0.125.
    EXPECT_EQ(a.NormalizedTime(), 0.125);

    a.SetInteger("stateIndex", 2);
    EXPECT_EQ(a.CurrentStateName(), "Walk");  // taken at the next update
    Steps(1);
    EXPECT_TRUE(a.IsInState("Dig"));
    EXPECT_EQ(a.NormalizedTime(), 0.125);  // entered at 0, then one frame at rate 2
    Steps(3);
    // One frame at rate 2 gave 0.125 and three more add 0.375. Entering again on each update would
    // have kept it at 0.125.
    EXPECT_EQ(a.NormalizedTime(), 0.5);  // the held index does not re-enter Dig

    a.SetInteger("stateIndex", 7);  // no state for it: stays
    Steps(1);
    EXPECT_TRUE(a.IsInState("Dig"));
    a.SetInteger("stateIndex", 1);
    Steps(1);
    EXPECT_TRUE(a.IsInState("Climb"));
}

// A trigger stays set until a transition uses it. Here the first ring takes frames 1 to 16, Idle
// returns in frame 17, and the trigger set in between starts the second ring in frame 18.
TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    Animator& a = Make(ClockController());
    a.SetTrigger("play");
    Steps(1);
    EXPECT_TRUE(a.IsInState("Ring"));
    EXPECT_FALSE(a.IsTriggerSet("play"));

    // Set while ringing, where nothing uses it: it waits for the next idle.
    Steps(4);
    a.SetTrigger("play");
    Steps(11);  // rings frames 1 to 16: entered in frame 1 and played in it
    EXPECT_EQ(ends, (std::vector<std::pair<int, std::string>>{{16, "Ring"}}));
    // The end is reported in frame 16, but the transition out is taken at the next update.
    EXPECT_TRUE(a.IsInState("Ring"));
    Steps(1);
    EXPECT_TRUE(a.IsInState("Idle"));  // exit time reached
    // Idle was entered in this frame and the waiting trigger did not fire in it as well; that
    // takes one more step.
    EXPECT_TRUE(a.IsTriggerSet("play"));
    Steps(1);
    EXPECT_TRUE(a.IsInState("Ring"));
    EXPECT_FALSE(a.IsTriggerSet("play"));
    // The second ring, entered in frame 18, ends in frame 33, so Idle is back from frame 34 and
    // this stops at 35.
    Steps(17);
    EXPECT_TRUE(a.IsInState("Idle"));
    Steps(40);
    EXPECT_TRUE(a.IsInState("Idle"));  // one ring per trigger
}

TEST_F(AnimatorTest, ClipEndsFallAtTheirTimeLoopingAndOneShot) {
    struct Case {
        const char* what;
        float length;
        bool loop;
        float speed;       // the animator's
        float parameter;   // the state's speed parameter
        double frameSeconds;
        int frames;
        std::vector<int> endFrames;
    };
    // The rate is the animator's speed times the state's parameter. A 0.5 s clip at rate 2 lasts
    // 0.25 s, or 4 frames, so the loop ends in frames 4, 8 and 12. In the fourth case a 0.25 s
    // frame covers a 0.125 s clip twice, so each frame number appears twice.
    const Case cases[] = {
        {"0.5 s one-shot at speed 2 ends once after 0.25 s", 0.5f, false, 2.0f, 1.0f, kFrame, 12, {4}},
        {"0.5 s loop at speed 2 ends every 0.25 s", 0.5f, true, 2.0f, 1.0f, kFrame, 12, {4, 8, 12}},
        {"the speed parameter multiplies the rate", 1.0f, true, 1.0f, 4.0f, kFrame, 8, {4, 8}},
        {"a frame spanning two loops reports both", 0.125f, true, 1.0f, 1.0f, 0.25, 2, {1, 1, 2, 2}},
        {"speed 0 holds the clip", 0.5f, true, 0.0f, 1.0f, kFrame, 12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture and world, so the log and the frame count start afresh for
        // each.
        ends.clear();
        frame = 0;
        AnimatorController controller;
        controller.states = {c.loop ? AnimatorState::Looping("Swing", c.length, "diggingSpeed")
                                    : AnimatorState::OneShot("Swing", c.length, "diggingSpeed")};
        Animator& a = Make(std::move(controller));
        a.SetSpeed(c.speed);
        a.SetFloat("diggingSpeed", c.parameter);
        Steps(c.frames, c.frameSeconds);
        std::vector<int> endFrames;
        for (const auto& [f, state] : ends) {
            EXPECT_EQ(state, "Swing");
            endFrames.push_back(f);
        }
        EXPECT_EQ(endFrames, c.endFrames);
        if (!c.loop) {
            EXPECT_EQ(a.Phase(), 1.0f);  // held at its end
        }
        // Removed at once, or this animator would keep playing and add its ends to the next case's
        // log.
        DestroyImmediate(a.gameObject());
    }
}

TEST_F(AnimatorTest, UnscaledModeRunsWhileGameTimeIsStopped) {
    AnimatorController controller;
    controller.states = {AnimatorState::Looping("Spin", 1.0f)};
    Animator& game = Make(controller);
    Animator& real = Make(controller);
    real.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // Stops game time for the world. The animator left in its default mode stands still, while the
    // other still gets 4 frames of 1/16 s, or 0.25.
    world.clock().timeScale = 0.0f;
    Steps(4);
    EXPECT_EQ(game.NormalizedTime(), 0.0);
    EXPECT_EQ(real.NormalizedTime(), 0.25);
    EXPECT_EQ(real.Phase(), 0.25f);
}

TEST_F(AnimatorTest, APosesOnlyAnimatorRestsUnwatchedAndPlaysAgainWhenWatchedOrToldSo) {
    AnimatorController controller;
    controller.states = {AnimatorState::Looping("Spin", 1.0f)};
    Animator& poses = Make(controller);
    Animator& logic = Make(controller);
    poses.SetPosesOnly(true);
    world.SetPresented(false);
    Steps(4);
    EXPECT_EQ(poses.NormalizedTime(), 0.0);
    EXPECT_EQ(logic.NormalizedTime(), 0.25);
    // Its state drives game logic again: it plays on, unwatched.
    poses.SetPosesOnly(false);
    Steps(2);
    EXPECT_EQ(poses.NormalizedTime(), 0.125);
    poses.SetPosesOnly(true);
    Steps(2);
    EXPECT_EQ(poses.NormalizedTime(), 0.125);
    // Watched, it plays whatever it is for.
    world.SetPresented(true);
    Steps(2);
    EXPECT_EQ(poses.NormalizedTime(), 0.25);
    EXPECT_EQ(logic.NormalizedTime(), 0.625);
}

TEST_F(AnimatorTest, HandlerThatChangesStateStopsTheEndsStillDue) {
    AnimatorController controller;
    controller.states = {AnimatorState::Looping("Fast", 0.125f), AnimatorState::Looping("Slow", 10.0f)};
    Animator& a = Make(std::move(controller));
    // Added after the recording handler from Make, so the first end is already logged when the
    // state changes.
    a.OnClipEnd += [&](const std::string&) { a.Play("Slow"); };
    Steps(1, 0.5);  // four ends of Fast are due
    EXPECT_EQ(ends, (std::vector<std::pair<int, std::string>>{{1, "Fast"}}));
    EXPECT_TRUE(a.IsInState("Slow"));
    // The rest of the long frame is dropped as well: Slow starts at 0 and gets none of the
    // remaining time.
    EXPECT_EQ(a.NormalizedTime(), 0.0);
}

TEST_F(AnimatorTest, BadDescriptionIsLoggedAndTheRestStillPlays) {
    std::vector<std::string> warnings;
    // Set before the animator is made, because the description is checked at creation. Only
    // warnings tagged "anim" are kept, so other log lines cannot upset the count.
    Log::SetCapture([&](LogLevel level, std::string_view tag, std::string_view message) {
        if (level == LogLevel::Warning && tag == "anim") warnings.emplace_back(message);
    });
    AnimatorController controller;
    controller.states = {AnimatorState::Looping("Idle", 1.0f), AnimatorState::Looping("Flash", 0.0f)};
    controller.defaultState = "Missing";
    controller.transitions = {AnimatorTransition::Between("Idle", "Nowhere"),
                              AnimatorTransition::Between("Idle", "Flash", {AnimatorCondition::If("go")})};
    Animator& a = Make(std::move(controller));
    Log::SetCapture({});
    EXPECT_EQ(warnings.size(), 3u);  // zero length, unknown target, unknown default
    // With an unknown default the machine falls back to the first state.
    EXPECT_TRUE(a.IsInState("Idle"));

    a.SetBool("go", true);
    // Three frames, to show that the end comes once in the first and is not repeated although
    // Flash was described as looping.
    Steps(3);
    EXPECT_TRUE(a.IsInState("Flash"));
    // A clip without length plays as a one-shot that ends at once.
    EXPECT_EQ(ends, (std::vector<std::pair<int, std::string>>{{1, "Flash"}}));
}

}  // namespace
}  // namespace engine
