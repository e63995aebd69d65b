// Every piece of designer data the game needs, loaded and checked once at
// start-up. Each error names the file, the field and the rule; the game then
// starts no scene and writes nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/DataReport.h"
#include "engine/data/DataResult.h"
#include "abilities/LightningSettings.h"
#include "economy/EconomyData.h"
#include "economy/LongGameData.h"
#include "economy/ProgressionData.h"
#include "level/LevelData.h"
#include "treasures/TreasureSettings.h"
#include "screens/RewardData.h"
#include "screens/ScreenData.h"
#include "services/ServicesData.h"

namespace stratum {

// The saved-keys object's designer fields.
struct SaveSettings {
    std::string nameProject;
    bool isBanSave = false;
};

// The settings window's links: the store page is built from the package
// identifier; the other two are opened as they stand.
struct LinkSettings {
    std::string packageIdentifier;
    std::string moreGames;
    std::string privacyPolicy;
};

struct GameAssets {
    std::filesystem::path folder;
    SaveSettings save;
    LinkSettings links;
    LevelSet levels;
    EconomyData economy;
    ProgressionData progression;
    TreasureSettings treasures;
    LightningSettings lightning;
    ServicesData services;
    RewardData rewards;  // reward windows and shop offers
    LongGameData longGame;  // money sinks, earnings while away, the fresh start
    ScreenData screens;  // the main screen's offers and gift, the screen manager's timings

    // The fonts the UI draws its text with, shipped with the designer data.
    std::filesystem::path RegularFont() const { return folder / "fonts" / "DejaVuSans.ttf"; }
    std::filesystem::path BoldFont() const { return folder / "fonts" / "DejaVuSans-Bold.ttf"; }

    // Every section is read; the result holds every problem of every file.
    static engine::DataResult<GameAssets> Load(const std::filesystem::path& assetsFolder);
    // Data that is legal but probably not what the designer meant: each
    // level file that loads on its own, and the upgrade prices when they load.
    static std::vector<engine::DataError> Warnings(const std::filesystem::path& assetsFolder);
    // The same checks, for `stratum validate`, with level files outside the
    // story list too, then the warnings.
    static engine::DataReport Validate(const std::filesystem::path& assetsFolder);
    // Where the designer data is looked for, in order, after $STRATUM_ASSETS:
    // `assets` beside the executable, ../share/stratum from it (an installed
    // game), the checkout the build came from.
    static std::vector<std::filesystem::path> Places(const std::filesystem::path& executableFolder);
    // $STRATUM_ASSETS as it stands, else the first place holding game.json;
    // else nothing, and `problem` names the places and the ways to say where.
    static std::optional<std::filesystem::path> FindFolder(std::string& problem);
    // The first of `places` holding game.json; else nothing, and `problem`
    // names them and the ways to say where.
    static std::optional<std::filesystem::path> FindIn(const std::vector<std::filesystem::path>& places,
                                                       std::string& problem);
    // FindFolder's answer, else the checkout's folder (benchmarks).
    static std::filesystem::path DefaultFolder();
};

}  // namespace stratum
