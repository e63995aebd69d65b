// The digger's routines, cell choice and movement.
#include "diggers/Digger.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "diggers/CharacterManager.h"
#include "economy/BonusesManager.h"
#include "economy/UpgradeManager.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "level/LevelGenerator.h"

namespace stratum {

namespace {

// Degrees in one radian (180 / pi); std::atan2 answers in radians, while the rotations here are in
// degrees.
constexpr float kDegreesPerRadian = 57.29578f;

// Cells are one unit wide, so half a unit leads from a cell's corner to its middle: column 3, 7
// becomes x 3.5, z 7.5. The height is a world height and passes through unchanged; callers holding
// a row must subtract the total height first.
glm::vec3 ColumnCentre(int x, float height, int z) {
    return {static_cast<float>(x) + 0.5f, height, static_cast<float>(z) + 0.5f};
}

// The row whose cell holds feet at world height `height`.
int RowOf(float height, int totalHeight) { return static_cast<int>(std::floor(height)) + totalHeight; }

// Yaw about the vertical axis, with 0 along +z and 90 along +x; that is why x is the first
// argument of atan2 and z the second.
float YawToward(const glm::vec3& from, float x, float z) {
    return std::atan2(x - from.x, z - from.z) * kDegreesPerRadian;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

LevelGenerator& Digger::Level() {
    // Looked up at the first use and again once the cached generator is gone. Instance() may
    // search the scene or make a host, so code running during teardown reads `level` directly
    // instead.
    if (!level) level = &LevelGenerator::Instance();
    return *level;
}

// The cast serves the lazy cache: a const query may have to fill `level` before it can answer.
const LevelGenerator& Digger::Level() const { return const_cast<Digger*>(this)->Level(); }

// Starts the walk into the pit and ties the animation speeds to the speed upgrade. The event
// reports later changes, so the speeds are also set once by hand. The handler holds a weak
// reference and does nothing if the digger has gone.
void Digger::Start() {
    Switch(BehaviourMoveToDig());
    const engine::Ref<Digger> self = this;
    updateHandler = UpgradeManager::OnChangeSpeedLevel().Subscribe([self](int) {
        if (Digger* digger = self.Get()) digger->UpdateAnimationSpeed();
    });
    subscribed = true;
    UpdateAnimationSpeed();
}

// Undoes what Start and Occupy set up: ends the object's tweens, leaves the speed event if Start
// ever joined it, and gives back a cell still being dug.
void Digger::OnDestroy() {
    engine::Tweens::Kill(gameObject());
    if (subscribed) UpgradeManager::OnChangeSpeedLevel().Unsubscribe(updateHandler);
    subscribed = false;
    // A digger removed mid-dig must not keep its cell from everyone else.
    if (occupiedCell) {
        // Reads the cached reference rather than Level(), which could create a new generator while
        // the scene is being torn down.
        if (LevelGenerator* grid = level.Get()) {
            auto entry = grid->DiggingCells().find(*occupiedCell);
            // Release is worth calling while the cell is still registered and its block still has
            // health; otherwise there is no standing block to hand back, and clearing the claim is
            // enough.
            if (entry != grid->DiggingCells().end() && grid->Cells().Contains(*occupiedCell) &&
                grid->Cells().Get(*occupiedCell) > 0)
                Release(*occupiedCell);
        }
        occupiedCell.reset();
    }
}

// Starts the next behaviour without ending the current one. A behaviour that calls this must
// finish right afterwards, or two routines would move the same digger.
void Digger::Switch(engine::Routine routine) { StartRoutine(std::move(routine)); }

void Digger::SetStateIndex(int value) {
    if (engine::Animator* a = animator.Get()) a->SetInteger(StateIndexParameter, value);
}

// Switches on one random hat: -1 picks from the endless-level list, 0 and up from that level's own
// list. Any other index, an empty list or a missing hat object leaves the digger bareheaded. Hats
// already showing are not switched off.
void Digger::ShowHat(int levelIndex) {
    const HatsList* list = nullptr;
    if (levelIndex == -1) {
        list = &hatsEndlessLevel;
    } else if (levelIndex >= 0 && levelIndex < static_cast<int>(levels.size())) {
        list = &levels[static_cast<size_t>(levelIndex)];
    }
    if (!list || list->hats.empty()) return;
    // Drawn from the cosmetic generator, apart from the one that picks cells and critical hits.
    // The upper bound is exclusive: three hats give 0, 1 or 2.
    const int index = engine::Random::Cosmetic().Range(0, static_cast<int>(list->hats.size()));
    if (engine::GameObject* hat = list->hats[static_cast<size_t>(index)].Get()) hat->SetActive(true);
}

void Digger::UpdateAnimationSpeed() {
    engine::Animator* a = animator.Get();
    if (!a) return;
    // Speed() is the time in seconds for one hit or one unit of movement, so a smaller value means
    // a faster digger. At 0.5 the factor is 2 and both animations play at twice their default
    // rate.
    const float perSecond = 1.0f / UpgradeManager::Speed();
    a->SetFloat(DiggingSpeedParameter, diggingSpeedDefault * perSecond);
    a->SetFloat(WalkingSpeedParameter, walkingSpeedDefault * perSecond);
}

// ---------------------------------------------------------------- cell choice

glm::ivec3 Digger::GetNearestCell(int targetLevel) { return NearestCell(targetLevel, {}); }

// Chooses in two stages. A free cell beside the digger on its own row wins, picked at random, even
// if that row is not `targetLevel`. Failing that, the whole target row is scanned for the closest
// free cell. Cells in `unreachable` are passed over in both stages, and NoCell means nothing is
// left.
glm::ivec3 Digger::NearestCell(int targetLevel, const std::vector<glm::ivec3>& unreachable) {
    const LevelGenerator& grid = Level();
    const auto available = [&](const glm::ivec3& cell) {
        return grid.CheckCell(cell, true) && std::find(unreachable.begin(), unreachable.end(), cell) == unreachable.end();
    };

    // The four sides can lie outside the grid when the digger stands at its edge or on the stairs;
    // CheckCell gets them unfiltered.
    const glm::ivec3 c = GetPosition();
    const glm::ivec3 sides[] = {{c.x - 1, c.y, c.z}, {c.x + 1, c.y, c.z}, {c.x, c.y, c.z - 1}, {c.x, c.y, c.z + 1}};
    glm::ivec3 found[4];
    int count = 0;
    for (const glm::ivec3& side : sides)
        if (available(side)) found[count++] = side;
    if (count > 0) return found[engine::Random::Range(0, count)];

    // Distance is measured on the horizontal plane from the feet to each cell's centre, so depth
    // plays no part.
    const glm::vec3 p = transform().Position();
    const int sizeX = grid.Cells().GetLength(0);
    const int sizeZ = grid.Cells().GetLength(2);
    glm::ivec3 nearest = NoCell;
    float best = 0.0f;
    for (int x = 0; x < sizeX; ++x) {
        for (int z = 0; z < sizeZ; ++z) {
            const glm::ivec3 cell{x, targetLevel, z};
            if (!available(cell)) continue;
            const float dx = static_cast<float>(x) + 0.5f - p.x;
            const float dz = static_cast<float>(z) + 0.5f - p.z;
            const float distance = std::sqrt(dx * dx + dz * dz);
            // The strict comparison keeps the first of several equally near cells, the one with
            // the lowest x and then the lowest z.
            if (nearest == NoCell || distance < best) {
                nearest = cell;
                best = distance;
            }
        }
    }
    return nearest;
}

// Picks at random a direction in which the digger can go on from `position` in a straight line.
// With size.x at 10, a step toward +x needs x below 8, so it ends in column 8 at most. Toward -x
// and -z the line may run to column 0. {0, 0} means no side is free.
glm::ivec2 Digger::GetDirection(const glm::ivec3& position) const {
    const LevelGenerator& grid = Level();
    const glm::ivec2 size = grid.size;
    const int x = position.x, y = position.y, z = position.z;
    glm::ivec2 found[4];
    int count = 0;
    // Toward +x or +z a line never starts into the last column.
    if (z < size.y - 2 && grid.CheckCell({x, y, z + 1}, true)) found[count++] = {0, 1};
    if (z > 0 && grid.CheckCell({x, y, z - 1}, true)) found[count++] = {0, -1};
    if (x < size.x - 2 && grid.CheckCell({x + 1, y, z}, true)) found[count++] = {1, 0};
    if (x > 0 && grid.CheckCell({x - 1, y, z}, true)) found[count++] = {-1, 0};
    if (count == 0) return {0, 0};
    return found[engine::Random::Range(0, count)];
}

// Finds the cell to stand in while digging `target`. The present cell is kept if it touches the
// target's side on the same row, which saves a walk. Next comes the first side that can be entered
// and is not itself diggable, then the cell above, and last the present cell.
glm::ivec3 Digger::GetDiggingPosition(const glm::ivec3& target) const {
    const LevelGenerator& grid = Level();
    const glm::ivec3 c = GetPosition();
    const int x = target.x, y = target.y, z = target.z;
    if (c.y == y && ((c.z == z && std::abs(c.x - x) == 1) || (c.x == x && std::abs(c.z - z) == 1))) return c;

    const glm::ivec3 sides[] = {{x - 1, y, z}, {x, y, z - 1}, {x, y, z + 1}, {x + 1, y, z}};
    for (const glm::ivec3& side : sides)
        if (grid.CanMove(side) && !grid.CheckCell(side, true)) return side;

    // Reached when no side can be entered, as with a block enclosed by others on its row: the
    // digger then works from on top of it.
    const glm::ivec3 above{x, y + 1, z};
    if (!grid.CanMove(above) || grid.CheckCell(above, true)) return c;
    return above;
}

// ---------------------------------------------------------------- routines

engine::Routine Digger::WaitMove(float seconds) {
    // The argument is evaluated first, so in WaitMove(MoveToPosition(...)) the move is already
    // under way when this wait of the same length begins. A tween still active after the wait is
    // ended here, so that it does not overlap the next move.
    co_await engine::Wait(static_cast<double>(seconds));
    if (currentMove && currentMove->IsActive()) currentMove->Kill(true);
}

// Walks the level's way in at surface height, climbs down the stair column to the top of whatever
// stands there, then starts digging. Without a current level there is no path to follow and
// digging starts at once.
engine::Routine Digger::BehaviourMoveToDig() {
    const LevelData* current = Level().CurrentLevel();
    if (!current) {
        Switch(BehaviourDig());
        co_return;
    }
    // A copy, not a reference: the routine pauses many times below, and the path must outlast any
    // change of the current level.
    const CharacterPath pathIn = current->environmentPrefab.pathIn;
    for (const glm::ivec2& p : pathIn.intermediatePoints) co_await WaitMove(MoveToPosition({p.x, 0, p.y}, false));
    const glm::ivec2 stair = pathIn.stairPoint;
    co_await WaitMove(MoveToPosition({stair.x, 0, stair.y}, false));
    // Read after arriving at the stairs, since other diggers may have lowered the column during
    // the walk.
    const int h = GetHeightInPosition(stair);
    co_await WaitMove(MoveToPosition({stair.x, h, stair.y}, glm::vec3(0.0f, 180.0f, 0.0f)));
    Switch(BehaviourDig());
}

// Digs block after block until stamina or reachable cells run out, then hands over to the walk to
// sleep. Each round claims a cell, moves beside or above it, strikes until it falls and steps into
// the gap. It prefers to continue in a straight line and searches anew when that line ends.
engine::Routine Digger::BehaviourDig() {
    // Cells this digger found no way to; forgotten once it has destroyed a
    // block, since it then stands elsewhere and the grid has changed.
    std::vector<glm::ivec3> unreachable;

    // When no cell can be taken at the outset, the way out is planned on the bottom row.
    glm::ivec3 cell = GetNearestCell(Level().GetLastLevel());
    if (cell.y < 0) {
        pathFinder.emplace(Level().MovementCells(), 0);
        Switch(BehaviourMoveToSleep());
        co_return;
    }
    pathFinder.emplace(Level().MovementCells(), cell.y);
    // With no direction yet, the first round's `straight` is the cell just chosen, so it is taken
    // if still free. Later, {0, 0} points at the cell just dug and leads to a new search.
    glm::ivec2 direction{0, 0};
    bool chooseAgain = false;

    for (;;) {
        // Stamina spent (or none to begin with): off to sleep rather than
        // standing in the pit for good.
        if (currentCountDiggingBlock >= MaxCountDiggingBlocks) {
            Switch(BehaviourMoveToSleep());
            co_return;
        }
        {
            LevelGenerator& grid = Level();
            // The line stays on one row, so the path finder built for that row is kept; it is
            // replaced when a new cell is chosen below.
            const glm::ivec3 straight = cell + glm::ivec3(direction.x, 0, direction.y);
            if (!chooseAgain && grid.CheckCell(straight, true)) {
                cell = straight;
            } else {
                cell = NearestCell(grid.GetLastLevel(), unreachable);
                if (cell.y < 0) {
                    Switch(BehaviourMoveToSleep());
                    co_return;
                }
                pathFinder.emplace(grid.MovementCells(), cell.y);
                direction = GetDirection(cell);
            }
            chooseAgain = false;
            // Choice and occupation in one step: no other digger can take the
            // cell in between.
            Occupy(cell);
        }
        // Rolled once per block, not per hit. The draw runs from 0 to 99, so a chance of 25
        // succeeds for the values 0 to 24.
        const bool critical = engine::Random::Range(0, 100) < UpgradeManager::CriticalChance();

        if (transform().Position().y > static_cast<float>(cell.y)) {
            // From above the cell's row: strike where it stands.
            SetStateIndex(StateDigging);
            for (;;) {
                co_await engine::Wait(static_cast<double>(UpgradeManager::Speed()));
                // Doubled in 64 bits because HitDamage can already be INT_MAX; the result is cut
                // back to the int range before it is passed on.
                const int64_t damage = static_cast<int64_t>(critical ? 2 : 1) * HitDamage();
                const bool emptied = Level().DigBlock(cell, static_cast<int>(std::min<int64_t>(damage, INT_MAX)));
                if (!IsAlive()) co_return;  // the hit ended the level and its diggers
                if (emptied) break;
            }
        } else {
            const glm::ivec3 spot = GetDiggingPosition(cell);
            std::optional<float> approach = TryMoveToPosition(spot);
            if (!approach) {
                const LevelGenerator& grid = Level();
                // A spot holding a block is stood on, an empty one stood in. With a total height
                // of 10, row 7 gives feet at -2 on a block and at -3 in an empty cell.
                const bool onBlock = grid.Cells().Contains(spot) && grid.Cells().Get(spot) > 0;
                approach = ClimbOutAndIn({spot.x, spot.z},
                                         static_cast<float>(spot.y - grid.TotalHeight() + (onBlock ? 1 : 0)));
            }
            if (!approach) {
                // No way there: give the cell back for another digger and
                // choose again next frame.
                Release(cell);
                // Remembering the cell keeps the next search from returning it at once. The list
                // grows with each failure, so the search either finds a reachable cell or runs dry
                // and sends the digger to sleep. `chooseAgain` stops the straight line from
                // offering the same cell.
                unreachable.push_back(cell);
                chooseAgain = true;
                // Gives the frame back between attempts, so that a run of unreachable cells is not
                // worked through in a single frame.
                co_await engine::NextFrame();
                continue;
            }
            co_await WaitMove(*approach);

            TurnToward(cell);
            SetStateIndex(StateDigging);
            for (;;) {
                PlaceDigEffect(cell);
                co_await engine::Wait(static_cast<double>(UpgradeManager::Speed()));
                // A cell emptied meanwhile (lightning, a bomb) counts as this
                // digger's block.
                const bool emptied = Level().DigBlock(cell, critical ? CriticalDamage : HitDamage());
                if (!IsAlive()) co_return;  // the hit ended the level and its diggers
                // A critical block falls at its first hit.
                if (emptied || critical) break;
            }
        }

        // Drops the claim without Release, which is meant for blocks left standing. From here on
        // OnDestroy has no cell to give back.
        occupiedCell.reset();
        ++currentCountDiggingBlock;
        if (currentCountDiggingBlock >= MaxCountDiggingBlocks) {
            Switch(BehaviourMoveToSleep());
            co_return;
        }
        unreachable.clear();
        // Into the emptied cell (from above it drops straight down); with no
        // way there it stays and chooses from where it stands.
        co_await WaitMove(MoveToPosition(cell, true));
    }
}

// Leads the digger out: to the stairs along its row or, failing that, over the surface, then up,
// and back along the way out to the spawn point. Wherever the way is blocked it falls asleep on
// the spot, so every path through here ends in FallAsleep.
engine::Routine Digger::BehaviourMoveToSleep() {
    const LevelData* current = Level().CurrentLevel();
    if (!current) {
        FallAsleep();
        co_return;
    }
    const CharacterPath pathOut = current->environmentPrefab.pathOut;
    const glm::ivec2 spawn = current->environmentPrefab.spawnPoint;
    const glm::ivec2 stair = pathOut.stairPoint;

    // The first free row above the stair column's topmost block, or row 0 if the column is empty.
    const int h = GetHeightInPosition(stair);
    std::optional<float> toStairs = TryMoveToPosition({stair.x, h, stair.y});
    // No way along the row: up its own column and over the surface.
    if (!toStairs) toStairs = ClimbOutAndIn(stair, 0.0f);
    if (!toStairs) {
        // Walled in with blocks overhead: it sleeps where it stands, and wakes
        // at the spawn point like any other.
        FallAsleep();
        co_return;
    }
    co_await WaitMove(*toStairs);
    // The stairs go straight up the column: only with nothing overhead (a
    // digger already in the stair column does not move to its top first).
    if (!VerticalClear(stair, transform().Position().y, 0.0f)) {
        FallAsleep();
        co_return;
    }
    // The total height as a row is world height 0, the surface: this overload subtracts the total
    // height again.
    co_await WaitMove(MoveToPosition({stair.x, Level().TotalHeight(), stair.y}, glm::vec3(0.0f, 270.0f, 0.0f)));
    // Walked from last to first, so the way out is listed from the spawn side toward the stairs,
    // as the way in is.
    for (auto p = pathOut.intermediatePoints.rbegin(); p != pathOut.intermediatePoints.rend(); ++p)
        co_await WaitMove(MoveToPosition({p->x, 0, p->y}, false));
    co_await WaitMove(MoveToPosition({spawn.x, 0, spawn.y}, false));
    FallAsleep();
}

// Reports to the manager while the object still exists, then destroys it. The weak reference
// covers the case that the object is already gone after the report. Without a manager the digger
// is destroyed uncounted.
void Digger::FallAsleep() {
    const engine::Ref<engine::GameObject> self = &gameObject();
    if (CharacterManager* manager = Manager.Get()) manager->AddSleepDigger(gameObject());
    if (engine::GameObject* object = self.Get()) engine::Destroy(*object);
}

// Claims a cell: gives it a block object of its own, registers that under the cell and remembers
// the claim for OnDestroy. An older entry for the same cell is overwritten.
void Digger::Occupy(const glm::ivec3& cell) {
    LevelGenerator& grid = Level();
    engine::GameObject& block = grid.CreateBlock(cell);
    grid.DiggingCells().insert_or_assign(cell, engine::Ref<engine::GameObject>(&block));
    occupiedCell = cell;
}

// Gives up a claim on a cell that was not finished. The entry goes first, so others can claim the
// cell again; what happens to the block object depends on its health.
void Digger::Release(const glm::ivec3& cell) {
    LevelGenerator& grid = Level();
    auto entry = grid.DiggingCells().find(cell);
    if (entry != grid.DiggingCells().end()) {
        // Copied before the erase, which invalidates `entry`.
        const engine::Ref<engine::GameObject> block = entry->second;
        grid.DiggingCells().erase(entry);
        if (engine::GameObject* object = block.Get()) {
            // With a maximum of 5, a block at 3 keeps its object, which moves to the lightning
            // list; one at 5 was never hit, and its object is destroyed.
            const bool damaged = grid.Cells().Contains(cell) && grid.Cells().Get(cell) > 0 &&
                                 grid.Cells().Get(cell) < grid.MaxHealthCells().Get(cell);
            if (damaged) {
                grid.SpawnedCellsLightning().push_back(block);
            } else {
                engine::Destroy(*object);
            }
        }
    }
    occupiedCell.reset();
}

// Upgrade damage times the bonus factor, rounded down: 1.5 x 3 gives 4, while 0.4 x 2 is raised to
// 1.
int Digger::HitDamage() const {
    const float value = BonusesManager::Instance().bonusDamage.Value() * static_cast<float>(UpgradeManager::Damage());
    // Every hit takes at least one point, so a block always falls in the end.
    if (!(value >= 1.0f)) return 1;
    // Checked before the cast, because converting a float beyond the int range is undefined
    // behaviour. As a float, INT_MAX rounds up to 2147483648, so every value that passes fits.
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

// Shows a short-lived effect in the middle of the cell; skipped when no effect is set or the world
// is not being presented. Row 7 of 10 puts it at height -2.5.
void Digger::PlaceDigEffect(const glm::ivec3& cell) {
    if (!digEffect || !gameObject().world().Presented()) return;
    engine::GameObject& effect = digEffect(nullptr);
    effect.transform().SetPosition(
        ColumnCentre(cell.x, static_cast<float>(cell.y - Level().TotalHeight()) + 0.5f, cell.z));
    engine::Destroy(effect, DigEffectLifetime);
}

void Digger::TurnToward(const glm::ivec3& cell) {
    const float yaw = YawToward(transform().Position(), static_cast<float>(cell.x) + 0.5f,
                                static_cast<float>(cell.z) + 0.5f);
    engine::Tweens::Rotate(transform(), {0.0f, yaw, 0.0f}, TurnTime);
}

// ---------------------------------------------------------------- movement

glm::ivec3 Digger::GetPosition() const {
    // Rounds down rather than toward zero, which matters below the surface. With a total height of
    // 10, feet at -0.5 give -1 and so row 9; truncation would give row 10, above the grid.
    const glm::vec3 p = transform().Position();
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)) + Level().TotalHeight(),
            static_cast<int>(std::floor(p.z))};
}

// The row just above the column's highest block: a top block in row 6 gives 7. An empty column and
// one outside the grid both give 0.
int Digger::GetHeightInPosition(glm::ivec2 position) const {
    const Grid3<int>& cells = Level().Cells();
    if (!cells.Contains(position.x, 0, position.y)) return 0;
    for (int y = cells.GetLength(1) - 1; y >= 0; --y)
        if (cells.Get(position.x, y, position.y) > 0) return y + 1;
    return 0;
}

float Digger::MoveToPosition(const glm::ivec3& target, bool useNavigation) {
    // With navigation, target.y is a row; without it, a world height, used as it stands. If no way
    // is found, no move starts and the duration is 0, so a caller's wait ends almost at once.
    if (useNavigation) return TryMoveToPosition(target).value_or(0.0f);

    const glm::vec3 p = transform().Position();
    const float height = static_cast<float>(target.y);
    // Equal heights mean a level walk; any difference plays the climbing animation for the whole
    // move.
    SetStateIndex(p.y == height ? StateWalking : StateClimbing);
    const glm::vec3 destination = ColumnCentre(target.x, height, target.z);
    // Speed() is seconds per unit, so 4 units at 0.5 take 2 seconds.
    const float duration = glm::distance(p, destination) * UpgradeManager::Speed();
    currentMove = engine::Tweens::Move(transform(), destination, duration);
    currentMove->SetEase(engine::Ease::Linear);
    const float yaw = YawToward(p, destination.x, destination.z);
    engine::Tweens::Rotate(transform(), {0.0f, yaw, 0.0f}, TurnTime);
    return duration;
}

// The move on the stairs: target.y is a row here, and the digger turns to a fixed rotation instead
// of facing its destination.
float Digger::MoveToPosition(const glm::ivec3& target, const glm::vec3& rotate) {
    SetStateIndex(StateStairs);
    engine::Tweens::Rotate(transform(), rotate, TurnTime);
    const glm::vec3 p = transform().Position();
    const glm::vec3 destination =
        ColumnCentre(target.x, static_cast<float>(target.y - Level().TotalHeight()), target.z);
    const float duration = glm::distance(p, destination) * UpgradeManager::Speed();
    currentMove = engine::Tweens::Move(transform(), destination, duration);
    currentMove->SetEase(engine::Ease::Linear);
    return duration;
}

// Moves to a cell whose y is a row and returns the duration, or nothing if there is no way. Every
// check comes before a tween is started, so after a failure the digger has not moved and the
// caller can try another route.
std::optional<float> Digger::TryMoveToPosition(const glm::ivec3& target) {
    LevelGenerator& grid = Level();
    const int totalHeight = grid.TotalHeight();
    const glm::vec3 p = transform().Position();
    const glm::ivec3 c = GetPosition();

    if (c.x == target.x && c.z == target.z) {
        // In its own column only a drop is a move.
        if (target.y >= c.y) return 0.0f;
        // Straight down its own column, provided no block lies between the feet and the
        // destination.
        const glm::vec3 destination = ColumnCentre(target.x, static_cast<float>(target.y - totalHeight), target.z);
        if (!VerticalClear({c.x, c.z}, p.y, destination.y)) return std::nullopt;
        SetStateIndex(StateClimbing);
        const float duration = glm::distance(p, destination) * UpgradeManager::Speed();
        currentMove = engine::Tweens::Move(transform(), destination, duration);
        currentMove->SetEase(engine::Ease::Linear);
        return duration;
    }

    // Reached without a finder when no digging round has built one. A target on top of the level
    // has a row equal to the total height, one past the last, hence the clamp. The inner max keeps
    // its bounds in order when the height is 0.
    if (!pathFinder) pathFinder.emplace(grid.MovementCells(), std::clamp(target.y, 0, std::max(totalHeight - 1, 0)));
    const std::optional<PathFinder::Path> path = pathFinder->Find({c.x, c.z}, {target.x, target.z});
    if (!path || path->empty()) return std::nullopt;

    // On top of a block of the target's row, or on the floor of its empty
    // cells.
    const Grid3<int>& cells = grid.Cells();
    std::vector<glm::vec3> waypoints;
    waypoints.reserve(path->size());
    // The path is flat, but the feet may rise and fall along it: with a total height of 10 and row
    // 7, an empty step lies at -3 and a step with a block at -2. For the latter the body fills row
    // 8, which must be empty too.
    for (const glm::ivec2& step : *path) {
        const glm::ivec3 cell{step.x, target.y, step.y};
        const bool onBlock = target.y < totalHeight && cells.Contains(cell) && cells.Get(cell) > 0;
        const float height = static_cast<float>(target.y - totalHeight + (onBlock ? 1 : 0));
        // The digger's body would stand in a block there.
        const glm::ivec3 body{step.x, RowOf(height, totalHeight), step.y};
        if (cells.Contains(body) && cells.Get(body) > 0) return std::nullopt;
        waypoints.push_back(ColumnCentre(step.x, height, step.y));
    }
    // From where it stands to the path's first point, in its own column.
    if (!VerticalClear({c.x, c.z}, p.y, waypoints.front().y)) return std::nullopt;

    float distance = 0.0f;
    for (size_t i = 1; i < waypoints.size(); ++i) distance += glm::distance(waypoints[i - 1], waypoints[i]);
    return MoveAlong(std::move(waypoints), distance * UpgradeManager::Speed());
}

// The detour when the row offers no path: up the digger's own column, across at surface height and
// down into `column`. Both columns must be free of blocks from the feet upward. For a feetHeight
// of 0 the second check starts above the top row and passes.
std::optional<float> Digger::ClimbOutAndIn(glm::ivec2 column, float feetHeight) {
    const int totalHeight = Level().TotalHeight();
    const glm::vec3 p = transform().Position();
    const glm::ivec3 c = GetPosition();
    if (!ColumnClear({c.x, c.z}, c.y)) return std::nullopt;
    if (!ColumnClear(column, RowOf(feetHeight, totalHeight))) return std::nullopt;

    // The surface (world height 0) is the top of the level: nothing stands
    // above it.
    std::vector<glm::vec3> waypoints{{p.x, 0.0f, p.z},
                                     ColumnCentre(column.x, 0.0f, column.y),
                                     ColumnCentre(column.x, feetHeight, column.y)};
    float distance = glm::distance(p, waypoints[0]);
    for (size_t i = 1; i < waypoints.size(); ++i) distance += glm::distance(waypoints[i - 1], waypoints[i]);
    return MoveAlong(std::move(waypoints), distance * UpgradeManager::Speed());
}

std::optional<float> Digger::MoveAlong(std::vector<glm::vec3> waypoints, float duration) {
    // The heights and the last point are copied first, because the waypoints are moved into the
    // tween and the callbacks need them later.
    std::vector<float> heights;
    heights.reserve(waypoints.size());
    for (const glm::vec3& w : waypoints) heights.push_back(w.y);
    const glm::vec3 last = waypoints.back();

    engine::PathTweenPtr move = engine::Tweens::MovePath(transform(), std::move(waypoints), duration);
    move->SetEase(engine::Ease::Linear);
    move->SetLookAhead(0.1f);
    const engine::Ref<Digger> self = this;
    // At each waypoint the animation is chosen anew: walking if the digger is exactly at that
    // point's height, climbing if not. The index is checked against the list before use.
    move->OnWaypointChange([self, heights = std::move(heights)](int i) {
        Digger* digger = self.Get();
        if (!digger || i < 0 || i >= static_cast<int>(heights.size())) return;
        digger->SetStateIndex(digger->transform().Position().y == heights[static_cast<size_t>(i)] ? StateWalking
                                                                                                 : StateClimbing);
    });
    // Exactly on the last point: cell arithmetic floors the feet position.
    move->OnComplete([self, last] {
        if (Digger* digger = self.Get()) digger->transform().SetPosition(last);
    });
    // Stored so that WaitMove can end this move like any other.
    currentMove = move;
    return duration;
}

// Whether the column has no block from `fromRow` to the top. Columns outside the grid count as
// clear, rows below 0 are skipped, and a start above the top row leaves nothing to check.
bool Digger::ColumnClear(glm::ivec2 column, int fromRow) const {
    const Grid3<int>& cells = Level().Cells();
    if (!cells.Contains(column.x, 0, column.y)) return true;
    for (int y = std::max(fromRow, 0); y < cells.GetLength(1); ++y)
        if (cells.Get(column.x, y, column.y) > 0) return false;
    return true;
}

// Like ColumnClear, but between two world heights given in either order, both end rows included.
// From 0 to -3 with ten rows gives rows 10 and 7, cut to the grid as 7 to 9.
bool Digger::VerticalClear(glm::ivec2 column, float fromHeight, float toHeight) const {
    const Grid3<int>& cells = Level().Cells();
    if (!cells.Contains(column.x, 0, column.y)) return true;
    const int totalHeight = Level().TotalHeight();
    const int from = RowOf(fromHeight, totalHeight);
    const int to = RowOf(toHeight, totalHeight);
    const int low = std::max(std::min(from, to), 0);
    const int high = std::min(std::max(from, to), cells.GetLength(1) - 1);
    for (int y = low; y <= high; ++y)
        if (cells.Get(column.x, y, column.y) > 0) return false;
    return true;
}

}  // namespace stratum
