// PathFinder: walkability of a row, the paths it chooses among equal ones, the
// repeated question, unwalkable and unreachable ends, and a randomized match
// against a plain-list A* that scans its open list front to back.
#include "diggers/PathFinder.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "level/Grid3.h"

namespace stratum {
namespace {

using Path = PathFinder::Path;
using glm::ivec2;

// One row given as a picture: one string per x, one character per z; '#' is a
// cell that is not walkable. The grid has two rows and the picture is row 0,
// with nothing walkable above it, so the picture alone decides.
Grid3<bool> RowGrid(const std::vector<std::string>& picture) {
    // The picture needs at least one string, and all strings must be as long as the first: front()
    // alone sets sizeZ, and the indexing below is not bounds-checked.
    const int sizeX = static_cast<int>(picture.size());
    const int sizeZ = static_cast<int>(picture.front().size());
    // Two rows are needed because closed cells count as walkable in a grid's top row. With a
    // single row, row 0 would be the top one and '#' would block nothing.
    Grid3<bool> grid(sizeX, 2, sizeZ, false);
    for (int x = 0; x < sizeX; ++x) {
        for (int z = 0; z < sizeZ; ++z)
            grid.Set(x, 0, z, picture[static_cast<size_t>(x)][static_cast<size_t>(z)] != '#');
    }
    return grid;
}

// Collects the path finder's log messages at every level.
class PathFinderTest : public ::testing::Test {
protected:
    // Debug has to be let through because the message about an unwalkable end is logged at that
    // level; with a higher minimum the tests that count messages could not see it.
    void SetUp() override {
        engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
        engine::Log::SetCapture(
            [this](engine::LogLevel level, std::string_view tag, std::string_view message) {
                // The text is copied out of the view because the tests read it long after the
                // logging call has returned.
                if (tag == "path") messages.push_back({level, std::string(message)});
            });
    }
    void TearDown() override {
        // The capture holds a pointer to this fixture, which is destroyed after the test, so it is
        // taken out here before anything else can log through it.
        engine::Log::SetCapture({});
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    }

