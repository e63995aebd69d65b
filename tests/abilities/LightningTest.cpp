// Lightning on a small level: targets, damage per strike, the final strike
// at the bonus end, the hint, and the level change that drops the target.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "abilities/LightningManager.h"
#include "core/SaveManager.h"
#include "engine/core/Random.h"
#include "level/LevelWorldFixture.h"

namespace stratum::testing {
namespace {

using Korvel::Save::SaveManager;

// Each test calls Build first: it starts the level, wires a lightning manager to its own bonuses
// and tap input, and runs one frame. Grant and RunOut then start and end the bonus and Tap plays
// the player's click, while Health, Storms and `effects` show what a strike did.
class Lightning : public LevelWorld {
protected:
    // A 4 x 4 level of two rows whose blocks all have `health`.
    void Build(int health) {
        // The endless level has the same shape, so an old target's cell
        // holds a block of it too.
        Start({4, 4}, {Level("Strike").Layer(2, health, health + 1)}, Level("Endless").Layer(2, 3, 4));
        // Inactive until every field is wired, so that switching it on below starts a manager that
        // already has its level, input and bonuses.
        engine::GameObject& object = engine::GameObject::Create("Lightning");
        object.SetActive(false);
        bonuses = &engine::GameObject::Create("Bonuses").AddComponent<BonusesManager>();
        tap = &engine::GameObject::Create("TapInput").AddComponent<TapInput>();
        hand = &engine::GameObject::Create("LightHand");
        hand->SetActive(false);
        lightning = &object.AddComponent<LightningManager>();
        lightning->tapInput = tap;
        lightning->bonusesManager = bonuses;
        lightning->levelGenerator = generator;
        lightning->lightHand = hand;
        lightning->lightningPrefab = [this](engine::Transform* parent) -> engine::GameObject& {
            engine::GameObject& effect = engine::GameObject::Create("Strike", parent);
            // Held as a Ref, which reads as false once the effect is destroyed; a raw pointer
            // would dangle.
            effects.emplace_back(&effect);
            return effect;
        };
        object.SetActive(true);
        Frames(1);
    }
    void Grant() { bonuses->bonusLightning.AddTimeBonus(1.0f, 30.0f); }
    // Takes 31 s from a grant of 30, so one call is enough to end the bonus.
    void RunOut() { bonuses->bonusLightning.TakeTime(31.0f); }
    void Tap() { tap->OnTap().Invoke(); }
    int Health(const glm::ivec3& cell) const { return generator->Cells().Get(cell); }
    // One journal entry stands for one strike, even a strike that takes no health.
    long Storms() const { return Count("play storm0"); }

