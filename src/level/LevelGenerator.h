// The level world: turns the current level's designer data into the cell
// grids, draws them as one mesh per layer plus a shrinking object per damaged
// block, destroys and pays for blocks, moves the player from level to level,
// links treasures to the blocks around them and sets off bombs. The grids and
// their queries live in a LevelGrid and the treasure links in TreasureLinks,
// both held here; the methods of the same names forward to them.
//
// Cells are (x, y, z): x < size.x, z < size.y, y the row counted upward from 0
// at the bottom to TotalHeight() - 1 at the top. The cell (x, y, z) is the
// world box from (x, y - TotalHeight, z) to (x + 1, y + 1 - TotalHeight, z + 1),
// so an untouched level's surface is at world height 0. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/physics/LayerMask.h"
#include "engine/core/Ref.h"
#include "level/LayerData.h"
#include "level/LevelData.h"
#include "level/LevelGrid.h"
#include "level/LevelPrefabs.h"
#include "level/TreasureLinks.h"

namespace engine {
class Camera;
class Collider;
class GameObject;
class MeshFilter;
class Sequence;
}  // namespace engine

namespace stratum {

class EnvironmentData;
class LevelSaver;
class IBonusesManager;
class ICharacterManager;
class ICrushingManager;
class IExpirienceManager;
class IMainScreen;
class IMoneyAccount;
class IProfitMultiplierSource;
class IScreenManager;

class LevelGenerator : public Singleton<LevelGenerator> {
public:
    // The cells being dug or struck, each with the block object that shows it.
    using DiggingCellMap = LevelGrid::DiggingCellMap;
    // A treasure object that still has blocks around it; its blocks are in
    // build order (row, then x, then z).
    using Treasure = TreasureLinks::Treasure;

    static constexpr std::string_view KeyIndexCurrentLevel = "indexCurrentLevel";
    static constexpr std::string_view KeyIndexLastStoryLevel = "indexLastStoryLevel";
    // The endless round being played, from 1; absent before the first (an
    // older save in the endless level reads as stratum 1).
    static constexpr std::string_view KeyStratum = "Stratum";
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
    // Set before start-up to play this level (a story or the endless one, by
    // name) instead of the saved one, as if the player had reached it; the
    // level keys are rewritten. Empty: the saved level.
    std::string startLevel;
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
    // Chooses the level from the saved keys and builds it. From here until
    // OnDestroy every SaveManager::SaveNow puts the dug state into the store
    // first when blocks were destroyed since it was last saved: a synced
    // write in the middle of a frame carries the money of the blocks
    // destroyed so far, which must not come back after a kill and pay again.
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // Saves the dug state once in a frame that destroyed blocks, before the
    // store's write-behind, so it reaches the file with the money the blocks
    // paid.
    void LateUpdate() override;
    // Puts the dug state into the store now.
    void SaveCurrentLevel();

