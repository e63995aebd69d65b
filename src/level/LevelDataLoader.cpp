// Reading and checking the level designer data.
#include "level/LevelDataLoader.h"

#include "engine/data/DataDocument.h"
#include "engine/data/DataNode.h"
#include "level/Walkways.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <utility>
#include <vector>

namespace stratum {

namespace {

using engine::DataDocument;
using engine::DataError;
using engine::DataNode;
using engine::DataResult;
using engine::FloatRange;
using engine::IntRange;

// A level name is a file stem and a save key: no separators, no spaces.
bool IsLevelName(const std::string& name) {
    // The empty name needs its own test because all_of is true for an empty range. Characters are
    // compared by range instead of with std::isalnum, so the answer does not depend on the locale.
    // Dots and slashes are refused too, which keeps the path built by LevelFilePath directly
    // inside the levels folder.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Returns the text even when it was refused, so a caller has to ask node.Failed() before it
// compares the name with others. The failure recorded on the node is what makes the load return
// errors instead of data.
std::string ReadLevelName(const DataNode& node) {
    std::string name = node.AsString();
    if (!node.Failed() && !IsLevelName(name)) {
        node.Fail("must be a level name of letters, digits, '_' or '-'");
    }
    return name;
}

// A column (x, z) of the grid.
glm::ivec2 ReadColumn(const DataNode& node, glm::ivec2 size) {
    const glm::ivec2 point = node.AsPoint();
    // The point's y holds the z column and is therefore held against size.y. With the default size
    // of 10 by 10, 0 to 9 pass on both axes, and -1 or 10 is refused.
    if (!node.Failed() && (point.x < 0 || point.x >= size.x || point.y < 0 || point.y >= size.y)) {
        node.Fail(fmt::format("must lie inside the grid's columns (0 <= x < {}, 0 <= z < {})", size.x, size.y));
    }
    return point;
}

// A column (x, z) of the ground ring around the grid, where the walks run:
// over the pit a digger would stand on air once the cells below are dug.
glm::ivec2 ReadGroundColumn(const DataNode& node, glm::ivec2 size) {
    const glm::ivec2 point = node.AsPoint();
    const int r = Walkways::RingWidth;
    // Two tests make a ring: the point must be outside the grid, yet no more than r columns away
    // from it on either axis. With a size.x of 10 and an r of 2, x may run from -2 to 11, and the
    // corners of the ring count as ground.
    if (!node.Failed() && (Walkways::InGrid(point, size) || point.x < -r || point.y < -r ||
                           point.x >= size.x + r || point.y >= size.y + r)) {
        node.Fail(fmt::format("must lie on the ground around the pit, outside the grid's columns and at most {} "
                              "columns from them ({} <= x < {}, {} <= z < {})",
                              r, -r, size.x + r, -r, size.y + r));
    }
    return point;
}

// Serves both walks, since pathOut is also listed from the spawn side. The intermediate points
// must lie on the ground ring, while the stair point must be a grid column on the edge.
// `spawnRead` says whether `spawnPoint` holds a usable column; without one there is no walk to
// test.
CharacterPath ReadPath(const DataNode& node, glm::ivec2 size, glm::ivec2 spawnPoint, bool spawnRead) {
    CharacterPath path;
    node.ExpectObject({"intermediatePoints", "stairPoint"});
    if (node.Has("intermediatePoints")) {
        for (const DataNode& point : node.GetArray("intermediatePoints")) {
            path.intermediatePoints.push_back(ReadGroundColumn(point, size));
        }
    }
    const DataNode stair = node.Field("stairPoint");
    path.stairPoint = ReadColumn(stair, size);
    // The stairs stand against the pit wall, and the walk to them stays on
    // the ground: the diggers never cross the dug pit on air.
    if (!stair.Failed() && !Walkways::OnEdge(path.stairPoint, size))
        stair.Fail("must be a column on the grid's edge, against the pit wall");
    // The walk is tested as a whole because its points can each be on the ground while the line
    // between two of them cuts across the pit. It is skipped after a failure in the path, as a
    // refused column would bring a second, misleading message.
    if (spawnRead && !node.Failed()) {
        if (const auto over = Walkways::FirstColumnOverPit(spawnPoint, path, size))
            node.Fail(fmt::format("the walk from the spawn point to the stairs crosses the pit at column ({}, {}); "
                                  "it must stay on the ground around it",
                                  over->x, over->y));
    }
    return path;
}

LevelEnvironment ReadEnvironment(const DataNode& node, glm::ivec2 size) {
    LevelEnvironment environment;
    node.ExpectObject({"spawnPoint", "pathIn", "pathOut", "clockPosition"});
    // The spawn point is read before the paths because both are tested as walks that start there.
    // If it is refused, spawnRead turns that test off while the paths' own fields are still
    // checked.
    const DataNode spawn = node.Field("spawnPoint");
    environment.spawnPoint = ReadGroundColumn(spawn, size);
    const bool spawnRead = !spawn.Failed();
    environment.pathIn = ReadPath(node.Field("pathIn"), size, environment.spawnPoint, spawnRead);
    environment.pathOut = ReadPath(node.Field("pathOut"), size, environment.spawnPoint, spawnRead);
    environment.clockPosition = node.GetVec2("clockPosition");
    return environment;
}

LayerView ReadLayer(const DataNode& node) {
    LayerView layer;
    node.ExpectObject({"height", "minHealthBlock", "maxHealthBlock", "profit", "sideColor"});
    layer.height = node.GetInt("height", IntRange::AtLeast(1));
    layer.minHealthBlock = node.GetInt("minHealthBlock", IntRange::AtLeast(0));
    layer.maxHealthBlock = node.GetInt("maxHealthBlock", IntRange::AtLeast(0));
    // The bounds are compared only when both were read; otherwise a value nobody entered could
    // cause a second message. Equal bounds pass: 3 and 3 give blocks of health 3, 3 and 5 give 3
    // or 4, and 3 and 2 are refused.
    if (!node.Field("minHealthBlock").Failed() && !node.Field("maxHealthBlock").Failed() &&
        layer.maxHealthBlock < layer.minHealthBlock) {
        node.Field("maxHealthBlock")
            .Fail(fmt::format("must be at least minHealthBlock ({}); it is the exclusive upper bound",
                              layer.minHealthBlock));
    }
    const DataNode profit = node.Field("profit");
    profit.ExpectObject({"mainPart", "powerPart"});
    // Both parts have a floor of 0, so a layer may be entered with no profit but not with a
    // negative one.
    layer.profit = Number::Raw(profit.GetFloat("mainPart", FloatRange::AtLeast(0.0)),
                               profit.GetInt("powerPart", IntRange::AtLeast(0)));
    layer.sideColor = node.GetColor("sideColor");
    return layer;
}

// The shape decides which size field is required: halfExtents for a box, radius for a sphere. The
// other field keeps its struct default and must not appear in the file. The centre may be left out
// and is then the centre of the treasure's cell.
TreasureCollider ReadCollider(const DataNode& node) {
    TreasureCollider collider;
    node.ExpectObject({"shape", "center", "halfExtents", "radius"});
    const DataNode shape = node.Field("shape");
    const std::string shapeName = shape.AsString();
    collider.center = node.GetVec3Or("center", glm::vec3(0.0f));
    // Without a readable shape it is unknown which size field to ask for, and going on would reach
    // the last branch and report the shape a second time.
    if (node.Failed()) {
        return collider;
    }
    if (shapeName == "box") {
        collider.shape = TreasureColliderShape::Box;
        // A radius left over after a sphere was changed into a box is reported rather than
        // ignored, so the file cannot hold a size that has no effect. The sphere branch treats
        // halfExtents the same way.
        if (node.Has("radius")) {
            node.Field("radius").Fail("belongs to spheres, not boxes");
        }
        collider.halfExtents = node.GetVec3("halfExtents");
        // One extent of 0 is enough to refuse the box, since it would be flat. Negating the whole
        // "greater than 0" test also refuses a NaN, which would slip through a test for "<= 0".
        if (!node.Failed() && !(collider.halfExtents.x > 0.0f && collider.halfExtents.y > 0.0f &&
                                collider.halfExtents.z > 0.0f)) {
            node.Field("halfExtents").Fail("every half-extent must be greater than 0");
        }
    } else if (shapeName == "sphere") {
        collider.shape = TreasureColliderShape::Sphere;
        if (node.Has("halfExtents")) {
            node.Field("halfExtents").Fail("belongs to boxes, not spheres");
        }
        collider.radius = node.GetFloat("radius", FloatRange::Above(0.0));
    } else {
        shape.Fail("must be \"box\" or \"sphere\"");
    }
    return collider;
}

// `totalHeight` must be the sum of layers that were read without failure, as it bounds the
// treasure's row. That the cell is not taken by another treasure is checked by ReadLevel, which
// knows the whole list.
BuriedTreasure ReadTreasure(const DataNode& node, glm::ivec2 size, int totalHeight,
                            const TreasureCatalogue& catalogue) {
    BuriedTreasure treasure;
    node.ExpectObject({"position", "colliders", "indexCategory", "indexPart", "finalDistance", "model"});
    const DataNode position = node.Field("position");
    treasure.position = position.AsCell();
    const glm::ivec3 p = treasure.position;
    // Here y is the row and z is the column held against size.y, unlike the 2-D points. Layers of
    // 3 and 4 rows give a totalHeight of 7, so y may be 0 to 6.
    if (!position.Failed() &&
        (p.x < 0 || p.x >= size.x || p.y < 0 || p.y >= totalHeight || p.z < 0 || p.z >= size.y)) {
        position.Fail(fmt::format("must lie inside the level (0 <= x < {}, 0 <= y < {}, 0 <= z < {})", size.x,
                                  totalHeight, size.y));
    }
    for (const DataNode& collider : node.GetArray("colliders", 1)) {
        treasure.colliders.push_back(ReadCollider(collider));
    }
    // The allowed indexes follow the catalogue. With the default of four categories of six parts,
    // indexCategory may be 0 to 3 and indexPart 0 to 5.
    const int categoryCount = static_cast<int>(catalogue.partCounts.size());
    treasure.indexCategory = node.GetInt("indexCategory", IntRange::Between(0, categoryCount - 1));
    // The category is used as an index into partCounts, so a refused one must not get that far: it
    // could point outside the vector. The part index is then left unread, because its upper bound
    // depends on the category.
    if (!node.Field("indexCategory").Failed()) {
        const int partCount = catalogue.partCounts[static_cast<std::size_t>(treasure.indexCategory)];
        treasure.indexPart = node.GetInt("indexPart", IntRange::Between(0, partCount - 1));
    }
    treasure.finalDistance = node.GetFloat("finalDistance", FloatRange::Above(0.0));
    const DataNode model = node.Field("model");
    treasure.model = model.AsString();
    if (!model.Failed() && treasure.model.empty()) {
        model.Fail("must not be empty");
    }
    return treasure;
}

// How the endless level grows per round; growth factors below 1 would make
// deeper strata easier and poorer.
StrataData ReadStrata(const DataNode& node) {
    StrataData strata;
    strata.present = true;
    node.ExpectObject({"healthGrowth", "profitGrowth", "capSteps", "palette"});
    // A factor of 1 keeps the value the same in each stratum. The upper bound matters because the
    // factor is applied as a power: 1.5 gives 2.25 times the health in stratum 3, while 10 already
    // gives 100 times.
    const FloatRange growth = FloatRange::Between(1.0, 10.0);
    strata.healthGrowth = node.GetFloat("healthGrowth", growth);
    strata.profitGrowth = node.GetFloat("profitGrowth", growth);
    const DataNode steps = node.Field("capSteps");
    steps.ExpectObject({"profit", "damage", "stamina", "criticalChance"});
    // The step is multiplied by the strata passed: a profit step of 5 raises that cap by 15 in
    // stratum 4. A step of 0 leaves the cap as the level's file gives it.
    const IntRange step = IntRange::Between(0, 100);
    strata.profitCapStep = steps.GetInt("profit", step);
    strata.damageCapStep = steps.GetInt("damage", step);
    strata.staminaCapStep = steps.GetInt("stamina", step);
    strata.criticalChanceCapStep = steps.GetInt("criticalChance", step);
    // Order matters: entry 0 colours stratum 2, entry 1 stratum 3, and so on. With two entries,
    // stratum 4 and deeper keep using entry 1, which is why the list needs at least one.
    for (const DataNode& entry : node.GetArray("palette", 1)) {
        entry.ExpectObject({"backgroundColor", "upColor", "topSideColor", "bottomSideColor"});
        strata.palette.push_back({entry.GetColor("backgroundColor"), entry.GetColor("upColor"),
                                  entry.GetColor("topSideColor"), entry.GetColor("bottomSideColor")});
    }
    return strata;
}

// Carries on after most failures so that one load can report many problems; the document collects
// them and the caller drops the level if there are any. The layers have to be read before the
// treasures, whose rows are checked against the summed heights.
LevelData ReadLevel(const DataNode& root, glm::ivec2 size, const TreasureCatalogue& catalogue) {
    LevelData level;
    // "$schema" tells an editor where the file's schema is; the game only checks it is a string.
    root.ExpectObject({"$schema", "backgroundColor", "upColor", "layers", "maxProfitLevel", "maxSpeedLevel", "maxCountWorkers",
                       "maxDamageLevel", "maxStaminaLevel", "maxCriticalChanceLevel", "coefficientExpirienceMoney",
                       "environmentPrefab", "treasuresParts", "strata"});
    if (root.Has("$schema")) root.Field("$schema").AsString();
    level.backgroundColor = root.GetColor("backgroundColor");
    level.upColor = root.GetColor("upColor");

    // Summed in 64 bits because a single height has no upper bound of its own in ReadLayer, so a
    // few huge layers could overflow an int before the limit is tested.
    std::int64_t totalHeight = 0;
    for (const DataNode& layer : root.GetArray("layers", 1)) {
        level.layers.push_back(ReadLayer(layer));
        totalHeight += level.layers.back().height;
    }
    // When a layer could not be read, the sum includes a height that is not the designer's.
    // Neither the row limit nor the treasure cells are then checked against it.
    const bool layersRead = !root.Field("layers").Failed();
    if (layersRead && totalHeight > LevelDataLoader::MaxTotalHeight) {
        root.Field("layers").Fail(
            fmt::format("the heights must add up to at most {} rows", LevelDataLoader::MaxTotalHeight));
    }

    const IntRange cap = IntRange::AtLeast(1);
    level.maxProfitLevel = root.GetInt("maxProfitLevel", cap);
    level.maxSpeedLevel = root.GetInt("maxSpeedLevel", cap);
    level.maxCountWorkers = root.GetInt("maxCountWorkers", cap);
    level.maxDamageLevel = root.GetInt("maxDamageLevel", cap);
    level.maxStaminaLevel = root.GetInt("maxStaminaLevel", cap);
    level.maxCriticalChanceLevel = root.GetInt("maxCriticalChanceLevel", cap);
    // A purchase past these would take money and change nothing.
    if (level.maxSpeedLevel > LevelDataLoader::MaxSpeedCap) {
        // Levels count from 0, so a cap of n ends at level n - 1. The first refused cap,
        // MaxSpeedCap + 1, is the one that would reach level MaxSpeedCap.
        root.Field("maxSpeedLevel")
            .Fail(fmt::format("must be at most {}: a cap of {} would let speed reach level {}, where the time per "
                              "unit is no longer positive",
                              LevelDataLoader::MaxSpeedCap, LevelDataLoader::MaxSpeedCap + 1,
                              LevelDataLoader::MaxSpeedCap));
    }
    if (level.maxCriticalChanceLevel > LevelDataLoader::MaxCriticalChanceCap) {
        // By the same count the highest cap allowed ends at level MaxCriticalChanceCap - 1, where
        // each hit is already critical; one level more could be bought without effect.
        root.Field("maxCriticalChanceLevel")
            .Fail(fmt::format("must be at most {}: level {} already makes every hit critical",
                              LevelDataLoader::MaxCriticalChanceCap, LevelDataLoader::MaxCriticalChanceCap - 1));
    }
    level.coefficientExpirienceMoney = root.GetInt("coefficientExpirienceMoney", IntRange::AtLeast(0));

    level.environmentPrefab = ReadEnvironment(root.Field("environmentPrefab"), size);
    // A level without this section keeps the StrataData defaults, with `present` false. The
    // section is accepted here for any level, as this function does not know which role the file
    // plays; LoadLevelSet refuses it for story levels. It is read only while the root reports no
    // failure, so its own problems may show up only after the others are mended.
    if (root.Has("strata") && !root.Failed()) level.strata = ReadStrata(root.Field("strata"));

    // Treasure cells are checked against the rows the layers add up to.
    if (root.Has("treasuresParts") && layersRead) {
        const std::vector<DataNode> treasures = root.GetArray("treasuresParts");
        for (std::size_t i = 0; i < treasures.size(); ++i) {
            level.treasuresParts.push_back(
                ReadTreasure(treasures[i], size, static_cast<int>(totalHeight), catalogue));
            // Compares with the earlier treasures only, so a pair is reported once, at the later
            // entry. The loop ends as soon as the entry has failed: if entries 0, 1 and 2 share a
            // cell, both 1 and 2 name entry 0. Index j matches the file because a treasure is
            // pushed even when it failed.
            for (std::size_t j = 0; j < i && !treasures[i].Failed(); ++j) {
                if (level.treasuresParts[j].position == level.treasuresParts[i].position) {
                    treasures[i].Field("position").Fail(fmt::format("must not be the cell of treasuresParts[{}]", j));
                }
            }
        }
    }
    return level;
}

LevelGeneratorData ReadGeneratorData(const DataNode& root) {
    LevelGeneratorData data;
    // No field list is given for the root, as game.json has other sections beside "level". The
    // section itself is checked against its list of fields below.
    root.ExpectObject();
    if (root.Has("$schema")) root.Field("$schema").AsString();
    const DataNode section = root.Field("level");
    section.ExpectObject({"size", "animationTimeDiggingBlock", "hideBackSides", "levels", "endlessLevel"});

    const DataNode size = section.Field("size");
    data.size = size.AsPoint();
    // The tests form one chain, so a size gets a single message even if both axes are out of
    // range, and the z extent is tested before the x extent.
    if (!size.Failed()) {
        if (data.size.x < 2 || data.size.y < 2) {
            size.Fail("size.x and size.y must be at least 2");
        } else if (data.size.y > LevelDataLoader::MaxSizeY) {
            size.Fail(fmt::format("size.y must be at most {} (a saved line holds {} cells)",
                                  LevelDataLoader::MaxSizeY, LevelDataLoader::MaxSizeY));
        } else if (data.size.x > LevelDataLoader::MaxSizeX) {
            size.Fail(fmt::format("size.x must be at most {}", LevelDataLoader::MaxSizeX));
        }
    }
    // The struct's own default doubles as the fallback, so 0.1 in LevelGeneratorData is the one
    // place to change it. A time of 0 is accepted.
    data.animationTimeDiggingBlock =
        section.GetFloatOr("animationTimeDiggingBlock", data.animationTimeDiggingBlock, FloatRange::AtLeast(0.0));
    data.hideBackSides = section.GetBoolOr("hideBackSides", data.hideBackSides);

    for (const DataNode& entry : section.GetArray("levels", 1)) {
        std::string name = ReadLevelName(entry);
        if (!entry.Failed() && std::find(data.levels.begin(), data.levels.end(), name) != data.levels.end()) {
            // Two entries would share one save key.
            entry.Fail(fmt::format("\"{}\" is already in the story list", name));
        }
        // The name is stored even when it was refused, so list positions still match the file. The
        // list never gets out in that case, because the document has failed.
        data.levels.push_back(std::move(name));
    }
    const DataNode endless = section.Field("endlessLevel");
    data.endlessLevel = ReadLevelName(endless);
    if (!endless.Failed() &&
        std::find(data.levels.begin(), data.levels.end(), data.endlessLevel) != data.levels.end()) {
        // Its saved state is deleted at every restart, which would wipe the story level's.
        endless.Fail("must not also be a story level");
    }
    return data;
}

}  // namespace

DataResult<LevelGeneratorData> LevelDataLoader::LoadGeneratorData(const std::filesystem::path& gameFile) {
    const DataDocument document = DataDocument::Load(gameFile);
    LevelGeneratorData data = ReadGeneratorData(document.Root());
    // Must come after ReadGeneratorData, since reading the fields is what records most of the
    // errors. Data that was only partly filled is dropped here.
    if (document.Failed()) {
        return document.Errors();
    }
    return data;
}

DataResult<LevelGeneratorData> LevelDataLoader::ParseGeneratorData(std::string_view text,
                                                                   const std::string& fileName) {
    const DataDocument document = DataDocument::Parse(text, fileName);
    LevelGeneratorData data = ReadGeneratorData(document.Root());
    if (document.Failed()) {
        return document.Errors();
    }
    return data;
}

// `size` has to come from the generator data, so game.json is loaded before any level. Columns,
// stairs, walks and treasure cells are all checked against it.
DataResult<LevelData> LevelDataLoader::LoadLevel(const std::filesystem::path& levelFile, glm::ivec2 size,
                                                 const TreasureCatalogue& catalogue) {
    const DataDocument document = DataDocument::Load(levelFile);
    LevelData level = ReadLevel(document.Root(), size, catalogue);
    if (document.Failed()) {
        return document.Errors();
    }
    // The name is not a field of the file. As listed names contain no dot, stem() gives back
    // exactly the name LevelFilePath was called with: levels/pit-1.json becomes "pit-1".
    level.name = levelFile.stem().string();
    return level;
}

DataResult<LevelData> LevelDataLoader::ParseLevel(std::string_view text, const std::string& fileName,
                                                  glm::ivec2 size, const TreasureCatalogue& catalogue) {
    const DataDocument document = DataDocument::Parse(text, fileName);
    LevelData level = ReadLevel(document.Root(), size, catalogue);
    if (document.Failed()) {
        return document.Errors();
    }
    // Even for text from memory the name comes from `fileName`, so a caller should pass something
    // shaped like a level file's name, because the result is also the save key.
    level.name = std::filesystem::path(fileName).stem().string();
    return level;
}

DataResult<LevelSet> LevelDataLoader::LoadLevelSet(const std::filesystem::path& assetsDir,
                                                   const TreasureCatalogue& catalogue) {
    const std::filesystem::path gameFile = GameFilePath(assetsDir);
    DataResult<LevelGeneratorData> generator = LoadGeneratorData(gameFile);
    if (!generator) {
        return generator.Error();
    }
    LevelSet set;
    // Moves the data out, so `generator` must not be read after this. The lambda below takes the
    // grid size from set.generator.
    set.generator = std::move(generator).Value();

    // A misspelt name is the game file's fault: say where it is written.
    const auto load = [&](const std::string& name, const std::string& field) -> DataResult<LevelData> {
        const std::filesystem::path file = LevelFilePath(assetsDir, name);
        std::error_code error;
        // The error_code overload does not throw; a path that cannot be examined yields false and
        // is reported like a missing file. `field` points to the entry in game.json that gave the
        // name.
        if (!std::filesystem::is_regular_file(file, error)) {
            return DataError{gameFile.generic_string(), field,
                             fmt::format("names a level whose file {} does not exist", file.generic_string())};
        }
        return LoadLevel(file, set.generator.size, catalogue);
    };
    // Every file is read, so one run names the problems of all of them.
    std::vector<DataError> errors;
    for (std::size_t i = 0; i < set.generator.levels.size(); ++i) {
        DataResult<LevelData> level = load(set.generator.levels[i], fmt::format("level.levels[{}]", i));
        if (!level) {
            errors.insert(errors.end(), level.Errors().begin(), level.Errors().end());
            continue;
        }
        // Only the endless level goes deeper round by round.
        if (level.Value().strata.present) {
            return DataError{LevelFilePath(assetsDir, set.generator.levels[i]).generic_string(), "strata",
                             "only the endless level's file may hold strata"};
        }
        // A level that failed is skipped, which would shift the later ones. The set is returned
        // only without errors, though, so in a returned set levels[i] belongs to
        // generator.levels[i].
        set.levels.push_back(std::move(level).Value());
    }
    DataResult<LevelData> endless = load(set.generator.endlessLevel, "level.endlessLevel");
    if (!endless) {
        errors.insert(errors.end(), endless.Errors().begin(), endless.Errors().end());
    } else {
        set.endlessLevel = std::move(endless).Value();
    }
    if (!errors.empty()) {
        return errors;
    }
    return set;
}

// Goes further than LoadLevelSet: it also reads level files that game.json does not name. An empty
// result means no problem was found.
std::vector<DataError> LevelDataLoader::Validate(const std::filesystem::path& assetsDir,
                                                const TreasureCatalogue& catalogue) {
    // LoadLevelSet reads the game file again, but returns no set when a level fails. The names and
    // the grid size are needed below even then, so they are taken from this copy.
    const DataResult<LevelGeneratorData> generator = LoadGeneratorData(GameFilePath(assetsDir));
    if (!generator) {
        return generator.Errors();
    }
    const DataResult<LevelSet> set = LoadLevelSet(assetsDir, catalogue);
    std::vector<DataError> errors;
    if (!set) {
        errors = set.Errors();
    }
    const LevelGeneratorData& named = generator.Value();
    std::vector<std::filesystem::path> others;
    std::error_code error;
    // A plain range-for would throw if stepping through the folder failed. Here both opening and
    // increment report through `error`, which ends the loop and is handled after it.
    for (std::filesystem::directory_iterator it(assetsDir / "levels", error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& file = it->path();
        const std::string name = file.stem().string();
        // Named levels were already read by LoadLevelSet and are left out, so their problems are
        // not listed twice. The extension is compared exactly, so ".JSON" is not picked up.
        if (file.extension() == ".json" && name != named.endlessLevel &&
            std::find(named.levels.begin(), named.levels.end(), name) == named.levels.end()) {
            others.push_back(file);
        }
    }
    if (error) {
        errors.push_back(DataError{(assetsDir / "levels").generic_string(), "",
                                   fmt::format("cannot list the folder: {}", error.message())});
        return errors;
    }
    // The order of a directory listing is unspecified; sorting makes the errors come out in the
    // same order on each run.
    std::sort(others.begin(), others.end());
    for (const std::filesystem::path& file : others) {
        // Only the errors matter, and the level itself is thrown away. A strata section is
        // accepted in these files, since the rule against it is applied to the story list alone.
        const DataResult<LevelData> level = LoadLevel(file, named.size, catalogue);
        if (!level) {
            errors.insert(errors.end(), level.Errors().begin(), level.Errors().end());
        }
    }
    return errors;
}

std::filesystem::path LevelDataLoader::GameFilePath(const std::filesystem::path& assetsDir) {
    return assetsDir / "game.json";
}

std::filesystem::path LevelDataLoader::LevelFilePath(const std::filesystem::path& assetsDir, std::string_view name) {
    // The name is copied into a std::string because a string_view cannot be joined to a literal
    // with +. The name is used as it stands, so checking it is the caller's part.
    return assetsDir / "levels" / (std::string(name) + ".json");
}

}  // namespace stratum
