// The level world: turns the current level's designer data into the cell
// grids, draws them as one mesh per layer plus a shrinking object per damaged
// block, destroys and pays for blocks, moves the player from level to level,
// links treasures to the blocks around them and sets off bombs.
//
// Cells are (x, y, z): x < size.x, z < size.y, y the row counted upward from 0
// at the bottom to TotalHeight() - 1 at the top. The cell (x, y, z) is the
// world box from (x, y - TotalHeight, z) to (x + 1, y + 1 - TotalHeight, z + 1),
// so an untouched level's surface is at world height 0. Main thread only.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "level/EnvironmentData.h"
#include "level/Grid3.h"
#include "level/IBonusesManager.h"
#include "level/ICharacterManager.h"
#include "level/ICrushingManager.h"
#include "level/IExpirienceManager.h"
#include "level/IMainScreen.h"
#include "level/IMoneyAccount.h"
#include "level/IProfitMultiplierSource.h"
#include "level/IScreenManager.h"
#include "level/LayerData.h"
#include "level/LevelData.h"
#include "level/LevelPrefabs.h"
#include "level/LevelSaver.h"

namespace engine {
class Collider;
class Sequence;
}

namespace stratum {

// Orders cell coordinates x, then y, then z, so maps of cells iterate the same
// way on every run.
struct CellLess {
    bool operator()(const glm::ivec3& a, const glm::ivec3& b) const {
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return a.z < b.z;
    }
};

class LevelGenerator : public Singleton<LevelGenerator> {
public:
    // The cells being dug or struck, each with the block object that shows it.
    using DiggingCellMap = std::map<glm::ivec3, engine::Ref<engine::GameObject>, CellLess>;

    // A treasure object that still has blocks around it.
    struct Treasure {
        engine::Ref<engine::GameObject> obj;
        // The cells of its blocks, in build order (row, then x, then z).
        std::vector<glm::ivec3> blocks;
    };

    static constexpr std::string_view KeyIndexCurrentLevel = "indexCurrentLevel";
    static constexpr std::string_view KeyIndexLastStoryLevel = "indexLastStoryLevel";
    // World units around a probe point within which a treasure volume counts.
    static constexpr float ChestProbeRadius = 0.04f;
    // Game seconds between two bomb blasts.
    static constexpr float BombInterval = 0.03f;
    // Game seconds an explosion effect stays.
    static constexpr double ExplosionLifetime = 2.0;

    // ---- Designer values (set before the object starts up) ----
    ObjectPrefab layerPrefab = LevelPrefabs::Layer;
    ObjectPrefab blockPrefab = LevelPrefabs::Block;
    ObjectPrefab explosionEffect = LevelPrefabs::Explosion;
    EnvironmentPrefab environmentPrefab = LevelPrefabs::Environment;
    // Empty: the standard treasures, on the lowest layer of treasureLayer.
    TreasuresPrefab treasuresPrefab;
    float animationTimeDiggingBlock = 0.1f;  // game seconds of a block object's animation
    bool hideBackSides = true;               // leave out the faces toward -x and -z
    glm::ivec2 size{0, 0};                   // cells along x (size.x) and z (size.y)
    LevelData endlessLevel;                  // after the last story level, again and again
    std::vector<LevelData> levels;           // the story levels in order
    engine::LayerMask treasureLayer = engine::LayerMask::FromLayer(LevelPrefabs::DefaultTreasureLayer);
    engine::Ref<engine::Camera> cam;
    engine::Ref<LevelSaver> levelSaver;
    engine::Ref<engine::GameObject> completeScreen;
    // Partners; each may be absent, and a destroyed one counts as absent.
    engine::Ref<ICharacterManager> characterManager;
    engine::Ref<ICrushingManager> crushingManager;
    engine::Ref<IBonusesManager> bonusesManager;
    engine::Ref<IMainScreen> mainScreen;
    engine::Ref<IScreenManager> screenManager;
    engine::Ref<IMoneyAccount> money;
    engine::Ref<IProfitMultiplierSource> upgrades;
    engine::Ref<IExpirienceManager> expirienceManager;

