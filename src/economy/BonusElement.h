// One queued grant of a timed bonus: the multiplier it applies and how long it
// has left.
#pragma once

namespace stratum {

struct BonusElement {
    float value = 1.0f;  // the multiplier (1 for the clock and the lightning)
    float timer = 0.0f;  // real seconds left

    // Grants of the same value extend one another; the time left plays no part.
    bool Equals(const BonusElement& other) const;
    friend bool operator==(const BonusElement& a, const BonusElement& b) { return a.Equals(b); }
};

}  // namespace stratum
