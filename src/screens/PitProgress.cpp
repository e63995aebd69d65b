/*
 * Turns the generator's current level and working row into one line of text. LateUpdate compares
 * row, stratum and name with the set last written and, on a change, passes them to Describe, which
 * spaces the name through DisplayName.
 */
#include "screens/PitProgress.h"

#include <cctype>

#include <fmt/format.h>

#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "level/LevelData.h"
#include "level/LevelGenerator.h"

namespace stratum {

std::string PitProgress::DisplayName(const std::string& levelName) {
    std::string shown;
    for (size_t i = 0; i < levelName.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(levelName[i]);
        // A run of capitals stays together: "PitABC" gives "Pit ABC".
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(levelName[i - 1]))) shown += ' ';
        shown += static_cast<char>(c);
    }
    return shown;
}

std::string PitProgress::Describe(const LevelData& level, int stratum, int row) {
    const std::string name = DisplayName(level.name);
    if (stratum > 0) return fmt::format("{} \u00b7 stratum {}", name, stratum);
    const int rows = level.TotalHeight();
    // Row 5 of 12 counted from the bottom reads "row 7 of 12", and row 0 reads "row 12 of 12".
    return fmt::format("{} \u00b7 row {} of {}", name, rows - row, rows);
}

void PitProgress::LateUpdate() {
    if (!generator) generator = engine::FindObjectOfType<LevelGenerator>();
    const LevelGenerator* level = generator.Get();
    engine::Text* text = label.Get();
    const LevelData* data = level ? level->CurrentLevel() : nullptr;
    if (!text || !data) return;
    const int row = level->GetLastLevel();
    // Levels outside the story have a negative index; a story level passes 0, so Describe counts
    // rows.
    const int stratum = level->StoryIndexOf(*data) < 0 ? level->Stratum() : 0;
    if (row == shownRow_ && stratum == shownStratum_ && data->name == shownLevel_) return;
    shownRow_ = row;
    shownStratum_ = stratum;
    shownLevel_ = data->name;
    text->text = Describe(*data, stratum, row);
}

}  // namespace stratum
