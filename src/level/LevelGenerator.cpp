// The level world: grids, build, meshes, block removal, progression,
// treasures and bombs.
#include "level/LevelGenerator.h"

#include <algorithm>
#include <span>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "services/AnalyticsEventer.h"
#include "core/AudioManager.h"
#include "core/SaveManager.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "level/EnvironmentData.h"
#include "level/IBonusesManager.h"
#include "level/ICharacterManager.h"
#include "level/ICrushingManager.h"
#include "level/IExpirienceManager.h"
#include "level/IMainScreen.h"
#include "level/IMoneyAccount.h"
#include "level/IProfitMultiplierSource.h"
#include "level/IScreenManager.h"
#include "level/LayerMesher.h"
#include "level/LevelSaver.h"
#include "level/Strata.h"

namespace stratum {

using Korvel::Save::SaveManager;

namespace {

constexpr std::string_view kTag = "level";
constexpr const char* kUpColor = "_UpColor";
// glm's constructor takes w first, so this is the identity rotation.
const glm::quat kUnrotated{1.0f, 0.0f, 0.0f, 0.0f};

// A template left empty by the scene falls back to the standard one, so a
// missing template never leaves the level without its objects.
engine::GameObject& Place(const ObjectPrefab& prefab, engine::GameObject& (*fallback)(engine::Transform*),
                          engine::Transform* parent) {
    return prefab ? prefab(parent) : fallback(parent);
}

engine::MeshRenderer* RendererOf(engine::GameObject& object) {
    return object.GetComponentInChildren<engine::MeshRenderer>(true);
}

void Paint(engine::GameObject& object, const engine::Color& color, const engine::Color& upColor) {
    // An object without a renderer is left as it is, so a template without one can still be
    // placed.
    if (engine::MeshRenderer* renderer = RendererOf(object)) {
        renderer->material.color = color;
        renderer->material.SetColor(kUpColor, upColor);
    }
}

// The probe corners of a cell, in probe order, as offsets from its (x, y, z) corner.
constexpr std::array<glm::ivec3, 8> kCorners{{{0, 0, 0},
                                              {1, 0, 0},
                                              {0, 1, 0},
                                              {0, 0, 1},
                                              {1, 0, 1},
                                              {1, 1, 0},
                                              {0, 1, 1},
                                              {1, 1, 1}}};

// The layer the standard treasures are put on: the lowest one the probe looks
// at, so the two always agree.
int TreasureObjectLayer(engine::LayerMask mask) {
    // Takes the lowest bit set in the mask: one that contains layers 8 and 11 gives 8. Only an
    // empty mask reaches the default below.
    for (int layer = 0; layer < 32; ++layer)
        if (mask.Contains(layer)) return layer;
    return LevelPrefabs::DefaultTreasureLayer;
}

glm::vec3 CellCentre(const glm::ivec3& cell, int totalHeight) {
    // The level hangs below the origin: the top of its highest row is at y = 0. With 30 rows, cell
    // (2, 29, 4) has its centre at (2.5, -0.5, 4.5) and row 0 lies at -29.5.
    return {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y - totalHeight) + 0.5f,
            static_cast<float>(cell.z) + 0.5f};
}

}  // namespace

void LevelGenerator::SetDesignerData(const LevelSet& set) {
    // Awake chooses the level to build from these members, so they have to be set before it runs.
    // The levels are copied, and `set` need not outlive the call.
    size = set.generator.size;
    animationTimeDiggingBlock = set.generator.animationTimeDiggingBlock;
    hideBackSides = set.generator.hideBackSides;
    levels = set.levels;
    endlessLevel = set.endlessLevel;
}

void LevelGenerator::ReloadDesignerData(const LevelSet& set) {
    const std::string name = currentLevel ? currentLevel->name : std::string();
    SaveCurrentLevel();
    SetDesignerData(set);
    if (name.empty()) return;
    if (name == endlessLevel.name) {
        CreateStratum(std::max(stratumDepth, 1));
        return;
    }
    for (const LevelData& level : levels)
        if (level.name == name) {
            CreateLevel(level);
            return;
        }
    engine::Log::Warning(kTag, "the new data has no level \"{}\"; it plays on as it was built", name);
}