    struct Message {
        engine::LogLevel level;
        std::string text;
    };
    // Messages stay in order of arrival. They pile up over a whole test, so a test that counts
    // them per step clears the list first.
    std::vector<Message> messages;
};

// Walkability of node (1, 1) of a 3 x rows x 3 grid for the given row.
struct WalkableCase {
    const char* name;
    int rows;
    // Both the row whose cell is changed and the row handed to the finder.
    int row;
    bool cell;   // the cell itself
    bool above;  // the same column one row up (when that row exists)
    bool below;  // the same column one row down (when that row exists)
    // The expected answer: true when the cell is open, when the cell above it is open, or when the
    // row is the grid's top row.
    bool walkable;
};

// GoogleTest finds PrintTo through the argument's namespace, so it must stay beside its type. It
// makes a failure show the case name instead of raw bytes.
void PrintTo(const WalkableCase& c, std::ostream* out) {
    *out << c.name;
}

class PathFinderWalkableTest : public PathFinderTest, public ::testing::WithParamInterface<WalkableCase> {};

// Changes only the column of (1, 1) in an otherwise open grid, so that a wrong answer can only
// come from that column. The cell below is set as well, to show that it has no say:
// MiddleRowOpenBelowOnly expects false.
TEST_P(PathFinderWalkableTest, NodeFollowsTheCellTheRowAboveAndTheTopRow) {
    const WalkableCase& c = GetParam();
    Grid3<bool> grid(3, c.rows, 3, true);
    grid.Set(1, c.row, 1, c.cell);
    // The two guards keep the writes inside the grid. For the top row there is no row above, so
    // the case's value for it is not used.
    if (c.row + 1 < c.rows) grid.Set(1, c.row + 1, 1, c.above);
    if (c.row > 0) grid.Set(1, c.row - 1, 1, c.below);
    PathFinder finder(grid, c.row);

    EXPECT_EQ(finder.GetSize(), ivec2(3, 3));
    EXPECT_EQ(finder.GetNode({1, 1}).walkable, c.walkable);
    EXPECT_EQ(finder.GetNode({1, 1}).gridPosition, ivec2(1, 1));
    // A node whose column was not touched must stay walkable, which catches a change leaking to
    // other nodes.
    EXPECT_TRUE(finder.GetNode({0, 2}).walkable);
    // (1, 1) is one diagonal step from (0, 0), so a path exists exactly when (1, 1) is walkable.
    EXPECT_EQ(finder.Find({0, 0}, {1, 1}).has_value(), c.walkable);
}

// The last argument turns each case into a part of the test's name, so the names must be unique
// and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, PathFinderWalkableTest,
    ::testing::Values(WalkableCase{"OpenCell", 3, 0, true, false, false, true},
                      WalkableCase{"ClosedCellOpenAbove", 3, 0, false, true, false, true},
                      WalkableCase{"ClosedCellClosedAbove", 3, 0, false, false, false, false},
                      WalkableCase{"MiddleRowOpenBelowOnly", 3, 1, false, false, true, false},
                      WalkableCase{"MiddleRowOpenAbove", 3, 1, false, true, false, true},
                      WalkableCase{"TopRowClosedCell", 3, 2, false, false, false, true},
                      WalkableCase{"SingleRowClosedCell", 1, 0, false, false, false, true}),
    [](const ::testing::TestParamInfo<WalkableCase>& info) { return std::string(info.param.name); });

struct PathCase {
    const char* name;
    // The string index is x and the character index is z, so {4, 0} is the first character of the
    // fifth string.
    std::vector<std::string> picture;
    ivec2 start;
    ivec2 finish;
    // nullopt means that no path is expected.
    std::optional<Path> path;
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.name;
}

class PathFinderPathTest : public PathFinderTest, public ::testing::WithParamInterface<PathCase> {};

// Each case gets its own finder because nodes keep their costs between searches, and a used finder
// could start from other numbers. The whole path is compared, not just its length, which pins down
// the choice among equally short ones.
TEST_P(PathFinderPathTest, NewFinderFindsThisPath) {
    const PathCase& c = GetParam();
    PathFinder finder(RowGrid(c.picture), 0);
    EXPECT_EQ(finder.Find(c.start, c.finish), c.path);
    // An unreachable finish is silent too; only ends that cannot be used are logged.
    EXPECT_EQ(messages.size(), 0u);
}

// In EqualCostLowerEstimateFirst, (1, 0) costs 1 with an estimate of about 1.414, and (1, 1) costs
// about 1.414 with an estimate of 1. Both sums are about 2.414, so the smaller estimate decides.
// DiagonalBetweenTwoBlockedSides fixes that a diagonal step needs only its target to be walkable,
// not the two cells beside it.
INSTANTIATE_TEST_SUITE_P(
    Rows, PathFinderPathTest,
    ::testing::Values(
        PathCase{"OpenDiagonal",
                 {".....", ".....", ".....", ".....", "....."},
                 {0, 0},
                 {4, 4},
                 Path{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        PathCase{
            "StartIsFinish", {".....", ".....", ".....", ".....", "....."}, {0, 0}, {0, 0}, Path{{0, 0}}},
        // The wall is x = 2 with its gap at z = 2; the only shortest way goes
        // diagonally past the wall's ends on both sides of the gap.
        PathCase{"WallWithOneGap",
                 {".....", ".....", "##.##", ".....", "....."},
                 {0, 0},
                 {4, 0},
                 Path{{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}}},
        PathCase{"DiagonalBetweenTwoBlockedSides", {".#", "#."}, {0, 0}, {1, 1}, Path{{0, 0}, {1, 1}}},
        // (1, 0) and (1, 1) tie on FCost; the lower hCost of (1, 1) wins.
        PathCase{"EqualCostLowerEstimateFirst",
                 {"...", "...", "..."},
                 {0, 0},
                 {2, 1},
                 Path{{0, 0}, {1, 1}, {2, 1}}},
        // The two ways round the blocked centre tie in FCost and hCost; (0, 1)
        // joined the open list before (2, 1), so its way is taken.
        PathCase{"EqualInBothEarlierEntryFirst",
                 {"...", ".#.", "..."},
                 {1, 0},
                 {1, 2},
                 Path{{1, 0}, {0, 1}, {1, 2}}},
        PathCase{"SideStepAlongACorridor",
                 {"....", "####", "...."},
                 {0, 0},
                 {0, 3},
                 Path{{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        PathCase{"UnreachableFinish",
                 {"..#..", "..#..", "..#..", "..#..", "..#.."},
                 {0, 0},
                 {4, 4},
                 std::nullopt}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

struct UnwalkableCase {
    const char* name;
    std::vector<std::string> picture;
    ivec2 start;
    ivec2 finish;
    // The exact text: whether the start is walkable, whether the finish is, then both positions.
    const char* message;
};

void PrintTo(const UnwalkableCase& c, std::ostream* out) {
    *out << c.name;
}

class PathFinderUnwalkableTest : public PathFinderTest,
                                 public ::testing::WithParamInterface<UnwalkableCase> {};

// The second question has the same ends as the first, so it is answered from the remembered result
// without another check, and no second message appears.
TEST_P(PathFinderUnwalkableTest, NoPathAndOneDebugMessageEvenWhenAskedTwice) {
    const UnwalkableCase& c = GetParam();
    PathFinder finder(RowGrid(c.picture), 0);
    EXPECT_EQ(finder.Find(c.start, c.finish), std::nullopt);
    EXPECT_EQ(finder.Find(c.start, c.finish), std::nullopt);
    // An ASSERT, because the lines after it read messages[0].
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].level, engine::LogLevel::Debug);
    EXPECT_EQ(messages[0].text, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PathFinderUnwalkableTest,
    ::testing::Values(
        UnwalkableCase{
            "Finish", {"....#", ".....", "....."}, {0, 1}, {0, 4}, "null True False (0, 1) (0, 4)"},
        UnwalkableCase{"Start", {".....", "...#.", "....."}, {1, 3}, {2, 0}, "null False True (1, 3) (2, 0)"},
        UnwalkableCase{
            "Both", {"#....", ".....", "....#"}, {0, 0}, {2, 4}, "null False False (0, 0) (2, 4)"}),
    [](const ::testing::TestParamInfo<UnwalkableCase>& info) { return std::string(info.param.name); });

// Goes through the memory of one question: a hit, a miss after another question, the same ends
// swapped, and a remembered answer of no path. The picture's '#' at (4, 4) supplies the unwalkable
// finish.
TEST_F(PathFinderTest, RepeatedQuestionAnswersThePreviousResult) {
    PathFinder finder(RowGrid({".....", ".....", "##.##", ".....", "....#"}), 0);
    const std::optional<Path> toCorner = finder.Find({0, 0}, {4, 0});
    const std::optional<Path> toSide = finder.Find({0, 0}, {0, 4});
    ASSERT_TRUE(toCorner.has_value());
    ASSERT_TRUE(toSide.has_value());
    // If the two answers were equal, a finder that returned the wrong remembered path would go
    // unnoticed.
    ASSERT_NE(toCorner, toSide);
    // Only the previous question is remembered, and by both of its ends.
    EXPECT_EQ(finder.Find({0, 0}, {0, 4}), toSide);
    // The last question ended at (0, 4), so this one is searched anew, over nodes that still hold
    // costs from the earlier searches, and must give the same path.
    EXPECT_EQ(finder.Find({0, 0}, {4, 0}), toCorner);
    // Swapped ends are a different question and need a search of their own, not the remembered
    // path.
    EXPECT_EQ(finder.Find({4, 0}, {0, 0}), (Path{{4, 0}, {3, 1}, {2, 2}, {1, 1}, {0, 0}}));
    // An unwalkable answer is remembered too: one message for two questions,
    // and a new question after it searches again.
    EXPECT_EQ(finder.Find({0, 0}, {4, 4}), std::nullopt);
    // Asked again at once, so the count below stays at one message.
    EXPECT_EQ(finder.Find({0, 0}, {4, 4}), std::nullopt);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(finder.Find({0, 0}, {4, 0}), toCorner);
    EXPECT_EQ(messages.size(), 1u);
}

// Costs are not cleared between searches, and this test fixes that as expected behaviour. The
// first search reaches (2, 2) by two diagonal steps, at about 2.828.
TEST_F(PathFinderTest, StartNodeKeepsItsCostFromAnEarlierSearch) {
    PathFinder finder(RowGrid({".....", ".....", ".....", ".....", "....."}), 0);
    ASSERT_TRUE(finder.Find({0, 0}, {4, 4}).has_value());
    const float carried = finder.GetNode({2, 2}).gCost;
    // Exact comparison works because the expected value comes from the same float additions as the
    // search's own sum.
    EXPECT_EQ(carried, std::sqrt(2.0f) + std::sqrt(2.0f));

    // (2, 2) starts the next search with the cost it was reached at, and every
    // cost of that search is shifted by it; a new finder starts from 0.
    EXPECT_EQ(finder.Find({2, 2}, {4, 0}), (Path{{2, 2}, {3, 1}, {4, 0}}));
    // The start must not be given a new cost during its own search, though its neighbours look
    // back at it.
    EXPECT_EQ(finder.GetNode({2, 2}).gCost, carried);
    // About 2.828 + 1.414 = 4.243, where the new finder below gets 1.414 for the same step.
    EXPECT_EQ(finder.GetNode({3, 1}).gCost, carried + std::sqrt(2.0f));
    // Comparing addresses requires GetNode to return a reference to the finder's own node, not to
    // a copy.
    EXPECT_EQ(finder.GetNode({3, 1}).parent, &finder.GetNode({2, 2}));

    PathFinder fresh(RowGrid({".....", ".....", ".....", ".....", "....."}), 0);
    ASSERT_TRUE(fresh.Find({2, 2}, {4, 0}).has_value());
    EXPECT_EQ(fresh.GetNode({3, 1}).gCost, std::sqrt(2.0f));
}

// Tries the cells just beyond each side of a 3 x 3 row, each once as finish and once as start. The
// two questions differ, so neither is answered from memory and each must log its own warning.
TEST_F(PathFinderTest, EndsOutsideTheRowGiveNoPathAndAWarning) {
    PathFinder finder(RowGrid({"...", "...", "..."}), 0);
    const ivec2 outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}};
    for (const ivec2& position : outside) {
        messages.clear();
        EXPECT_EQ(finder.Find({1, 1}, position), std::nullopt);
        EXPECT_EQ(finder.Find(position, {1, 1}), std::nullopt);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].level, engine::LogLevel::Warning);
    }
    // The refused questions must leave the finder fit for an ordinary search.
    EXPECT_EQ(finder.Find({0, 0}, {2, 2}), (Path{{0, 0}, {1, 1}, {2, 2}}));
}

// The grid has rows 0 and 1 and every cell is open, so only the row number can make a node
// unwalkable. For row -1 the open row 0 lies directly above, and it must not count.
TEST_F(PathFinderTest, RowOutsideTheGridIsNotWalkable) {
    const Grid3<bool> grid(3, 2, 3, true);
    for (const int row : {-1, 2}) {
        // Cleared before the finder is built, because the warning comes from its constructor.
        messages.clear();
        PathFinder finder(grid, row);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].level, engine::LogLevel::Warning);
        EXPECT_FALSE(finder.GetNode({1, 1}).walkable);
        EXPECT_EQ(finder.Find({0, 0}, {2, 2}), std::nullopt);
    }
}

// A* exactly as the rules read, with the open list a plain list scanned from
// the front and the closed set a hash set: the reference the heap must match.
class ListPathFinder {
public:
    // Only walkable and gridPosition are fixed. The costs and the parent are overwritten by
    // searches and never reset, so they carry over from one Find to the next.
    struct Node {
        bool walkable = false;
        ivec2 gridPosition{0, 0};
        float gCost = 0.0f;
        float hCost = 0.0f;
        // Points into the grid vector, which is sized once in the constructor, so the pointer
        // stays valid. It is null until a search first reaches the node.
        Node* parent = nullptr;
        float FCost() const { return gCost + hCost; }
    };

