// One worker character: it walks in over the level's surface, goes down the
// stairs, digs blocks one after another and, once its stamina is spent or no
// block is left, walks back out and falls asleep (its object is destroyed and
// the character manager counts it). Its life is three routines in game time:
// walk in, dig, walk out; only one runs at a time. The movement operations
// (cells, column heights, moves as tweens) belong here too.
//
// Coordinates are the level's: the cell (x, y, z) is the world box from
// (x, y - TotalHeight, z) to (x + 1, y + 1 - TotalHeight, z + 1). A digger's
// position is the point under its feet. Every duration is in game seconds:
// distance in cells x UpgradeManager::Speed(). Main thread only.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "diggers/PathFinder.h"
#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "level/LevelPrefabs.h"

namespace stratum {

class CharacterManager;
class LevelGenerator;

class Digger : public engine::Component {
public:
    // Hat objects on the character; the template carries them all hidden.
    struct HatsList {
        std::vector<engine::Ref<engine::GameObject>> hats;
    };

    // Animator parameters.
    static constexpr std::string_view StateIndexParameter = "stateIndex";
    static constexpr std::string_view DiggingSpeedParameter = "diggingSpeed";
    static constexpr std::string_view WalkingSpeedParameter = "walkingSpeed";
    // Values of "stateIndex".
    static constexpr int StateWalking = 0;   // on level ground
    static constexpr int StateClimbing = 1;  // moving to another height
    static constexpr int StateDigging = 2;
    static constexpr int StateStairs = 3;

    // Game seconds a dig effect stays; seconds of a turn.
    static constexpr double DigEffectLifetime = 2.0;
    static constexpr float TurnTime = 0.1f;
    // The damage of a critical hit: the block falls at once.
    static constexpr int CriticalDamage = 2147483647;
    // No cell: what the cell choices return when there is none.
    static constexpr glm::ivec3 NoCell{-1, -1, -1};

    // ---- Set at spawn by the character manager ----
    engine::Ref<CharacterManager> Manager;
    // Stamina: blocks to destroy before going to sleep.
    int MaxCountDiggingBlocks = 0;
    // Blocks destroyed so far.
    int currentCountDiggingBlock = 0;

    // ---- Designer values (set by the template) ----
    engine::Ref<engine::Animator> animator;
    float diggingSpeedDefault = 1.0f;  // animation rate of a swing at Speed 1
    float walkingSpeedDefault = 1.0f;  // animation rate of walking at Speed 1
    HatsList hatsEndlessLevel;
    std::vector<HatsList> levels;  // by story index
    // Placed at the digging cell's centre at every swing; may be empty.
    ObjectPrefab digEffect;

    // The finder for the row the digger works on; replaced whenever it starts
    // on a cell in another part of the level.
    std::optional<PathFinder> pathFinder;

    // Starts the walk-in and follows the speed level.
    void Start() override;
    // Stops the object's tweens, leaves the speed level's list and gives back
    // a cell it was about to dig.
    void OnDestroy() override;

    // Shows one hat for the level index (-1: the endless level). A story index
    // beyond the lists shows none.
    void ShowHat(int level);
    // "diggingSpeed" and "walkingSpeed" from the current Speed.
    void UpdateAnimationSpeed();

    // ---- Cell choice ----
    // A random side neighbour in the digger's own row that holds an
    // unoccupied block, else the unoccupied block of row `targetLevel`
    // nearest to the digger; NoCell when there is none.
    glm::ivec3 GetNearestCell(int targetLevel);
    // A random straight direction (dx, dz) from `position` into an unoccupied
    // block; (0, 0) when none. Never starts toward +x or +z into the last
    // column of the grid.
    glm::ivec2 GetDirection(const glm::ivec3& position) const;
    // The cell from which the digger works on `target`.
    glm::ivec3 GetDiggingPosition(const glm::ivec3& target) const;

    // ---- Routines ----
    engine::Routine BehaviourMoveToDig();
    engine::Routine BehaviourDig();
    engine::Routine BehaviourMoveToSleep();

    // ---- Movement ----
    // The cell the digger stands in.
    glm::ivec3 GetPosition() const;
    // The row just above the column's highest block (damaged and occupied
    // blocks count); 0 for a column without blocks.
    int GetHeightInPosition(glm::ivec2 position) const;
    // Without navigation `target.y` is a world height; with navigation it is
    // a row, reached along the path finder's row. Returns the move's game
    // seconds; 0 when there is no move (also when no way leads there).
    float MoveToPosition(const glm::ivec3& target, bool useNavigation);
    // The stair move: straight to the column's centre at row `target.y`,
    // turning to `rotate` (Euler degrees about x, y, z).
    float MoveToPosition(const glm::ivec3& target, const glm::vec3& rotate);

    // The move started last, or null; completed when its wait is over.
    const engine::TweenPtr& CurrentMove() const { return currentMove; }
    // The cell this digger has taken in DiggingCells, if any.
    const std::optional<glm::ivec3>& DiggingCell() const { return occupiedCell; }

private:
    LevelGenerator& Level();
    const LevelGenerator& Level() const;
    void SetStateIndex(int value);
    // Starts `routine` as the digger's one routine.
    void Switch(engine::Routine routine);
    // Waits `seconds` of game time, then puts the move begun with it at its
    // end: the routine resumes before the tweens of its frame are advanced.
    engine::Routine WaitMove(float seconds);

    // The cell choice with cells this digger found no way to.
    glm::ivec3 NearestCell(int targetLevel, const std::vector<glm::ivec3>& unreachable);
    // A navigation move, or nothing when no way leads there without passing
    // through a block.
    std::optional<float> TryMoveToPosition(const glm::ivec3& target);
    // Up its own column to the surface, across it and down the column of
    // `column` to `feetHeight` (world); nothing when a block is in the way.
    std::optional<float> ClimbOutAndIn(glm::ivec2 column, float feetHeight);
    std::optional<float> MoveAlong(std::vector<glm::vec3> waypoints, float duration);
    // Whether the column holds no block from `fromRow` up to the top.
    bool ColumnClear(glm::ivec2 column, int fromRow) const;
    // Whether the feet can go straight up or down the digger's own column
    // from `fromHeight` to `toHeight` (world) without entering a block.
    bool VerticalClear(glm::ivec2 column, float fromHeight, float toHeight) const;
    // Occupies the cell with its block object.
    void Occupy(const glm::ivec3& cell);
    // Gives an occupied cell back: intact, its block object goes; damaged, it
    // is left for the cell's next dig as lightning leaves one.
    void Release(const glm::ivec3& cell);
    int HitDamage() const;
    void PlaceDigEffect(const glm::ivec3& cell);
    void TurnToward(const glm::ivec3& cell);
    // Counted as sleeping by the manager; the object goes.
    void FallAsleep();

    engine::Ref<LevelGenerator> level;
    engine::EventToken updateHandler = 0;
    bool subscribed = false;
    engine::TweenPtr currentMove;
    std::optional<glm::ivec3> occupiedCell;
};

}  // namespace stratum
