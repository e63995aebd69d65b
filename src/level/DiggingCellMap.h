// The cells being dug or struck, each with the block object that shows it:
// a map from cell to block with the few operations of std::map the level
// uses, iterated in cell order (x, then y, then z) as such a map would be.
// Entries sit in a short sorted list (one per working digger or strike); a
// grid of the level's extents holds each taken cell's place in it, so
// whether a cell is taken, and its block, are one read: the grid queries ask
// it for every cell of a row, and every hit on a block asks for the block.
// Cells outside those extents are kept too, and found by search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "level/Grid3.h"

namespace engine {
class GameObject;
}

namespace stratum {

// Orders cell coordinates x, then y, then z, so maps of cells iterate the same
// way on every run.
struct CellLess {
    bool operator()(const glm::ivec3& a, const glm::ivec3& b) const {
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return a.z < b.z;
    }
};

class DiggingCellMap {
public:
    using Block = engine::Ref<engine::GameObject>;
    using value_type = std::pair<glm::ivec3, Block>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    // The extents whose cells are looked up by grid; the entries stay.
    void Resize(int sizeX, int sizeY, int sizeZ);

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    bool contains(const glm::ivec3& cell) const {
        if (places_.Contains(cell)) return places_.Get(cell) != 0;
        return Search(cell) != entries_.size();
    }
    iterator find(const glm::ivec3& cell);
    const_iterator find(const glm::ivec3& cell) const;
    // The cell's block, made empty when the cell was not taken.
    Block& operator[](const glm::ivec3& cell);
    void insert_or_assign(const glm::ivec3& cell, Block block) { (*this)[cell] = std::move(block); }
    // Invalidates iterators at and after `at`.
    void erase(const_iterator at);
    // How many were taken out: 0 or 1.
    size_t erase(const glm::ivec3& cell);
    void clear();

private:
    // The first entry not ordered before the cell.
    const_iterator LowerBound(const glm::ivec3& cell) const;
    // The entry's index, or size() when the cell is not taken.
    size_t Search(const glm::ivec3& cell) const;
    size_t Index(const glm::ivec3& cell) const {
        if (places_.Contains(cell)) return places_.Get(cell) == 0 ? entries_.size() : places_.Get(cell) - 1;
        return Search(cell);
    }
    // Writes the places of the entries from index `from` on.
    void Renumber(size_t from);
    void Unmark(const glm::ivec3& cell) {
        if (places_.Contains(cell)) places_.Set(cell, 0);
    }

    std::vector<value_type> entries_;  // sorted by CellLess
    // Index + 1 of the cell's entry; 0 where the cell is not taken.
    Grid3<uint32_t> places_;
};

}  // namespace stratum
