// The level's cell grids and the queries diggers, lightning, bombs and the
// meshes ask of them: a plain object with no scene, so a test or a benchmark
// can make one, fill it and ask it without a World. The level generator holds
// one and forwards to it.
//
// Cells are (x, y, z): x < GetLength(0), z < GetLength(2), y the row counted
// upward from 0 at the bottom to TotalHeight() - 1 at the top. The layers are
// listed bottom first; a layer of height h holds h consecutive rows.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "level/DiggingCellMap.h"
#include "level/Grid3.h"

namespace engine {
class GameObject;
}

namespace stratum {

class LevelGrid {
public:
    // The cells being dug or struck, each with the block object that shows it
    // (which may be empty: only the key marks the cell occupied).
    using DiggingCellMap = stratum::DiggingCellMap;

    // The answer of GetNearestBlock when no cell qualifies.
    static constexpr glm::ivec3 NoCell{-1, -1, -1};

    // The layers' heights, bottom first; TotalHeight becomes their sum. The
    // grids are left as they are until CreateGrids.
    void SetLayers(std::vector<int> heights);
    // Fresh grids of sizeX x TotalHeight() x sizeZ (negative sizes count as 0):
    // no block, full health 0, nothing walkable.
    void CreateGrids(int sizeX, int sizeZ);

    int TotalHeight() const { return totalHeight; }
    // Current health; 0 = no block.
    Grid3<int>& Cells() { return cells; }
    const Grid3<int>& Cells() const { return cells; }
    // Full health.
    Grid3<int>& MaxHealthCells() { return maxHealthCells; }
    const Grid3<int>& MaxHealthCells() const { return maxHealthCells; }
    // Where a digger may stand or pass.
    Grid3<bool>& MovementCells() { return movementCells; }
    const Grid3<bool>& MovementCells() const { return movementCells; }
    DiggingCellMap& DiggingCells() { return diggingCells; }
    const DiggingCellMap& DiggingCells() const { return diggingCells; }

    // The layer holding row `indexYBlock`; 0 when none does (rows below 0 too).
    int GetIndexLayer(int indexYBlock) const;
    // The same, -1 when none does.
    int GetIndexLayerForPositionY(int positionY) const;
    // The top row holding a block nobody digs; 0 when there is none.
    int GetLastLevel() const;
    // Inside the grid and holding a block (and, when asked, not being dug).
    bool CheckCell(const glm::ivec3& position, bool accountForOccupiedCells) const;
    // Inside the grid and walkable.
    bool CanMove(const glm::ivec3& position) const;
    // The block of row `y` nobody digs whose column centre is nearest the
    // grid's middle (the first found, x then z, of equal ones), or NoCell.
    glm::ivec3 GetNearestBlock(int y) const;

private:
    std::vector<int> layerHeights;
    int totalHeight = 0;
    Grid3<int> cells;
    Grid3<int> maxHealthCells;
    Grid3<bool> movementCells;
    DiggingCellMap diggingCells;
};

}  // namespace stratum
