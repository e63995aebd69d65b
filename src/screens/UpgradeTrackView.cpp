/*
 * Keeps one price and the last drawn state of a button. Changed() records before it answers, so a
 * caller told true must redraw at once: the same question asked again gets false.
 */
#include "screens/UpgradeTrackView.h"

namespace stratum {

const Number& UpgradeTrackView::Price(int level, Number (*price)()) {
    if (!priced_ || pricedLevel_ != level) {
        price_ = price();
        pricedLevel_ = level;
        priced_ = true;
    }
    return price_;
}

bool UpgradeTrackView::Changed(int level, int cap, bool possible) {
    const bool changed = !shown_ || level_ != level || cap_ != cap || possible_ != possible;
    shown_ = true;
    level_ = level;
    cap_ = cap;
    possible_ = possible;
    return changed;
}

void UpgradeTrackView::Forget() {
    priced_ = false;
    shown_ = false;
}

}  // namespace stratum
