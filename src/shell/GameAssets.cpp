#include "shell/GameAssets.h"

#include "engine/app/AppFolders.h"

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

// Letters, digits and underscores in dot-separated parts, each starting with
// a letter, at least two parts: what a store accepts as a package name.
bool IsPackageIdentifier(const std::string& id) {
    size_t parts = 0;
    bool start = true;
    for (const char c : id) {
        if (c == '.') {
            if (start) return false;
            start = true;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (start) {
            if (!letter) return false;
            ++parts;
            start = false;
        } else if (!letter && !digit && c != '_') {
            return false;
        }
    }
    return !start && parts >= 2;
}

// A web link: https or http, printable ASCII without spaces, so it reaches
// the system's opener as one harmless argument.
bool IsWebLink(const std::string& link) {
    if (link.rfind("https://", 0) != 0 && link.rfind("http://", 0) != 0) return false;
    if (link.find("://") + 3 >= link.size()) return false;
    for (const char c : link)
        if (c <= ' ' || c > '~' || c == '"' || c == '\\' || c == '`') return false;
    return true;
}

engine::DataResult<LinkSettings> LoadLinks(const std::filesystem::path& gameFile) {
    engine::DataDocument doc = engine::DataDocument::Load(gameFile);
    if (doc.Failed()) return doc.Error();
    engine::DataNode section = doc.Root().Field("links");
    LinkSettings links;
    if (section.ExpectObject({"packageIdentifier", "moreGames", "privacyPolicy"})) {
        links.packageIdentifier = section.GetString("packageIdentifier");
        if (!doc.Failed() && !IsPackageIdentifier(links.packageIdentifier))
            section.Field("packageIdentifier")
                .Fail("a package identifier: dot-separated parts of letters, digits and underscores, each "
                      "starting with a letter, at least two");
        for (const char* field : {"moreGames", "privacyPolicy"}) {
            const std::string link = section.GetString(field);
            if (!doc.Failed() && !IsWebLink(link))
                section.Field(field).Fail("an http or https link without spaces, quotes or control characters");
            (field[0] == 'm' ? links.moreGames : links.privacyPolicy) = link;
        }
    }
    if (doc.Failed()) return doc.Error();
    return links;
}

}  // namespace

engine::DataResult<GameAssets> GameAssets::Load(const std::filesystem::path& assetsFolder) {
    GameAssets assets;
    assets.folder = assetsFolder;
    auto save = LoadSaveSettings(LevelDataLoader::GameFilePath(assetsFolder));
    if (!save) return save.Error();
    assets.save = save.Value();
    auto links = LoadLinks(LevelDataLoader::GameFilePath(assetsFolder));
    if (!links) return links.Error();
    assets.links = links.Value();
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
    auto lightning = LightningSettings::Load(gameFile);
    if (!lightning) return lightning.Error();
    assets.lightning = lightning.Value();
    auto services = ServicesData::Load(gameFile);
    if (!services) return services.Error();
    assets.services = std::move(services.Value());
    auto rewards = RewardData::Load(gameFile);
    if (!rewards) return rewards.Error();
    assets.rewards = std::move(rewards.Value());
    auto longGame = LongGameData::Load(gameFile);
    if (!longGame) return longGame.Error();
    assets.longGame = longGame.Value();
    auto screens = ScreenData::Load(gameFile);
    if (!screens) return screens.Error();
    assets.screens = screens.Value();
    return assets;
}

std::optional<engine::DataError> GameAssets::Validate(const std::filesystem::path& assetsFolder) {
    // Level files the story list does not name are checked too.
    if (auto error = LevelDataLoader::Validate(assetsFolder)) return error;
    auto result = Load(assetsFolder);
    if (result) return std::nullopt;
    return result.Error();
}

std::vector<std::filesystem::path> GameAssets::Places(const std::filesystem::path& executableFolder) {
    std::vector<std::filesystem::path> places;
    if (!executableFolder.empty()) {
        places.push_back(executableFolder / "assets");
        places.push_back((executableFolder / ".." / "share" / "stratum").lexically_normal());
    }
#ifdef STRATUM_SOURCE_ASSETS
    places.emplace_back(STRATUM_SOURCE_ASSETS);
#endif
    return places;
}

std::optional<std::filesystem::path> GameAssets::FindFolder(std::string& problem) {
    if (const char* env = std::getenv("STRATUM_ASSETS"); env && *env) return std::filesystem::path(env);
    return FindIn(Places(engine::AppFolders::ExecutableFolder()), problem);
}

std::optional<std::filesystem::path> GameAssets::FindIn(const std::vector<std::filesystem::path>& places,
                                                        std::string& problem) {
    std::string tried;
    for (const std::filesystem::path& place : places) {
        std::error_code error;
        if (std::filesystem::is_regular_file(place / "game.json", error)) return place;
        tried += (tried.empty() ? "" : ", ") + place.string();
    }
    problem = "no game data (game.json) in " + tried +
              "; give its folder with --assets DIR or STRATUM_ASSETS=DIR, or install the game so that it sits "
              "beside the executable (assets/) or in ../share/stratum";
    return std::nullopt;
}

std::filesystem::path GameAssets::DefaultFolder() {
    std::string problem;
    if (auto found = FindFolder(problem)) return *found;
#ifdef STRATUM_SOURCE_ASSETS
    return STRATUM_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

}  // namespace stratum
