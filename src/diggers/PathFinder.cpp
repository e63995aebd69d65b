// A* over one row of the level. The open set is a binary heap ordered by
// (FCost, hCost, entry order), which takes the same node a front-to-back scan
// of an insertion-ordered list would: lower FCost, then lower hCost, and among
// entries equal in both the one that entered first. A node's key only falls
// while it is open, so a sift up keeps the heap in order.
#include "diggers/PathFinder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/log/Log.h"

namespace stratum {
namespace {

// Cells per step: 1 to the side, sqrt(2) on the diagonal; also the estimate.
float Distance(const PathFinder::Node& a, const PathFinder::Node& b) {
    // The y of gridPosition holds z. As the true straight-line length, this never overestimates a
    // route made of the same steps, which lets it serve as the search's estimate too.
    const float dx = static_cast<float>(a.gridPosition.x - b.gridPosition.x);
    const float dz = static_cast<float>(a.gridPosition.y - b.gridPosition.y);
    return std::sqrt(dx * dx + dz * dz);
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// The order in which neighbours are looked at decides among equal paths.
constexpr glm::ivec2 NeighbourOffsets[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                           {0, 1},   {1, -1}, {1, 0},  {1, 1}};

}  // namespace

// Fixes the node array's size for the finder's life. Parent pointers aim into that array, so it
// must not be resized later.
PathFinder::PathFinder(const Grid3<bool>& grid, int currentLevel)
    : sizeX(grid.GetLength(0)), sizeZ(grid.GetLength(2)) {
    const int rows = grid.GetLength(1);
    const bool rowExists = currentLevel >= 0 && currentLevel < rows;
    if (!rowExists && sizeX > 0 && sizeZ > 0) {
        engine::Log::Warning("path", "row {} is outside the grid's {} rows; nothing is walkable",
                             currentLevel, rows);
    }
    // With 5 rows, row 4 is walkable everywhere, while a cell of row 3 is walkable if the grid is
    // set at height 3 or 4.
    const bool topRow = currentLevel == rows - 1;
    const size_t count = static_cast<size_t>(sizeX) * static_cast<size_t>(sizeZ);
    this->grid.resize(count);
    for (int x = 0; x < sizeX; ++x) {
        for (int z = 0; z < sizeZ; ++z) {
            Node& node = this->grid[static_cast<size_t>(IndexOf({x, z}))];
            node.gridPosition = {x, z};
            // Nodes of a missing row still get their position but stay unwalkable, so Find gives
            // nothing for them.
            if (!rowExists) continue;
            // A cell the row above can be walked into is walkable from this
            // row too, and the top row has nothing above to block it.
            node.walkable = grid.Get(x, currentLevel, z) ||
                            (currentLevel + 1 < rows && grid.Get(x, currentLevel + 1, z)) || topRow;
        }
    }
    // Stamp 0 means never closed, because the first search runs as generation 1.
    closedGeneration.assign(count, 0);
    heapSlot.assign(count, -1);
    openOrder.assign(count, 0);
    // A node is in the heap at most once, so this capacity is enough for any search.
    open.reserve(count);
}

// The range check is an assert, so builds with NDEBUG index unchecked.
const PathFinder::Node& PathFinder::GetNode(glm::ivec2 position) const {
    assert(Contains(position));
    return grid[static_cast<size_t>(IndexOf(position))];
}

// Answers from the remembered result or runs a search and remembers it. The caller gets a copy, so
// changing it leaves the remembered path alone.
std::optional<PathFinder::Path> PathFinder::Find(glm::ivec2 startPosition, glm::ivec2 finishPosition) {
    if (startPosition == lastStartCell && finishPosition == lastFinishCell) {
        // A stored path is never empty, since an empty search result is kept as no value; front
        // and back therefore exist. They are the same cell when start equals finish.
        if (lastPath) {
            lastPath->front() = startPosition;
            lastPath->back() = finishPosition;
        }
        return lastPath;
    }
    // Recorded before the checks, so a failed question is remembered as well and repeating it
    // neither searches nor logs again.
    lastStartCell = startPosition;
    lastFinishCell = finishPosition;

    if (!Contains(startPosition) || !Contains(finishPosition)) {
        engine::Log::Warning("path", "({}, {}) or ({}, {}) lies outside the {} x {} row", startPosition.x,
                             startPosition.y, finishPosition.x, finishPosition.y, sizeX, sizeZ);
        lastPath.reset();
        return lastPath;
    }
    const int startIndex = IndexOf(startPosition);
    const int finishIndex = IndexOf(finishPosition);
    const Node& startNode = grid[static_cast<size_t>(startIndex)];
    const Node& finishNode = grid[static_cast<size_t>(finishIndex)];
    if (!startNode.walkable || !finishNode.walkable) {
        engine::Log::Debug("path", "null {} {} ({}, {}) ({}, {})", BoolText(startNode.walkable),
                           BoolText(finishNode.walkable), startPosition.x, startPosition.y, finishPosition.x,
                           finishPosition.y);
        lastPath.reset();
        return lastPath;
    }

    Path path = Search(startIndex, finishIndex);
    if (path.empty()) {
        lastPath.reset();
    } else {
        lastPath = std::move(path);
    }
    return lastPath;
}

// Both ends must be walkable indices. Returns the cells from start to finish, or an empty path
// once the heap runs dry without reaching the finish.
PathFinder::Path PathFinder::Search(int startIndex, int finishIndex) {
    if (++generation == 0) {
        // After 2^32 searches the stamps wrap: forget them all once.
        std::fill(closedGeneration.begin(), closedGeneration.end(), 0u);
        // Not 0, which would match the stamps just cleared and make every node look closed.
        generation = 1;
    }
    nextOpenOrder = 0;
    Node& finishNode = grid[static_cast<size_t>(finishIndex)];
    // The start node keeps the gCost it has; only nodes reached later get fresh costs.
    PushOpen(startIndex);

    Path path;
    while (!open.empty()) {
        const int currentIndex = PopOpen();
        closedGeneration[static_cast<size_t>(currentIndex)] = generation;
        Node& current = grid[static_cast<size_t>(currentIndex)];

        // Tested when the node is taken, not when it is first seen, because a cheaper way to it
        // may turn up while it is still open.
        if (currentIndex == finishIndex) {
            const Node* startNode = &grid[static_cast<size_t>(startIndex)];
            // Stops at the start node's address, not at null: the start may still carry a parent
            // from an earlier search.
            for (const Node* node = &current; node != startNode; node = node->parent) {
                path.push_back(node->gridPosition);
            }
            path.push_back(startNode->gridPosition);
            std::reverse(path.begin(), path.end());
            break;
        }

        const int x = current.gridPosition.x;
        const int z = current.gridPosition.y;
        for (const glm::ivec2& offset : NeighbourOffsets) {
            const glm::ivec2 position{x + offset.x, z + offset.y};
            // Must come before IndexOf: with sizeZ 10, (1, -1) would give index 9, which is the
            // cell (0, 9).
            if (!Contains(position)) continue;
            const int neighbourIndex = IndexOf(position);
            Node& neighbour = grid[static_cast<size_t>(neighbourIndex)];
            // A closed node needs no second look, as the straight-line estimate never drops by
            // more than the step costs.
            if (!neighbour.walkable || closedGeneration[static_cast<size_t>(neighbourIndex)] == generation) {
                continue;
            }
            const float cost = current.gCost + Distance(current, neighbour);
            const int slot = heapSlot[static_cast<size_t>(neighbourIndex)];
            // Outside the heap, gCost may be left from an earlier search, so it is overwritten
            // whatever it holds. Inside, it belongs to this search, and an equal cost keeps the
            // first parent.
            if (cost < neighbour.gCost || slot < 0) {
                neighbour.gCost = cost;
                neighbour.hCost = Distance(neighbour, finishNode);
                neighbour.parent = &current;
                if (slot < 0) {
                    PushOpen(neighbourIndex);
                } else {
                    SiftUp(slot);
                }
            }
        }
    }
    // Reaching the finish leaves nodes in the heap; their slots must be reset or the next search
    // would take them for open.
    ClearOpen();
    return path;
}

// Entry numbers differ within a search, so no two open nodes tie and the heap's layout cannot
// affect which comes out first. With FCost 5 for both, hCost 2 goes before hCost 3.
bool PathFinder::Before(int a, int b) const {
    const Node& nodeA = grid[static_cast<size_t>(a)];
    const Node& nodeB = grid[static_cast<size_t>(b)];
    const float fA = nodeA.FCost();
    const float fB = nodeB.FCost();
    if (fA != fB) return fA < fB;
    if (nodeA.hCost != nodeB.hCost) return nodeA.hCost < nodeB.hCost;
    return openOrder[static_cast<size_t>(a)] < openOrder[static_cast<size_t>(b)];
}

// The entry number is set before sifting because Before reads it; a neighbour's costs must be set
// by then too. Later cost cuts keep the number.
void PathFinder::PushOpen(int index) {
    openOrder[static_cast<size_t>(index)] = nextOpenOrder++;
    open.push_back(index);
    const int slot = static_cast<int>(open.size()) - 1;
    heapSlot[static_cast<size_t>(index)] = slot;
    SiftUp(slot);
}

// Moves larger parents down and writes the node once at its final slot, updating heapSlot with
// each move. From slot 5 the parents are 2, then 0.
void PathFinder::SiftUp(int slot) {
    const int index = open[static_cast<size_t>(slot)];
    while (slot > 0) {
        const int parentSlot = (slot - 1) / 2;
        const int parentIndex = open[static_cast<size_t>(parentSlot)];
        if (!Before(index, parentIndex)) break;
        open[static_cast<size_t>(slot)] = parentIndex;
        heapSlot[static_cast<size_t>(parentIndex)] = slot;
        slot = parentSlot;
    }
    open[static_cast<size_t>(slot)] = index;
    heapSlot[static_cast<size_t>(index)] = slot;
}

void PathFinder::SiftDown(int slot) {
    const int count = static_cast<int>(open.size());
    const int index = open[static_cast<size_t>(slot)];
    while (true) {
        int child = 2 * slot + 1;
        if (child >= count) break;
        // Picks the child that goes first, so the one moved up may stand above its sibling. Slot 1
        // has children 3 and 4.
        if (child + 1 < count &&
            Before(open[static_cast<size_t>(child + 1)], open[static_cast<size_t>(child)])) {
            ++child;
        }
        const int childIndex = open[static_cast<size_t>(child)];
        if (!Before(childIndex, index)) break;
        open[static_cast<size_t>(slot)] = childIndex;
        heapSlot[static_cast<size_t>(childIndex)] = slot;
        slot = child;
    }
    open[static_cast<size_t>(slot)] = index;
    heapSlot[static_cast<size_t>(index)] = slot;
}

int PathFinder::PopOpen() {
    const int top = open.front();
    heapSlot[static_cast<size_t>(top)] = -1;
    const int last = open.back();
    open.pop_back();
    // When the node taken was the only one, it is also the last; putting it back would undo its -1
    // slot.
    if (!open.empty()) {
        open.front() = last;
        heapSlot[static_cast<size_t>(last)] = 0;
        SiftDown(0);
    }
    return top;
}

// Touches only the nodes still open, so the cost does not grow with the row's size.
void PathFinder::ClearOpen() {
    for (const int index : open) heapSlot[static_cast<size_t>(index)] = -1;
    open.clear();
}

}  // namespace stratum