// ---------------------------------------------------------------- start-up

int LevelGenerator::IndexCurrentLevel() {
    const int stored = SaveManager::GetKey(KeyIndexCurrentLevel, 0);
    // A stored index this build has no story level for plays the endless
    // level; the key keeps it for a later build that ships the level.
    // The held generator while it is live and running; a search of the scene
    // (every object, a cast per component) only without one.
    const LevelGenerator* generator = HasInstance() && Instance().IsActiveAndEnabled()
                                          ? &Instance()
                                          : engine::FindObjectOfType<LevelGenerator>();
    if (generator) {
        const int storyLevels = static_cast<int>(generator->levels.size());
        if (stored < 0 || stored >= storyLevels) return -1;
    }
    return stored;
}

void LevelGenerator::Awake() {
    const engine::Ref<LevelGenerator> self = this;
    beforeSaveNow = SaveManager::BeforeSaveNow().Subscribe([self] {
        if (LevelGenerator* generator = self.Get()) generator->SaveChangedLevel();
    });
    if (!startLevel.empty()) {
        const auto story = std::find_if(levels.begin(), levels.end(),
                                        [this](const LevelData& level) { return level.name == startLevel; });
        const int last = static_cast<int>(levels.size()) - 1;
        const int chosen = story == levels.end() ? -1 : static_cast<int>(story - levels.begin());
        SaveManager::SetKey(KeyIndexCurrentLevel, chosen);
        SaveManager::SetKey(KeyIndexLastStoryLevel, chosen == -1 ? std::max(last, 0) : chosen);
        if (story == levels.end() && startLevel != endlessLevel.name)
            engine::Log::Warning(kTag, "no level \"{}\"; playing the endless level", startLevel);
        startLevel.clear();
    }
    const int index = SaveManager::GetKey(KeyIndexCurrentLevel, 0);
    const int lastStoryLevel = SaveManager::GetKey(KeyIndexLastStoryLevel, 0);
    if (index >= 0 && index < static_cast<int>(levels.size())) {
        CreateLevel(levels[static_cast<size_t>(index)]);
        return;
    }
    if (index != -1) {
        // Saved by a build with more story levels: play the endless level, and
        // keep the key, so a later build that ships the level goes on there.
        engine::Log::Warning(kTag, "saved level index {} is beyond the {} story levels; playing the endless level",
                             index, levels.size());
    }
    if (endlessLevel.layers.empty()) {
        engine::Log::Error(kTag, "no level to build: the endless level \"{}\" has no layers", endlessLevel.name);
        return;
    }
    CreateStratum(std::max(SaveManager::GetKey(KeyStratum, 1), 1));
    if (lastStoryLevel < static_cast<int>(levels.size()) - 1) {
        if (IMainScreen* screen = mainScreen.Get()) screen->ShowButtonNewLevel();
    }
}

void LevelGenerator::OnDestroy() {
    if (beforeSaveNow) SaveManager::BeforeSaveNow().Unsubscribe(*beforeSaveNow);
    beforeSaveNow.reset();
}

void LevelGenerator::OnApplicationPause(bool paused) {
    // Only entering the pause saves; coming back from it writes nothing.
    if (paused) SaveCurrentLevel();
}

void LevelGenerator::OnApplicationQuit() { SaveCurrentLevel(); }

void LevelGenerator::LateUpdate() { SaveChangedLevel(); }

void LevelGenerator::SaveChangedLevel() {
    if (dugStateChanged) SaveCurrentLevel();
}

void LevelGenerator::SaveCurrentLevel() {
    dugStateChanged = false;
    if (!currentLevel) return;
    if (LevelSaver* saver = levelSaver.Get()) saver->Save(currentLevel->name, grid.Cells(), GetLastLevel());
}

