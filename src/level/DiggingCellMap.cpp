/*
 * Keeps a sorted entry list and a grid of places in step. Lookups read the grid, or binary-search
 * the list for cells outside it. Inserting or erasing shifts the later entries, so both end by
 * renumbering from the changed index.
 */
#include "level/DiggingCellMap.h"

#include <algorithm>

namespace stratum {

void DiggingCellMap::Resize(int sizeX, int sizeY, int sizeZ) {
    places_ = Grid3<uint32_t>(std::max(sizeX, 0), std::max(sizeY, 0), std::max(sizeZ, 0), 0);
    // The new grid is all zeros, so the entries kept must be written in again.
    Renumber(0);
}

void DiggingCellMap::Renumber(size_t from) {
    for (size_t i = from; i < entries_.size(); ++i)
        if (places_.Contains(entries_[i].first)) places_.Set(entries_[i].first, static_cast<uint32_t>(i + 1));
}

DiggingCellMap::const_iterator DiggingCellMap::LowerBound(const glm::ivec3& cell) const {
    return std::lower_bound(entries_.begin(), entries_.end(), cell,
                            [](const value_type& e, const glm::ivec3& c) { return CellLess{}(e.first, c); });
}

size_t DiggingCellMap::Search(const glm::ivec3& cell) const {
    const auto at = LowerBound(cell);
    if (at == entries_.end() || at->first != cell) return entries_.size();
    return static_cast<size_t>(at - entries_.begin());
}

DiggingCellMap::iterator DiggingCellMap::find(const glm::ivec3& cell) {
    return entries_.begin() + static_cast<std::ptrdiff_t>(Index(cell));
}

DiggingCellMap::const_iterator DiggingCellMap::find(const glm::ivec3& cell) const {
    return entries_.begin() + static_cast<std::ptrdiff_t>(Index(cell));
}

DiggingCellMap::Block& DiggingCellMap::operator[](const glm::ivec3& cell) {
    if (const size_t index = Index(cell); index != entries_.size()) return entries_[index].second;
    const auto at = LowerBound(cell);
    const size_t index = static_cast<size_t>(at - entries_.cbegin());
    entries_.insert(at, value_type{cell, Block()});
    // With x = 0 and 2 held, inserting x = 1 gives index 1: the new cell gets place 2 and the
    // shifted one 3.
    Renumber(index);
    return entries_[index].second;
}

void DiggingCellMap::erase(const_iterator at) {
    const size_t index = static_cast<size_t>(at - entries_.cbegin());
    // Renumber writes only surviving entries, so without this the erased cell would still read as
    // taken.
    Unmark(at->first);
    entries_.erase(at);
    Renumber(index);
}

size_t DiggingCellMap::erase(const glm::ivec3& cell) {
    const auto at = find(cell);
    if (at == entries_.end()) return 0;
    erase(at);
    return 1;
}

void DiggingCellMap::clear() {
    // Zeroes just the taken cells, while the list still names them.
    for (const value_type& entry : entries_) Unmark(entry.first);
    entries_.clear();
}

}  // namespace stratum
