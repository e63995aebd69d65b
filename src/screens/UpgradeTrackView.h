// What one upgrade button last showed: its track's level, the level's cap
// and whether the money sufficed, with the price for that level. The money
// moves with nearly every destroyed block, but a button's picture (sprite,
// cost text, lock, gain and level texts) changes only when one of those
// three does, so a refresh asks Changed() and writes its widgets only then.
// A price past the designer's groups takes a power; it is worked out once
// per level. Plain object, held by the screen that shows the button.
#pragma once

#include "core/Number.h"

namespace stratum {

class UpgradeTrackView {
public:
    // The price at `level`; `price` (which reads the track's current level)
    // is asked only when the level differs from the one last priced.
    const Number& Price(int level, Number (*price)());
    // Records what the button shows now; true when it differs from what it
    // showed last, or when nothing was recorded since Forget().
    bool Changed(int level, int cap, bool possible);
    // The next Changed() answers true and the next Price() asks again.
    void Forget();

private:
    bool priced_ = false;
    int pricedLevel_ = 0;
    Number price_;

    bool shown_ = false;
    int level_ = 0;
    int cap_ = 0;
    bool possible_ = false;
};

}  // namespace stratum
