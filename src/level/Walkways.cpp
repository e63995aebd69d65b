/*
 * Answers from the grid and the level data alone whether a walk crosses the pit and what holds up
 * a digger's feet. The surface is height 0 and the bedrock -totalHeight, so the top of row y lies
 * at y + 1 - totalHeight. Supported takes the highest result of Support over the columns under the
 * footprint, while FirstColumnOverPit samples the path and needs only the grid's size.
 */
#include "level/Walkways.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace stratum {
namespace {

bool IsStair(const LevelEnvironment& environment, glm::ivec2 column) {
    return column == environment.pathIn.stairPoint || column == environment.pathOut.stairPoint;
}

// A little slack for feet placed exactly on a face.
constexpr float kSlack = 0.02f;

}  // namespace

bool Walkways::InGrid(glm::ivec2 column, glm::ivec2 size) {
    return column.x >= 0 && column.y >= 0 && column.x < size.x && column.y < size.y;
}

bool Walkways::OnEdge(glm::ivec2 column, glm::ivec2 size) {
    return InGrid(column, size) &&
           (column.x == 0 || column.y == 0 || column.x == size.x - 1 || column.y == size.y - 1);
}

std::optional<glm::ivec2> Walkways::FirstColumnOverPit(glm::ivec2 spawnPoint, const CharacterPath& path,
                                                       glm::ivec2 size) {
    // The digger walks straight between column centres.
    std::vector<glm::vec2> points{glm::vec2(spawnPoint) + 0.5f};
    for (const glm::ivec2& p : path.intermediatePoints) points.push_back(glm::vec2(p) + 0.5f);
    points.push_back(glm::vec2(path.stairPoint) + 0.5f);
    for (size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 from = i == 0 ? points[0] : points[i - 1], to = points[i];
        // Samples lie about 0.05 apart at most. The minimum of 1 prevents a division by zero on a
        // leg without length, such as the first, which tests the spawn point itself.
        const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(to - from) / 0.05f)));
        for (int s = 0; s <= steps; ++s) {
            const glm::vec2 at = from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps));
            // The footprint, not just the centre line, must stay off the pit.
            for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
                const glm::vec2 foot = at + corner * (FootRadius - 0.1f);
                // Needs floor rather than a plain cast: -0.15 belongs to column -1, but a cast
                // would give 0 and place the foot over the pit.
                const glm::ivec2 column(static_cast<int>(std::floor(foot.x)), static_cast<int>(std::floor(foot.y)));
                if (InGrid(column, size) && column != path.stairPoint) return column;
            }
        }
    }
    return std::nullopt;
}

float Walkways::Support(const Grid3<int>& cells, int totalHeight, const LevelEnvironment& environment,
                        glm::ivec2 column, float feetHeight) {
    if (!cells.Contains(column.x, 0, column.y)) return 0.0f;
    float floor = static_cast<float>(-totalHeight);
    // Going down from the top row, the first block whose top is not above the feet is the highest
    // support; blocks over the feet are passed by.
    for (int y = std::min(totalHeight, cells.GetLength(1)) - 1; y >= 0; --y) {
        const float top = static_cast<float>(y + 1 - totalHeight);
        if (top <= feetHeight + kSlack && cells.Get(column.x, y, column.y) > 0) {
            floor = top;
            break;
        }
    }
    // The scaffolding stands on the column's floor and reaches the surface.
    if (IsStair(environment, column) && feetHeight <= kSlack && feetHeight >= floor) return feetHeight;
    return floor;
}

bool Walkways::Supported(const Grid3<int>& cells, int totalHeight, const LevelEnvironment& environment,
                         const glm::vec3& feet) {
    // The footprint is 0.9 wide, so it covers one or two columns per axis: feet at x = 2.5 touch
    // only column 2, at x = 2.3 columns 1 and 2.
    const int x0 = static_cast<int>(std::floor(feet.x - FootRadius)), x1 = static_cast<int>(std::floor(feet.x + FootRadius));
    const int z0 = static_cast<int>(std::floor(feet.z - FootRadius)), z1 = static_cast<int>(std::floor(feet.z + FootRadius));
    float best = -1e9f;
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) best = std::max(best, Support(cells, totalHeight, environment, {x, z}, feet.y));
    // A single column close enough under the footprint is sufficient, so feet may partly overhang
    // a hole.
    return feet.y - best <= StepHeight;
}

}  // namespace stratum