    // Works out walkability once, so later changes to the cells are not seen. currentLevel must be
    // a row of the grid, as the first Get uses it unchecked.
    ListPathFinder(const Grid3<bool>& cells, int currentLevel)
        : sizeX(cells.GetLength(0)), sizeZ(cells.GetLength(2)) {
        const int rows = cells.GetLength(1);
        grid.resize(static_cast<size_t>(sizeX * sizeZ));
        for (int x = 0; x < sizeX; ++x) {
            for (int z = 0; z < sizeZ; ++z) {
                Node& node = At({x, z});
                node.gridPosition = {x, z};
                node.walkable = cells.Get(x, currentLevel, z);
                if (!node.walkable) {
                    // The bound is tested before the row above is read. On the top row it fails,
                    // and the branch below makes the closed cell walkable.
                    if (currentLevel + 1 < rows && cells.Get(x, currentLevel + 1, z)) {
                        node.walkable = true;
                    } else if (currentLevel == rows - 1) {
                        node.walkable = true;
                    }
                }
            }
        }
    }

    // Both ends must lie inside the row, because At does not check them. A question that is not a
    // repeat runs a search and replaces the remembered answer; the log gets a line only when an
    // end is unwalkable.
    std::optional<Path> Find(ivec2 start, ivec2 finish, std::vector<std::string>& log) {
        if (start == lastStartCell && finish == lastFinishCell) {
            // The first and last entries already hold these two positions, so the writes leave the
            // path as it was. A found path has at least one entry, which keeps the indexing valid.
            if (lastPath) {
                (*lastPath)[0] = start;
                (*lastPath)[lastPath->size() - 1] = finish;
            }
            return lastPath;
        }
        // Stored before the walkability check, so an unwalkable question is remembered as well and
        // logs nothing when repeated.
        lastStartCell = start;
        lastFinishCell = finish;
        Node* startNode = &At(start);
        Node* finishNode = &At(finish);
        if (!startNode->walkable || !finishNode->walkable) {
            log.push_back(fmt::format("null {} {} ({}, {}) ({}, {})", startNode->walkable ? "True" : "False",
                                      finishNode->walkable ? "True" : "False", start.x, start.y, finish.x,
                                      finish.y));
            lastPath.reset();
            return lastPath;
        }
        // The start enters with whatever gCost an earlier search left in it; setting it to 0 here
        // would change every cost compared with the heap version.
        std::vector<Node*> openList{startNode};
        std::unordered_set<Node*> closed;
        while (!openList.empty()) {
            Node* current = openList[0];
            // Both comparisons are strict, so among nodes equal in FCost and hCost the one that
            // joined the list first is kept.
            for (size_t i = 1; i < openList.size(); ++i) {
                if (openList[i]->FCost() < current->FCost() ||
                    (openList[i]->FCost() == current->FCost() && openList[i]->hCost < current->hCost)) {
                    current = openList[i];
                }
            }
            // erase keeps the remaining nodes in their order, on which the tie rule depends;
            // swapping with the last entry would change which path wins.
            openList.erase(std::find(openList.begin(), openList.end(), current));
            closed.insert(current);
            // The finish is accepted when it is taken from the list, not when it is first seen,
            // since a cheaper way to it may still turn up until then.
            if (current == finishNode) {
                Path path;
                // Stops at the start without following its parent, which may be left over from an
                // earlier search. With start equal to finish the loop does not run and the path is
                // one cell.
                for (Node* node = finishNode; node != startNode; node = node->parent) {
                    path.push_back(node->gridPosition);
                }
                path.push_back(startNode->gridPosition);
                std::reverse(path.begin(), path.end());
                lastPath = path;
                return lastPath;
            }
            for (int dx = -1; dx <= 1; ++dx) {
                // The nesting, x outside and z inside, both upwards, sets the order in which
                // neighbours join the list, and so which of two equal ways is taken.
                for (int dz = -1; dz <= 1; ++dz) {
                    if (dx == 0 && dz == 0) continue;
                    // The y of an ivec2 holds the z of the grid.
                    const ivec2 p = current->gridPosition + ivec2(dx, dz);
                    if (p.x < 0 || p.y < 0 || p.x >= sizeX || p.y >= sizeZ) continue;
                    Node* neighbour = &At(p);
                    // A closed node is final for this search and is never opened again, even by a
                    // cheaper way.
                    if (!neighbour->walkable || closed.count(neighbour) != 0) continue;
                    const float cost = current->gCost + Distance(*current, *neighbour);
                    const bool inOpen =
                        std::find(openList.begin(), openList.end(), neighbour) != openList.end();
                    // A node not in the list takes the new cost whatever its gCost says, since
                    // that number may stem from an earlier search. A node already in the list
                    // changes only for a strictly lower cost, and keeps its place there.
                    if (cost < neighbour->gCost || !inOpen) {
                        neighbour->gCost = cost;
                        neighbour->hCost = Distance(*neighbour, *finishNode);
                        neighbour->parent = current;
                        if (!inOpen) openList.push_back(neighbour);
                    }
                }
            }
        }
        // The list ran empty, so the finish cannot be reached. This answer is remembered too.
        lastPath.reset();
        return lastPath;
    }

