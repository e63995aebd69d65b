// The cells being dug against a plain ordered map of the same entries,
// through random insertions, look-ups, removals and changes of the grid's
// extents, with cells inside and outside those extents.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "engine/scene/World.h"
#include "level/DiggingCellMap.h"

namespace stratum {
namespace {

// Each step applies one randomly chosen operation to both containers, or none, and then compares
// them in full, so a divergence shows up at the step that causes it. The comparison covers the
// size, the walk from begin to end with its keys and blocks, and six look-ups. The fixed seed
// keeps a failure repeatable, and the step number printed with the walk and look-up checks tells
// where to stop.
TEST(DiggingCellMapTest, EveryAnswerIsThePlainOrderedMapsThroughRandomChanges) {
    engine::World world;
    std::vector<engine::GameObject*> blocks;
    for (int i = 0; i < 8; ++i) blocks.push_back(&world.CreateObject("block"));
    std::mt19937 random(3);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Mostly inside a 6 x 5 x 6 grid, some cells beyond it on every side.
    const auto cell = [&] { return glm::ivec3(pick(9) - 1, pick(8) - 1, pick(9) - 1); };

    // Declared after the world, so the references it holds are released before the world goes.
    DiggingCellMap cells;
    std::map<glm::ivec3, engine::GameObject*, CellLess> plain;
    cells.Resize(6, 5, 6);
    for (int step = 0; step < 20000; ++step) {
        const glm::ivec3 at = cell();
        engine::GameObject* block = blocks[static_cast<size_t>(pick(8))];
        switch (pick(9)) {
            case 0:
            case 1:
                cells.insert_or_assign(at, engine::Ref<engine::GameObject>(block));
                plain[at] = block;
                break;
            case 2: {
                // As with std::map, operator[] on an absent cell adds an entry that refers to
                // nothing. About half the time it stays so, and such entries must still count in
                // the size and appear in the walk.
                engine::Ref<engine::GameObject>& slot = cells[at];
                if (!plain.contains(at)) {
                    EXPECT_FALSE(slot);
                    plain[at] = nullptr;
                }
                if (pick(2) == 0) {
                    slot = block;
                    plain[at] = block;
                }
                break;
            }
            case 3: EXPECT_EQ(cells.erase(at), plain.erase(at)); break;
            case 4:
                if (auto found = cells.find(at); found != cells.end()) {
                    cells.erase(found);
                    plain.erase(at);
                }
                break;
            case 5:
                if (pick(50) == 0) {
                    cells.clear();
                    plain.clear();
                }
                break;
            case 6:
                // The plain map is left alone: a resize to 3..7 by 2..6 by 3..7 cells must keep
                // each entry, including those outside the new extents.
                if (pick(20) == 0) cells.Resize(3 + pick(5), 2 + pick(5), 3 + pick(5));
                break;
            default: break;
        }
        // Checked first, since the walk below advances `expected` without testing it for the end.
        ASSERT_EQ(cells.size(), plain.size());
        auto expected = plain.begin();
        for (const auto& [c, b] : cells) {
            ASSERT_EQ(c, expected->first) << step;
            ASSERT_EQ(b.Get(), expected->second) << step;
            ++expected;
        }
        for (int probe = 0; probe < 6; ++probe) {
            const glm::ivec3 asked = probe == 0 ? at : cell();
            const auto found = cells.find(asked);
            const auto want = plain.find(asked);
            ASSERT_EQ(cells.contains(asked), want != plain.end()) << step;
            ASSERT_EQ(found != cells.end(), want != plain.end()) << step;
            if (found != cells.end()) {
                ASSERT_EQ(found->first, asked) << step;
                ASSERT_EQ(found->second.Get(), want->second) << step;
            }
        }
    }
}

}  // namespace
}  // namespace stratum