// ---------------------------------------------------------------- build

void LevelGenerator::CreateLevel(const LevelData& requested) {
    // A copy first: `requested` may be the current level itself.
    LevelData level = requested;
    if (level.name != endlessLevel.name) stratumDepth = 0;

    if (currentLevel) DeleteCurrentLevel();

    if (engine::Camera* camera = cam.Get()) camera->backgroundColor = level.backgroundColor;
    currentLevel = std::move(level);
    const LevelData& data = *currentLevel;

    // Environment.
    currentEnvironmentData.Reset();
    engine::GameObject& environment =
        environmentPrefab ? environmentPrefab(data.environmentPrefab) : LevelPrefabs::Environment(data.environmentPrefab);
    spawnedObjects.emplace_back(&environment);
    currentEnvironmentData = environment.GetComponent<EnvironmentData>();
    if (const IBonusesManager* bonuses = bonusesManager.Get(); bonuses && bonuses->ClockBonusCount() > 0) {
        if (EnvironmentData* dressing = currentEnvironmentData.Get(); dressing && dressing->clock)
            dressing->clock->gameObject().SetActive(true);
    }

    // Treasure candidates: the direct children of the placed parent.
    engine::GameObject& treasureParent =
        treasuresPrefab ? treasuresPrefab(data) : LevelPrefabs::Treasures(data, TreasureObjectLayer(treasureLayer));
    std::vector<engine::Ref<engine::GameObject>> candidates;
    for (engine::Transform* child : treasureParent.transform().Children()) candidates.emplace_back(&child->gameObject());
    spawnedObjects.emplace_back(&treasureParent);

    std::vector<int> heights;
    heights.reserve(data.layers.size());
    for (const LayerView& layer : data.layers) heights.push_back(layer.height);
    grid.SetLayers(std::move(heights));
    const int totalHeight = grid.TotalHeight();

    // Every layer object sits at the same place; its mesh carries absolute
    // cell coordinates.
    for (size_t i = 0; i < data.layers.size(); ++i) {
        engine::GameObject& layerObject = Place(layerPrefab, LevelPrefabs::Layer, &transform());
        layerObject.transform().SetPosition({0.0f, static_cast<float>(-totalHeight), 0.0f});
        engine::MeshFilter* filter = layerObject.GetComponent<engine::MeshFilter>();
        if (!filter) filter = &layerObject.AddComponent<engine::MeshFilter>();
        meshFilters.emplace_back(filter);
    }

    const int sizeX = std::max(size.x, 0);
    const int sizeZ = std::max(size.y, 0);
    grid.CreateGrids(sizeX, sizeZ);
    Grid3<int>& cells = grid.Cells();
    Grid3<int>& maxHealthCells = grid.MaxHealthCells();
    Grid3<bool>& movementCells = grid.MovementCells();

    const std::optional<Grid3<bool>> saved =
        levelSaver ? levelSaver->Load(data.name, totalHeight, {sizeX, sizeZ}) : std::nullopt;

    // Row to layer once, not once per cell.
    std::vector<const LayerView*> rowLayer(static_cast<size_t>(totalHeight), nullptr);
    for (int y = 0; y < totalHeight; ++y)
        if (!data.layers.empty()) rowLayer[static_cast<size_t>(y)] = &data.layers[static_cast<size_t>(GetIndexLayer(y))];

    // Neighbouring cells share their corners: each lattice point is probed
    // once (the treasure objects do not move during the build).
    CornerProbes corners(sizeX + 1, totalHeight + 1, sizeZ + 1, nullptr);
    for (int x = 0; x <= sizeX; ++x)
        for (int y = 0; y <= totalHeight; ++y)
            for (int z = 0; z <= sizeZ; ++z) {
                engine::GameObject* found = nullptr;
                if (ChestPosition(LatticePoint({x, y, z}), found)) corners.Set(x, y, z, found);
            }

    for (int y = 0; y < totalHeight; ++y) {
        const LayerView& layer = *rowLayer[static_cast<size_t>(y)];
        for (int x = 0; x < sizeX; ++x) {
            for (int z = 0; z < sizeZ; ++z) {
                const glm::ivec3 cell{x, y, z};
                engine::GameObject* treasure = nullptr;
                const bool creatable = CanCreateCell(cell, corners, treasure);
                movementCells.Set(cell, creatable);
                const bool present = creatable && (!saved || (saved->Contains(cell) && saved->Get(cell)));
                const int health = present ? engine::Random::Range(layer.minHealthBlock, layer.maxHealthBlock) : 0;
                cells.Set(cell, health);
                if (creatable) {
                    if (present && treasure) AddTreasureBlock(treasure, cell);
                    maxHealthCells.Set(cell, std::max(health, 1));
                } else {
                    maxHealthCells.Set(cell, 1);
                }
                if (health >= 1) ++countSpawnedBlocks;
            }
        }
    }

    for (const engine::Ref<engine::GameObject>& candidate : candidates)
        if (engine::GameObject* object = candidate.Get(); object && !HasTreasure(object)) engine::Destroy(*object);

    // Treasure cells above the top block are open air once dug to.
    const int last = GetLastLevel();
    for (int x = 0; x < sizeX; ++x)
        for (int y = last + 1; y < totalHeight; ++y)
            for (int z = 0; z < sizeZ; ++z)
                if (!movementCells.Get(x, y, z)) movementCells.Set(x, y, z, true);

    int first = 0;
    for (size_t i = 0; i < data.layers.size(); ++i) {
        const LayerView& layer = data.layers[i];
        dates.push_back(CreateMesh(meshFilters[i], first, first + layer.height, layer.sideColor, data.upColor));
        first += layer.height;
    }

    if (ICharacterManager* diggers = characterManager.Get()) diggers->Init();
    OnUpdateLevel.Invoke();

    if (countSpawnedBlocks != 0) {
        if (IScreenManager* screens = screenManager.Get()) screens->BackToMainScreen();
    } else {
        CompleteLevel();
    }
}

