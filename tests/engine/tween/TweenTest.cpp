// Tweens stepped in a World: timing on game and real time, sequences, loops,
// paths with waypoint reports and facing, and the kill rules.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Drives tweens by stepping a World in fixed 0.1 s frames, so the expected values follow from
// counting frames. The fixture creates its object without naming a world, so the world member is
// declared first and exists by then. Tests start tweens through Tweens, advance them with Steps,
// then compare positions, callback records and the manager's active count. Callbacks write to
// locals captured by reference, so those locals must live until the last step.
constexpr double kFrame = 0.1;

class TweenTest : public ::testing::Test {
protected:
    void Steps(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    World world;
    GameObject& object = GameObject::Create("o");
};

TEST_F(TweenTest, LinearMoveReachesTargetAfterItsDuration) {
    auto t = Tweens::Move(object.transform(), {4, 0, 0}, 1.0f);
    t->SetEase(Ease::Linear);
    bool completed = false;
    t->OnComplete([&] { completed = true; });
    Steps(5);
    // Five frames are 0.5 s of a 1 s move, so linear easing gives half of 4.
    EXPECT_NEAR(object.transform().Position().x, 2.0f, 1e-4f);
    EXPECT_FALSE(completed);
    Steps(5);
    // The comparison is exact on purpose: the last frame must land on the target itself, not on a
    // sum of rounded steps.
    EXPECT_EQ(object.transform().Position(), glm::vec3(4, 0, 0));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, MadeDuringAFrameStartsCountingNextFrame) {
    // Made inside a frame (as a routine does), a tween lasts exactly as long
    // as a Wait of its duration begun in the same frame.
    struct Mover : Component {
        void Update() override {
            // The flag lets the tween start in the first Update only; without it each frame would
            // start another move.
            if (!done) Tweens::Move(transform(), {1, 0, 0}, 0.3f)->SetEase(Ease::Linear);
            done = true;
        }
        bool done = false;
    };
    object.AddComponent<Mover>();
    // The frame that creates the tween adds no time to it. Two more frames bring it to 0.2 s of
    // 0.3 s, still short of the target, and the fourth ends it.
    Steps(1);
    EXPECT_EQ(object.transform().Position().x, 0.0f);
    Steps(2);
    EXPECT_LT(object.transform().Position().x, 1.0f);
    Steps(1);
    EXPECT_EQ(object.transform().Position().x, 1.0f);
}

TEST_F(TweenTest, GameTimeTweensFreezeAtTimeScaleZeroRealTimeOnesRun) {
    float game = 0, real = 0;
    Tweens::Float(0, 1, 1.0f, [&](float v) { game = v; })->SetEase(Ease::Linear);
    Tweens::Float(0, 1, 1.0f, [&](float v) { real = v; })->SetEase(Ease::Linear).SetRealTime(true);
    // Five frames at scale 0 add no game time, while the real-time tween still receives 5 x 0.1 =
    // 0.5 s.
    world.clock().timeScale = 0.0f;
    Steps(5);
    EXPECT_EQ(game, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-5f);
}

TEST_F(TweenTest, SequenceAppendJoinIntervalCallbackAndEnd) {
    std::vector<std::string> log;
    auto s = Tweens::Sequence();
    s->AppendCallback([&] { log.push_back("start"); })
        .Append(Tweens::Move(object.transform(), {1, 0, 0}, 0.2f))
        .Join(Tweens::Scale(object.transform(), {2, 2, 2}, 0.2f))
        .AppendInterval(0.3f)
        .AppendCallback([&] { log.push_back("after interval"); });
    s->OnComplete([&] { log.push_back("end"); });
    EXPECT_NEAR(s->Duration(), 0.5, 1e-7);
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Steps(2);
    EXPECT_EQ(object.transform().Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(object.transform().LocalScale(), glm::vec3(2, 2, 2));
    // At 0.4 s the sequence is still inside the interval, which runs from 0.2 s to 0.5 s.
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // These frames reach 0.6 s, one past the end, so the check does not hang on the frame that
    // falls right on 0.5 s.
    Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "after interval", "end"}));
}

TEST_F(TweenTest, LoopingSequenceRepeatsItsCallbackAndCanStopItself) {
    int blasts = 0;
    bool ended = false;
    SequencePtr s = Tweens::Sequence();
    s->AppendCallback([&] {
         ++blasts;
         // Kills the sequence from within its own callback, so the manager must cope with a
         // sequence that ends while it is being stepped.
         if (blasts == 3) s->Kill();
     })
        .AppendInterval(0.1f)
        .SetLoops(5);
    s->OnKill([&] { ended = true; });
    // Ten steps of 0.05 s cover 0.5 s, enough for all five loops of 0.1 s. A count of 3 therefore
    // comes from the kill and not from lack of time.
    Steps(10, 0.05);
    EXPECT_EQ(blasts, 3);
    EXPECT_TRUE(ended);
}

