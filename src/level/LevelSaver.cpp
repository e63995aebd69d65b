// The dug-state picture of a level in the saved keys.
#include "level/LevelSaver.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include <fmt/format.h>

#include "core/SaveManager.h"
#include "engine/log/Log.h"

namespace stratum {

using Korvel::Save::SaveManager;

namespace {

constexpr std::string_view kTag = "level";
// The value a missing line key reads as; it ends the row's lines.
constexpr int kEndOfLines = -1;

// One line of the picture: a base-2 digit per z, z = 0 the most significant,
// 1 where the cell holds a block (damaged ones too). A row outside the grid
// holds no blocks.
int EncodeLine(const Grid3<int>& cells, int x, int64_t y) {
    if (y < 0 || y >= cells.GetLength(1)) return 0;
    uint32_t value = 0;
    for (int z = 0; z < cells.GetLength(2); ++z) {
        value = (value << 1) | (cells.Get(x, static_cast<int>(y), z) != 0 ? 1u : 0u);
    }
    return static_cast<int>(value);  // at most 31 digits: never negative
}

// Reads the lines of row `y` stored under `row` into `saved`. The digits of a
// value, written without leading zeros and padded on the left to the row's
// width, give z = 0, 1, ... from the left.
void ReadRow(std::string_view keyLevel, int row, int64_t y, Grid3<bool>& saved) {
    if (y < 0 || y >= saved.GetLength(1)) return;  // a base row from a level of another shape
    const int sizeX = saved.GetLength(0);
    const int sizeZ = saved.GetLength(2);
    // Lines past the grid's width (left by a wider level) are not read.
    for (int x = 0; x < sizeX; ++x) {
        const int value = SaveManager::GetKey(LevelSaver::LineKey(keyLevel, row, x), kEndOfLines);
        if (value == kEndOfLines) return;
        if (value < 0) {
            // No save writes this; the line's cells stay dug.
            engine::Log::Warning(kTag, "{}: line {} of row {} holds {}, read as dug", keyLevel, x, row, value);
            continue;
        }
        const auto bits = static_cast<uint32_t>(value);
        const int digits = std::max(static_cast<int>(std::bit_width(bits)), 1);
        const int width = std::max(digits, sizeZ);
        for (int z = 0; z < sizeZ; ++z) {
            const int bit = width - 1 - z;
            if (bit < digits && ((bits >> bit) & 1u) != 0) saved.Set(x, static_cast<int>(y), z, true);
        }
    }
}

}  // namespace

std::string LevelSaver::HeightKey(std::string_view keyLevel) { return fmt::format("{}DontDiggingHeight", keyLevel); }

std::string LevelSaver::LineKey(std::string_view keyLevel, int row, int line) {
    return fmt::format("{}Row{}Line{}", keyLevel, row, line);
}

void LevelSaver::Save(std::string_view keyLevel, const Grid3<int>& cells, int lastLevel) {
    const int sizeX = cells.GetLength(0);
    const int sizeZ = cells.GetLength(2);
    if (sizeZ > MaxLineCells) {
        engine::Log::Warning(kTag, "{}: {} cells along z do not fit a saved line of {}; not saved", keyLevel, sizeZ,
                             MaxLineCells);
        return;
    }
    const int baseRow = lastLevel > 0 ? lastLevel - 1 : 0;
    const size_t lineCount = 2 * static_cast<size_t>(sizeX);
    if (written.keyLevel != keyLevel || written.lineKeys.size() != lineCount) {
        written.keyLevel = std::string(keyLevel);
        written.heightKey = HeightKey(keyLevel);
        written.lineKeys.clear();
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < sizeX; ++x) written.lineKeys.push_back(LineKey(keyLevel, row, x));
        written.lines.clear();
    }
    // An absent key reads as -1, which no base row is.
    const bool trusted = !written.lines.empty() && SaveManager::GetKey(written.heightKey, -1) == written.baseRow;
    if (!trusted || baseRow != written.baseRow) SaveManager::SetKey(written.heightKey, baseRow);
    written.lines.resize(lineCount);
    for (int row = 0; row < 2; ++row) {
        const int64_t y = int64_t{baseRow} + row;
        for (int x = 0; x < sizeX; ++x) {
            const size_t i = static_cast<size_t>(row) * static_cast<size_t>(sizeX) + static_cast<size_t>(x);
            const int value = EncodeLine(cells, x, y);
            if (trusted && written.lines[i] == value) continue;
            SaveManager::SetKey(written.lineKeys[i], value);
            written.lines[i] = value;
        }
    }
    written.baseRow = baseRow;
    if (SaveManager::isBanSaveRuntime) written.lines.clear();  // nothing reached the store
}

std::optional<Grid3<bool>> LevelSaver::Load(std::string_view keyLevel, int totalHeight, glm::ivec2 size) const {
    const std::string heightKey = HeightKey(keyLevel);
    if (!SaveManager::HasKey(heightKey)) return std::nullopt;
    const int baseRow = SaveManager::GetKey(heightKey, totalHeight);

    Grid3<bool> saved(std::max(size.x, 0), std::max(totalHeight, 0), std::max(size.y, 0), false);
    const int untouchedRows = std::clamp(baseRow, 0, saved.GetLength(1));
    for (int x = 0; x < saved.GetLength(0); ++x) {
        for (int y = 0; y < untouchedRows; ++y) {
            for (int z = 0; z < saved.GetLength(2); ++z) saved.Set(x, y, z, true);
        }
    }
    ReadRow(keyLevel, 0, int64_t{baseRow}, saved);
    ReadRow(keyLevel, 1, int64_t{baseRow} + 1, saved);
    return saved;
}

void LevelSaver::Delete(std::string_view keyLevel) {
    SaveManager::DeleteKey(HeightKey(keyLevel));
    if (written.keyLevel == keyLevel) written.lines.clear();
}

}  // namespace stratum
