#include "level/DiggingCellMap.h"

#include <algorithm>

namespace stratum {

void DiggingCellMap::Resize(int sizeX, int sizeY, int sizeZ) {
    taken_ = Grid3<bool>(std::max(sizeX, 0), std::max(sizeY, 0), std::max(sizeZ, 0), false);
    for (const value_type& entry : entries_) Mark(entry.first, true);
}

size_t DiggingCellMap::Search(const glm::ivec3& cell) const {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), cell,
                                     [](const value_type& e, const glm::ivec3& c) { return CellLess{}(e.first, c); });
    if (at == entries_.end() || at->first != cell) return entries_.size();
    return static_cast<size_t>(at - entries_.begin());
}

DiggingCellMap::iterator DiggingCellMap::find(const glm::ivec3& cell) {
    if (taken_.Contains(cell) && !taken_.Get(cell)) return entries_.end();
    return entries_.begin() + static_cast<std::ptrdiff_t>(Search(cell));
}

DiggingCellMap::const_iterator DiggingCellMap::find(const glm::ivec3& cell) const {
    if (taken_.Contains(cell) && !taken_.Get(cell)) return entries_.end();
    return entries_.begin() + static_cast<std::ptrdiff_t>(Search(cell));
}

DiggingCellMap::Block& DiggingCellMap::operator[](const glm::ivec3& cell) {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), cell,
                                     [](const value_type& e, const glm::ivec3& c) { return CellLess{}(e.first, c); });
    if (at != entries_.end() && at->first == cell) return at->second;
    Mark(cell, true);
    return entries_.insert(at, value_type{cell, Block()})->second;
}

void DiggingCellMap::erase(const_iterator at) {
    Mark(at->first, false);
    entries_.erase(at);
}

size_t DiggingCellMap::erase(const glm::ivec3& cell) {
    const auto at = find(cell);
    if (at == entries_.end()) return 0;
    erase(at);
    return 1;
}

void DiggingCellMap::clear() {
    for (const value_type& entry : entries_) Mark(entry.first, false);
    entries_.clear();
}

}  // namespace stratum
