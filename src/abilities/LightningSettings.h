// The lightning's designer values, the "lightning" section of
// assets/game.json: how long one grant of the lightning bonus lasts. Checked
// once; an error names the file, the field and the rule.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/DataResult.h"

namespace stratum {

struct LightningSettings {
    // Game seconds of lightning one grant (the main screen's ad button) adds.
    int secondsBonus = 30;

    static engine::DataResult<LightningSettings> Load(const std::filesystem::path& gameFile);
    static engine::DataResult<LightningSettings> Parse(std::string_view text, const std::string& fileName);
};

}  // namespace stratum
