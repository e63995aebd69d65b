// Keeps the dug state of a level across restarts in the saved keys. Only two
// rows are stored cell by cell: the top row that still holds a block nobody
// is digging and the row below it. Rows below them load as untouched, rows
// above as dug out; block health is not kept.
//
// Keys, for a level key K (each through SaveManager, so with its prefix):
//   K + "DontDiggingHeight"   the base row r0; absent = no saved state
//   K + "Row{s}Line{x}"       the cells (x, r0 + s, z) of line x of row s
//                             (0 or 1), one base-2 digit per z, z = 0 the
//                             most significant, 1 = block; a line fits 31
//                             cells. A missing line (-1) ends the row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "level/Grid3.h"

namespace stratum {

class LevelSaver : public engine::Component {
public:
    // Most cells along z that one line value holds.
    static constexpr int MaxLineCells = 31;

    // Writes the picture of the level `keyLevel`: `cells` is the level's
    // health grid [x, y, z] and `lastLevel` the level generator's
    // GetLastLevel() (the top row with a block nobody is digging; 0 when
    // none). A row of the picture outside the grid is stored as dug. A grid
    // wider than MaxLineCells along z cannot be stored: it is logged and
    // nothing is written, so the previous picture stays.
    void Save(std::string_view keyLevel, const Grid3<int>& cells, int lastLevel);

    // The saved picture as a grid of extents (size.x, totalHeight, size.y)
    // [x, y, z], true where the block is present; nothing when the level has
    // no saved state. Saved rows and lines outside those extents (a level
    // whose shape has changed since) are ignored, as are line values that no
    // save writes (negative ones other than the end mark).
    std::optional<Grid3<bool>> Load(std::string_view keyLevel, int totalHeight, glm::ivec2 size) const;

    // Forgets the level's saved state; its line keys stay in the store and
    // are ignored until the next save overwrites them.
    void Delete(std::string_view keyLevel);

    // The keys, without the project prefix.
    static std::string HeightKey(std::string_view keyLevel);
    static std::string LineKey(std::string_view keyLevel, int row, int line);

private:
    // What the last Save wrote, so the next one (every frame in which a
    // block falls) writes only the lines that changed, under keys built once.
    // Trusted only while the store still holds that save's base row under
    // the height key: a deleted state, a wiped or replaced store, another
    // prefix or a save dropped by the ban switch all fail that test.
    struct Written {
        std::string keyLevel;
        std::string heightKey;
        std::vector<std::string> lineKeys;  // row 0's lines, then row 1's
        std::vector<int> lines;             // their values; empty: none trusted
        int baseRow = -1;
    };
    Written written;
};

}  // namespace stratum
