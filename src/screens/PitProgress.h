// The main screen's "where am I": the pit's name and how far down the diggers
// work, "Meadow · row 7 of 12" in a story level (rows counted from the top)
// and "The Deep · stratum 12" in the endless one. Follows the level
// generator every frame and rewrites the text only when it changes.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace stratum {

class LevelGenerator;
struct LevelData;

class PitProgress : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    // Found in the scene when not set.
    engine::Ref<LevelGenerator> generator;

    // "CrystalCaves" reads "Crystal Caves".
    static std::string DisplayName(const std::string& levelName);
    // The line for a level whose working row is `row` (counted up from 0);
    // `stratum` above 0 is the endless level's depth.
    static std::string Describe(const LevelData& level, int stratum, int row);

    void LateUpdate() override;

private:
    int shownRow_ = -1;
    int shownStratum_ = -1;
    std::string shownLevel_;
};

}  // namespace stratum