    // Copies the generator's values and the levels from checked designer data.
    void SetDesignerData(const LevelSet& set);

    // Runs after the managers that read their keys, subscribe to callbacks or
    // own the screens have started: its start-up builds the level, which
    // starts the diggers and returns to the main screen.
    int ExecutionOrder() const override { return 100; }
    // Chooses the level from the saved keys and builds it.
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // Saves the dug state once in a frame that destroyed blocks, before the
    // store's write-behind, so it reaches the file with the money the blocks
    // paid.
    void LateUpdate() override;

    // ---- State ----
    // The level being played, or nullptr before the first build.
    const LevelData* CurrentLevel() const { return currentLevel ? &*currentLevel : nullptr; }
    EnvironmentData* CurrentEnvironmentData() const { return currentEnvironmentData.Get(); }
    int TotalHeight() const { return totalHeight; }
    // Current health; 0 = no block.
    Grid3<int>& Cells() { return cells; }
    const Grid3<int>& Cells() const { return cells; }
    // Full health, at least 1 everywhere.
    Grid3<int>& MaxHealthCells() { return maxHealthCells; }
    const Grid3<int>& MaxHealthCells() const { return maxHealthCells; }
    // Where a digger may stand or pass; fixed when the level is built.
    Grid3<bool>& MovementCells() { return movementCells; }
    const Grid3<bool>& MovementCells() const { return movementCells; }
    // Diggers and lightning add the cells they work on.
    DiggingCellMap& DiggingCells() { return diggingCells; }
    const DiggingCellMap& DiggingCells() const { return diggingCells; }
    // Block objects of damaged blocks nobody digs, left by lightning.
    std::vector<engine::Ref<engine::GameObject>>& SpawnedCellsLightning() { return spawnedCellsLightning; }
    // One mesh record per layer, in layer order.
    const std::vector<LayerData>& Dates() const { return dates; }
    const std::vector<Treasure>& Treasures() const { return treasures; }
    // Blocks left; the level is complete at 0.
    int CountSpawnedBlocks() const { return countSpawnedBlocks; }

    // After a block is destroyed (and after the level completed, if it did).
    engine::Event<> OnDeleteBlock;
    // The cell of each block destroyed and paid for (coins fly from it).
    engine::Event<glm::ivec3> OnBlockPaid;
    // After a level has been built.
    engine::Event<> OnUpdateLevel;

    // ---- Grid and queries ----
    // The saved story index being played, or -1 for the endless level (also
    // while a stored index lies beyond the story list, which stays stored).
    static int IndexCurrentLevel();
    void CreateLevel(const LevelData& level);
    // The layer holding row `indexYBlock`; 0 when none does.
    int GetIndexLayer(int indexYBlock) const;
    // The same, -1 when none does.
    int GetIndexLayerForPositionY(int positionY) const;
    // The top row holding a block nobody digs; 0 when there is none.
    int GetLastLevel() const;
    // Inside the grid and holding a block (and, when asked, not being dug).
    bool CheckCell(const glm::ivec3& position, bool accountForOccupiedCells) const;
    // Inside the grid and walkable.
    bool CanMove(const glm::ivec3& position) const;
    // Whether a block may exist in the cell (no treasure fills it). `treasure`
    // is left as set by the last of the nine probes that hit.
    bool CanCreateCell(const glm::ivec3& indexPosition, engine::GameObject*& treasure);

    // ---- Layer meshes and block objects ----
    LayerData CreateMesh(const engine::Ref<engine::MeshFilter>& meshFilter, int firstIndexY, int lastIndexY,
                         const engine::Color& color, const engine::Color& upColor);
    void UpdateMesh(const LayerData& layerData);
    // After `changed` alone changed: only the faces around it are rewritten.
    void UpdateMesh(const LayerData& layerData, const glm::ivec3& changed);
    // The block object for the cell; the caller adds it to DiggingCells.
    engine::GameObject& CreateBlock(const glm::ivec3& position);
    // Animates the cell's block object to the health fraction `height` over
    // animationTimeDiggingBlock game seconds; at 0 it is removed at the end.
    void UpdateBlock(const glm::ivec3& position, float height);
    // Applies `damage`; true when the cell has no block afterwards.
    bool DigBlock(const glm::ivec3& position, int damage);

