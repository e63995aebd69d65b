// Counts the changes that can alter what a UI canvas draws other than its
// layout (which the LayoutEpoch counts): a widget's colour, text, sprite or
// fill, an opacity, a button's state, an object shown or hidden, a drawing
// component added, removed, enabled or disabled. The UI renderer keeps a
// canvas's triangles while both counts stand still. One count for the
// process, like the LayoutEpoch: a change costs an increment and no walk.
#pragma once

#include <cstdint>

namespace engine {

class DrawEpoch {
public:
    static uint64_t Current() { return value_; }
    static void Advance() { ++value_; }

private:
    static inline uint64_t value_ = 1;
};

}  // namespace engine
