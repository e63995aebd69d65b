// A* search over one row of the level's walkability grid: the shortest
// eight-neighbour way between two columns (x, z) of that row. Each digger owns
// one finder for the row it works on; a finder is a plain object.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "level/Grid3.h"

namespace stratum {

class PathFinder {
public:
    struct Node {
        bool walkable = false;
        glm::ivec2 gridPosition{0, 0};  // (x, z)
        float gCost = 0.0f;             // best known cost from the start, in cells
        float hCost = 0.0f;             // straight-line estimate to the finish, in cells
        const Node* parent = nullptr;   // the node this one is reached from; owned by the same finder

        float FCost() const { return gCost + hCost; }
    };

    // Cells (x, z) from the start to the finish, both included.
    using Path = std::vector<glm::ivec2>;

    // Builds the nodes of row `currentLevel` of `grid` (walkability, [x, y, z]).
    // The grid is read here only; later changes to it are not seen.
    PathFinder(const Grid3<bool>& grid, int currentLevel);

    // Nodes point at each other, so a finder moves but does not copy.
    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;
    PathFinder(PathFinder&&) = default;
    PathFinder& operator=(PathFinder&&) = default;

    // A shortest path, or nothing when an end is unwalkable, unreachable or
    // outside the row (the last is a caller's fault and logs a warning).
    // Asking the previous question again answers from the previous result.
    // Nodes keep their costs between searches: a later search starts from the
    // start node's old gCost, which shifts all of its costs alike.
    std::optional<Path> Find(glm::ivec2 startPosition, glm::ivec2 finishPosition);

    // Extents of the node grid: (size.x, size.y) of the level.
    glm::ivec2 GetSize() const { return {sizeX, sizeZ}; }
    bool Contains(glm::ivec2 position) const {
        return position.x >= 0 && position.y >= 0 && position.x < sizeX && position.y < sizeZ;
    }
    // `position` must lie inside the node grid.
    const Node& GetNode(glm::ivec2 position) const;

private:
    int IndexOf(glm::ivec2 position) const { return position.x * sizeZ + position.y; }
    Path Search(int startIndex, int finishIndex);
    // Order in which open nodes are taken: lower FCost, then lower hCost, then
    // the one that entered the open set first.
    bool Before(int a, int b) const;
    void PushOpen(int index);
    void SiftUp(int slot);
    void SiftDown(int slot);
    int PopOpen();
    void ClearOpen();

    int sizeX = 0;
    int sizeZ = 0;
    std::vector<Node> grid;  // index x * sizeZ + z

    glm::ivec2 lastStartCell{-1, -1};
    glm::ivec2 lastFinishCell{-1, -1};
    std::optional<Path> lastPath;

    // Search scratch, one entry per node. A node is closed when its
    // closedGeneration equals the current search's generation, so nothing is
    // cleared between searches.
    std::vector<uint32_t> closedGeneration;
    uint32_t generation = 0;
    std::vector<int> heapSlot;        // slot in `open`, -1 when not open
    std::vector<uint32_t> openOrder;  // when the node entered the open set in this search
    uint32_t nextOpenOrder = 0;
    std::vector<int> open;  // binary min-heap of node indices under Before
};

}  // namespace stratum