// ---------------------------------------------------------------- queries

Number LevelGenerator::BlockPay(int y) const {
    const LayerView* layer = LayerOfRow(y);
    if (!layer) return Number();
    const float profitMultiplier = upgrades ? upgrades->ProfitMultiplier() : 1.0f;
    const float bonus = bonusesManager ? bonusesManager->ProfitBonusValue() : 1.0f;
    return layer->profit * profitMultiplier * bonus;
}

const LayerView* LevelGenerator::LayerOfRow(int y) const {
    const int index = grid.GetIndexLayerForPositionY(y);
    return index < 0 ? nullptr : &currentLevel->layers[static_cast<size_t>(index)];
}

glm::vec3 LevelGenerator::LatticePoint(const glm::ivec3& corner) const {
    return {static_cast<float>(corner.x), static_cast<float>(corner.y - grid.TotalHeight()),
            static_cast<float>(corner.z)};
}

bool LevelGenerator::CanCreateCell(const glm::ivec3& indexPosition, engine::GameObject*& treasure) {
    // The eight corners, then the centre; each hit overwrites `treasure`.
    int hits = 0;
    for (const glm::ivec3& corner : kCorners)
        if (ChestPosition(LatticePoint(indexPosition + corner), treasure)) ++hits;
    if (ChestPosition(CellCentre(indexPosition, grid.TotalHeight()), treasure)) ++hits;
    return hits < 8;
}

bool LevelGenerator::CanCreateCell(const glm::ivec3& indexPosition, const CornerProbes& corners,
                                   engine::GameObject*& treasure) {
    int hits = 0;
    for (const glm::ivec3& corner : kCorners) {
        if (engine::GameObject* found = corners.Get(indexPosition + corner)) {
            treasure = found;
            ++hits;
        }
    }
    if (ChestPosition(CellCentre(indexPosition, grid.TotalHeight()), treasure)) ++hits;
    return hits < 8;
}

// ---------------------------------------------------------------- meshes and block objects