    // ---- State ----
    // The level being played, or nullptr before the first build.
    const LevelData* CurrentLevel() const { return currentLevel ? &*currentLevel : nullptr; }
    EnvironmentData* CurrentEnvironmentData() const { return currentEnvironmentData.Get(); }
    // The cell grids and their queries, for a caller that needs nothing else.
    LevelGrid& Grid() { return grid; }
    const LevelGrid& Grid() const { return grid; }
    int TotalHeight() const { return grid.TotalHeight(); }
    // Current health; 0 = no block.
    Grid3<int>& Cells() { return grid.Cells(); }
    const Grid3<int>& Cells() const { return grid.Cells(); }
    // Full health, at least 1 everywhere.
    Grid3<int>& MaxHealthCells() { return grid.MaxHealthCells(); }
    const Grid3<int>& MaxHealthCells() const { return grid.MaxHealthCells(); }
    // Where a digger may stand or pass; fixed when the level is built.
    Grid3<bool>& MovementCells() { return grid.MovementCells(); }
    const Grid3<bool>& MovementCells() const { return grid.MovementCells(); }
    // Diggers and lightning add the cells they work on.
    DiggingCellMap& DiggingCells() { return grid.DiggingCells(); }
    const DiggingCellMap& DiggingCells() const { return grid.DiggingCells(); }
    // Block objects of damaged blocks nobody digs, left by lightning.
    std::vector<engine::Ref<engine::GameObject>>& SpawnedCellsLightning() { return spawnedCellsLightning; }
    // One mesh record per layer, in layer order.
    const std::vector<LayerData>& Dates() const { return dates; }
    const std::vector<Treasure>& Treasures() const { return treasureLinks.Treasures(); }
    // Blocks left; the level is complete at 0.
    int CountSpawnedBlocks() const { return countSpawnedBlocks; }
    // The endless level's stratum being played (from 1); 0 in a story level.
    int Stratum() const { return stratumDepth; }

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
    int GetIndexLayer(int indexYBlock) const { return grid.GetIndexLayer(indexYBlock); }
    // The same, -1 when none does.
    int GetIndexLayerForPositionY(int positionY) const { return grid.GetIndexLayerForPositionY(positionY); }
    // The top row holding a block nobody digs; 0 when there is none.
    int GetLastLevel() const { return grid.GetLastLevel(); }
    // The layer whose rows hold `y`, or nullptr.
    const LayerView* LayerOfRow(int y) const;
    // The money a block of row `y` pays when destroyed now (0 outside the layers).
    Number BlockPay(int y) const;
    // Inside the grid and holding a block (and, when asked, not being dug).
    bool CheckCell(const glm::ivec3& position, bool accountForOccupiedCells) const {
        return grid.CheckCell(position, accountForOccupiedCells);
    }
    // Inside the grid and walkable.
    bool CanMove(const glm::ivec3& position) const { return grid.CanMove(position); }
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
    // New designer data while playing: the current level (found by name) is
    // rebuilt from it, its dug blocks kept; the camera is left where it is.
    // A level the new data no longer has keeps playing as it was built.
    void ReloadDesignerData(const LevelSet& set);
    // From the completed level to the next story level or a fresh endless one.
    void NextLevel();
    // The story index of `level` (matched by name), or -1 for the endless level.
    int StoryIndexOf(const LevelData& level) const;
    // What NextLevel builds after `level`: the next story level, else the
    // endless level (also after an endless one).
    const LevelData& LevelAfter(const LevelData& level) const;
    // From the endless level to the next story level not yet played.
    void NextStoryLevel();
    // Back at the first story level, as a new player: the level keys reset,
    // the stratum and every level's dug state forgotten, the first level
    // built. For the fresh start.
    void StartOver();
    void DeleteCurrentLevel();

    // ---- Treasures and bombs ----
    // Whether a treasure volume lies within ChestProbeRadius of the world point.
    bool ChestPosition(const glm::vec3& position, engine::GameObject*& treasure);
    void AddTreasureBlock(engine::GameObject* treasure, const glm::ivec3& block) {
        treasureLinks.AddTreasureBlock(treasure, block);
    }
    bool HasTreasure(const engine::GameObject* treasure) const { return treasureLinks.HasTreasure(treasure); }
    // Hands the treasure whose last block this was to the crushing scene.
    void RemoveTreasureBlock(const glm::ivec3& block);
    // A series of blasts BombInterval apart, each destroying the top block
    // nearest the middle of the level; ends early when no block is left.
    void ExplosionBombs(int countExplosions);
    // The block of row `y` nobody digs nearest the level's middle, or (-1, -1, -1).
    glm::ivec3 GetNearestBlock(int y) const { return grid.GetNearestBlock(y); }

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
    // A block was destroyed since the dug state was last saved.
    bool dugStateChanged = false;
    // SaveCurrentLevel when dugStateChanged.
    void SaveChangedLevel();
    std::optional<engine::EventToken> beforeSaveNow;
    void Blast(const std::shared_ptr<engine::Sequence>& series);
    // Takes the first live lightning block object in the column of `position`
    // out of the list; nullptr when there is none.
    engine::GameObject* TakeLightningBlock(const glm::ivec3& position);

    // Builds the endless level as stratum `depth`, saved first.
    void CreateStratum(int depth);

    std::optional<LevelData> currentLevel;
    int stratumDepth = 0;
    engine::Ref<EnvironmentData> currentEnvironmentData;
    LevelGrid grid;
    std::vector<engine::Ref<engine::GameObject>> spawnedCellsLightning;
    // Block objects of destroyed blocks, still shrinking: their destroy lives
    // in the animation's completion, which a level change kills.
    std::vector<engine::Ref<engine::GameObject>> shrinkingBlocks;
    std::vector<LayerData> dates;
    std::vector<engine::Ref<engine::MeshFilter>> meshFilters;
    TreasureLinks treasureLinks;
    std::vector<engine::Ref<engine::GameObject>> spawnedObjects;
    int countSpawnedBlocks = 0;
    std::array<engine::Collider*, 1> result{};
};

}  // namespace stratum
