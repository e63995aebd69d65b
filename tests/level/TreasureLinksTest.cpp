// TreasureLinks alone: which entry a block joins, the hand-over at a
// treasure's last block (while its entry is still listed), a treasure object
// destroyed before its last block, and blocks of no treasure.
#include "level/TreasureLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace stratum {
namespace {

class TreasureLinksTest : public ::testing::Test {
protected:
    engine::World world;
    engine::GameObject& a = engine::GameObject::Create("A");
    engine::GameObject& b = engine::GameObject::Create("B");
    TreasureLinks links;
    std::vector<std::string> found;

    void Remove(const glm::ivec3& block) {
        links.RemoveTreasureBlock(block, [this](engine::GameObject& treasure) {
            // The emptied entry is still listed while the treasure is handed on.
            EXPECT_TRUE(links.HasTreasure(&treasure));
            found.push_back(treasure.Name());
        });
    }
};

TEST_F(TreasureLinksTest, BlocksJoinTheirTreasureInTheOrderAdded) {
    links.AddTreasureBlock(&a, {0, 0, 0});
    links.AddTreasureBlock(&b, {1, 0, 0});
    links.AddTreasureBlock(&a, {0, 1, 0});
    links.AddTreasureBlock(nullptr, {2, 0, 0});  // no treasure: nothing
    ASSERT_EQ(links.Treasures().size(), 2u);
    EXPECT_EQ(links.Treasures()[0].obj.Get(), &a);
    EXPECT_EQ(links.Treasures()[0].blocks, (std::vector<glm::ivec3>{{0, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(links.Treasures()[1].blocks, (std::vector<glm::ivec3>{{1, 0, 0}}));
    EXPECT_TRUE(links.HasTreasure(&b));
    EXPECT_FALSE(links.HasTreasure(nullptr));
}

TEST_F(TreasureLinksTest, ATreasureIsHandedOnAtItsLastBlockOnly) {
    links.AddTreasureBlock(&a, {0, 0, 0});
    links.AddTreasureBlock(&a, {0, 1, 0});
    links.AddTreasureBlock(&b, {1, 0, 0});

    Remove({5, 5, 5});  // no treasure's block
    Remove({0, 1, 0});
    EXPECT_TRUE(found.empty());
    Remove({0, 1, 0});  // already gone
    EXPECT_TRUE(found.empty());
    Remove({0, 0, 0});
    EXPECT_EQ(found, (std::vector<std::string>{"A"}));
    EXPECT_FALSE(links.HasTreasure(&a));
    EXPECT_TRUE(links.HasTreasure(&b));

    links.Clear();
    EXPECT_TRUE(links.Treasures().empty());
}

TEST_F(TreasureLinksTest, ADestroyedTreasureIsDroppedWithoutAHandOver) {
    links.AddTreasureBlock(&b, {1, 0, 0});
    engine::DestroyImmediate(b);
    Remove({1, 0, 0});
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(links.Treasures().empty());
}

}  // namespace
}  // namespace stratum
