// The treasure collection's designer values, the "treasures" section of
// assets/game.json: the flight time, how fast a drag turns an exhibit, and
// per category (in category order, one per exhibit) its name, income and
// income period. Checked once; an error names the file, the field and the rule.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/DataResult.h"
#include "level/LevelData.h"

namespace stratum {

class CrushingManager;
class TreasureManager;

struct TreasureCategorySettings {
    std::string name;
    int income = 100;            // money per collection
    int timeAccumulation = 120;  // real seconds between collections
};

struct TreasureSettings {
    float flyTime = 0.5f;       // real seconds of a found part's flight
    float speedRotate = 360.0f;  // degrees per screen width of drag
    std::vector<TreasureCategorySettings> categories;

    static engine::DataResult<TreasureSettings> Load(const std::filesystem::path& gameFile);
    static engine::DataResult<TreasureSettings> Parse(std::string_view text, const std::string& fileName);

    // Each buried treasure's model must be the part it records, so what
    // flies to the camera is what lands in the gallery.
    static std::optional<engine::DataError> CheckModels(const LevelSet& set, const std::filesystem::path& assetsDir);

    // Income values onto the manager's categories (which must exist already).
    void Apply(TreasureManager& manager) const;
    void Apply(CrushingManager& crushing) const;
};

}  // namespace stratum