    // ---- Removal and progression ----
    // Destroys the block in the cell and pays for it.
    void DeleteBlock(const glm::ivec3& position);
    // Saves the level and shows the level-complete screen.
    void CompleteLevel();
    // From the completed level to the next story level or a fresh endless one.
    void NextLevel();
    // The story index of `level` (matched by name), or -1 for the endless level.
    int StoryIndexOf(const LevelData& level) const;
    // What NextLevel builds after `level`: the next story level, else the
    // endless level (also after an endless one).
    const LevelData& LevelAfter(const LevelData& level) const;
    // From the endless level to the next story level not yet played.
    void NextStoryLevel();
    void DeleteCurrentLevel();

    // ---- Treasures and bombs ----
    // Whether a treasure volume lies within ChestProbeRadius of the world point.
    bool ChestPosition(const glm::vec3& position, engine::GameObject*& treasure);
    void AddTreasureBlock(engine::GameObject* treasure, const glm::ivec3& block);
    bool HasTreasure(const engine::GameObject* treasure) const;
    // Hands the treasure whose last block this was to the crushing scene.
    void RemoveTreasureBlock(const glm::ivec3& block);
    // A series of blasts BombInterval apart, each destroying the top block
    // nearest the middle of the level; ends early when no block is left.
    void ExplosionBombs(int countExplosions);
    // The block of row `y` nobody digs nearest the level's middle, or (-1, -1, -1).
    glm::ivec3 GetNearestBlock(int y) const;

private:
    // What the probe found at each lattice point (cell corner) of the level:
    // the treasure object, or nullptr.
    using CornerProbes = Grid3<engine::GameObject*>;

    // The world point of the cell corner `corner` (grid coordinates).
    glm::vec3 LatticePoint(const glm::ivec3& corner) const;
    // CanCreateCell with the corner probes already taken.
    bool CanCreateCell(const glm::ivec3& indexPosition, const CornerProbes& corners, engine::GameObject*& treasure);
    // DeleteBlock's steps, for a cell known to hold a block (its health may
    // already be 0 or below after a hit).
    void DestroyBlock(const glm::ivec3& position);
    void SaveCurrentLevel();
    // A block was destroyed since the dug state was last saved.
    bool dugStateChanged = false;
    void Blast(const std::shared_ptr<engine::Sequence>& series);
    // The layer whose rows hold `y`, or nullptr.
    const LayerView* LayerOfRow(int y) const;
    // Takes the first live lightning block object in the column of `position`
    // out of the list; nullptr when there is none.
    engine::GameObject* TakeLightningBlock(const glm::ivec3& position);

    std::optional<LevelData> currentLevel;
    engine::Ref<EnvironmentData> currentEnvironmentData;
    int totalHeight = 0;
    Grid3<int> cells;
    Grid3<int> maxHealthCells;
    Grid3<bool> movementCells;
    DiggingCellMap diggingCells;
    std::vector<engine::Ref<engine::GameObject>> spawnedCellsLightning;
    // Block objects of destroyed blocks, still shrinking: their destroy lives
    // in the animation's completion, which a level change kills.
    std::vector<engine::Ref<engine::GameObject>> shrinkingBlocks;
    std::vector<LayerData> dates;
    std::vector<engine::Ref<engine::MeshFilter>> meshFilters;
    std::vector<Treasure> treasures;
    std::vector<engine::Ref<engine::GameObject>> spawnedObjects;
    int countSpawnedBlocks = 0;
    std::array<engine::Collider*, 1> result{};
};

}  // namespace stratum
