// The endless level one stratum deeper: what its file's "strata" section makes
// of the level for a given round. A plain query, so a test or the validator
// needs no World.
#pragma once

#include "level/LevelData.h"

namespace stratum {

class Strata {
public:
    // Block health never grows past this (a cell's health is a 32-bit int
    // and the bombs and lightning subtract from it).
    static constexpr int MaxHealth = 1'000'000'000;
    // Caps that no stratum raises past what a purchase can still change.
    static constexpr int MaxCriticalChanceCap = 101;

    // `level` as stratum `stratum` (1 = the file's own values, returned as
    // they are; below 1 counts as 1). Without strata data the level stays
    // the same at every depth. The name (the save key) never changes.
    static LevelData ForStratum(const LevelData& level, int stratum);

    // One layer's block health at `stratum`.
    static int Health(int health, float growth, int stratum);
};

}  // namespace stratum
