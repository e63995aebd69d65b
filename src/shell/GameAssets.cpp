#include "shell/GameAssets.h"

#include <cstdlib>

#include "engine/data/DataDocument.h"
#include "level/LevelDataLoader.h"

namespace stratum {
namespace {

engine::DataResult<SaveSettings> LoadSaveSettings(const std::filesystem::path& gameFile) {
    engine::DataDocument doc = engine::DataDocument::Load(gameFile);
    if (doc.Failed()) return doc.Error();
    engine::DataNode section = doc.Root().Field("save");
    SaveSettings settings;
    if (section.ExpectObject({"nameProject", "isBanSave"})) {
        settings.nameProject = section.GetString("nameProject");
        settings.isBanSave = section.GetBool("isBanSave");
    }
    if (doc.Failed()) return doc.Error();
    return settings;
}

}  // namespace

engine::DataResult<GameAssets> GameAssets::Load(const std::filesystem::path& assetsFolder) {
    GameAssets assets;
    assets.folder = assetsFolder;
    auto save = LoadSaveSettings(LevelDataLoader::GameFilePath(assetsFolder));
    if (!save) return save.Error();
    assets.save = save.Value();
    auto levels = LevelDataLoader::LoadLevelSet(assetsFolder);
    if (!levels) return levels.Error();
    assets.levels = std::move(levels.Value());
    if (auto error = TreasureSettings::CheckModels(assets.levels, assetsFolder)) return *error;
    const std::filesystem::path gameFile = LevelDataLoader::GameFilePath(assetsFolder);
    auto economy = EconomyData::Load(gameFile, assets.levels);
    if (!economy) return economy.Error();
    assets.economy = std::move(economy.Value());
    auto progression = ProgressionData::Load(gameFile);
    if (!progression) return progression.Error();
    assets.progression = std::move(progression.Value());
    auto treasures = TreasureSettings::Load(gameFile);
    if (!treasures) return treasures.Error();
    assets.treasures = std::move(treasures.Value());
    auto services = ServicesData::Load(gameFile);
    if (!services) return services.Error();
    assets.services = std::move(services.Value());
    auto rewards = RewardData::Load(gameFile);
    if (!rewards) return rewards.Error();
    assets.rewards = std::move(rewards.Value());
    return assets;
}

std::optional<engine::DataError> GameAssets::Validate(const std::filesystem::path& assetsFolder) {
    // Level files the story list does not name are checked too.
    if (auto error = LevelDataLoader::Validate(assetsFolder)) return error;
    auto result = Load(assetsFolder);
    if (result) return std::nullopt;
    return result.Error();
}

std::filesystem::path GameAssets::DefaultFolder() {
    if (const char* env = std::getenv("STRATUM_ASSETS"); env && *env) return env;
    if (std::filesystem::is_directory("assets")) return "assets";
#ifdef STRATUM_SOURCE_ASSETS
    return STRATUM_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

}  // namespace stratum
