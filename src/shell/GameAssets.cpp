/*
 * Reads the designer data into one GameAssets and finds the folder it lives in. Load hands each
 * section's result to Take, which stores the value or merges its errors, so a single failed
 * section makes the whole load fail but hides no other section's problems. Validate starts from
 * Load's errors, adds those of the level loader without repeats, and finishes with Warnings, which
 * loads what it needs afresh and so works even when Load fails. FindFolder tries the environment
 * variable first and then leaves the search to FindIn over the list from Places.
 */
#include "shell/GameAssets.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/app/AppFolders.h"

#include "engine/data/DataDocument.h"
#include "level/LevelDataLoader.h"
#include "level/LevelWarnings.h"

namespace stratum {
namespace {

// Opens the game file for itself, as LoadLinks does, so either section can fail without the other.
// Problems gather in `doc` while fields are read, which is why it is asked twice: once after
// loading, once after the fields.
engine::DataResult<SaveSettings> LoadSaveSettings(const std::filesystem::path& gameFile) {
    engine::DataDocument doc = engine::DataDocument::Load(gameFile);
    if (doc.Failed()) return doc.Errors();
    engine::DataNode section = doc.Root().Field("save");
    SaveSettings settings;
    if (section.ExpectObject({"nameProject", "isBanSave"})) {
        settings.nameProject = section.GetString("nameProject");
        settings.isBanSave = section.GetBool("isBanSave");
    }
    if (doc.Failed()) return doc.Errors();
    return settings;
}

// Letters, digits and underscores in dot-separated parts, each starting with
// a letter, at least two parts: what a store accepts as a package name.
bool IsPackageIdentifier(const std::string& id) {
    // `start` means a letter must come next, and `parts` grows when that letter arrives. "a.b2"
    // ends with parts 2 and start false and passes. "a..b" fails at the second dot, "a.2b" at the
    // digit, "a." at the end because start is still true, and "a" because it has one part. An
    // empty id fails too, as start never clears.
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
    // A byte beyond ASCII fails whichever way the platform signs char: negative it falls below the
    // space, positive it lies above '~'.
    for (const char c : link)
        if (c <= ' ' || c > '~' || c == '"' || c == '\\' || c == '`') return false;
    return true;
}

engine::DataResult<LinkSettings> LoadLinks(const std::filesystem::path& gameFile) {
    engine::DataDocument doc = engine::DataDocument::Load(gameFile);
    if (doc.Failed()) return doc.Errors();
    engine::DataNode section = doc.Root().Field("links");
    LinkSettings links;
    if (section.ExpectObject({"packageIdentifier", "moreGames", "privacyPolicy"})) {
        links.packageIdentifier = section.GetString("packageIdentifier");
        // The shape is checked when the field itself read well, so a field that has already failed
        // does not get a second message.
        if (!section.Field("packageIdentifier").Failed() && !IsPackageIdentifier(links.packageIdentifier))
            section.Field("packageIdentifier")
                .Fail("a package identifier: dot-separated parts of letters, digits and underscores, each "
                      "starting with a letter, at least two");
        // Both links obey one rule, so one loop serves them; the first letter of the field name
        // picks the member to fill, and a further field here would need a choice of its own.
        for (const char* field : {"moreGames", "privacyPolicy"}) {
            const std::string link = section.GetString(field);
            if (!section.Field(field).Failed() && !IsWebLink(link))
                section.Field(field).Fail("an http or https link without spaces, quotes or control characters");
            (field[0] == 'm' ? links.moreGames : links.privacyPolicy) = link;
        }
    }
    if (doc.Failed()) return doc.Errors();
    return links;
}

}  // namespace

namespace {

// Takes a section's value, or adds its problems to `errors`.
template <typename T>
void Take(engine::DataResult<T>&& result, T& into, std::vector<engine::DataError>& errors) {
    // On failure `into` keeps the value it had, so a caller that goes on must look at `errors`
    // before using it.
    if (result) {
        into = std::move(result).Value();
        return;
    }
    for (const engine::DataError& error : result.Errors())
        // A game file that cannot be parsed fails every section alike: say it once.
        if (std::find(errors.begin(), errors.end(), error) == errors.end()) errors.push_back(error);
}

}  // namespace

engine::DataResult<GameAssets> GameAssets::Load(const std::filesystem::path& assetsFolder) {
    GameAssets assets;
    assets.folder = assetsFolder;
    const std::filesystem::path gameFile = LevelDataLoader::GameFilePath(assetsFolder);
    // Every section is read even after one fails, so one run names every problem.
    std::vector<engine::DataError> errors;
    // Each loader opens the game file again by itself, which is why an unreadable file would bring
    // the same error many times if Take did not drop repeats.
    Take(LoadSaveSettings(gameFile), assets.save, errors);
    Take(LoadLinks(gameFile), assets.links, errors);
    auto levels = LevelDataLoader::LoadLevelSet(assetsFolder);
    // Noted before the result is moved from, so the test below does not rest on a moved-from
    // object.
    const bool levelsRead = levels.Ok();
    Take(std::move(levels), assets.levels, errors);
    // The model check and the economy both take the level set as input. With no levels read they
    // are skipped, since they would be judging an empty set.
    if (levelsRead) {
        if (auto error = TreasureSettings::CheckModels(assets.levels, assetsFolder)) errors.push_back(*error);
        Take(EconomyData::Load(gameFile, assets.levels), assets.economy, errors);
    }
    Take(ProgressionData::Load(gameFile), assets.progression, errors);
    Take(TreasureSettings::Load(gameFile), assets.treasures, errors);
    Take(LightningSettings::Load(gameFile), assets.lightning, errors);
    Take(ServicesData::Load(gameFile), assets.services, errors);
    Take(RewardData::Load(gameFile), assets.rewards, errors);
    Take(LongGameData::Load(gameFile), assets.longGame, errors);
    Take(ScreenData::Load(gameFile), assets.screens, errors);
    // A partly filled GameAssets never leaves this method: one error in any section returns the
    // errors instead.
    if (!errors.empty()) return errors;
    return assets;
}

std::vector<engine::DataError> GameAssets::Warnings(const std::filesystem::path& assetsFolder) {
    std::vector<engine::DataError> warnings;
    const std::filesystem::path gameFile = LevelDataLoader::GameFilePath(assetsFolder);
    // Levels are loaded against the generator's size, so without generator data there is nothing
    // to check them with and the list comes back empty.
    const auto generator = LevelDataLoader::LoadGeneratorData(gameFile);
    if (!generator) return warnings;
    // Every level file that loads on its own, drafts too, whatever else fails.
    std::vector<std::filesystem::path> files;
    // The error_code forms of the iterator's constructor and increment do not throw on a missing
    // or unreadable folder; the loop just ends, with the files found so far.
    std::error_code error;
    for (std::filesystem::directory_iterator it(assetsFolder / "levels", error), end; !error && it != end;
         it.increment(error))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // A directory is listed in no set order; sorting keeps the warnings in the same order from run
    // to run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
        if (const auto level = LevelDataLoader::LoadLevel(file, generator.Value().size)) {
            const auto more = LevelWarnings::Check(level.Value(), file.generic_string());
            warnings.insert(warnings.end(), more.begin(), more.end());
        }
    if (const auto levels = LevelDataLoader::LoadLevelSet(assetsFolder))
        if (const auto economy = EconomyData::Load(gameFile, levels.Value())) {
            const auto more = EconomyData::Warnings(economy.Value().coefficients, gameFile.generic_string());
            // Put at the front, so the price warnings come before those of the level files.
            warnings.insert(warnings.begin(), more.begin(), more.end());
        }
    return warnings;
}

engine::DataReport GameAssets::Validate(const std::filesystem::path& assetsFolder) {
    engine::DataReport report;
    // Load's value is dropped here; what counts is the list of errors.
    if (auto result = Load(assetsFolder); !result) report.errors = result.Errors();
    // Level files the story list does not name are checked too; the named
    // ones have already spoken.
    for (const engine::DataError& error : LevelDataLoader::Validate(assetsFolder))
        if (std::find(report.errors.begin(), report.errors.end(), error) == report.errors.end())
            report.errors.push_back(error);
    report.warnings = Warnings(assetsFolder);
    return report;
}

std::vector<std::filesystem::path> GameAssets::Places(const std::filesystem::path& executableFolder) {
    std::vector<std::filesystem::path> places;
    // An empty path means the executable's folder is not known. Joining "assets" to it would give
    // a path relative to the working directory, so both places are left out.
    if (!executableFolder.empty()) {
        places.push_back(executableFolder / "assets");
        // Normalised as text, without touching the disk: /opt/game/bin gives
        // /opt/game/share/stratum, which also reads better in FindIn's message.
        places.push_back((executableFolder / ".." / "share" / "stratum").lexically_normal());
    }
#ifdef STRATUM_SOURCE_ASSETS
    places.emplace_back(STRATUM_SOURCE_ASSETS);
#endif
    return places;
}

std::optional<std::filesystem::path> GameAssets::FindFolder(std::string& problem) {
    // A variable that is set but empty counts as unset. A value that is set wins without a look
    // for game.json, so a mistyped folder is not quietly replaced by another place.
    if (const char* env = std::getenv("STRATUM_ASSETS"); env && *env) return std::filesystem::path(env);
    return FindIn(Places(engine::AppFolders::ExecutableFolder()), problem);
}

std::optional<std::filesystem::path> GameAssets::FindIn(const std::vector<std::filesystem::path>& places,
                                                        std::string& problem) {
    std::string tried;
    for (const std::filesystem::path& place : places) {
        std::error_code error;
        // With an error_code, a place that is missing or cannot be read gives false and the search
        // moves on instead of throwing.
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
    // The problem text is dropped, because this method answers with a path in every case; the
    // fallback below may hold no game.json.
    if (auto found = FindFolder(problem)) return *found;
#ifdef STRATUM_SOURCE_ASSETS
    return STRATUM_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

}  // namespace stratum