LayerData LevelGenerator::CreateMesh(const engine::Ref<engine::MeshFilter>& meshFilter, int firstIndexY,
                                     int lastIndexY, const engine::Color& color, const engine::Color& upColor) {
    LayerData layerData{meshFilter, firstIndexY, lastIndexY};
    // The mesh is built from `cells` and `maxHealthCells`, so both must be filled before this is
    // called. The returned record is kept in `dates` and used for later redraws of the layer.
    UpdateMesh(layerData);
    if (engine::MeshFilter* filter = meshFilter.Get()) Paint(filter->gameObject(), color, upColor);
    return layerData;
}

void LevelGenerator::UpdateMesh(const LayerData& layerData) {
    if (!gameObject().world().Presented()) return;
    LayerMesher::UpdateMesh(grid.Cells(), grid.MaxHealthCells(), layerData, hideBackSides);
}

void LevelGenerator::UpdateMesh(const LayerData& layerData, const glm::ivec3& changed) {
    if (!gameObject().world().Presented()) return;
    LayerMesher::UpdateCell(grid.Cells(), grid.MaxHealthCells(), layerData, hideBackSides, changed);
}

engine::GameObject* LevelGenerator::TakeLightningBlock(const glm::ivec3& position) {
    // Exact float comparison works here because half-cell values have an exact float form and
    // blocks are placed with the same + 0.5. The digging animation changes a block's y but keeps x
    // and z.
    const float columnX = static_cast<float>(position.x) + 0.5f;
    const float columnZ = static_cast<float>(position.z) + 0.5f;
    for (auto it = spawnedCellsLightning.begin(); it != spawnedCellsLightning.end(); ++it) {
        engine::GameObject* block = it->Get();
        // A block destroyed elsewhere leaves an empty reference in the list, which is passed over.
        if (!block) continue;
        const glm::vec3 at = block->transform().Position();
        // The column alone decides; the row is not compared.
        if (at.x == columnX && at.z == columnZ) {
            // The block leaves the list as it is handed out, so the caller becomes responsible for
            // it: CreateBlock reuses it and DestroyBlock destroys it.
            spawnedCellsLightning.erase(it);
            return block;
        }
    }
    return nullptr;
}

engine::GameObject& LevelGenerator::CreateBlock(const glm::ivec3& position) {
    engine::GameObject* block = TakeLightningBlock(position);
    if (!block) {
        block = &Place(blockPrefab, LevelPrefabs::Block, &transform());
        block->transform().SetPosition(CellCentre(position, grid.TotalHeight()));
        block->transform().SetRotation(kUnrotated);
    }
    const LayerView* layer = LayerOfRow(position.y);
    if (layer && currentLevel) Paint(*block, layer->sideColor, currentLevel->upColor);
    return *block;
}

void LevelGenerator::UpdateBlock(const glm::ivec3& position, float height) {
    const auto entry = grid.DiggingCells().find(position);
    if (entry == grid.DiggingCells().end()) return;
    engine::GameObject* block = entry->second.Get();
    if (!block) return;

    engine::Tweens::Kill(*block);
    engine::Transform& t = block->transform();
    glm::vec3 scale = t.LocalScale();
    scale.y = height;
    glm::vec3 place = t.Position();
    // The bottom stays on the cell's floor.
    place.y = static_cast<float>(position.y - grid.TotalHeight()) + height * 0.5f;

    // Headless nobody sees the shrink: the block takes its new size at once.
    if (!gameObject().world().Presented()) {
        t.SetLocalScale(scale);
        t.SetPosition(place);
        if (height <= 0.0f) engine::Destroy(*block);
        return;
    }
    const std::shared_ptr<engine::Sequence> animation = engine::Tweens::Sequence();
    animation->SetTarget(block);
    animation->Append(engine::Tweens::Scale(t, scale, animationTimeDiggingBlock));
    animation->Join(engine::Tweens::Move(t, place, animationTimeDiggingBlock));
    if (height <= 0.0f) {
        const engine::Ref<engine::GameObject> shrinking = block;
        std::erase_if(shrinkingBlocks, [](const engine::Ref<engine::GameObject>& b) { return !b; });
        shrinkingBlocks.push_back(shrinking);
        animation->OnComplete([shrinking] {
            if (engine::GameObject* object = shrinking.Get()) engine::Destroy(*object);
        });
    }
}

