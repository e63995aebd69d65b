#include "abilities/LightningSettings.h"

#include "engine/data/DataDocument.h"
#include "engine/data/DataNode.h"

namespace stratum {

namespace {

engine::DataResult<LightningSettings> Read(const engine::DataDocument& document) {
    LightningSettings settings;
    const engine::DataNode root = document.Root();
    root.ExpectObject();
    const engine::DataNode section = root.Field("lightning");
    // A grant of no time would start the bonus and end it in the same
    // frame: one strike for an ad, and no tap ever strikes.
    if (section.ExpectObject({"secondsBonus"}))
        settings.secondsBonus = section.GetInt("secondsBonus", engine::IntRange::Between(1, 24 * 3600));
    if (document.Failed()) return document.Errors();
    return settings;
}

}  // namespace

engine::DataResult<LightningSettings> LightningSettings::Load(const std::filesystem::path& gameFile) {
    return Read(engine::DataDocument::Load(gameFile));
}

engine::DataResult<LightningSettings> LightningSettings::Parse(std::string_view text, const std::string& fileName) {
    return Read(engine::DataDocument::Parse(text, fileName));
}

}  // namespace stratum
