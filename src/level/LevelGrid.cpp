#include "level/LevelGrid.h"

#include <algorithm>
#include <utility>

namespace stratum {

void LevelGrid::SetLayers(std::vector<int> heights) {
    layerHeights = std::move(heights);
    totalHeight = 0;
    for (const int height : layerHeights) totalHeight += height;
}

void LevelGrid::CreateGrids(int sizeX, int sizeZ) {
    sizeX = std::max(sizeX, 0);
    sizeZ = std::max(sizeZ, 0);
    cells = Grid3<int>(sizeX, totalHeight, sizeZ, 0);
    maxHealthCells = Grid3<int>(sizeX, totalHeight, sizeZ, 0);
    movementCells = Grid3<bool>(sizeX, totalHeight, sizeZ, false);
    diggingCells.Resize(sizeX, totalHeight, sizeZ);
}

int LevelGrid::GetIndexLayer(int indexYBlock) const {
    const int index = GetIndexLayerForPositionY(indexYBlock);
    return index < 0 ? 0 : index;
}

int LevelGrid::GetIndexLayerForPositionY(int positionY) const {
    int sum = 0;
    for (size_t i = 0; i < layerHeights.size(); ++i) {
        sum += layerHeights[i];
        if (sum > positionY) return static_cast<int>(i);
    }
    return -1;
}

int LevelGrid::GetLastLevel() const {
    // Rows are skipped by their block count; a row with more blocks than there
    // are cells being dug anywhere certainly holds one nobody digs. Only
    // otherwise are the dug cells of the row counted.
    for (int y = cells.TopPositiveRow(); y >= 0; --y) {
        const int blocks = cells.PositiveInRow(y);
        if (blocks == 0) continue;
        if (static_cast<size_t>(blocks) > diggingCells.size()) return y;
        int dug = 0;
        for (const auto& [cell, block] : diggingCells)
            if (cell.y == y && cells.Contains(cell) && cells.Get(cell) > 0) ++dug;
        if (blocks > dug) return y;
    }
    return 0;
}

bool LevelGrid::CheckCell(const glm::ivec3& position, bool accountForOccupiedCells) const {
    if (!cells.Contains(position) || cells.Get(position) <= 0) return false;
    return !accountForOccupiedCells || !diggingCells.contains(position);
}

bool LevelGrid::CanMove(const glm::ivec3& position) const {
    return movementCells.Contains(position) && movementCells.Get(position);
}

glm::ivec3 LevelGrid::GetNearestBlock(int y) const {
    // Squared distances of half-cell points are exact in float, so the order
    // (and the first of equal ones) is that of the true distances.
    const float middleX = static_cast<float>(cells.GetLength(0)) * 0.5f;
    const float middleZ = static_cast<float>(cells.GetLength(2)) * 0.5f;
    glm::ivec3 nearest = NoCell;
    float best = 0.0f;
    for (int x = 0; x < cells.GetLength(0); ++x) {
        for (int z = 0; z < cells.GetLength(2); ++z) {
            const glm::ivec3 cell{x, y, z};
            if (!CheckCell(cell, true)) continue;
            const float dx = static_cast<float>(x) + 0.5f - middleX;
            const float dz = static_cast<float>(z) + 0.5f - middleZ;
            const float distance = dx * dx + dz * dz;
            if (nearest == NoCell || distance < best) {
                nearest = cell;
                best = distance;
            }
        }
    }
    return nearest;
}

}  // namespace stratum