bool LevelGenerator::DigBlock(const glm::ivec3& position, int damage) {
    Grid3<int>& cells = grid.Cells();
    const Grid3<int>& maxHealthCells = grid.MaxHealthCells();
    // Outside the grid there is no block to hit.
    if (!cells.Contains(position) || cells.Get(position) == 0) return true;
    const bool wasIntact = cells.Get(position) == maxHealthCells.Get(position);
    const int health = cells.Get(position) - damage;
    cells.Set(position, health);
    if (health > 0) {
        // The layer mesh draws intact blocks only: a block hit again while
        // damaged (its own object draws it) leaves the mesh as it was.
        const int layer = grid.GetIndexLayerForPositionY(position.y);
        if (wasIntact && layer >= 0 && static_cast<size_t>(layer) < dates.size())
            UpdateMesh(dates[static_cast<size_t>(layer)], position);
        UpdateBlock(position, static_cast<float>(health) / static_cast<float>(maxHealthCells.Get(position)));
        return false;
    }
    // The hit has already taken the health to 0 or below.
    DestroyBlock(position);
    return true;
}

// ---------------------------------------------------------------- removal and progression

void LevelGenerator::DeleteBlock(const glm::ivec3& position) {
    // Paying or counting a block twice would skew money and the completion.
    const Grid3<int>& cells = grid.Cells();
    if (!cells.Contains(position) || cells.Get(position) == 0) {
        engine::Log::Warning(kTag, "cell ({}, {}, {}) holds no block to destroy", position.x, position.y, position.z);
        return;
    }
    DestroyBlock(position);
}

void LevelGenerator::DestroyBlock(const glm::ivec3& position) {
    // The treasure goes first, before the cell is cleared and paid.
    RemoveTreasureBlock(position);
    grid.Cells().Set(position, 0);
    // With the cell, not at the end: a SaveNow from the payment's listeners
    // must write this block as dug with its money.
    dugStateChanged = true;
    UpdateBlock(position, 0.0f);
    grid.DiggingCells().erase(position);
    if (engine::GameObject* left = TakeLightningBlock(position)) engine::Destroy(*left);

    if (IMoneyAccount* account = money.Get()) {
        if (LayerOfRow(position.y)) {
            account->AddWithoutAnimation(BlockPay(position.y));
            OnBlockPaid.Invoke(position);
        }
    }

    // The first row of a layer uncovers the top of the layer below, so both
    // are redrawn.
    int sum = 0;
    for (size_t i = 0; i < currentLevel->layers.size() && i < dates.size(); ++i) {
        sum += currentLevel->layers[i].height;
        if (position.y > sum) continue;
        UpdateMesh(dates[i], position);
        if (position.y < sum) break;
    }

    --countSpawnedBlocks;
    if (countSpawnedBlocks == 0) CompleteLevel();

    OnDeleteBlock.Invoke();
}

void LevelGenerator::CompleteLevel() {
    // Saved before the screen shows, so a game closed on it restarts into the
    // completed level and shows the screen again.
    SaveCurrentLevel();
    if (IScreenManager* screens = screenManager.Get(); screens && completeScreen)
        screens->ShowLevelCompleteScreen(*completeScreen);
    Korvel::Audio::AudioManager::Play("finish");
}

int LevelGenerator::StoryIndexOf(const LevelData& level) const {
    int index = -1;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].name == level.name) index = static_cast<int>(i);
    return index;
}

const LevelData& LevelGenerator::LevelAfter(const LevelData& level) const {
    const int a = StoryIndexOf(level);
    if (a == -1 || a == static_cast<int>(levels.size()) - 1) return endlessLevel;
    return levels[static_cast<size_t>(a + 1)];
}

