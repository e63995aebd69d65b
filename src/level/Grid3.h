// A flat three-dimensional array indexed [x, y, z] (x over size.x columns, y
// the row counted upward from 0, z over size.y columns), allocated once per
// level. Booleans are stored as bytes: std::vector<bool> packs bits, which is
// slower to read and cannot hand out references.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include <glm/vec3.hpp>

namespace stratum {

template <typename T>
class Grid3 {
    using Storage = std::conditional_t<std::is_same_v<T, bool>, uint8_t, T>;

public:
    Grid3() = default;
    Grid3(int sizeX, int sizeY, int sizeZ, T fill = T{})
        : sizeX_(sizeX), sizeY_(sizeY), sizeZ_(sizeZ),
          cells_(static_cast<size_t>(sizeX) * static_cast<size_t>(sizeY) * static_cast<size_t>(sizeZ),
                 static_cast<Storage>(fill)) {
        assert(sizeX >= 0 && sizeY >= 0 && sizeZ >= 0);
        if constexpr (kCountsRows) {
            rowPositive_.assign(static_cast<size_t>(sizeY), fill > 0 ? sizeX * sizeZ : 0);
            top_ = fill > 0 && sizeX * sizeZ > 0 ? sizeY - 1 : -1;
        }
    }

    // Extent along dimension 0 (x), 1 (y, rows) or 2 (z).
    int GetLength(int dimension) const { return dimension == 0 ? sizeX_ : dimension == 1 ? sizeY_ : sizeZ_; }
    bool Empty() const { return cells_.empty(); }
    bool Contains(int x, int y, int z) const {
        return x >= 0 && y >= 0 && z >= 0 && x < sizeX_ && y < sizeY_ && z < sizeZ_;
    }
    bool Contains(const glm::ivec3& p) const { return Contains(p.x, p.y, p.z); }

    T Get(int x, int y, int z) const {
        assert(Contains(x, y, z));
        return static_cast<T>(cells_[Index(x, y, z)]);
    }
    T Get(const glm::ivec3& p) const { return Get(p.x, p.y, p.z); }
    void Set(int x, int y, int z, T value) {
        assert(Contains(x, y, z));
        Storage& cell = cells_[Index(x, y, z)];
        if constexpr (kCountsRows) {
            rowPositive_[static_cast<size_t>(y)] += (value > 0) - (cell > 0);
            if (value > 0 && y > top_) top_ = y;
        }
        cell = static_cast<Storage>(value);
    }
    void Set(const glm::ivec3& p, T value) { Set(p.x, p.y, p.z, value); }

    // Cells of row y above 0 (blocks, for the health grid); kept by Set, so
    // a query for the top row with blocks skips dug-out rows at once.
    int PositiveInRow(int y) const
        requires std::is_same_v<T, int>
    {
        assert(y >= 0 && y < sizeY_);
        return rowPositive_[static_cast<size_t>(y)];
    }

    // The highest row with a cell above 0, or -1. Rows are dug from the top,
    // so the answer only falls as blocks go: it is kept as a bound that no
    // positive row lies above, lowered here past the rows found empty.
    int TopPositiveRow() const
        requires std::is_same_v<T, int>
    {
        while (top_ >= 0 && rowPositive_[static_cast<size_t>(top_)] == 0) --top_;
        return top_;
    }

    // The cells and their shape; the kept bound is no part of the value.
    friend bool operator==(const Grid3& a, const Grid3& b) {
        return a.sizeX_ == b.sizeX_ && a.sizeY_ == b.sizeY_ && a.sizeZ_ == b.sizeZ_ && a.cells_ == b.cells_;
    }

private:
    static constexpr bool kCountsRows = std::is_same_v<T, int>;

    // z innermost, then y, then x: a column scan over y and a row scan over z
    // both stay in a small stride.
    size_t Index(int x, int y, int z) const {
        return (static_cast<size_t>(x) * static_cast<size_t>(sizeY_) + static_cast<size_t>(y)) *
                   static_cast<size_t>(sizeZ_) +
               static_cast<size_t>(z);
    }

    int sizeX_ = 0, sizeY_ = 0, sizeZ_ = 0;
    std::vector<Storage> cells_;
    std::vector<int> rowPositive_;  // health grids only
    mutable int top_ = -1;          // no row above it has a positive cell (health grids only)
};

}  // namespace stratum
