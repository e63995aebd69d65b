// The digger in small levels built in code: the cell under its feet and the
// column heights, the three kinds of move with their durations, heights and
// animator states, the cell choice, hats, and the dig routine's hits,
// criticals, stamina, dig effects and walks; and what it does where no way
// leads to its cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "DiggerScene.h"
#include "diggers/DiggerPose.h"
#include "engine/render/MeshFilter.h"
#include "economy/BonusesManager.h"
#include "engine/core/Random.h"
#include "engine/tween/PathTween.h"

namespace stratum {
namespace {

using testing::DiggerScene;
using testing::kFrame;
using testing::LevelBuilder;
using testing::Upgrades;

// Gives std::set an order for both cell (ivec3) and direction (ivec2) results, since glm vectors
// have no less-than of their own. Cells go through CellLess; directions compare x first and then
// y, where y holds the step in z.
struct IvecLess {
    bool operator()(const glm::ivec3& a, const glm::ivec3& b) const { return CellLess{}(a, b); }
    bool operator()(const glm::ivec2& a, const glm::ivec2& b) const {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    }
};

// Empties the column (x, z) from `fromRow` to the top.
void Dig(LevelGenerator& level, int x, int z, int fromRow) {
    // Row y lies between world heights y - TotalHeight() and y + 1 - TotalHeight(), so clearing
    // from fromRow leaves the column's surface at fromRow - TotalHeight(). In a level of 10 rows,
    // fromRow 6 puts it at -4. The grid is written directly, without DeleteBlock.
    for (int y = fromRow; y < level.TotalHeight(); ++y) level.Cells().Set(x, y, z, 0);
}

// Reads the animator's parameter and not the clip being played, so a new state is visible right
// after MoveToPosition, before any frame is stepped.
int State(const Digger& digger) { return digger.animator->GetInteger(Digger::StateIndexParameter); }

// Heading in degrees from -180 to 180: 0 looks along +z and 90 along +x, which is why x comes
// first in atan2. Half a turn can come out with either sign, so a test for it has to compare the
// absolute value.
float Yaw(const Digger& digger) {
    const glm::vec3 f = digger.transform().Forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

// ---------------------------------------------------------------- position and columns

TEST(DiggerMovementTest, CellUnderTheFeetAndColumnHeights) {
    DiggerScene scene;
    LevelGenerator& level = scene.Build({LevelBuilder().Layer(10, 3, 3)}, {6, 6}, false);
    ASSERT_EQ(level.TotalHeight(), 10);
    Digger& digger = scene.PlaceDigger({3.5f, -2.0f, 4.5f});

    // The expected row is floor(y) + 10. Feet at -0.5 are in row 9 and feet at -9.999 in row 0,
    // while feet exactly on the surface (y = 0) are in row 10, one above the last row of the grid.
    const struct {
        glm::vec3 feet;
        glm::ivec3 cell;
    } cells[] = {{{3.5f, -2.0f, 4.5f}, {3, 8, 4}},
                 {{0.5f, 0.0f, 0.5f}, {0, 10, 0}},
                 {{5.99f, -9.999f, 0.01f}, {5, 0, 0}},
                 {{2.5f, -0.5f, 2.5f}, {2, 9, 2}}};
    for (const auto& c : cells) {
        digger.transform().SetPosition(c.feet);
        EXPECT_EQ(digger.GetPosition(), c.cell) << c.feet.x << " " << c.feet.y << " " << c.feet.z;
    }

    EXPECT_EQ(digger.GetHeightInPosition({1, 1}), 10);
    Dig(level, 2, 2, 0);
    EXPECT_EQ(digger.GetHeightInPosition({2, 2}), 0);
    // Rows 0 to 3 stay, so the height is 4: the first free row above the column, not the index of
    // its top block.
    Dig(level, 3, 3, 4);
    EXPECT_EQ(digger.GetHeightInPosition({3, 3}), 4);
    // Damaged and occupied blocks count.
    Dig(level, 4, 4, 0);
    // A single block hanging in an emptied column at row 6 gives 7. The height comes from the
    // topmost block and not from how many blocks the column holds.
    level.Cells().Set(4, 6, 4, 1);
    EXPECT_EQ(digger.GetHeightInPosition({4, 4}), 7);
    // An entry in DiggingCells marks the cell as taken even with a null digger, which lets a test
    // occupy cells without placing anybody on them.
    level.DiggingCells()[{4, 6, 4}] = nullptr;
    EXPECT_EQ(digger.GetHeightInPosition({4, 4}), 7);
}

TEST(DiggerMovementTest, StraightMoveRunsAtConstantSpeedForDistanceTimesSpeed) {
    // Despite the name, a larger Speed() means a slower digger: it is the number of seconds per
    // cell. Level 10 gives 0.77, so four cells take 4 x 0.77 = 3.08 s.
    DiggerScene scene({.speed = 10});
    scene.Build({LevelBuilder().Layer(2, 1, 1)}, {6, 6}, false);
    Digger& digger = scene.PlaceDigger({0.5f, 0.0f, 0.5f});
    ASSERT_NEAR(UpgradeManager::Speed(), 0.77f, 1e-6f);

    // Without navigation the target's y is a world height and not a row: y = 0 in this level two
    // rows high ends at 0.0, where row 0 would be at -2.
    const float duration = digger.MoveToPosition({4, 0, 0}, false);
    EXPECT_NEAR(duration, 3.08f, 1e-5f);
    EXPECT_EQ(State(digger), Digger::StateWalking);

    scene.Step(12);  // 1.5 s: linear, not eased
    // After 1.5 of 3.08 s a linear move has covered 4 x 1.5 / 3.08, about 1.95 cells, so x is
    // about 2.45.
    EXPECT_NEAR(digger.transform().Position().x, 0.5f + 4.0f * 1.5f / duration, 1e-4f);
    scene.Step(12);  // 3.0 s
    EXPECT_LT(digger.transform().Position().x, 4.5f);
    // Frame 24 is at 3.0 s, just short of 3.08, and frame 25 at 3.125 s passes it. The finished
    // move must put the digger exactly on the target, hence the comparison without a tolerance.
    scene.Step(1);
    EXPECT_EQ(digger.transform().Position(), glm::vec3(4.5f, 0.0f, 0.5f));
    EXPECT_NEAR(Yaw(digger), 90.0f, 1e-3f);

    // To another height the state is "moving to another height".
    digger.MoveToPosition({4, -1, 0}, false);
    EXPECT_EQ(State(digger), Digger::StateClimbing);
}

TEST(DiggerMovementTest, NavigationInItsOwnColumnOnlyDrops) {
    DiggerScene scene;
    LevelGenerator& level = scene.Build({LevelBuilder().Layer(10, 1, 1)}, {4, 4}, false);
    Digger& digger = scene.PlaceDigger({1.5f, 0.0f, 1.5f});

    // Its own cell and the cells above it: no move.
    for (const glm::ivec3& target : {glm::ivec3(1, 10, 1), glm::ivec3(1, 11, 1)}) {
        EXPECT_EQ(digger.MoveToPosition(target, true), 0.0f);
        EXPECT_EQ(digger.CurrentMove(), nullptr);
    }

    // Into a block it refuses to drop.
    EXPECT_EQ(digger.MoveToPosition({1, 9, 1}, true), 0.0f);
    EXPECT_EQ(digger.CurrentMove(), nullptr);

    Dig(level, 1, 1, 9);
    // With navigation the target's y is a row: row 9 of 10 has its floor at -1, one cell below the
    // start, so the drop costs one cell's time.
    const float duration = digger.MoveToPosition({1, 9, 1}, true);
    EXPECT_FLOAT_EQ(duration, 1.0f * UpgradeManager::Speed());
    EXPECT_EQ(State(digger), Digger::StateClimbing);
    scene.Step(8);
    EXPECT_EQ(digger.transform().Position(), glm::vec3(1.5f, -1.0f, 1.5f));
    EXPECT_EQ(digger.GetPosition(), glm::ivec3(1, 9, 1));
}

// Row 5 of a level 10 rows high, seen from z = 1: the digger stands on the
// floor of (0, 5); (1, 5) and (2, 5) are empty, (3, 5) holds a block with
// nothing above it.
class RowFivePath : public ::testing::Test {
protected:
    void SetUp() override {
        // Rows 0 to 4 stay under x = 0 to 2, which makes a floor at y = -5. Column 3 keeps row 5
        // too, so its top is at y = -4, one step up.
        level = &scene.Build({LevelBuilder().Layer(10, 1, 1)}, {5, 3}, false);
        for (int x = 0; x <= 2; ++x) Dig(*level, x, 1, 5);
        Dig(*level, 3, 1, 6);
        digger = &scene.PlaceDigger({0.5f, -5.0f, 1.5f});
        // Navigation searches this path finder. BehaviourDig does not run in this fixture, so it
        // is set by hand, for row 5, where the digger stands.
        digger->pathFinder.emplace(level->MovementCells(), 5);
    }
    DiggerScene scene;
    LevelGenerator* level = nullptr;
    Digger* digger = nullptr;
};

TEST_F(RowFivePath, WaypointsWalkFloorsAndBlockTopsWithStatePerWaypoint) {
    // Two cells of floor cost 2, and the step up goes one cell across and one up, which costs the
    // square root of 2. Together that is about 3.41 cells, multiplied by the seconds per cell.
    const float duration = digger->MoveToPosition({3, 5, 1}, true);
    EXPECT_FLOAT_EQ(duration, (2.0f + std::sqrt(2.0f)) * UpgradeManager::Speed());
    auto path = std::dynamic_pointer_cast<engine::PathTween>(digger->CurrentMove());
    ASSERT_NE(path, nullptr);

    scene.Step(8);  // one cell along the floor
    // The start appears twice, once as the digger's position and once as the first cell of the
    // path. The two coincide, so the extra segment has no length and adds nothing to the duration.
    const std::vector<glm::vec3> points{{0.5f, -5, 1.5f}, {0.5f, -5, 1.5f}, {1.5f, -5, 1.5f}, {2.5f, -5, 1.5f},
                                        {3.5f, -4, 1.5f}};
    EXPECT_EQ(path->Points(), points);
    EXPECT_EQ(State(*digger), Digger::StateWalking);
    // 17 frames are 2.125 s, which is past the two floor cells and on the sloped last segment. The
    // state therefore changes at the waypoint, during one and the same tween, and not only when a
    // move starts.
    scene.Step(9);  // onto the climb
    EXPECT_EQ(State(*digger), Digger::StateClimbing);
    EXPECT_NEAR(Yaw(*digger), 90.0f, 1e-3f);

    // The total frame count is rounded up so that the last frame reaches or passes the end, and
    // the 17 frames already stepped are taken off.
    scene.Step(static_cast<int>(std::ceil(duration / kFrame)) - 17);
    EXPECT_EQ(digger->transform().Position(), glm::vec3(3.5f, -4.0f, 1.5f));
    // The target was the block in row 5, but the feet end on its top, and floor(-4) + 10 is row 6.
    EXPECT_EQ(digger->GetPosition(), glm::ivec3(3, 6, 1));
}

TEST_F(RowFivePath, AWayThatLeadsThroughABlockIsNoWay) {
    // On top of (3, 5) the digger would stand inside (3, 6).
    level->Cells().Set(3, 6, 1, 1);
    EXPECT_EQ(digger->MoveToPosition({3, 5, 1}, true), 0.0f);
    EXPECT_EQ(digger->CurrentMove(), nullptr);
    // One second more shows that the refused call has not left a delayed move behind.
    scene.Step(8);
    EXPECT_EQ(digger->transform().Position(), glm::vec3(0.5f, -5.0f, 1.5f));
}

TEST(DiggerMovementTest, StairMoveTurnsAndRunsWithStairState) {
    DiggerScene scene;
    LevelGenerator& level = scene.Build({LevelBuilder().Layer(10, 1, 1)}, {4, 4}, false);
    Dig(level, 1, 1, 6);
    Digger& digger = scene.PlaceDigger({1.5f, 0.0f, 1.5f});

    // The height is also the row to stand in: with rows 0 to 5 left, row 6 is the lowest free one,
    // at y = 6 - 10 = -4.
    const int h = digger.GetHeightInPosition({1, 1});
    ASSERT_EQ(h, 6);
    // The overload that takes Euler angles is the stair move. Going from y = 0 down to -4 takes 4
    // s, which is the 32 frames stepped below.
    const float duration = digger.MoveToPosition({1, h, 1}, glm::vec3(0.0f, 180.0f, 0.0f));
    EXPECT_FLOAT_EQ(duration, 4.0f);
    EXPECT_EQ(State(digger), Digger::StateStairs);
    scene.Step(1);
    // The turn is complete after the first frame instead of being spread over the move. The
    // absolute value accepts both 180 and -180.
    EXPECT_NEAR(std::fabs(Yaw(digger)), 180.0f, 1e-3f);
    scene.Step(31);
    EXPECT_EQ(digger.transform().Position(), glm::vec3(1.5f, -4.0f, 1.5f));
}

// ---------------------------------------------------------------- cell choice

// A level 3 rows high, 5 x 5; the digger stands on the floor of (2, 1, 2).
class CellChoice : public ::testing::Test {
protected:
    void SetUp() override {
        level = &scene.Build({LevelBuilder().Layer(3, 2, 2)}, {5, 5}, false);
        // Clears rows 1 and 2 of the centre column and leaves row 0 as its floor, so the feet at y
        // = -2 are in row 1 with a block on each of the four sides.
        Dig(*level, 2, 2, 1);
        digger = &scene.PlaceDigger({2.5f, -2.0f, 2.5f});
        // The choices are random, so a fixed seed makes the sets collected by Outcomes the same on
        // every run.
        engine::Random::Seed(7);
    }
    template <typename F>
    auto Outcomes(F choose) {
        std::set<decltype(choose()), IvecLess> seen;
        // Repeats a random choice and keeps the distinct results. With four equally likely
        // candidates, 64 draws miss a given one with a chance of 0.75 to the power 64, about 1 in
        // 100 million, so comparing whole sets catches both missing and unwanted results.
        for (int i = 0; i < 64; ++i) seen.insert(choose());
        return seen;
    }
    DiggerScene scene;
    LevelGenerator* level = nullptr;
    Digger* digger = nullptr;
};

TEST_F(CellChoice, NearestCellPrefersFreeSideNeighboursThenTheNearestOfTheRow) {
    using Cells = std::set<glm::ivec3, IvecLess>;
    // The argument asks for row 2, yet the answers are in row 1: free blocks beside the digger
    // come before the target row.
    EXPECT_EQ(Outcomes([&] { return digger->GetNearestCell(2); }),
              (Cells{{1, 1, 2}, {3, 1, 2}, {2, 1, 1}, {2, 1, 3}}));

    level->DiggingCells()[{1, 1, 2}] = nullptr;
    level->DiggingCells()[{2, 1, 1}] = nullptr;
    // Two neighbours are taken and this one is emptied, so both ways of being unavailable are
    // covered and only (2, 1, 3) is left to choose.
    level->Cells().Set(3, 1, 2, 0);
    EXPECT_EQ(Outcomes([&] { return digger->GetNearestCell(2); }), (Cells{{2, 1, 3}}));

    // None beside it: the nearest free block of the target row, the first
    // found of equal ones (x, then z).
    level->DiggingCells()[{2, 1, 3}] = nullptr;
    // (1, 2, 2), (2, 2, 1), (2, 2, 3) and (3, 2, 2) are all one column away. Scanning x first
    // reaches (1, 2, 2), and once that is taken the next hit is (2, 2, 1).
    EXPECT_EQ(digger->GetNearestCell(2), glm::ivec3(1, 2, 2));
    level->DiggingCells()[{1, 2, 2}] = nullptr;
    EXPECT_EQ(digger->GetNearestCell(2), glm::ivec3(2, 2, 1));
    for (int x = 0; x < 5; ++x)
        for (int z = 0; z < 5; ++z) level->Cells().Set(x, 0, z, 0);
    // The sides are still taken or empty and row 0 has no blocks left, so neither step finds a
    // candidate and the result is NoCell.
    EXPECT_EQ(digger->GetNearestCell(0), Digger::NoCell);
}

TEST_F(CellChoice, DirectionNeverStartsTowardTheLastColumnOfPlusXOrPlusZ) {
    using Dirs = std::set<glm::ivec2, IvecLess>;
    // The level is 5 x 5, so from x = 3 a step of +1 would enter column 4, the last one, and is
    // left out; the same holds for z. From the corner (0, 0), the two negative steps would leave
    // the level. Directions are (x step, z step).
    const struct {
        glm::ivec3 from;
        Dirs directions;
    } cases[] = {
        {{2, 0, 2}, {{0, 1}, {0, -1}, {1, 0}, {-1, 0}}},
        {{2, 0, 3}, {{0, -1}, {1, 0}, {-1, 0}}},  // z = size.y - 2
        {{3, 0, 2}, {{0, 1}, {0, -1}, {-1, 0}}},  // x = size.x - 2
        {{0, 0, 0}, {{0, 1}, {1, 0}}},
        {{2, 0, 1}, {{0, 1}, {0, -1}, {1, 0}, {-1, 0}}},  // toward column 0 is allowed
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcomes([&] { return digger->GetDirection(c.from); }), c.directions)
            << c.from.x << " " << c.from.z;

    // Occupied or empty neighbours are no direction.
    level->DiggingCells()[{1, 0, 2}] = nullptr;
    level->DiggingCells()[{3, 0, 2}] = nullptr;
    level->Cells().Set(2, 0, 1, 0);
    level->Cells().Set(2, 0, 3, 0);
    // Two neighbours are taken and two are empty, so nothing qualifies. The zero vector stands for
    // no direction, and a caller has to check for it before stepping along the result.
    EXPECT_EQ(digger->GetDirection({2, 0, 2}), glm::ivec2(0, 0));
}

TEST_F(CellChoice, DiggingPositionBesideThenSideNeighbourThenAboveElseWhereItStands) {
    // Beside the target in its own row: where it stands.
    EXPECT_EQ(digger->GetDiggingPosition({3, 1, 2}), glm::ivec3(2, 1, 2));

    // All four sides hold free blocks: the cell above, if free of a block.
    const glm::ivec3 target{1, 0, 1};
    // The target's four sides in row 0 and the cell above it are all blocked, so the answer falls
    // back to the digger's own cell, although that is not beside the target.
    EXPECT_EQ(digger->GetDiggingPosition(target), glm::ivec3(2, 1, 2)) << "(1, 1, 1) holds a block";
    level->Cells().Set(1, 1, 1, 0);
    EXPECT_EQ(digger->GetDiggingPosition(target), glm::ivec3(1, 1, 1));

    // Side neighbours in the order -x, -z, +z, +x; an occupied block is no
    // obstacle to standing there.
    level->Cells().Set(2, 0, 1, 0);
    // From here on, one better candidate is opened at a time while the earlier ones stay open, so
    // each new answer proves its rank: +x, then +z, then -z and finally -x wins.
    EXPECT_EQ(digger->GetDiggingPosition(target), glm::ivec3(2, 0, 1));
    level->Cells().Set(1, 0, 2, 0);
    EXPECT_EQ(digger->GetDiggingPosition(target), glm::ivec3(1, 0, 2));
    // This cell keeps its block and is merely marked as taken, and it still beats the empty cell
    // at +z.
    level->DiggingCells()[{1, 0, 0}] = nullptr;
    EXPECT_EQ(digger->GetDiggingPosition(target), glm::ivec3(1, 0, 0));
    level->Cells().Set(0, 0, 1, 0);
    EXPECT_EQ(digger->GetDiggingPosition(target), glm::ivec3(0, 0, 1));
}

TEST(DiggerHatTest, OneHatByLevelIndex) {
    DiggerScene scene;
    scene.Build({LevelBuilder().Layer(1, 1, 1)}, {3, 3}, false);
    const struct {
        int level;
        std::set<int> allowed;  // indexes into the five hats
    } cases[] = {{-1, {0, 1, 2, 3, 4}}, {0, {0}}, {3, {3}}, {7, {}}};
    // Level -1 allows any one of the five hats, 0 and 3 pick the hat with that index, and 7 is
    // past the end and shows none. Each case gets a new digger, so a hat from the case before
    // cannot be counted.
    for (const auto& c : cases) {
        Digger& digger = scene.PlaceDigger({0.5f, 0.0f, 0.5f});
        digger.ShowHat(c.level);
        std::vector<int> shown;
        for (size_t i = 0; i < digger.hatsEndlessLevel.hats.size(); ++i)
            if (digger.hatsEndlessLevel.hats[i]->ActiveSelf()) shown.push_back(static_cast<int>(i));
        ASSERT_EQ(shown.size(), c.allowed.empty() ? 0u : 1u) << "level " << c.level;
        if (!shown.empty()) {
            EXPECT_TRUE(c.allowed.contains(shown[0])) << "level " << c.level;
        }
    }
}

// ---------------------------------------------------------------- the model

TEST(DiggerModelTest, AboutSevenTenthsOfACellTallWithItsHat) {
    DiggerScene scene;
    scene.Build({LevelBuilder().Layer(1, 1, 1)}, {3, 3}, false);
    Digger& digger = scene.PlaceDigger({0.5f, 0.0f, 0.5f});
    digger.ShowHat(0);
    float low = 1e9f, high = -1e9f;
    std::vector<engine::MeshFilter*> filters;
    digger.gameObject().GetComponentsInChildren(filters);
    for (const engine::MeshFilter* filter : filters)
        for (const glm::vec3& v : filter->GetMesh()->vertices) {
            // Vertices are taken to world space so that limb offsets and scales count. The digger
            // stands at y = 0, so a world height is also the height above its feet.
            const float y = filter->transform().TransformPoint(v).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
    EXPECT_NEAR(low, 0.0f, 0.02f) << "stands on its feet";
    EXPECT_GT(high, 0.65f);
    EXPECT_LT(high, 0.85f);
}

TEST(DiggerModelTest, StateIndexPicksTheClipAndOneSwingLastsSpeedSeconds) {
    DiggerScene scene({.speed = 10});
    scene.Build({LevelBuilder().Layer(1, 1, 1)}, {3, 3}, false);
    Digger& digger = scene.PlaceDigger({0.5f, 0.0f, 0.5f});
    engine::Animator& animator = *digger.animator;
    // No dig routine runs here to set the animator's speed parameters, so it is done by hand; the
    // swing timing below depends on it.
    digger.UpdateAnimationSpeed();
    const char* const states[] = {DiggerModel::WalkState, DiggerModel::ClimbState, DiggerModel::DigState,
                                  DiggerModel::StairsState};
    // The dig state comes last on purpose: the animator stays in it, and the swings timed below
    // are dig swings.
    for (int i : {1, 3, 0, 2}) {
        animator.SetInteger(Digger::StateIndexParameter, i);
        scene.Step();
        EXPECT_EQ(animator.CurrentStateName(), states[i]);
    }
    std::vector<double> ends;
    animator.OnClipEnd.Subscribe([&](const std::string& state) {
        if (state == DiggerModel::DigState) ends.push_back(scene.Time());
    });
    // Six seconds at 0.77 s per swing hold seven full swings, which leaves a margin over the six
    // ends required.
    scene.Step(static_cast<int>(6.0 / kFrame));
    ASSERT_GE(ends.size(), 6u);
    // Clip ends are only noticed on frames of 0.125 s, so a gap reads as 0.75 or 0.875 s. Both lie
    // within one frame of 0.77.
    for (size_t i = 1; i < ends.size(); ++i)
        EXPECT_NEAR(ends[i] - ends[i - 1], UpgradeManager::Speed(), kFrame);
}

TEST(DiggerModelTest, PoseDrawsThePickBackThenStrikesAndSwingsTheLegsInTurn) {
    DiggerScene scene;
    scene.Build({LevelBuilder().Layer(1, 1, 1)}, {3, 3}, false);
    Digger& digger = scene.PlaceDigger({0.5f, 0.0f, 0.5f});
    DiggerPose& pose = *digger.gameObject().GetComponent<DiggerPose>();
    // Where a limb's hanging end points, in the character's frame.
    const auto hang = [&](const engine::Ref<engine::GameObject>& limb) {
        // Turns the straight-down unit vector by the limb's rotation. A y of -1 is a limb hanging
        // at rest, a positive y is one raised above its joint, and positive z points to the front.
        return limb->transform().LocalRotation() * glm::vec3(0.0f, -1.0f, 0.0f);
    };
    pose.Apply(DiggerModel::DigState, 0.7f);
    EXPECT_GT(hang(pose.rightArm).y, 0.3f) << "drawn back over the head";
    EXPECT_LT(hang(pose.rightArm).z, 0.0f);
    pose.Apply(DiggerModel::DigState, 0.97f);
    EXPECT_LT(hang(pose.rightArm).y, -0.8f) << "brought down";
    EXPECT_GT(hang(pose.rightArm).z, 0.0f) << "in front";

    pose.Apply(DiggerModel::WalkState, 0.25f);
    // The product is negative only when the legs point to opposite sides. It would reach -1 only
    // with both legs fully horizontal, so this line limits the stride.
    EXPECT_GT(hang(pose.leftLeg).z * hang(pose.rightLeg).z, -1.0f);
    EXPECT_LT(hang(pose.leftLeg).z * hang(pose.rightLeg).z, 0.0f) << "one leg forward, one back";
    // A name without a pose must bring the limbs back to rest. The walk pose was applied just
    // before, so keeping the old pose would fail here.
    pose.Apply("Unknown", 0.5f);
    EXPECT_NEAR(hang(pose.leftLeg).y, -1.0f, 1e-5f) << "at rest";
}

// ---------------------------------------------------------------- the dig routine

// Health of each block the digger worked on, in the order it took them, at
// each change, with the game time of the change.
struct HitLog {
    std::vector<glm::ivec3> order;
    std::map<glm::ivec3, std::vector<std::pair<double, int>>, CellLess> healths;

    // Has to be called on every frame. The first entry of a trace is the block's health when the
    // digger is first seen holding it, so a late call would miss the full health or even the whole
    // block.
    void Watch(const DiggerScene& scene, const Digger* digger, const LevelGenerator& level) {
        if (digger && digger->DiggingCell()) {
            const glm::ivec3 cell = *digger->DiggingCell();
            if (!healths.contains(cell)) {
                order.push_back(cell);
                healths[cell].push_back({scene.Time(), level.Cells().Get(cell)});
            }
        }
        // Goes through all blocks seen so far and not only the current one, because the digger may
        // already have let go of a block by the time its drop to 0 is noticed.
        for (auto& [cell, trace] : healths) {
            const int now = level.Cells().Get(cell);
            if (now != trace.back().second) trace.push_back({scene.Time(), now});
        }
    }
};

Digger* FirstDigger(const CharacterManager& manager) {
    // Entries can be empty, so they are skipped. The result is null before the first digger
    // appears and after the last one is gone, which is why callers look it up again on each frame.
    for (const auto& spawned : manager.spawnedDiggers)
        if (spawned) return spawned->GetComponent<Digger>();
    return nullptr;
}

TEST(DiggerDigTest, CriticalChanceAndDamageDecideTheHitsPerBlock) {
    // Damage 2 x 1.5 is 3, so 7 goes to 4, 1 and then 0, stopping at zero instead of -2. A
    // critical hit clears the block at once, which is more than doubling: 6 would leave 1.
    const struct {
        int critical;
        float damageBonus;
        std::vector<int> healths;
    } cases[] = {{0, 1.5f, {7, 4, 1, 0}},
                 {100, 1.5f, {7, 0}},
                 // 2 x 0.1 truncates to 0: every hit still takes one point.
                 {0, 0.1f, {7, 6, 5, 4, 3, 2, 1, 0}}};
    for (const auto& c : cases) {
        DiggerScene scene({.critical = c.critical, .workers = 1});
        // The bonus is given far more time than the 120 s the run may take, so it cannot end
        // between two hits and change the damage.
        BonusesManager::Instance().bonusDamage.AddTimeBonus(c.damageBonus, 10000.0f);
        LevelGenerator& level = scene.Build({LevelBuilder().Layer(1, 7, 7).Stair({1, 1})}, {3, 3});
        HitLog log;
        ASSERT_TRUE(scene.StepUntil(
            [&] {
                log.Watch(scene, FirstDigger(*scene.manager), level);
                // Taking the fourth block means that the first three are finished. The loop below
                // leaves out the last entry, whose trace has only begun.
                return log.order.size() == 4;
            },
            120.0));
        for (size_t i = 0; i + 1 < log.order.size(); ++i) {
            const auto& trace = log.healths[log.order[i]];
            std::vector<int> healths;
            for (const auto& [time, health] : trace) healths.push_back(health);
            EXPECT_EQ(healths, c.healths) << "critical " << c.critical << ", block " << i;
            // Starts at 2 because the gap between entries 0 and 1 runs from taking the block to
            // the first hit and is not a swing interval. Frames of 0.125 s add up without
            // rounding, which allows the exact comparison. A critical trace has only two entries
            // and skips this loop.
            for (size_t hit = 2; hit < trace.size(); ++hit)
                EXPECT_DOUBLE_EQ(trace[hit].first - trace[hit - 1].first, UpgradeManager::Speed());
        }
    }
}

TEST(DiggerDigTest, StaminaGivesExactlyThatManyBlocksThenTheDiggerSleeps) {
    for (const int staminaLevel : {0, 1}) {
        DiggerScene scene({.stamina = staminaLevel, .workers = 1});
        LevelGenerator& level = scene.Build({LevelBuilder().Layer(1, 1, 1).Stair({3, 3})}, {8, 8});
        // 64 blocks are well above the 35 or 37 that stamina allows, so the digger stops because
        // it is tired and not because the level has run out.
        ASSERT_EQ(level.CountSpawnedBlocks(), 64);
        ASSERT_TRUE(scene.StepUntil([&] { return scene.manager->CountSleepDiggers() == 1; }, 600.0));
        EXPECT_EQ(64 - level.CountSpawnedBlocks(), UpgradeManager::Stamina());
        EXPECT_EQ(UpgradeManager::Stamina(), 35 + 2 * staminaLevel);
        // The wait ends on the sleeper count, so two more frames are given for the digger object
        // itself to go.
        scene.Step(2);
        EXPECT_EQ(scene.LiveDiggers(), 0);
        EXPECT_TRUE(level.DiggingCells().empty());
    }
}

TEST(DiggerDigTest, EachSwingPlacesADigEffectAtTheCellCentre) {
    DiggerScene scene({.workers = 1});
    std::vector<engine::Ref<engine::GameObject>> effects;
    // Wraps the normal factory and must be in place before Build, so that the worker is created
    // with the recording digEffect.
    scene.manager->playerPrefab = [&effects](engine::Transform* parent) -> engine::GameObject& {
        engine::GameObject& object = DiggerModel::Create(parent);
        object.GetComponent<Digger>()->digEffect = [&effects](engine::Transform* at) -> engine::GameObject& {
            engine::GameObject& effect = DiggerModel::DigEffect(at);
            // Refs are kept and not raw pointers because the effects remove themselves; a Ref to a
            // destroyed object reads as empty.
            effects.emplace_back(&effect);
            return effect;
        };
        return object;
    };
    LevelGenerator& level = scene.Build({LevelBuilder().Layer(1, 5, 5).Stair({1, 1})}, {3, 3});
    ASSERT_TRUE(scene.StepUntil([&] { return level.Cells().Get(1, 0, 1) == 0; }, 30.0));
    // Health 5, damage 2: three swings.
    ASSERT_EQ(effects.size(), 3u);
    for (const auto& effect : effects)
        if (effect) {
            // Row 0 of a level one row high spans y from -1 to 0, so the centre of cell (1, 0, 1)
            // is at -0.5.
            EXPECT_EQ(effect->transform().Position(), glm::vec3(1.5f, -0.5f, 1.5f));
        }
    scene.Step(static_cast<int>(2.0 / kFrame));
    // The first effect has destroyed itself within these two seconds, so effects do not pile up
    // during a long dig.
    EXPECT_FALSE(effects[0]);
}

TEST(DiggerDigTest, FollowsTheSpeedLevelAndLeavesItsListWhenDestroyed) {
    DiggerScene scene({.speed = 10, .workers = 1});
    scene.Build({LevelBuilder().Layer(1, 5, 5).Stair({1, 1})}, {3, 3});
    // Counted after Build but before the first frame, because the digger's own subscription is
    // only expected once a frame has run.
    const size_t before = UpgradeManager::OnChangeSpeedLevel().Count();
    scene.Step();
    Digger* digger = FirstDigger(*scene.manager);
    ASSERT_NE(digger, nullptr);
    EXPECT_EQ(UpgradeManager::OnChangeSpeedLevel().Count(), before + 1);
    EXPECT_FLOAT_EQ(digger->animator->GetFloat(Digger::DiggingSpeedParameter), 1.0f / UpgradeManager::Speed());

    digger->diggingSpeedDefault = 2.0f;
    digger->walkingSpeedDefault = 3.0f;
    // Fired by hand to make the digger work out both animation speeds again from the defaults just
    // set. Each is its default divided by the seconds per cell, so a smaller Speed() plays faster.
    UpgradeManager::OnChangeSpeedLevel().Invoke(11);
    EXPECT_FLOAT_EQ(digger->animator->GetFloat(Digger::DiggingSpeedParameter), 2.0f / UpgradeManager::Speed());
    EXPECT_FLOAT_EQ(digger->animator->GetFloat(Digger::WalkingSpeedParameter), 3.0f / UpgradeManager::Speed());

    scene.manager->DeleteAllDiggers();
    // No frame is stepped in between: the listener must be gone as soon as the digger is deleted,
    // or the event would later call a destroyed object.
    EXPECT_EQ(UpgradeManager::OnChangeSpeedLevel().Count(), before);
}

TEST(DiggerDigTest, WalksInAlongPathInAndOutAlongPathOutReversed) {
    DiggerScene scene({.workers = 1});
    LevelData data = LevelBuilder().Layer(1, 1, 1);
    data.environmentPrefab.spawnPoint = {0, 5};
    data.environmentPrefab.pathIn = {{{1, 5}, {2, 5}}, {2, 3}};
    data.environmentPrefab.pathOut = {{{1, 4}, {2, 4}}, {3, 3}};
    LevelGenerator& level = scene.Build({data}, {6, 6});
    // Only three blocks to dig, far from the walks.
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 6; ++z)
            if (z != 0 || x > 2) level.DeleteBlock({x, 0, z});
    ASSERT_EQ(level.CountSpawnedBlocks(), 3);

    // Column centres on the surface the digger passed, in order, and where
    // it fell asleep.
    std::vector<glm::vec3> stops;
    engine::Ref<Digger> watched;
    std::optional<glm::vec3> asleepAt;
    // The position is taken inside the callback, while the digger still exists. Once the polling
    // below sees the sleeper count, the object may be gone.
    scene.manager->OnChangeCountSpeedDiggers.Subscribe([&](bool any) {
        if (any && watched) asleepAt = watched->transform().Position();
    });
    ASSERT_TRUE(scene.StepUntil(
        [&] {
            if (Digger* digger = FirstDigger(*scene.manager)) {
                watched = digger;
                const glm::vec3 p = digger->transform().Position();
                // Exact comparison works because a finished move puts the digger precisely on a
                // cell centre. Requiring y = 0 drops the stops made down in the dug cells, and
                // comparing with the last stop merges frames spent standing still.
                const bool centre = p.x - std::floor(p.x) == 0.5f && p.z - std::floor(p.z) == 0.5f;
                if (p.y == 0.0f && centre && (stops.empty() || stops.back() != p)) stops.push_back(p);
            }
            return scene.manager->CountSleepDiggers() == 1;
        },
        120.0));
    EXPECT_EQ(level.CountSpawnedBlocks(), 0);

    const auto at = [&](glm::vec3 p) { return std::find(stops.begin(), stops.end(), p) - stops.begin(); };
    const std::vector<glm::vec3> walkIn{{0.5f, 0, 5.5f}, {1.5f, 0, 5.5f}, {2.5f, 0, 5.5f}, {2.5f, 0, 3.5f}};
    // Only the order of the first visits is checked on the way in, so other stops may lie between
    // them.
    for (size_t i = 1; i < walkIn.size(); ++i) EXPECT_LT(at(walkIn[i - 1]), at(walkIn[i])) << i;
    // pathOut lists (1, 4), (2, 4) and ends at (3, 3); the digger walks it backwards. These must
    // be the very last stops, and the final leg to the spawn point is checked through asleepAt.
    const std::vector<glm::vec3> walkOut{{3.5f, 0, 3.5f}, {2.5f, 0, 4.5f}, {1.5f, 0, 4.5f}};
    ASSERT_GE(stops.size(), walkOut.size());
    EXPECT_EQ(std::vector<glm::vec3>(stops.end() - 3, stops.end()), walkOut);
    EXPECT_EQ(asleepAt, glm::vec3(0.5f, 0, 5.5f));
}

// From above the cell's row the digger strikes where it stands, twice as
// hard on a critical block, with no dig effect.
TEST(DiggerDigTest, FromAboveTheRowItStrikesWhereItStands) {
    // Plain hits take 2, so 7 goes to 5, 3, 1 and 0. Critical ones take 4, so 7 goes to 3 and then
    // 0, unlike digging from beside the block, where one critical hit is enough.
    const struct {
        int critical;
        std::vector<int> healths;
    } cases[] = {{0, {7, 5, 3, 1, 0}}, {100, {7, 3, 0}}};
    for (const auto& c : cases) {
        DiggerScene scene({.critical = c.critical});
        LevelGenerator& level = scene.Build({LevelBuilder().Layer(1, 7, 7)}, {3, 3}, false);
        Digger& digger = scene.PlaceDigger({1.5f, 0.5f, 1.5f});
        int effects = 0;
        digger.digEffect = [&effects](engine::Transform* at) -> engine::GameObject& {
            ++effects;
            return DiggerModel::DigEffect(at);
        };
        // With a limit of one block the routine has no second one to go to, so the healths
        // recorded below belong to this cell alone.
        digger.MaxCountDiggingBlocks = 1;
        digger.StartRoutine(digger.BehaviourDig());
        std::vector<int> healths{level.Cells().Get(1, 0, 1)};
        ASSERT_TRUE(scene.StepUntil(
            [&] {
                const int now = level.Cells().Get(1, 0, 1);
                if (now != healths.back()) healths.push_back(now);
                // The position is only checked while the block still stands, since after the last
                // hit the digger is free to leave.
                if (now != 0) {
                    EXPECT_EQ(digger.transform().Position(), glm::vec3(1.5f, 0.5f, 1.5f));
                }
                return now == 0;
            },
            30.0));
        EXPECT_EQ(healths, c.healths) << "critical " << c.critical;
        EXPECT_EQ(effects, 0);
    }
}

// ---------------------------------------------------------------- no way to the cell

// Four rows over 6 x 3 cells with a treasure wall across x = 2 in rows 0-2:
// rows 0 and 1 are cut in two. The digger stands on the floor of (0, 1, 1);
// everything is dug except what each case leaves.
class WalledLevel : public ::testing::Test {
protected:
    void SetUp() override {
        LevelData data = LevelBuilder().Layer(4, 1, 1).Stair({0, 1});
        data.treasuresParts = {testing::BlockTreasure({2, 0, 0}, {2, 2, 2})};
        level = &scene.Build({data}, {6, 3}, false);
        // This also clears the grid cells of the treasure, but the wall remains: MovementCells
        // still refuses them, and that is what path finding reads.
        for (int x = 0; x < 6; ++x)
            for (int z = 0; z < 3; ++z) Dig(*level, x, z, 0);
        digger = &scene.PlaceDigger({0.5f, -3.0f, 1.5f});
        digger->MaxCountDiggingBlocks = 5;
        // Path finder for row 1, the digger's own, so that a test can ask for a move before the
        // routine is started.
        digger->pathFinder.emplace(level->MovementCells(), 1);
    }
    // Whether the digger's feet were ever inside a block.
    bool Step(double seconds, const std::function<bool()>& done) {
        return scene.StepUntil(
            [&] {
                // Runs before done() so that the last frame is checked as well. The Ref is empty
                // once the digger has been destroyed, and Contains is needed because feet on the
                // surface are in row 4, above the grid.
                if (digger) {
                    const glm::ivec3 c = digger->GetPosition();
                    if (level->Cells().Contains(c) && level->Cells().Get(c) > 0) insideBlock = true;
                    highest = std::max(highest, digger->transform().Position().y);
                }
                return done();
            },
            seconds);
    }
    DiggerScene scene;
    LevelGenerator* level = nullptr;
    engine::Ref<Digger> digger;  // empty once it has gone to sleep
    bool insideBlock = false;
    float highest = -100.0f;
};

TEST_F(WalledLevel, NoPathInTheRowGoesOverTheSurface) {
    ASSERT_FALSE(level->MovementCells().Get(2, 1, 1));
    level->Cells().Set(4, 1, 1, 1);
    // The row offers no way.
    EXPECT_EQ(digger->MoveToPosition({3, 1, 1}, true), 0.0f);

    digger->StartRoutine(digger->BehaviourDig());
    EXPECT_TRUE(Step(30.0, [&] { return level->Cells().Get(4, 1, 1) == 0; }));
    // The wall ends at row 2, and passing just over it through row 3 would need only y = -1.
    // Reaching exactly 0 shows that the digger went all the way up to the surface.
    EXPECT_EQ(highest, 0.0f) << "climbed out to the surface";
    EXPECT_FALSE(insideBlock);
}

TEST_F(WalledLevel, NoWayAtAllReleasesTheCellAndTheDiggerSleeps) {
    // Its only block hangs over its head, and the other is across the wall.
    level->Cells().Set(0, 2, 1, 1);
    level->Cells().Set(4, 1, 1, 1);
    // Refers to the object and not the component; it turns empty when the digger is destroyed,
    // which is the condition waited for below.
    const engine::Ref<engine::GameObject> object = &digger->gameObject();
    digger->StartRoutine(digger->BehaviourDig());
    EXPECT_TRUE(Step(30.0, [&] { return !object; }));
    EXPECT_TRUE(level->DiggingCells().empty());
    // The block overhead keeps its full health: the digger gave up its claim without striking it.
    EXPECT_EQ(level->Cells().Get(0, 2, 1), 1);
    EXPECT_FALSE(insideBlock);
}

}  // namespace
}  // namespace stratum
