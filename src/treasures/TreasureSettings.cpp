/*
 * Turns the "treasures" section of a data document into checked settings and hands the values to
 * the managers that use them. Load and Parse differ in where the document comes from; both end in
 * Read, which returns either the document's errors or the filled settings. CheckModels is a
 * separate check over level data, and the two Apply overloads copy the loaded values onto live
 * objects.
 */
#include "treasures/TreasureSettings.h"

#include <fmt/format.h>

#include "engine/data/DataDocument.h"
#include "engine/data/DataNode.h"
#include "level/LevelDataLoader.h"
#include "treasures/CrushingManager.h"
#include "treasures/TreasureManager.h"
#include "treasures/TreasureModels.h"

namespace stratum {

namespace {

using engine::DataNode;
using engine::FloatRange;
using engine::IntRange;

// Reading goes on past a bad field; the document is asked about failure once, at the end, so one
// run can report several mistakes.
engine::DataResult<TreasureSettings> Read(const engine::DataDocument& document) {
    TreasureSettings settings;
    const DataNode root = document.Root();
    root.ExpectObject();
    const DataNode section = root.Field("treasures");
    if (section.ExpectObject({"flyTime", "speedRotate", "categories"})) {
        settings.flyTime = section.GetFloat("flyTime", FloatRange::Above(0.0));
        settings.speedRotate = section.GetFloat("speedRotate", FloatRange::Above(0.0));
        const DataNode list = section.Field("categories");
        // The count is checked just when the list itself read well, so a list that has already
        // failed does not also get a complaint about its length.
        const std::vector<DataNode> categories = list.AsArray();
        // One entry per exhibit: the part counts of the levels' treasures
        // are checked against the same four categories.
        if (!list.Failed() && categories.size() != static_cast<size_t>(TreasureModels::CategoryCount))
            list.Fail("must list exactly 4 categories, one per exhibit");
        for (const DataNode& node : categories) {
            TreasureCategorySettings category;
            if (node.ExpectObject({"name", "income", "timeAccumulation"})) {
                category.name = node.GetString("name");
                // An entry that has already failed is not also reported as having an empty name.
                if (!node.Failed() && category.name.empty()) node.Field("name").Fail("must not be empty");
                // Zero income is allowed, and the upper bound still fits a 32-bit int.
                category.income = node.GetInt("income", IntRange::Between(0, 1'000'000'000));
                // At least a second between collections.
                category.timeAccumulation = node.GetInt("timeAccumulation", IntRange::Between(1, 365 * 24 * 3600));
            }
            // Added even when the entry failed its checks and kept its defaults; the return of
            // errors below keeps such a list from reaching a caller.
            settings.categories.push_back(std::move(category));
        }
    }
    if (document.Failed()) return document.Errors();
    return settings;
}

}  // namespace

engine::DataResult<TreasureSettings> TreasureSettings::Load(const std::filesystem::path& gameFile) {
    return Read(engine::DataDocument::Load(gameFile));
}

engine::DataResult<TreasureSettings> TreasureSettings::Parse(std::string_view text, const std::string& fileName) {
    return Read(engine::DataDocument::Parse(text, fileName));
}

// Stops at the first mismatch, taking the set's levels in order and the endless level last. No
// value means that each model matched.
std::optional<engine::DataError> TreasureSettings::CheckModels(const LevelSet& set,
                                                               const std::filesystem::path& assetsDir) {
    auto check = [&](const LevelData& level) -> std::optional<engine::DataError> {
        for (size_t i = 0; i < level.treasuresParts.size(); ++i) {
            const BuriedTreasure& t = level.treasuresParts[i];
            const std::string expected = TreasureModels::ModelId(t.indexCategory, t.indexPart);
            if (t.model == expected) continue;
            return engine::DataError{LevelDataLoader::LevelFilePath(assetsDir, level.name).generic_string(),
                                     fmt::format("treasuresParts[{}].model", i),
                                     fmt::format("must be \"{}\", the model of category {} part {}", expected,
                                                 t.indexCategory, t.indexPart)};
        }
        return std::nullopt;
    };
    for (const LevelData& level : set.levels)
        if (auto error = check(level)) return error;
    return check(set.endlessLevel);
}

void TreasureSettings::Apply(TreasureManager& manager) const {
    // Stops at the shorter of the two lists: four settings against two existing categories change
    // those two and create none.
    for (size_t i = 0; i < manager.categories.size() && i < categories.size(); ++i) {
        manager.categories[i].income = categories[i].income;
        manager.categories[i].timeAccumulation = categories[i].timeAccumulation;
    }
}

void TreasureSettings::Apply(CrushingManager& crushing) const { crushing.flyTime = flyTime; }

}  // namespace stratum