TEST_F(TweenTest, LoopsRestartFromStartValues) {
    std::vector<float> seen;
    Tweens::Float(0, 10, 0.2f, [&](float v) { seen.push_back(v); })->SetEase(Ease::Linear).SetLoops(2);
    Steps(5);
    // 0.1 → 5, 0.2 → end of loop 1 and restart, 0.3 → 5, 0.4 → end
    ASSERT_GE(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen.back(), 10.0f);
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0.0f), seen.end());
}

TEST_F(TweenTest, PathReportsWaypointsAndFacesAheadWithoutTilt) {
    std::vector<int> reported;
    // From the origin the path has three legs of one unit each: along z, straight up, then along
    // x. At 3 s in total that is one unit per second, so the first frame reaches z = 0.1.
    auto p = Tweens::MovePath(object.transform(), {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}}, 3.0f);
    p->SetLookAhead(0.1f).OnWaypointChange([&](int i) { reported.push_back(i); });
    Steps(1);
    // Index 0 is reported on setting out; 1 to 3 follow for the three listed points.
    EXPECT_EQ(reported, (std::vector<int>{0}));
    EXPECT_NEAR(object.transform().Position().z, 0.1f, 1e-5f);
    glm::vec3 forward = object.transform().Forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-6f) << "never tilts";
    EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
    Steps(29);
    EXPECT_EQ(reported, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(object.transform().Position(), glm::vec3(1, 1, 1));
    // The last leg runs along x, so the object ends up facing that way.
    EXPECT_NEAR(object.transform().Forward().x, 1.0f, 1e-5f);
}

TEST_F(TweenTest, KillRules) {
    GameObject& other = GameObject::Create("other");
    bool completedA = false, killedB = false, completedC = false;
    Tweens::Move(object.transform(), {1, 0, 0}, 1.0f)->OnComplete([&] { completedA = true; });
    Tweens::Move(other.transform(), {1, 0, 0}, 1.0f)->OnKill([&] { killedB = true; });
    auto timer = Tweens::DelayedCall(0.5f, [&] { completedC = true; });
    bool timerCancelled = false;
    timer->OnKill([&] { timerCancelled = true; });

    // Passing true finishes the tween: the object jumps to its target and OnComplete runs. The
    // count is 1 because the other object's move and the timer are not tied to this object.
    EXPECT_EQ(Tweens::Kill(object, true), 1);
    EXPECT_TRUE(completedA);
    EXPECT_EQ(object.transform().Position(), glm::vec3(1, 0, 0));

    // Only 0.2 s pass before KillAll, so the 0.5 s timer and the 1 s move are both still pending.
    Steps(2);
    Tweens::KillAll();
    // Another second would take both past their ends if either had survived.
    Steps(10);
    EXPECT_TRUE(killedB);
    EXPECT_TRUE(timerCancelled);
    EXPECT_FALSE(completedC) << "kill-all never completes";
    EXPECT_LT(other.transform().Position().x, 1.0f);
    EXPECT_EQ(world.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillAllFromInsideACallbackIsSafe) {
    int after = 0;
    // Fires while the manager is stepping its tweens, with five longer calls still waiting, so the
    // list must withstand being emptied in the middle of a step.
    Tweens::DelayedCall(0.1f, [] { Tweens::KillAll(); });
    for (int i = 0; i < 5; ++i) Tweens::DelayedCall(0.5f, [&] { ++after; });
    Steps(10);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(world.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, TweenOfADestroyedObjectIsDroppedSilently) {
    bool any = false;
    auto t = Tweens::Move(object.transform(), {1, 0, 0}, 0.5f);
    t->OnComplete([&] { any = true; }).OnKill([&] { any = true; });
    Steps(1);
    // Unlike a kill, destroying the target runs neither OnComplete nor OnKill. The handle stays
    // usable and just reports itself inactive.
    DestroyImmediate(object);
    Steps(10);
    EXPECT_FALSE(any);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, RotateTakesTheShortWay) {
    object.transform().SetRotation(glm::quat(glm::radians(glm::vec3(0, 170, 0))));
    // From 170 to -170 degrees the short way is 20 degrees, passing through 180. Halfway is
    // therefore 180; the long way round would be at 0.
    Tweens::Rotate(object.transform(), {0, -170, 0}, 1.0f)->SetEase(Ease::Linear);
    Steps(5);
    const float yaw = glm::degrees(glm::eulerAngles(object.transform().Rotation()).y);
    const glm::vec3 f = object.transform().Forward();
    // Facing 180 degrees, atan2 may return either plus or minus pi, so the sign is dropped before
    // comparing.
    EXPECT_NEAR(std::abs(std::atan2(f.x, f.z)), glm::radians(180.0f), 1e-3f) << yaw;
}

}  // namespace
}  // namespace engine