void LevelGenerator::NextLevel() {
    const int a = currentLevel ? StoryIndexOf(*currentLevel) : -1;

    const LevelData* next = nullptr;
    if (a == -1 || a == static_cast<int>(levels.size()) - 1) {
        Lumra::AnalyticsEventer::AddLog("CompleteEndlessLevel");
        SaveManager::SetKey(KeyIndexCurrentLevel, -1);
        // A fresh endless level: its old dug state must not come back.
        if (LevelSaver* saver = levelSaver.Get()) saver->Delete(endlessLevel.name);
    } else {
        Lumra::AnalyticsEventer::AddLog(fmt::format("CompleteLevel{}", a));
        SaveManager::SetKey(KeyIndexCurrentLevel, a + 1);
        SaveManager::SetKey(KeyIndexLastStoryLevel, a + 1);
        next = &levels[static_cast<size_t>(a + 1)];
    }
    // Every endless round goes one stratum deeper than the last one stored.
    if (next) CreateLevel(*next);
    else CreateStratum(std::max(SaveManager::GetKey(KeyStratum, 0), 0) + 1);

    if (IExpirienceManager* experience = expirienceManager.Get()) {
        experience->SetLevel(0);
        experience->SetCurrentExpirience(0);
    }
}

void LevelGenerator::CreateStratum(int depth) {
    // The key first, as the level index: the build's diggers and screens read it.
    SaveManager::SetKey(KeyStratum, depth);
    stratumDepth = depth;
    CreateLevel(Strata::ForStratum(endlessLevel, depth));
}

void LevelGenerator::NextStoryLevel() {
    const int i = SaveManager::GetKey(KeyIndexLastStoryLevel, 0) + 1;
    if (i < 0 || i >= static_cast<int>(levels.size())) {
        engine::Log::Warning(kTag, "no story level {} after the {} there are; staying in this level", i,
                             levels.size());
        return;
    }
    // The keys first, as NextLevel does: the build spawns the first diggers,
    // whose hats read the index.
    SaveManager::SetKey(KeyIndexLastStoryLevel, i);
    SaveManager::SetKey(KeyIndexCurrentLevel, i);
    CreateLevel(levels[static_cast<size_t>(i)]);
    if (IExpirienceManager* experience = expirienceManager.Get()) experience->SetLevel(0);
}

void LevelGenerator::StartOver() {
    if (levels.empty()) return;
    SaveManager::SetKey(KeyIndexCurrentLevel, 0);
    SaveManager::SetKey(KeyIndexLastStoryLevel, 0);
    SaveManager::DeleteKey(KeyStratum);
    stratumDepth = 0;
    if (LevelSaver* saver = levelSaver.Get()) {
        for (const LevelData& level : levels) saver->Delete(level.name);
        saver->Delete(endlessLevel.name);
    }
    CreateLevel(levels.front());
}

void LevelGenerator::DeleteCurrentLevel() {
    countSpawnedBlocks = 0;
    // The look-ups and the height go now; the old cells stay until the next
    // build replaces them, for the diggers that release theirs below.
    grid.SetLayers({});
    treasureLinks.Clear();

    for (const LayerData& layerData : dates)
        if (engine::MeshFilter* filter = layerData.meshFilter.Get()) engine::Destroy(filter->gameObject());
    for (const engine::Ref<engine::MeshFilter>& slot : meshFilters)
        if (engine::MeshFilter* filter = slot.Get()) engine::Destroy(filter->gameObject());
    dates.clear();
    meshFilters.clear();

    for (const engine::Ref<engine::GameObject>& spawned : spawnedObjects)
        if (engine::GameObject* object = spawned.Get()) engine::DestroyImmediate(*object);
    spawnedObjects.clear();

    if (ICharacterManager* diggers = characterManager.Get()) diggers->DeleteAllDiggers();

    for (const auto& [cell, block] : grid.DiggingCells())
        if (engine::GameObject* object = block.Get()) engine::Destroy(*object);
    grid.DiggingCells().clear();
    // Lightning's leftovers belong to the old level's cells too; kept, they
    // would float over the new level and be picked up by its digs.
    for (const engine::Ref<engine::GameObject>& left : spawnedCellsLightning)
        if (engine::GameObject* object = left.Get()) engine::Destroy(*object);
    spawnedCellsLightning.clear();
    // Killing the animations below would leave these for good.
    for (const engine::Ref<engine::GameObject>& shrinking : shrinkingBlocks)
        if (engine::GameObject* object = shrinking.Get()) engine::Destroy(*object);
    shrinkingBlocks.clear();

    engine::Tweens::KillAll();
}

