// Loads and checks the level designer data: the "level" section of
// assets/game.json and the level files assets/levels/NAME.json. Every field is
// checked; every problem comes back as an error naming the file, the
// field and the rule, and nothing of an invalid file is returned. Nothing
// here throws or logs: the caller decides what a failure means (at start-up
// the game reports it and starts no scene).
#pragma once

#include "engine/data/DataError.h"
#include "engine/data/DataResult.h"
#include "level/LevelData.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stratum {

class LevelDataLoader {
public:
    // The saved line format holds this many cells along z.
    static constexpr int MaxSizeY = 31;
    // Limits that keep a typo from asking for gigabytes of grid.
    static constexpr int MaxSizeX = 64;
    static constexpr int MaxTotalHeight = 1000;
    // Caps past which a purchase would change nothing. A cap of m offers
    // levels up to m - 1: the speed formula (1 - 0.023 L seconds per unit)
    // is last positive at level 43, so a cap of 44; critical chance is L
    // percent, 100 at level 100.
    static constexpr int MaxSpeedCap = 44;
    static constexpr int MaxCriticalChanceCap = 101;

    // The "level" section of a game tuning file; other sections are ignored.
    static engine::DataResult<LevelGeneratorData> LoadGeneratorData(const std::filesystem::path& gameFile);
    static engine::DataResult<LevelGeneratorData> ParseGeneratorData(std::string_view text,
                                                                     const std::string& fileName);

    // One level file, checked against the grid `size` and the treasure
    // catalogue. The level's name is the file's stem.
    static engine::DataResult<LevelData> LoadLevel(const std::filesystem::path& levelFile, glm::ivec2 size,
                                                   const TreasureCatalogue& catalogue = TreasureCatalogue::Default());
    // The same from text; `fileName` names it in errors and gives the level's name.
    static engine::DataResult<LevelData> ParseLevel(std::string_view text, const std::string& fileName,
                                                    glm::ivec2 size,
                                                    const TreasureCatalogue& catalogue = TreasureCatalogue::Default());

    // assetsDir/game.json's level section and every level it names.
    static engine::DataResult<LevelSet> LoadLevelSet(const std::filesystem::path& assetsDir,
                                                     const TreasureCatalogue& catalogue = TreasureCatalogue::Default());

    // LoadLevelSet, then every other .json file in assetsDir/levels (a level
    // not yet in the story list is still designer data): every problem of
    // every file, in file order. Empty when all is well.
    static std::vector<engine::DataError> Validate(const std::filesystem::path& assetsDir,
                                                   const TreasureCatalogue& catalogue = TreasureCatalogue::Default());

    static std::filesystem::path GameFilePath(const std::filesystem::path& assetsDir);
    static std::filesystem::path LevelFilePath(const std::filesystem::path& assetsDir, std::string_view name);
};

}  // namespace stratum