    BonusesManager* bonuses = nullptr;
    TapInput* tap = nullptr;
    engine::GameObject* hand = nullptr;
    LightningManager* lightning = nullptr;
    std::vector<engine::Ref<engine::GameObject>> effects;
};

TEST_F(Lightning, ATapWithoutTheBonusDoesNothing) {
    Build(5);
    journal.clear();
    Tap();
    EXPECT_EQ(lightning->TargetCell(), LightningManager::NoTarget);
    EXPECT_TRUE(generator->DiggingCells().empty());
    EXPECT_EQ(Storms(), 0);
    EXPECT_TRUE(effects.empty());
}

TEST_F(Lightning, TheBonusStartClaimsAFreeBlockOfTheTopRow) {
    Build(5);
    Grant();
    const glm::ivec3 target = lightning->TargetCell();
    ASSERT_NE(target, LightningManager::NoTarget);
    EXPECT_EQ(target.y, 1);
    EXPECT_TRUE(generator->DiggingCells().contains(target));
    // Claiming marks the cell as being dug but costs it no health; damage waits for the tap.
    EXPECT_EQ(Health(target), 5);
}

struct StrikeCase {
    int health;
    std::vector<int> afterEachTap;  // the target's health after each tap
};

class LightningDamage : public Lightning, public ::testing::WithParamInterface<StrikeCase> {};

// Integer division sets the damage: 9 / 3 takes 3 a tap, 5 / 3 takes 1 and so needs five taps, and
// 2 / 3 takes 0, so health 2 stays put through all three taps.
TEST_P(LightningDamage, EachStrikeTakesAThirdOfFullHealthTruncated) {
    const StrikeCase& c = GetParam();
    Build(c.health);
    Grant();
    const glm::ivec3 target = lightning->TargetCell();
    for (size_t i = 0; i < c.afterEachTap.size(); ++i) {
        Tap();
        EXPECT_EQ(Health(target), c.afterEachTap[i]) << "after tap " << i + 1;
    }
    // A strike of no damage still plays its sound, so health 2 also counts three.
    EXPECT_EQ(Storms(), static_cast<long>(c.afterEachTap.size()));
}

INSTANTIATE_TEST_SUITE_P(Healths, LightningDamage,
                         ::testing::Values(StrikeCase{5, {4, 3, 2, 1, 0}}, StrikeCase{2, {2, 2, 2}},
                                           StrikeCase{9, {6, 3, 0}}));

TEST_F(Lightning, TheFourthTapOnHealthNineStrikesANewTargetFirst) {
    Build(9);
    Grant();
    const glm::ivec3 first = lightning->TargetCell();
    for (int i = 0; i < 3; ++i) Tap();
    ASSERT_EQ(Health(first), 0);
    // The old target is at 0, so this tap must pick another block and strike it in the same go, 9
    // to 6.
    Tap();
    const glm::ivec3 second = lightning->TargetCell();
    EXPECT_NE(second, first);
    EXPECT_EQ(Health(second), 6);
}

TEST_F(Lightning, HealthTwoFallsOnlyToTheFinalStrike) {
    Build(2);
    Grant();
    const glm::ivec3 target = lightning->TargetCell();
    const int before = generator->CountSpawnedBlocks();
    Tap();
    Tap();
    EXPECT_EQ(Health(target), 2);
    // The ordinary damage for health 2 is 0, yet the strike at the bonus end destroys the block
    // outright: one block fewer, its digging claim released and the hint hidden.
    RunOut();
    EXPECT_EQ(Health(target), 0);
    EXPECT_EQ(generator->CountSpawnedBlocks(), before - 1);
    EXPECT_FALSE(generator->DiggingCells().contains(target));
    EXPECT_FALSE(hand->ActiveSelf());
    // Two taps and the final strike.
    EXPECT_EQ(effects.size(), 3u);
}

TEST_F(Lightning, ATargetADiggerDestroyedIsReplacedBeforeTheStrike) {
    Build(5);
    Grant();
    const glm::ivec3 first = lightning->TargetCell();
    generator->DeleteBlock(first);
    Tap();
    const glm::ivec3 second = lightning->TargetCell();
    EXPECT_NE(second, first);
    EXPECT_EQ(Health(second), 4);
}

TEST_F(Lightning, TheStrikeEffectLandsOnTheCellCornerAndGoesAfterTwoSeconds) {
    Build(5);
    Grant();
    const glm::ivec3 target = lightning->TargetCell();
    Tap();
    ASSERT_EQ(effects.size(), 1u);
    // A cell's world position lies TotalHeight below its grid y.
    EXPECT_EQ(effects[0]->transform().Position(),
              glm::vec3(target.x, target.y - generator->TotalHeight(), target.z));
    // At 60 frames a second, 110 frames come to 1.83 s and 125 to 2.08 s, either side of the two
    // seconds.
    Frames(110);
    EXPECT_TRUE(effects[0]);
    Frames(15);
    EXPECT_FALSE(effects[0]);

    // Headless the strike lands the same, with no bolt to see.
    world->SetPresented(false);
    const glm::ivec3 next = lightning->TargetCell();
    const int before = generator->Cells().Get(next);
    Tap();
    EXPECT_EQ(effects.size(), 1u);
    EXPECT_LT(generator->Cells().Get(next), before);
}

TEST_F(Lightning, TheHintShowsAtTheFirstBonusStartOnly) {
    Build(5);
    Grant();
    EXPECT_TRUE(hand->ActiveSelf());
    // The saved key is what keeps the hint away at the second Grant below.
    EXPECT_TRUE(SaveManager::GetKey(LightningManager::KeyLightHand, false));
    Tap();  // the strike, then the hint goes
    EXPECT_FALSE(hand->ActiveSelf());
    RunOut();
    Grant();
    EXPECT_FALSE(hand->ActiveSelf());
}

TEST_F(Lightning, TheBonusEndHidesTheHintThoughNoTapCame) {
    Build(5);
    Grant();
    ASSERT_TRUE(hand->ActiveSelf());
    RunOut();
    EXPECT_FALSE(hand->ActiveSelf());
}

// The target is drawn uniformly from the free blocks of the top row: over
// many seeded draws every one of the 16 is chosen, about equally often.
TEST_F(Lightning, TheTargetIsAUniformlyRandomFreeBlockOfTheTopRow) {
    Build(5);
    // A fixed seed makes the draws, and so the verdict, repeat from run to run.
    engine::Random::Seed(7);
    constexpr int kDraws = 3200;
    std::map<std::tuple<int, int, int>, int> seen;
    for (int i = 0; i < kDraws; ++i) {
        // Drawing claims nothing, or the 16 free blocks would run out long before 3200 draws.
        const glm::ivec3 cell = lightning->GetTargetCell();
        ASSERT_EQ(cell.y, 1);
        ++seen[{cell.x, cell.y, cell.z}];
    }
    ASSERT_EQ(seen.size(), 16u) << "every free block is a possible target";
    // Pearson's chi-squared against 200 each; 15 degrees of freedom, 37.7 is
    // the 0.1 % tail.
    double chi = 0.0;
    // 3200 draws over 16 blocks expect 200 each; a block drawn 220 times adds 20 * 20 / 200 = 2.
    for (const auto& [cell, count] : seen) chi += (count - 200.0) * (count - 200.0) / 200.0;
    EXPECT_LT(chi, 37.7);
}

TEST_F(Lightning, ABonusThatStartedBeforeTheWiringStrikesAtTheFirstTap) {
    Build(5);
    // As after a restart: the bonus is in force, no target was chosen.
    bonuses->bonusLightning.elements.push_back(BonusElement{});
    bonuses->bonusLightning.elements.back().value = 1.0f;
    bonuses->bonusLightning.elements.back().timer = 30.0f;
    // Filling the element list directly raises no bonus start, so this tap has to choose the
    // target itself before striking it, 5 to 4.
    Tap();
    const glm::ivec3 target = lightning->TargetCell();
    ASSERT_NE(target, LightningManager::NoTarget);
    EXPECT_EQ(Health(target), 4);
}

TEST_F(Lightning, ALevelChangeDropsTheTargetSoNoUnchosenBlockIsStruck) {
    Build(5);
    Grant();
    Tap();
    const glm::ivec3 old = lightning->TargetCell();
    ASSERT_EQ(Health(old), 4);
    generator->NextLevel();  // the endless level
    EXPECT_EQ(lightning->TargetCell(), LightningManager::NoTarget);
    const int blocks = generator->CountSpawnedBlocks();
    RunOut();  // the final strike has nothing to hit
    // The new level holds a block in the old target's cell, so a target kept by mistake would
    // lower this count.
    EXPECT_EQ(generator->CountSpawnedBlocks(), blocks);
    Grant();
    const glm::ivec3 fresh = lightning->TargetCell();
    ASSERT_NE(fresh, LightningManager::NoTarget);
    EXPECT_TRUE(generator->DiggingCells().contains(fresh));
}

TEST_F(Lightning, NoFreeBlockLeftMeansNoStrike) {
    Build(5);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 4; ++z)
                if (!(x == 3 && y == 0 && z == 3)) generator->DeleteBlock({x, y, z});
    // The last block is being dug.
    generator->DiggingCells()[{3, 0, 3}] = &generator->CreateBlock({3, 0, 3});
    // The remaining block is in DiggingCells and so not free: neither the bonus start nor the tap
    // finds a target, and its health stays 5.
    Grant();
    journal.clear();
    Tap();
    EXPECT_EQ(lightning->TargetCell(), LightningManager::NoTarget);
    EXPECT_EQ(Storms(), 0);
    EXPECT_EQ(Health({3, 0, 3}), 5);
}

}  // namespace
}  // namespace stratum::testing