// ---------------------------------------------------------------- treasures and bombs

bool LevelGenerator::ChestPosition(const glm::vec3& position, engine::GameObject*& treasure) {
    // Only the first collider found is used. `treasure` is written on a hit and left untouched
    // otherwise, which is why CanCreateCell can keep the last hit over several probes.
    const int found = engine::Physics::OverlapSphere(position, ChestProbeRadius, treasureLayer.Value(),
                                                     std::span<engine::Collider*>(result));
    const bool hit = found > 0 && result[0] != nullptr;
    if (hit) treasure = &result[0]->gameObject();
    // Clears the shared buffer, so a later probe cannot mistake this collider for a new hit.
    result[0] = nullptr;
    return hit;
}

void LevelGenerator::RemoveTreasureBlock(const glm::ivec3& block) {
    treasureLinks.RemoveTreasureBlock(block, [this](engine::GameObject& treasure) {
        if (ICrushingManager* crushing = crushingManager.Get()) crushing->SetObject(treasure);
    });
}

void LevelGenerator::ExplosionBombs(int countExplosions) {
    if (IMainScreen* screen = mainScreen.Get()) screen->SetShowBomb(false);
    // The callbacks run later, when the generator may already be destroyed, so they hold a
    // reference they can test instead of `this`.
    const engine::Ref<LevelGenerator> self = this;
    const auto showButton = [self] {
        if (LevelGenerator* generator = self.Get())
            if (IMainScreen* screen = generator->mainScreen.Get()) screen->SetShowBomb(true);
    };
    if (countExplosions <= 0) {
        // A series of no blasts ends at once.
        showButton();
        return;
    }

    const std::shared_ptr<engine::Sequence> series = engine::Tweens::Sequence();
    // The callback is stored inside the sequence. A shared pointer to the sequence in there would
    // make it own itself, and it would not be freed.
    const std::weak_ptr<engine::Sequence> weakSeries = series;
    series->AppendCallback([self, weakSeries] {
        LevelGenerator* generator = self.Get();
        const std::shared_ptr<engine::Sequence> running = weakSeries.lock();
        if (generator && running) generator->Blast(running);
    });
    // The pause belongs to the repeated part, so three explosions run as blast, wait, blast, wait,
    // blast, wait, and the button returns after the last wait.
    series->AppendInterval(BombInterval);
    series->SetLoops(countExplosions);
    series->SetTarget(&gameObject());
    // Killed when a blast finds no block, or when the level is removed.
    series->OnComplete(showButton).OnKill(showButton);
}

void LevelGenerator::Blast(const std::shared_ptr<engine::Sequence>& series) {
    const glm::ivec3 p = GetNearestBlock(GetLastLevel());
    if (p == LevelGrid::NoCell) {
        series->Kill();
        return;
    }
    if (gameObject().world().Presented()) {
        engine::GameObject& effect = Place(explosionEffect, LevelPrefabs::Explosion, nullptr);
        effect.transform().SetPosition(CellCentre(p, grid.TotalHeight()));
        effect.transform().SetRotation(kUnrotated);
        engine::Destroy(effect, ExplosionLifetime);
    }
    DeleteBlock(p);
    Korvel::Audio::AudioManager::Play("bomb");
}

}  // namespace stratum