    // Cells are stored x by x: with sizeZ 5, (2, 3) is at 2 * 5 + 3 = 13. A position outside the
    // row is not caught.
    Node& At(ivec2 p) { return grid[static_cast<size_t>(p.x * sizeZ + p.y)]; }

private:
    // Straight-line distance, used both for a step, 1 or about 1.414, and for the estimate to the
    // finish.
    static float Distance(const Node& a, const Node& b) {
        const float dx = static_cast<float>(a.gridPosition.x - b.gridPosition.x);
        const float dz = static_cast<float>(a.gridPosition.y - b.gridPosition.y);
        return std::sqrt(dx * dx + dz * dz);
    }

    int sizeX;
    int sizeZ;
    std::vector<Node> grid;
    // Equal to no cell inside the row, so the first question is not mistaken for a repeat.
    ivec2 lastStartCell{-1, -1};
    ivec2 lastFinishCell{-1, -1};
    std::optional<Path> lastPath;
};

// Runs 400 grids with 25 questions each through both finders. The seed is fixed, so a failure can
// be repeated with the same standard library.
TEST_F(PathFinderTest, HeapMatchesThePlainListOnRandomRows) {
    std::mt19937 random(20240611u);
    int found = 0, unreachable = 0, unwalkable = 0, repeated = 0;
    for (int gridIndex = 0; gridIndex < 400; ++gridIndex) {
        // Sizes start at 1, which brings in single cells and one-wide strips.
        const int sizeX = std::uniform_int_distribution<int>(1, 24)(random);
        const int sizeZ = std::uniform_int_distribution<int>(1, 24)(random);
        const int rows = std::uniform_int_distribution<int>(1, 3)(random);
        // Mostly open rows, where equal costs are common, and some dense ones.
        const float wallChance = std::uniform_int_distribution<int>(0, 4)(random) == 0
                                     ? 0.45f
                                     : std::uniform_real_distribution<float>(0.0f, 0.3f)(random);
        Grid3<bool> cells(sizeX, rows, sizeZ, true);
        std::bernoulli_distribution wall(wallChance);
        for (int x = 0; x < sizeX; ++x) {
            for (int y = 0; y < rows; ++y) {
                for (int z = 0; z < sizeZ; ++z) cells.Set(x, y, z, !wall(random));
            }
        }
        const int row = std::uniform_int_distribution<int>(0, rows - 1)(random);
        // Both finders live through all 25 questions, so what one search leaves in the nodes is
        // part of what is compared.
        PathFinder finder(cells, row);
        ListPathFinder reference(cells, row);
        std::uniform_int_distribution<int> anyX(0, sizeX - 1), anyZ(0, sizeZ - 1);

        ivec2 start{anyX(random), anyZ(random)};
        ivec2 finish{anyX(random), anyZ(random)};
        for (int query = 0; query < 25; ++query) {
            // Walk on from the previous finish, as a digger does; sometimes
            // ask the same question again or jump somewhere else.
            const int kind = std::uniform_int_distribution<int>(0, 9)(random);
            // 0 keeps both ends, 1 to 6 walk on, 7 and 8 pick two new ends, and 9 asks for a path
            // from a cell to itself.
            if (kind == 0) {
                ++repeated;
            } else if (kind <= 6) {
                start = finish;
                finish = {anyX(random), anyZ(random)};
            } else {
                start = {anyX(random), anyZ(random)};
                finish = kind == 9 ? start : ivec2(anyX(random), anyZ(random));
            }
            messages.clear();
            std::vector<std::string> referenceLog;
            const std::optional<Path> expected = reference.Find(start, finish, referenceLog);
            const std::optional<Path> actual = finder.Find(start, finish);
            // An ASSERT, because after one difference the nodes differ as well, and later
            // mismatches would say nothing new.
            ASSERT_EQ(actual, expected) << "grid " << gridIndex << " query " << query;
            ASSERT_EQ(messages.size(), referenceLog.size());
            if (!referenceLog.empty()) {
                EXPECT_EQ(messages[0].text, referenceLog[0]);
            }

            // The costs left in the nodes carry into the next search, so they
            // must match bit for bit, parents included.
            for (int x = 0; x < sizeX; ++x) {
                for (int z = 0; z < sizeZ; ++z) {
                    const PathFinder::Node& node = finder.GetNode({x, z});
                    const ListPathFinder::Node& other = reference.At({x, z});
                    ASSERT_EQ(node.walkable, other.walkable);
                    ASSERT_EQ(node.gCost, other.gCost) << "grid " << gridIndex << " query " << query;
                    ASSERT_EQ(node.hCost, other.hCost) << "grid " << gridIndex << " query " << query;
                    // Once both are known to be null or both not, the check below can follow them.
                    // Positions are compared because each finder has nodes of its own.
                    ASSERT_EQ(node.parent == nullptr, other.parent == nullptr);
                    if (node.parent != nullptr) {
                        ASSERT_EQ(node.parent->gridPosition, other.parent->gridPosition);
                    }
                }
            }
            // A repeated unwalkable question logs nothing and has no path, so it is counted as
            // unreachable.
            if (!referenceLog.empty()) {
                ++unwalkable;
            } else if (expected) {
                ++found;
            } else {
                ++unreachable;
            }
        }
    }
    // The random rows must have reached every kind of answer.
    EXPECT_GT(found, 1000);
    EXPECT_GT(unreachable, 50);
    EXPECT_GT(unwalkable, 50);
    EXPECT_GT(repeated, 200);
}

}  // namespace
}  // namespace stratum
